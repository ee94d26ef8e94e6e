/*
 * Wraps one queue player and the view that shows it. makeView has to come before start, which uses
 * the view unchecked, and release before a further start, which replaces the player without
 * detaching its observer. Without a player the controls do nothing and the position and buffer
 * read 0.
 */
#include "app/player/CyclePlayer.h"

#include <cmath>
#include <utility>

#include "app/player/AVPlayerView.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/FrameSink.h"

namespace tavo {

using platform::MediaTime;
using platform::PlayerItem;

void CyclePlayer::makeView() {
    if (view_) return;
    view_ = platform::make<AVPlayerView>();
    view_->setVideoFillMode(AVPlayerView::kVideoGravityResizeAspect);
}

void CyclePlayer::start(const std::vector<std::shared_ptr<PlayerItem>>& items) {
    player_ = platform::QueuePlayer::queuePlayerWithItems(items);
    player_->setClosedCaptionDisplayEnabled(true);
    view_->setPlayer(player_);
}

void CyclePlayer::release() {
    if (!player_) return;
    // A time observer belongs to the player it was added to; it goes with it.
    if (timeObserver_ != 0) player_->removeTimeObserver(timeObserver_);
    timeObserver_ = 0;
    // A surface that has since been given another player keeps it.
    if (view_ && view_->player() == player_) view_->setPlayer(nullptr);
    // The posted closure carries this reference to a later turn, so a release made from inside one
    // of the player's own callbacks does not drop it mid-call.
    platform::RunLoop::main().post([retired = std::move(player_)] {});
    player_.reset();
}

bool CyclePlayer::awaitsFirstPicture() const { return player_ && player_->videoOutput()->presentedCount() == 0; }

double CyclePlayer::currentTime() const {
    if (!player_) return 0;
    const double seconds = player_->currentTime().seconds();
    return std::isfinite(seconds) ? seconds : 0;
}

double CyclePlayer::duration() const {
    auto item = player_ ? player_->currentItem() : nullptr;
    // Not-a-number compares false with everything, so callers have to test for it explicitly.
    if (!item || item->status() != PlayerItem::StatusReadyToPlay) return std::nan("");
    return item->duration().seconds();
}

double CyclePlayer::playableDuration() const {
    auto item = player_ ? player_->currentItem() : nullptr;
    if (!item || item->status() != PlayerItem::StatusReadyToPlay) return 0;
    const auto ranges = item->loadedTimeRanges();
    if (ranges.empty()) return 0;
    // A range starting at 10 and lasting 25 gives 35. Later ranges are ignored.
    return ranges.front().start.seconds() + ranges.front().duration.seconds();
}

void CyclePlayer::seekTo(double seconds) {
    TAVO_ASSERT_MAIN_THREAD();
    if (player_) player_->seekToTime(MediaTime::withSeconds(seconds, MediaTime::kNanosecondTimescale));
}

void CyclePlayer::play() {
    if (player_) player_->play();
}

void CyclePlayer::pause() {
    if (player_) player_->pause();
}

void CyclePlayer::nudge() {
    if (!player_) return;
    player_->pause();
    player_->play();
}

void CyclePlayer::holdRate() {
    // Pair each hold with a restore: a second hold would read the paused rate, 0, over the saved
    // one.
    restoreAfterScrubbingRate_ = player_ ? player_->rate() : 0;
    pause();
}

void CyclePlayer::restoreRate() {
    // 0 means nothing was held or the player was already paused, so it stays paused.
    if (restoreAfterScrubbingRate_ == 0) return;
    if (player_) player_->setRate(restoreAfterScrubbingRate_);
    restoreAfterScrubbingRate_ = 0;
}

void CyclePlayer::observeTime(double interval, std::function<void()> tick) {
    // While an observer is set, a further request is ignored, its interval and tick included;
    // token 0 stands for none.
    if (timeObserver_ != 0 || !player_) return;
    timeObserver_ = player_->addPeriodicTimeObserver(MediaTime::withSeconds(interval),
                                                     [tick = std::move(tick)](MediaTime) { tick(); });
}

void CyclePlayer::stopObservingTime() {
    if (timeObserver_ == 0) return;
    if (player_) player_->removeTimeObserver(timeObserver_);
    timeObserver_ = 0;
}

}  // namespace tavo
