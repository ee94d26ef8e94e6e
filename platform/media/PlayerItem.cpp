/*
 * Loads one address through a MediaPipeline and turns its report into a duration and ready status,
 * or an error and failed status. The pipeline's callback only posts to the main run loop, where
 * the state changes. Starting and stopping both raise load_, so a report posted under an older
 * number is dropped.
 */
#include "platform/media/PlayerItem.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaPipeline.h"
#include "platform/media/MediaSource.h"

namespace platform {

std::shared_ptr<PlayerItem> PlayerItem::playerItemWithURL(std::string url) {
    auto item = make<PlayerItem>();
    item->url_ = std::move(url);
    return item;
}

PlayerItem::~PlayerItem() { stopLoading(); }

Subscription PlayerItem::observeStatus(std::function<void(int status)> observer, bool initial) {
    return status_.observe([observer = std::move(observer)](const int& status) { observer(status); }, initial);
}

std::vector<MediaTimeRange> PlayerItem::loadedTimeRanges() const {
    if (!pipeline_ || status() != StatusReadyToPlay) return {};
    double start = pipeline_->bufferedStart();
    // Keeps the length from going negative: a start of 10 with an end of 8 gives a range at 10 of
    // length 0.
    double end = std::max(start, pipeline_->bufferedEnd());
    return {MediaTimeRange{MediaTime::withSeconds(start), MediaTime::withSeconds(end - start)}};
}

void PlayerItem::startLoading() {
    TAVO_ASSERT_MAIN_THREAD();
    // Failure is final, but an item that was stopped without failing can load again.
    if (pipeline_ || status() == StatusFailed) return;
    // Reports carry the load they belong to: one posted before a stop lands after it.
    const std::uint64_t load = ++load_;
    auto target = MediaSource::classify(url_);
    if (!target) {
        // Reported on a later turn, as a failure to open would be.
        RunLoop::main().post([weak = weakFromThis<PlayerItem>(), error = target.error(), load] {
            if (auto item = weak.lock(); item && item->load_ == load) item->fail(error);
        });
        return;
    }
    pipeline_ = MediaPipeline::start(url_, [weak = weakFromThis<PlayerItem>(), load](const auto& status) {
        RunLoop::main().post([weak, status, load] {
            auto item = weak.lock();
            if (!item || !item->pipeline_ || item->load_ != load) return;
            if (status) {
                // Set before the status, so an observer told of ready can already read the
                // duration.
                item->duration_ = MediaTime::withSeconds(status->duration);
                item->status_.set(StatusReadyToPlay);
            } else {
                item->fail(status.error());
            }
        });
    });
}

void PlayerItem::stopLoading() {
    ++load_;
    // pipeline_ is emptied before stop() is called, so a second stopLoading() finds nothing to
    // stop.
    if (auto pipeline = std::exchange(pipeline_, nullptr)) pipeline->stop();
}

void PlayerItem::fail(Error error) {
    if (status() == StatusFailed) return;
    error_ = std::move(error);
    status_.set(StatusFailed);
}

}  // namespace platform
