#pragma once
// How a finished recording reaches the publish form and what the form's answer becomes,
// as the camera screen does it: the form, holding {"url": the movie's file URL}, opens inside a
// navigation controller without a bar, over the modal stack's top; giving up publishing
// keeps the recording as an unpublished draft, publishing puts it on the upload queue, and
// either way the form closes. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/records/VQUploadVideo.h"
#include "app/recording/publish/VideoEditViewController.h"
#include "app/services/RecordedMovie.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class VideoEditHandOff {
public:
    // A new upload record of `movie` from the form's answer: the trimmed title as subject
    // (else the file name without its extension, else the time), the description as
    // content, the first five tags.
    static std::shared_ptr<VQUploadVideo> videoWithInfo(const RecordedMovie& movie, const platform::Dictionary& info);

    // Opens the form over `host`; `closed` runs once the form has gone after either answer.
    // A `duration` (seconds) goes to the form with the address, as an import hands it over.
    static std::shared_ptr<VideoEditViewController> goToVideoEditWith(
        const RecordedMovie& movie, std::optional<std::string> topicId,
        const std::shared_ptr<platform::ViewController>& host, std::function<void()> closed = nullptr,
        std::optional<double> duration = std::nullopt);
};

}  // namespace tavo
