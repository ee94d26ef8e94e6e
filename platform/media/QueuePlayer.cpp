/*
 * Plays the front of a queue of items through one Presenter and turns what that presenter reports
 * into main-thread work. Queue edits end in currentItemChanged(), which hands the presenter a new
 * pipeline only when the front item is another one. Presenter events are posted to the main run
 * loop with a weak reference, and the stall, seek and end events carry the generation they were
 * raised for, so those of an earlier item are dropped. Time observers hear of ticks, landed seeks
 * and rate changes through fireTimeObservers().
 */
#include "platform/media/QueuePlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/FrameSink.h"
#include "platform/media/Presenter.h"

namespace platform {
namespace {
// NaN equals nothing, itself included, so an observer holding it fires on the next pass whatever
// the time is.
constexpr double kNoBucket = std::numeric_limits<double>::quiet_NaN();
}

std::shared_ptr<QueuePlayer> QueuePlayer::queuePlayerWithItems(std::vector<std::shared_ptr<PlayerItem>> items) {
    auto player = make<QueuePlayer>();
    for (auto& item : items) player->insertItem(std::move(item));
    return player;
}

QueuePlayer::QueuePlayer()
    : videoOutput_(FrameSink::create()), tickPending_(std::make_shared<std::atomic<bool>>(false)) {
    AudioOutput::shared().start();
    // The subscription ends with the player, so `this` is never called after it.
    outputLoss_ = AudioSession::sharedInstance()->observeOutputLoss([this] { pause(); });
}

QueuePlayer::~QueuePlayer() {
    presenter_.reset();
    for (auto& item : items_) item->stopLoading();
}

// Made on first use: the event handlers need a weak reference to the player, which its constructor
// cannot supply because no shared_ptr owns it yet.
Presenter& QueuePlayer::presenter() {
    if (presenter_) return *presenter_;
    std::weak_ptr<QueuePlayer> weak = weakFromThis<QueuePlayer>();
    auto onMain = [weak](auto action) {
        RunLoop::main().post([weak, action] {
            if (auto player = weak.lock()) action(*player);
        });
    };
    Presenter::Events events;
    events.tick = [onMain, pending = tickPending_] {
        if (pending->exchange(true)) return;  // one notice per main-thread turn is enough
        onMain([pending](QueuePlayer& player) {
            // Cleared before the observers run, so a tick that arrives meanwhile posts another
            // notice.
            pending->store(false);
            player.fireTimeObservers(false);
        });
    };
    events.stallChanged = [onMain](std::uint64_t generation, bool stalled) {
        onMain([=](QueuePlayer& player) {
            if (generation != player.generation_) return;
            const float before = player.rate();
            player.stalled_ = stalled;
            player.announceRateChange(before);
        });
    };
    events.seekLanded = [onMain](std::uint64_t generation, int serial) {
        onMain([=](QueuePlayer& player) { player.seekLanded(generation, serial); });
    };
    events.ended = [onMain](std::uint64_t generation) {
        onMain([=](QueuePlayer& player) { player.itemEnded(generation); });
    };
    AudioOutput& output = AudioOutput::shared();
    presenter_ = std::make_unique<Presenter>(videoOutput_, std::move(events), output.hasDevice() ? &output : nullptr);
    presenter_->setRate(rate_);
    return *presenter_;
}

void QueuePlayer::insertItem(std::shared_ptr<PlayerItem> item, const std::shared_ptr<PlayerItem>& afterItem) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
    // Null is never in the queue, so a null afterItem finds the end. With A and B queued, C after
    // A gives A, C, B, and A plays on.
    auto after = std::find(items_.begin(), items_.end(), afterItem);
    items_.insert(after == items_.end() ? items_.end() : after + 1, std::move(item));
    currentItemChanged();
}

void QueuePlayer::removeItem(const std::shared_ptr<PlayerItem>& item) {
    TAVO_ASSERT_MAIN_THREAD();
    auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end()) return;
    auto removed = *found;  // `item` may be the very entry erased here
    items_.erase(found);
    removed->stopLoading();
    currentItemChanged();
}

void QueuePlayer::removeAllItems() {
    TAVO_ASSERT_MAIN_THREAD();
    auto removed = std::exchange(items_, {});
    for (auto& item : removed) item->stopLoading();
    currentItemChanged();
}

void QueuePlayer::advanceToNextItem() {
    if (!items_.empty()) removeItem(items_.front());
}

void QueuePlayer::currentItemChanged() {
    auto item = currentItem();
    if (item == presentedItem_) return;
    finishPendingSeek(false);
    presentedItem_ = item;
    // Raised before the new pipeline is set, so events still queued for the old item no longer
    // match.
    ++generation_;
    // A stall belongs to the old item. With an asked-for rate of 1, clearing it takes rate() from
    // 0 to 1, which observers are told.
    const float before = rate();
    stalled_ = false;
    announceRateChange(before);
    for (auto& observer : timeObservers_) observer.lastBucket = kNoBucket;
    if (item) item->startLoading();
    presenter().setPipeline(item ? item->pipeline() : nullptr, generation_);
}

