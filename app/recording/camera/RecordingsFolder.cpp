/*
 * Names, keeps and copies the camera's movie files and measures the free space for them. Names
 * come from the current time through StampedMovieFile. keepRecording does its work on the calling
 * thread, while copyIn uses a background queue and posts its answer to the main loop. The space
 * checks ask anew at each call, so an answer holds for that moment only.
 */
#include "app/recording/camera/RecordingsFolder.h"

#include <system_error>

#include "app/services/DateFormat.h"
#include "app/services/StampedMovieFile.h"
#include "app/services/Tools.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PartFile.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

std::string stampNow() { return DateFormat::stringForYyyymmddhhmmss(platform::Date::now()); }

}  // namespace

fs::path RecordingsFolder::path() { return Tools::localVideoPath(); }

bool RecordingsFolder::hasRoomToStart() { return Tools::availableDiskSpaceSize() > kReservedBytes; }

// The reserve must still be free after the copy: a movie of 10485760 bytes needs more than
// 62914560 free.
bool RecordingsFolder::hasRoomFor(std::uintmax_t bytes) {
    return Tools::availableDiskSpaceSize() > kReservedBytes + static_cast<double>(bytes);
}

// This limit is far below the one for starting, 4 MiB against 50 MiB, so a clip that was allowed
// to begin does not stop at once.
bool RecordingsFolder::isFillingUp() { return Tools::availableDiskSpaceSize() < kStopBelowBytes; }

bool RecordingsFolder::prepare() {
    std::error_code error;
    fs::create_directories(path(), error);
    if (error) platform::logError(kLogArea, "no recordings folder: " + error.message());
    return !error;
}

void RecordingsFolder::removeAbandonedLater() {
    // The folder is looked up here and captured by value, so the background job works on its own
    // copy.
    platform::DispatchQueue::global(platform::DispatchQueue::Priority::Background).async([folder = path()] {
        platform::PartFile::removeAbandoned(folder);
    });
}

fs::path RecordingsFolder::freePathWithExtension(const std::string& extension) {
    return StampedMovieFile::freePath(path(), stampNow(), extension);
}

std::optional<fs::path> RecordingsFolder::keepRecording(const fs::path& movie) {
    auto kept = StampedMovieFile::keep(movie, path(), stampNow(), "mp4");
    if (!kept.ok()) {
        platform::logError(kLogArea, "could not keep the recording: " + kept.error().message);
        return std::nullopt;
    }
    return *kept;
}

void RecordingsFolder::copyIn(const fs::path& source, std::function<void(platform::Result<fs::path>)> done) {
    const fs::path folder = path();
    // A folder that cannot be made is not reported from here; what `done` hears is the result of
    // the copy alone.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    // The stamp is taken while the job is being queued, so the name carries the time the import
    // was asked for and not the time the queue got to it.
    platform::DispatchQueue::global(platform::DispatchQueue::Priority::Default)
        .async([source, folder, stamp = stampNow(), done = std::move(done)] {
            auto kept = StampedMovieFile::copyIn(source, folder, stamp);
            // Success and failure both go this way, so `done` runs after copyIn has returned and
            // may touch the interface.
            platform::RunLoop::main().post([done, kept = std::move(kept)] { done(kept); });
        });
}

}  // namespace tavo
