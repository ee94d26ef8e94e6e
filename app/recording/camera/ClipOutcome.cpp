/*
 * Takes a finished recording from the writer to the edit form, or picks the text that tells the
 * user why it failed. `completed` keeps the movie, offers it to the photo library and passes its
 * new path on; `handOff` opens the form with such a file. The finishing flag guards the first step
 * and is cleared by success and failure alike.
 */
#include "app/recording/camera/ClipOutcome.h"

#include "app/recording/camera/CameraTexts.h"
#include "app/recording/camera/RecordingsFolder.h"
#include "app/recording/publish/VideoEditHandOff.h"
#include "app/services/RecordedMovie.h"
#include "app/services/Tools.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/services/PhotoLibrary.h"

namespace tavo {

namespace fs = std::filesystem;

void ClipOutcome::completed(const VQMovieWriter* writer, const std::optional<fs::path>& movie, const HandOn& handOn,
                            const Fail& fail) {
    const auto& file = writer ? writer->assetWriter() : nullptr;
    // Returning here leaves the flag set, so a later call can still complete the clip once the
    // writer's status allows it.
    if (!finishing_ || !file || file->status() != platform::MovieWriter::Status::Completed) return;
    // Cleared before any callback runs, so a repeated call for the same clip does nothing.
    finishing_ = false;
    auto moved = movie ? RecordingsFolder::keepRecording(*movie) : std::nullopt;
    if (!moved) return fail(camera::kSaveFailed);
    // The library itself refuses it when the user did not allow it; either way the form opens.
    platform::PhotoLibrary::sharedInstance()->writeVideoToSavedPhotosAlbum(*moved, [](platform::Result<fs::path>) {});
    handOn(*moved);
}

const char* ClipOutcome::failed(const platform::Error& error) {
    platform::logError(RecordingsFolder::kLogArea, "the recording failed: " + error.description());
    finishing_ = false;
    // The room is measured now, after the failure: too little of it means the user is told about
    // the disk instead of a general failure.
    return RecordingsFolder::hasRoomToStart() ? camera::kRecordingFailed : camera::kDiskFilled;
}

void ClipOutcome::handOff(const fs::path& file, const std::optional<std::string>& topicId,
                          const std::shared_ptr<platform::ViewController>& host,
                          const std::shared_ptr<platform::View>& view) {
    TAVO_ASSERT_MAIN_THREAD();
    const auto movie = RecordedMovie::at(file.string());
    // A file that cannot be read as a movie is not recorded as handed off.
    if (!movie) return Tools::showToast(camera::kCannotUpload, view);
    handedOff_ = file;
    VideoEditHandOff::goToVideoEditWith(*movie, topicId, host);
}

}  // namespace tavo
