/*
 * Makes the movies the media tests play by running the ffmpeg program, and offers helpers for
 * processes, files and a limit on file size. A movie is made on first request and kept in a cache
 * folder that outlasts the run, so later requests only return its path. The variants are derived
 * from the basic clip, which each of them asks for first. A failed ffmpeg run is not reported
 * here: the path comes back all the same, with no file behind it.
 */
#include "tests/platform/media/MediaFixtures.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

extern char** environ;

namespace platform::testing {
namespace fs = std::filesystem;
namespace {

// Makes `target` with `make(temporaryPath)` unless it exists; the rename makes a half-made
// file (an interrupted run, a parallel one) never look finished.
fs::path ensure(const fs::path& target, const std::function<bool(const fs::path&)>& make) {
    // Existence is the only test. After a change to a recipe below, the old file stays in use
    // until it is deleted or the name is changed.
    if (fs::exists(target)) return target;
    fs::create_directories(target.parent_path());
    fs::path temporary = target;
    // The process id keeps parallel runs apart, and the same folder keeps the rename within one
    // file system. The name no longer ends in .mp4, so the recipes must name the format with -f.
    temporary += ".tmp" + std::to_string(::getpid());
    fs::remove_all(temporary);
    if (!make(temporary)) {
        fs::remove_all(temporary);
        return target;  // the test that needs it fails on the missing file
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    // A rename replaces an existing file but fails on a folder that has content, as with the HLS
    // folder.
    if (ec) fs::remove_all(temporary);  // another run won the race
    return target;
}

bool ffmpeg(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"});
    auto result = runProcess(arguments);
    return result && result->exitCode == 0;
}

}  // namespace

std::optional<ProcessResult> runProcess(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which live until the child has been started. The
    // list must end with a null pointer.
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) return std::nullopt;
    auto seconds = [](timeval t) { return t.tv_sec + t.tv_usec / 1e6; };
    // A child ended by a signal has no exit code and gives -1. The time is user plus system time
    // of this child alone.
    return ProcessResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

fs::path mediaCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CACHE_HOME counts as unset. With HOME=/home/u the result is
    // /home/u/.cache/tavo/test-media.
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : "/tmp") / ".cache";
    return base / "tavo" / "test-media";
}

fs::path clipFile() {
    return ensure(mediaCacheFolder() / "clip.mp4", [](const fs::path& out) {
        // Two seconds at 25 frames are 50 pictures, with a key frame at least every 25. The HLS
        // variant copies the stream and can cut only at key frames, so its one-second segments
        // depend on this.
        return ffmpeg({"-f",        "lavfi",     "-i",         "testsrc=size=320x240:rate=25:duration=2",
                       "-f",        "lavfi",     "-i",         "sine=frequency=440:sample_rate=48000:duration=2",
                       "-c:v",      "libx264",   "-preset",    "ultrafast",
                       "-pix_fmt",  "yuv420p",   "-g",         "25",
                       "-c:a",      "aac",       "-b:a",       "64k",
                       "-shortest", "-movflags", "+faststart", "-f",
                       "mp4",       out.string()});
    });
}

fs::path tailIndexedClipFile() {
    auto source = clipFile();
    return ensure(mediaCacheFolder() / "clip-tail-index.mp4", [&](const fs::path& out) {
        // Without +faststart the index is written after the media data.
        return ffmpeg({"-i", source.string(), "-c", "copy", "-f", "mp4", out.string()});
    });
}

fs::path rotatedClipFile() {
    auto source = clipFile();
    return ensure(mediaCacheFolder() / "clip-rotated.mp4", [&](const fs::path& out) {
        return ffmpeg({"-i", source.string(), "-c", "copy", "-metadata:s:v:0", "rotate=90", "-f", "mp4", out.string()});
    });
}

fs::path soundOnlyFile() {
    auto source = clipFile();
    return ensure(mediaCacheFolder() / "clip-sound.m4a", [&](const fs::path& out) {
        return ffmpeg({"-i", source.string(), "-vn", "-c", "copy", "-f", "mp4", out.string()});
    });
}

fs::path hlsFolder() {
    auto source = clipFile();
    return ensure(mediaCacheFolder() / "hls", [&](const fs::path& out) {
        fs::create_directories(out);
        return ffmpeg({"-i", source.string(), "-c", "copy", "-f", "hls", "-hls_time", "1", "-hls_playlist_type", "vod",
                       "-hls_segment_filename", (out / "seg%d.ts").string(), (out / "playlist.m3u8").string()});
    });
}

fs::path lateFirstPictureFile(int packet) {
    const std::string name = "first-picture-at-" + std::to_string(packet) + ".mp4";
    return ensure(mediaCacheFolder() / name, [&](const fs::path& out) {
        // Encoded pictures 0 and `packet` are key frames; dropping the first packet leaves
        // the pictures before the second key frame without the picture they refer to.
        const std::string frames = std::to_string(packet + 30);
        // With `packet` = 10, 40 pictures are encoded, with key frames at 0 and 10 only. Dropping
        // packet 0 leaves 1 to 9 undecodable, so the first whole picture is number 10.
        return ffmpeg({"-f",
                       "lavfi",
                       "-i",
                       "testsrc=size=64x64:rate=30",
                       "-frames:v",
                       frames,
                       "-c:v",
                       "libx264",
                       "-preset",
                       "ultrafast",
                       "-pix_fmt",
                       "yuv420p",
                       "-x264-params",
                       "keyint=infinite:scenecut=0",
                       "-force_key_frames",
                       "expr:eq(n," + std::to_string(packet) + ")",
                       "-bsf:v",
                       "noise=drop=eq(n\\,0)",
                       "-f",
                       "mp4",
                       out.string()});
    });
}

fs::path benchClipFile() {
    return ensure(mediaCacheFolder() / "bench-640x480-30s.mp4", [](const fs::path& out) {
        return ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=30:duration=30", "-c:v", "libx264", "-preset",
                       "veryfast", "-pix_fmt", "yuv420p", "-g", "60", "-movflags", "+faststart", "-f", "mp4",
                       out.string()});
    });
}

Bytes readFile(const fs::path& path) {
    // A file that cannot be opened gives empty bytes, not an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename().string());
    return names;
}

bool removeTestHome(const fs::path& home) {
    constexpr int kAttempts = 10;
    std::error_code error;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
        if (fs::remove_all(home, error) != static_cast<std::uintmax_t>(-1)) return true;
    return false;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    savedCurrent_ = limit.rlim_cur;
    // Ignored, so that a write past the limit fails with an error instead of ending the process.
    savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays, which lets the destructor raise it
    // again. Both settings hold for the whole process.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = savedCurrent_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, savedHandler_);
}

}  // namespace platform::testing
