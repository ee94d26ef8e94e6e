#pragma once
// The camera's files in the local recordings folder and the room they need: the writer's
// "video.mp4", the names a finished clip or an imported movie is kept under (the local time
// to the second), and the free space a clip or an import needs to begin or to go on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace tavo {

class RecordingsFolder {
public:
    // The camera's lines in the log.
    static constexpr const char* kLogArea = "camera";
    static constexpr const char* kMovieName = "video.mp4";
    // What must be free for a clip or an import to begin, and below what a running clip stops
    // (while its file can still be closed whole).
    static constexpr double kReservedBytes = 52428800;
    static constexpr double kStopBelowBytes = 4 * 1024 * 1024;

    static std::filesystem::path path();
    static std::filesystem::path movieFile() { return path() / kMovieName; }

    static bool hasRoomToStart();
    static bool hasRoomFor(std::uintmax_t bytes);
    static bool isFillingUp();

    // Makes the folder; false, logged, when it cannot be (a file in its place, a read-only
    // library).
    static bool prepare();
    // Sweeps, off the main thread, what a recording or an import killed part way left.
    static void removeAbandonedLater();
    // A free name: the local time to the second, and "_2", "_3" ... before the extension when
    // a file of the same second has it.
    static std::filesystem::path freePathWithExtension(const std::string& extension);
    // The finished `movie` under its own name; nothing, logged, when it cannot be moved.
    static std::optional<std::filesystem::path> keepRecording(const std::filesystem::path& movie);
    // Copies `source` in off the main thread, through a hidden file that gets its name only
    // when whole, so a movie of any size neither stalls the screen nor leaves half a file
    // under a real name; `done` on the main thread.
    static void copyIn(const std::filesystem::path& source,
                       std::function<void(platform::Result<std::filesystem::path>)> done);
};

}  // namespace tavo
