#pragma once
// Test media made with the ffmpeg command-line tool, generated once into
// ${XDG_CACHE_HOME:-$HOME/.cache}/tavo/test-media and reused by later runs, plus a child
// process runner that reports the child's CPU time (the playback benchmark's baseline).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform::testing {

struct ProcessResult {
    int exitCode = -1;
    double cpuSeconds = 0;  // user and system time of the child
};
// Runs a program (looked up on PATH) with these arguments; no shell is involved.
std::optional<ProcessResult> runProcess(const std::vector<std::string>& arguments);

std::filesystem::path mediaCacheFolder();
// 2 s of 320x240 H.264 at 25 pictures a second (a key frame each second) with AAC sound,
// its index at the front for progressive playback.
std::filesystem::path clipFile();
// The same streams with the index at the end, so a reader must jump (range requests).
std::filesystem::path tailIndexedClipFile();
// The clip with a display matrix turning it a quarter (as a phone held upright records).
std::filesystem::path rotatedClipFile();
// The clip's sound alone.
std::filesystem::path soundOnlyFile();
// The clip as an HLS playlist "playlist.m3u8" with 1-second segments "seg0.ts", "seg1.ts".
std::filesystem::path hlsFolder();
// 64x64 H.264 at 30 pictures a second whose first picture to decode is the packet
// `packet` (from 1): the key frame the stream started from is gone, and the next one is
// there; 30 pictures follow it.
std::filesystem::path lateFirstPictureFile(int packet);
// 30 s of 640x480 H.264 at 30 pictures a second, no sound: the playback benchmark's clip.
std::filesystem::path benchClipFile();

Bytes readFile(const std::filesystem::path& path);
// The names in a folder (none when it cannot be read).
std::vector<std::string> filesIn(const std::filesystem::path& folder);

// Removes a test's home folder; false when it stays. A writer cancelled at the test's end
// takes its part file away on its own queue, which nothing waits for: a removal that meets
// it going lists the folder again.
bool removeTestHome(const std::filesystem::path& home);

// While it lives, every write of this process past `bytes` into a file fails as on a full
// disk (the file-size limit, its signal ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t savedCurrent_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

}  // namespace platform::testing
