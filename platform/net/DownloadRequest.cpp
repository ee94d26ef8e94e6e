/*
 * Builds the pieces that make an ordinary request a file download: a path check before the start,
 * and a sink writing to disk instead of memory. Progress leaves the sink as a fraction, crosses to
 * the main loop in a posted task and reaches the owner's block there.
 */
#include "platform/net/DownloadRequest.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/DownloadFileSink.h"

namespace platform {

std::shared_ptr<DownloadRequest> DownloadRequest::withUrl(std::string url) {
    auto request = make<DownloadRequest>();
    request->setUrl(std::move(url));
    return request;
}

void DownloadRequest::clearCallbacks() {
    HttpRequest::clearCallbacks();
    progress_ = nullptr;
}

// Empty paths are refused too, so an owner must set all three before starting.
std::optional<HttpError> DownloadRequest::refusalBeforeStart() const {
    bool inside = !folder_.empty() && !destinationPath_.empty() && !temporaryPath_.empty() &&
                  paths::isInside(destinationPath_, folder_) && paths::isInside(temporaryPath_, folder_);
    if (inside) return std::nullopt;
    return HttpError::make(HttpErrorKind::ConnectionFailure, "The download path is outside its folder");
}

std::unique_ptr<ResponseSink> DownloadRequest::makeSink() {
    std::weak_ptr<DownloadRequest> weak = weakFromThis<DownloadRequest>();
    auto post = [weak](double fraction) {
        // Only the weak pointer crosses over, so a late report neither keeps the request alive nor
        // touches a destroyed one.
        RunLoop::main().post([weak, fraction] {
            if (auto self = weak.lock()) self->reportProgress(fraction);
        });
    };
    // Relative paths are taken inside the folder, as the check above took them.
    return std::make_unique<DownloadFileSink>(folder_ / temporaryPath_, folder_ / destinationPath_, post, expected_,
                                              room_, refusesWebPages_);
}

void DownloadRequest::reportProgress(double fraction) {
    // Reports still waiting in the loop after the request ended or was cancelled are dropped here.
    if (isExecuting() && progress_) progress_(fraction);
}

}  // namespace platform
