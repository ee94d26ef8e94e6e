#pragma once
// Plays an ordered list of items, moving to the next by itself when one ends.
//
// All operations are for the main thread, and everything the player reports arrives
// there: item status, periodic time observers, seek completions and the end-of-item
// notification (kPlayerItemDidPlayToEndTimeNotification, object: the item). Reading,
// decoding and presenting run on threads of their own (MediaPipeline, Presenter); the
// main thread never waits on them or on the network.
//
// The rate is what the user asked for (1 after play(), 0 after pause()), except that it
// reads 0 while the buffer has run dry, until playing resumes by itself, and once the
// last item has ended. The current time is always valid: 0 without an item. Pictures go
// to the player's frame sink (videoOutput()), which a PlayerLayer shows.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/media/MediaTime.h"
#include "platform/media/PlayerItem.h"

namespace platform {

class FrameSink;
class Presenter;

class QueuePlayer final : public Object {
    TAVO_OBJECT(QueuePlayer, Object)
public:
    using TimeObserverToken = std::uint64_t;  // 0 is never a token

    static std::shared_ptr<QueuePlayer> queuePlayerWithItems(std::vector<std::shared_ptr<PlayerItem>> items);
    QueuePlayer();
    ~QueuePlayer() override;

    const std::vector<std::shared_ptr<PlayerItem>>& items() const { return items_; }
    std::shared_ptr<PlayerItem> currentItem() const { return items_.empty() ? nullptr : items_.front(); }
    // Appends when `afterItem` is null or not in the queue.
    void insertItem(std::shared_ptr<PlayerItem> item, const std::shared_ptr<PlayerItem>& afterItem = nullptr);
    void removeItem(const std::shared_ptr<PlayerItem>& item);
    void removeAllItems();
    void advanceToNextItem();

    void play() { setRate(1); }
    void pause() { setRate(0); }
    float rate() const;
    void setRate(float rate);

    MediaTime currentTime() const;
    // Seeks in the current item; `completion` runs with true once the position is reached,
    // with false when a later seek or a change of item cut it short.
    void seekToTime(MediaTime time, std::function<void(bool finished)> completion = {});

    // `block` runs on the main thread each time play crosses a multiple of `interval`,
    // when the time jumps (a landed seek), and when playing starts or stops (the rate
    // changes, a run-dry buffer included), always on a later turn than the change.
    TimeObserverToken addPeriodicTimeObserver(MediaTime interval, std::function<void(MediaTime)> block);
    void removeTimeObserver(TimeObserverToken token);

    const std::shared_ptr<FrameSink>& videoOutput() const { return videoOutput_; }

    // Whether the items' closed captions are to be shown. The pipeline decodes no subtitle
    // stream, so a stream's captions are not drawn; the choice is kept for when one is.
    void setClosedCaptionDisplayEnabled(bool enabled) { closedCaptionDisplayEnabled_ = enabled; }
    bool isClosedCaptionDisplayEnabled() const { return closedCaptionDisplayEnabled_; }

private:
    struct TimeObserver {
        TimeObserverToken token;
        double interval;
        std::function<void(MediaTime)> block;
        double lastBucket;
    };

    Presenter& presenter();
    void currentItemChanged();
    void finishPendingSeek(bool finished);
    // `always`: every observer, whatever its interval (a jump, a start or a stop).
    void fireTimeObservers(bool always);
    void announceRateChange(float before);
    // Presenter events, hopped to the main thread.
    void itemEnded(std::uint64_t generation);
    void seekLanded(std::uint64_t generation, int serial);

    std::vector<std::shared_ptr<PlayerItem>> items_;  // main thread; the front is current
    std::shared_ptr<PlayerItem> presentedItem_;       // main thread; the item the presenter shows
    std::shared_ptr<FrameSink> videoOutput_;
    std::unique_ptr<Presenter> presenter_;             // owned; its thread reports through posts
    float rate_ = 0;                                   // main thread; the asked-for rate
    bool closedCaptionDisplayEnabled_ = false;         // main thread
    bool stalled_ = false;                             // main thread, from the presenter
    std::uint64_t generation_ = 0;                     // main thread; one per current item
    int pendingSeekSerial_ = -1;                       // main thread
    std::function<void(bool)> pendingSeekCompletion_;  // main thread
    std::vector<TimeObserver> timeObservers_;          // main thread
    TimeObserverToken nextToken_ = 1;
    std::shared_ptr<std::atomic<bool>> tickPending_;  // presenting thread sets, main clears
    Subscription outputLoss_;
};

}  // namespace platform
