#pragma once
// The hand-off of pictures from the player to whoever draws them.
//
// The player's presenting thread puts each picture here when it is due; the sink keeps
// only the latest (a renderer that falls behind skips pictures, it never queues them) and
// tells its observers on the main run loop that a new picture is due. Notices are
// coalesced: however many pictures arrive before the main thread turns, it hears once and
// reads the latest.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/Observable.h"
#include "platform/media/VideoFrame.h"

namespace platform {

class FrameSink : public std::enable_shared_from_this<FrameSink> {
public:
    static std::shared_ptr<FrameSink> create() { return std::shared_ptr<FrameSink>(new FrameSink()); }

    // Any thread. `shown`, when given, runs on the main run loop right after the observers
    // heard of this picture (or of a later one).
    void present(VideoFrame frame, std::function<void()> shown = {});
    void clear();
    VideoFrame latestFrame() const;  // empty when there is none
    std::uint64_t presentedCount() const { return presented_.load(); }

    // Main thread: `onFrame` runs on the main run loop after new pictures came.
    [[nodiscard]] Subscription observe(std::function<void()> onFrame);

private:
    FrameSink() = default;
    void notifyMainThread();

    mutable std::mutex mutex_;  // presenting thread writes, the main thread (renderer) reads
    VideoFrame latest_;
    std::vector<std::function<void()>> shownHandlers_;  // of pictures the main thread has not heard of yet
    std::atomic<std::uint64_t> presented_{0};
    std::atomic<bool> notifyPending_{false};
    Observable<std::uint64_t> changes_;  // main thread
};

}  // namespace platform
