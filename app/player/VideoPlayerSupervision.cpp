// The engine's supervision of a running cycle: the 1 s tick, the resume position, the
// position-timed ad reports, stall detection and recovery, the reactions to activation,
// the audio route and reachability, and the cellular prompt.

#include <cmath>

#include "app/kit/ShellKeys.h"
#include "app/player/AdExposureReports.h"
#include "app/player/CellularPrompt.h"
#include "app/player/PlayListManager.h"
#include "app/player/PlaybackKeys.h"
#include "app/player/ResumePosition.h"
#include "app/player/VQAdManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"

namespace tavo {

namespace {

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
    std::weak_ptr<VideoPlayer> weakSelf = sharedFromThis<VideoPlayer>();
    player_.observeTime(kTickInterval, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->viewCount_.sendDue(self->playingVideo());  // an item without pictures reports as it starts to play
        self->syncCurrentPlaybackTime(self->currentPlaybackTime(), self->playableDuration());
    });
}

void VideoPlayer::removePlayerTimeObserver() { player_.stopObservingTime(); }

void VideoPlayer::syncCurrentPlaybackTime(double position, double cacheTime) {
    ResumePosition::applyStart(playList(), playingVideo(), player_);
    if (auto listener = delegate()) {
        listener->onPlaybackTimeChange(numberOrZero(position));
        listener->onPlayCacheDurationChange(numberOrZero(cacheTime));
    }
    std::weak_ptr<VideoPlayer> weakSelf = sharedFromThis<VideoPlayer>();
    platform::RunLoop::main().after(
        kAdReportDelay,
        [weakSelf, position] {
            if (auto self = weakSelf.lock()) self->adStatisticsWithCurrentPlayTime(position);
        },
        this);

    PlayListManager& list = playList();
    if (playerType() == kSegmented || list.isOffline() || list.isUnUpload() || isAVPlayerCanPlay(position, cacheTime))
        return;
    if (!Tools::isNetworkAvailable()) {
        toast(playback::kNoNetworkTextKey);
        pause();
    } else if (ads_.ishaveAd()) {
        startTimer();
    } else {
        toast(playback::kSlowNetworkTextKey);
        refreshPlay();
    }
}

bool VideoPlayer::isAVPlayerCanPlay(double position, double cacheTime) const {
    const bool stalled = position != 0 && cacheTime - kStallMargin <= position && !player_.isRunning() &&
                         state() == kPlaying && playDuration() != position;
    return !stalled;
}

// The stall timer, while an ad stalls.

void VideoPlayer::startTimer() {
    stopTimer();
    std::weak_ptr<VideoPlayer> weakSelf = sharedFromThis<VideoPlayer>();
    myTimer_ = platform::RunLoop::main().scheduleTimer(
        kStallTimerInterval, true,
        [weakSelf](platform::Timer&) {
            if (auto self = weakSelf.lock()) self->checking();
        },
        this);
}

void VideoPlayer::stopTimer() {
    if (myTimer_ && myTimer_->isValid()) myTimer_->invalidate();
    myTimer_.reset();
}

void VideoPlayer::checking() {
    const double buffered = playableDuration();
    if (buffered - currentPlaybackTime() >= kStallMargin || playDuration() - buffered == 0) {
        if (state() == kPlaying) player_.nudge();
        stopTimer();
    }
}

void VideoPlayer::refreshPlay() {
    const double position = ResumePosition::forReload(currentPlaybackTime(), playingVideo());
    stop();
    syncCurrentPlaybackTime(position, 0);
    enterLoadingState();
    seekTo(position);
}

// Events.

void VideoPlayer::registerNotificationObservers() {
    removeNotificationObservers();
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<VideoPlayer> weakSelf = sharedFromThis<VideoPlayer>();
    auto on = [&](const char* name, void (VideoPlayer::*handler)()) {
        observers_.push_back(
            center.addObserver(this, name, nullptr, [weakSelf, handler](const platform::Notification&) {
                if (auto self = weakSelf.lock()) (self.get()->*handler)();
            }));
    };
    on(platform::kApplicationWillResignActiveNotification, &VideoPlayer::didEnterBackground);
    on(platform::kApplicationDidBecomeActiveNotification, &VideoPlayer::becomeActive);
    on(shell::kAudioRouteChangeNotification, &VideoPlayer::audioRouteChange);
    on(platform::kReachabilityChangedNotification, &VideoPlayer::reachabilityChanged);
}

void VideoPlayer::removeNotificationObservers() { observers_.clear(); }

void VideoPlayer::didEnterBackground() {
    if (state() == kPlaying) player_.pause();
}

void VideoPlayer::becomeActive() {
    switch (state()) {
        case kGettingUrl: enterGettingUrlState(); break;
        case kLoading: refreshPlay(); break;
        case kPlaying: player_.nudge(); break;
        default: break;
    }
}

void VideoPlayer::audioRouteChange() {
    if (state() != kPlaying) return;
    if (ads_.ishaveAd()) {
        std::weak_ptr<VideoPlayer> weakSelf = sharedFromThis<VideoPlayer>();
        platform::RunLoop::main().after(
            kRouteReplayDelay,
            [weakSelf] {
                if (auto self = weakSelf.lock()) self->audioPlay();
            },
            this);
    } else {
        enterPauseState();
    }
}

void VideoPlayer::audioPlay() { player_.play(); }

void VideoPlayer::reachabilityChanged() {
    if (adManager_->type() == VQAdManager::kTypeTopicPlayer) return;
    if (CellularPrompt::isDue(adManager_->type()) && !isPlayOffline_ && state() == kPlaying) {
        pause();
        showWWANAlertView();
    }
}

void VideoPlayer::showWWANAlertView() {
    std::weak_ptr<VideoPlayer> weakSelf = sharedFromThis<VideoPlayer>();
    CellularPrompt::show(
        [weakSelf] {
            if (auto self = weakSelf.lock()) self->play();
        },
        [weakSelf] {
            if (auto self = weakSelf.lock()) self->states_.fail(kFailLeftAtPrompt);
        });
}

}  // namespace tavo
