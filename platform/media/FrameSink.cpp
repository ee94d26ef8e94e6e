/*
 * Keeps the newest picture under a mutex and tells the main thread through a posted task, with at
 * most one waiting at a time. present and clear store their change before they notify, so the task
 * finds it. The task publishes the count through changes_ and runs the collected handlers last.
 */
#include "platform/media/FrameSink.h"

#include "platform/foundation/RunLoop.h"

namespace platform {

void FrameSink::present(VideoFrame frame, std::function<void()> shown) {
    {
        std::lock_guard lock(mutex_);
        latest_ = std::move(frame);
        if (shown) shownHandlers_.push_back(std::move(shown));
    }
    ++presented_;
    notifyMainThread();
}

void FrameSink::clear() {
    {
        std::lock_guard lock(mutex_);
        latest_ = {};
    }
    notifyMainThread();
}

VideoFrame FrameSink::latestFrame() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

Subscription FrameSink::observe(std::function<void()> onFrame) {
    return changes_.observe([onFrame = std::move(onFrame)](const std::uint64_t&) { onFrame(); });
}

void FrameSink::notifyMainThread() {
    if (notifyPending_.exchange(true)) return;
    RunLoop::main().post([weak = weak_from_this()] {
        auto sink = weak.lock();
        if (!sink) return;
        // Cleared before the reads below, so a picture arriving from here on posts a new task;
        // cleared last, its notice could be lost.
        sink->notifyPending_ = false;
        // Taken before the observers read the latest picture, so each handler's picture
        // (or a later one) is what they show.
        std::vector<std::function<void()>> shown;
        {
            std::lock_guard lock(sink->mutex_);
            shown.swap(sink->shownHandlers_);
        }
        sink->changes_.set(sink->presented_.load());
        for (auto& handler : shown) handler();
    });
}

}  // namespace platform