float QueuePlayer::rate() const { return stalled_ ? 0.0f : rate_; }

void QueuePlayer::setRate(float rate) {
    TAVO_ASSERT_MAIN_THREAD();
    const float before = this->rate();
    rate_ = std::isfinite(rate) ? std::max(0.0f, rate) : 0.0f;
    presenter().setRate(rate_);
    announceRateChange(before);
}

// Compares effective rates: going from 1 to 2 during a stall reads 0 before and after, so nobody
// is told.
void QueuePlayer::announceRateChange(float before) {
    if (rate() == before) return;
    RunLoop::main().post([weak = weakFromThis<QueuePlayer>()] {
        if (auto player = weak.lock()) player->fireTimeObservers(true);
    });
}

MediaTime QueuePlayer::currentTime() const {
    if (!presenter_ || !currentItem()) return MediaTime::zero();
    return MediaTime::withSeconds(presenter_->currentSeconds());
}

void QueuePlayer::seekToTime(MediaTime time, std::function<void(bool finished)> completion) {
    TAVO_ASSERT_MAIN_THREAD();
    finishPendingSeek(false);
    // Without a current item or a valid time no seek begins and the serial is -1; the completion
    // is then told false in the same way as for a seek cut short.
    int serial = currentItem() && time.isValid() ? presenter().seek(std::max(0.0, time.seconds())) : -1;
    pendingSeekSerial_ = serial;
    pendingSeekCompletion_ = std::move(completion);
    if (serial < 0) finishPendingSeek(false);
}

void QueuePlayer::seekLanded(std::uint64_t generation, int serial) {
    if (generation != generation_ || serial != pendingSeekSerial_) return;
    finishPendingSeek(true);
    fireTimeObservers(true);
}

void QueuePlayer::finishPendingSeek(bool finished) {
    pendingSeekSerial_ = -1;
    // Taken out before it is called, so a completion that starts a new seek does not run twice or
    // wipe the new one.
    auto completion = std::exchange(pendingSeekCompletion_, nullptr);
    if (!completion) return;
    // A seek cut short is told on a later turn: its completion may release this player,
    // and the operation that cut it short is still running on it.
    if (finished)
        completion(true);
    else
        RunLoop::main().post([completion] { completion(false); });
}

void QueuePlayer::itemEnded(std::uint64_t generation) {
    if (generation != generation_) return;
    auto item = currentItem();
    if (!item) return;
    auto self = sharedFromThis<QueuePlayer>();  // an observer may drop the last reference
    NotificationCenter::defaultCenter().post(kPlayerItemDidPlayToEndTimeNotification, item);
    if (currentItem() != item) return;  // an observer changed the queue already
    // The rate drops to 0 before the last item leaves, so an item inserted later waits for play().
    // With more items queued the rate stays and the next one carries on.
    if (items_.size() == 1) setRate(0);
    removeItem(item);
}

QueuePlayer::TimeObserverToken QueuePlayer::addPeriodicTimeObserver(MediaTime interval,
                                                                    std::function<void(MediaTime)> block) {
    const double seconds = interval.seconds();
    // Written as a negated comparison so that a NaN interval is refused along with zero and
    // negative ones.
    if (!block || !(seconds > 0)) return 0;
    TimeObserverToken token = nextToken_++;
    timeObservers_.push_back({token, seconds, std::move(block), kNoBucket});
    return token;
}

void QueuePlayer::removeTimeObserver(TimeObserverToken token) {
    std::erase_if(timeObservers_, [token](const TimeObserver& observer) { return observer.token == token; });
}

void QueuePlayer::fireTimeObservers(bool always) {
    if (!currentItem()) return;
    auto self = sharedFromThis<QueuePlayer>();  // a block may release the player
    const MediaTime now = currentTime();
    // Blocks may add or remove observers, which can move the vector's elements, so each token is
    // looked up afresh. Observers added during the pass wait for the next one; removed ones are
    // skipped.
    std::vector<TimeObserverToken> tokens;
    for (auto& observer : timeObservers_) tokens.push_back(observer.token);
    for (TimeObserverToken token : tokens) {
        auto found = std::find_if(timeObservers_.begin(), timeObservers_.end(),
                                  [token](const TimeObserver& observer) { return observer.token == token; });
        if (found == timeObservers_.end()) continue;
        // With an interval of 0.5, times 2.1 and 2.4 both fall in bucket 4 and fire once; 2.5
        // opens bucket 5.
        const double bucket = std::floor(now.seconds() / found->interval);
        if (bucket == found->lastBucket && !always) continue;
        found->lastBucket = bucket;
        auto block = found->block;  // the block may remove itself
        block(now);
    }
}

}  // namespace platform
