// The engine's supervision of a running cycle: the 1 s tick, the resume position, the
// position-timed ad reports, stall detection and recovery, the reactions to activation,
// the audio route and reachability, and the cellular prompt.

#include <cmath>

#include "app/player/AdExposureReports.h"
#include "app/player/CellularPrompt.h"
#include "app/player/PlayListManager.h"
#include "app/player/PlaybackKeys.h"
#include "app/player/ResumePosition.h"
#include "app/player/VQAdManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"

namespace tavo {

namespace {

// Guards the two times sent to the delegate; the ad report and the stall test get the values as
// they came.
double numberOrZero(double value) { return std::isnan(value) ? 0 : value; }

void toast(const char* textKey) {
    Tools::showToastInWindow(platform::Bundle::main()->localizedString(textKey), VideoPlayer::kToastDuration);
}

}  // namespace

// Ads.

void VideoPlayer::clickDetail() {
    if (auto module = getCurrentAdModule()) adManager_->requestTavoClick(*module);
}

void VideoPlayer::adStatisticsWithCurrentPlayTime(double seconds) {
    if (auto module = getCurrentAdModule()) AdExposureReports::reportDue(*module, seconds, *adManager_);
}

// The tick.

void VideoPlayer::addPlayerTimeObserver() {
    player_.observeTime(
        kTickInterval, whileAlive([](VideoPlayer& self) {
            self.viewCount_.sendDue(self.playingVideo());  // an item without pictures reports as it starts to play
            self.syncCurrentPlaybackTime(self.currentPlaybackTime(), self.playableDuration());
        }));
}

// Besides the tick, refreshPlay and setQuality call this after stop(), with the position to resume
// at and a cache time of 0, so the delegate hears the kept position before loading starts.
void VideoPlayer::syncCurrentPlaybackTime(double position, double cacheTime) {
    ResumePosition::applyStart(playList(), playingVideo(), player_);
    if (auto listener = delegate()) {
        listener->onPlaybackTimeChange(numberOrZero(position));
        listener->onPlayCacheDurationChange(numberOrZero(cacheTime));
    }
    // The position is captured now, so the delayed report is about this tick, while the ad module
    // is looked up only when the report runs.
    auto report = [position](VideoPlayer& self) { self.adStatisticsWithCurrentPlayTime(position); };
    platform::RunLoop::main().after(kAdReportDelay, whileAlive(report), this);

    PlayListManager& list = playList();
    if (playerType() == kSegmented || list.isOffline() || list.isUnUpload() || isAVPlayerCanPlay(position, cacheTime))
        return;
    if (!Tools::isNetworkAvailable()) {
        toast(playback::kNoNetworkTextKey);
        pause();
    } else if (ads_.ishaveAd()) {
        // A stalled ad is not reloaded: the timer runs checking until the stall is over.
        startTimer();
    } else {
        toast(playback::kSlowNetworkTextKey);
        // refreshPlay calls this method again, after stop() and with a cache time of 0; the stall
        // test must pass by then, or the two would keep calling each other.
        refreshPlay();
    }
}

bool VideoPlayer::isAVPlayerCanPlay(double position, double cacheTime) const {
    return !StallWatch::isStalled({position, cacheTime, playDuration(), player_.isRunning(), state() == kPlaying});
}

// The stall timer, while an ad stalls.

void VideoPlayer::startTimer() { stall_.start(whileAlive(&VideoPlayer::checking)); }

// Returns with the timer left on until StallWatch calls the stall over; then the player is nudged
// if the state is still playing, and the timer stops.
void VideoPlayer::checking() {
    if (!StallWatch::isOver(
            {currentPlaybackTime(), playableDuration(), playDuration(), player_.isRunning(), state() == kPlaying}))
        return;
    if (state() == kPlaying) player_.nudge();
    stopTimer();
}

void VideoPlayer::refreshPlay() {
    // Read before stop(), because the reload seeks back to this position once the loading state is
    // entered.
    const double position = ResumePosition::forReload(currentPlaybackTime(), playingVideo());
    stop();
    syncCurrentPlaybackTime(position, 0);
    enterLoadingState();
    seekTo(position);
}

// Events.

void VideoPlayer::registerNotificationObservers() {
    events_.observe({whileAlive(&VideoPlayer::didEnterBackground), whileAlive(&VideoPlayer::becomeActive),
                     whileAlive(&VideoPlayer::audioRouteChange), whileAlive(&VideoPlayer::reachabilityChanged)});
}

void VideoPlayer::didEnterBackground() {
    // Pauses the player directly instead of through pause(); becomeActive later chooses its action
    // from the engine's state, and nudges the player if that is still kPlaying.
    if (state() == kPlaying) player_.pause();
}

void VideoPlayer::becomeActive() {
    // Work cut short by the background is begun again: the address request is repeated and a load
    // restarts at its position. A paused or idle engine is left alone.
    switch (state()) {
        case kGettingUrl: enterGettingUrlState(); break;
        case kLoading: refreshPlay(); break;
        case kPlaying: player_.nudge(); break;
        default: break;
    }
}

void VideoPlayer::audioRouteChange() {
    if (state() != kPlaying) return;
    if (ads_.ishaveAd())
        platform::RunLoop::main().after(kRouteReplayDelay, whileAlive(&VideoPlayer::audioPlay), this);
    else
        enterPauseState();
}

void VideoPlayer::reachabilityChanged() {
    if (adManager_->type() == VQAdManager::kTypeTopicPlayer) return;
    // Offline playback needs no network, so it goes on without a prompt; otherwise playback pauses
    // before the prompt appears.
    if (CellularPrompt::isDue(adManager_->type()) && !isPlayOffline_ && state() == kPlaying) {
        pause();
        showWWANAlertView();
    }
}

void VideoPlayer::showWWANAlertView() {
    // The cast picks the overload of play that takes no arguments.
    CellularPrompt::show(whileAlive(static_cast<void (VideoPlayer::*)()>(&VideoPlayer::play)),
                         whileAlive([](VideoPlayer& self) { self.states_.fail(kFailLeftAtPrompt); }));
}

}  // namespace tavo
