#include "app/player/VideoPlayer.h"

#include <cmath>
#include <utility>

#include "app/player/AVPlayerView.h"
#include "app/player/CellularPrompt.h"
#include "app/player/PlayHistoryRecord.h"
#include "app/player/PlayInfoRequest.h"
#include "app/player/PlayListManager.h"
#include "app/player/ResumePosition.h"
#include "app/player/VQAdManager.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/services/ProtocolTools.h"
#include "app/services/Tools.h"
#include "app/services/VVTools.h"
#include "app/services/Video.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Singleton.h"
#include "platform/media/FrameSink.h"
#include "platform/media/PlayerItem.h"

namespace tavo {

using platform::Dictionary;
using platform::PlayerItem;
using platform::Value;

namespace {
// Asking whether the engine is opening must not make one (and start its observers).
std::weak_ptr<VideoPlayer>& madeEngine() {
    static std::weak_ptr<VideoPlayer> engine;
    return engine;
}
}  // namespace

std::shared_ptr<VideoPlayer> VideoPlayer::sharedInstance() {
    auto engine = platform::sharedInstance<VideoPlayer>();
    if (!engine->started_) engine->initPlayer();
    madeEngine() = engine;
    return engine;
}

bool VideoPlayer::isOpening() {
    auto engine = madeEngine().lock();
    if (!engine) return false;
    if (engine->state() == kGettingUrl) return true;
    return engine->state() == kLoading && engine->player_.awaitsFirstPicture();
}

void VideoPlayer::initPlayer() {
    started_ = true;
    states_.set(kIdle);
    isPlayOffline_ = false;
    player_.makeView();
    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<VideoPlayer>()));
    adManager_ = platform::make<VQAdManager>();
    adManager_->setDelegate(std::static_pointer_cast<VQAdManagerDelegate>(sharedFromThis<VideoPlayer>()));
}

PlayListManager& VideoPlayer::playList() { return *PlayListManager::sharedInstance(); }

std::shared_ptr<Video> VideoPlayer::playingVideo() const {
    auto listed = playList().playingVideo();
    // A series' episode list can put another record of the same video in the list while it
    // plays; the list's record is the one the other screens read, so the cycle fills that one.
    if (video_ && !(listed && listed->flvid() == video_->flvid())) return video_;
    return listed ? listed : video_;
}

// The cycle.

void VideoPlayer::play() {
    TAVO_ASSERT_MAIN_THREAD();
    states_.forgetFailure();
    switch (state()) {
        case kIdle:
            video_ = playList().playingVideo();
            invalidRun_.cycleStarted();
            enterGettingUrlState();
            break;
        case kLoading:
        case kPlaying:
        case kPaused:
            player_.play();
            enterPlayState();
            addPlayerTimeObserver();
            break;
        default: break;
    }
}

void VideoPlayer::play(const std::shared_ptr<Video>& video) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!video || video == video_) {
        play();
        return;
    }
    if (state() != kIdle) stopForRecord(false);
    states_.forgetFailure();
    video_ = video;
    invalidRun_.cycleStarted();
    enterGettingUrlState();
}

void VideoPlayer::pause() {
    TAVO_ASSERT_MAIN_THREAD();
    player_.pause();
    enterPauseState();
}

void VideoPlayer::stop() {
    TAVO_ASSERT_MAIN_THREAD();
    states_.forgetFailure();
    viewCount_.sendDue(playingVideo());
    PlayInfoRequest::cancel(*protocolTools_);
    removePlayerTimeObserver();
    syncCurrentPlaybackTime(0, 0);
    if (view()) view()->removeFromSuperview();
    // A stall timer has nothing left to watch once the player is gone.
    stopTimer();
    player_.pause();
    loading_.releasePlayer();
    states_.set(kIdle);
}

void VideoPlayer::stopForRecord(bool finished) {
    if (!playList().isUnUpload())
        PlayHistoryRecord::write(playingVideo(), playList(), finished, ads_.ishaveAd() ? 0 : currentPlaybackTime());
    stopWithRequests();
}

void VideoPlayer::stopWithRequests() {
    PlayInfoRequest::cancel(*protocolTools_);
    adManager_->cancelAllRequest();
    stop();
}

void VideoPlayer::end() {
    TAVO_ASSERT_MAIN_THREAD();
    // A video played from the download database leaves no history; its cycle ends all the same.
    auto playing = playingVideo();
    if (playing && playing->isDownloadedCopy())
        stopWithRequests();
    else
        stopForRecord(false);
    adManager_->cancelAllRequest();
    stopTimer();
    playList().clear();
    invalidRun_.clear();
    removePlayerTimeObserver();
    loading_.releasePlayer();
    loading_.drop();
    player_.dropView();
    video_.reset();
    removeNotificationObservers();
}

void VideoPlayer::enterIdleState() {
    states_.enter(kIdle);
    isPlayOffline_ = false;
}

void VideoPlayer::enterPlayState() {
    invalidRun_.clear();
    states_.enter(kPlaying);
}

// Position and buffer.

bool VideoPlayer::isPlaying() const { return state() == kPlaying || player_.isRunning(); }

void VideoPlayer::beginSeek() {
    player_.holdRate();
    removePlayerTimeObserver();
}

void VideoPlayer::endSeek() {
    addPlayerTimeObserver();
    player_.restoreRate();
}

void VideoPlayer::syncPlayPauseButtons() {
    if (isPlaying()) {
        enterPlayState();
    } else {
        enterPauseState();
    }
}

// The cycle's steps.

void VideoPlayer::enterGettingUrlState() {
    auto video = playingVideo();
    PlayListManager& list = playList();
    if (list.isOffline() || list.isUnUpload()) {
        registerNotificationObservers();
        isPlayOffline_ = true;
        states_.announce(&VideoPlayerDelegate::onPlayerEnterGettingUrlState);
        if (list.isOffline() && video) {
            VVTools::sharedInstance()->reportVV(video->flvid().value_or(""), video->cid().value_or(""),
                                                video->textid().value_or(""), video->token().value_or(""));
        }
        enterLoadingState();
        return;
    }
    if (!Tools::isNetworkAvailable()) {
        states_.fail(kFailNoNetwork);
        return;
    }
    if (CellularPrompt::isDue(adManager_->type())) {
        // The prompt's flag goes up before idle is announced: a player view that plays
        // again on idle unless the prompt is open must not start this cycle over.
        VQFullScreenActionManager::sharedInstance()->setIsWWANDialogShow(true);
        enterIdleState();
        showWWANAlertView();
        return;
    }
    registerNotificationObservers();
    states_.enter(kGettingUrl);
    if (!PlayInfoRequest::send(*protocolTools_, video)) states_.failIdle(kFailNoPlayableFile);
}

void VideoPlayer::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    if (!PlayInfoRequest::isAnswer(userInfo) || state() != kGettingUrl) return;
    readPlayInfo(result);
}

void VideoPlayer::protocolErrorWithResult(const Value& /*result*/, const Dictionary& userInfo) {
    if (!PlayInfoRequest::isAnswer(userInfo) || state() != kGettingUrl) return;
    states_.failIdle(kFailPlayInfo);
}

void VideoPlayer::adManagerWithAdMouduls(const std::optional<AdModule::List>& modules) {
    // A late decision of a cycle that has ended since has nothing to load.
    if (state() != kGettingUrl) return;
    ads_.setAdlist(modules.value_or(AdModule::List{}));
    const bool withAds = modules && !modules->empty();
    if (!setPlayType(!withAds)) return;
    // The report goes once the queue's first item has opened (or failed, or the cycle
    // stopped): sent with the opening, it competes with it for the network and the
    // processor, and the first picture waits.
    viewCount_.setDue();
    if (withAds)
        enterAdLoadingState();
    else
        enterLoadingState();
}

void VideoPlayer::adManagerFaild(const Dictionary& /*failure*/) {
    if (state() != kGettingUrl) return;
    states_.failIdle(kFailPlayInfo);
}

void VideoPlayer::prepareLoading(const AdModule::List& ads) {
    std::vector<std::string> adUrls;
    for (const auto& module : ads) adUrls.push_back(module->play_url().value_or(""));
    auto video = playingVideo();
    loading_.load(
        adUrls, video ? video->playURL().value_or("") : "",
        {whileAlive(&VideoPlayer::itemStatusChanged), whileAlive(&VideoPlayer::adPlayerItemDidReachEnd),
         whileAlive([](VideoPlayer& self) { self.playerItemDidReachEnd(true); }), [this] { return playingVideo(); }});
}

void VideoPlayer::enterAdLoadingState() {
    ads_.setIshaveAd(true);
    states_.enter(kLoading);
    prepareLoading(ads_.adlist());
    player_.play();
}

void VideoPlayer::enterLoadingState() {
    ads_.setIshaveAd(false);
    states_.enter(kLoading);
    prepareLoading({});
    ResumePosition::applyStart(playList(), playingVideo(), player_);
    player_.play();
}

void VideoPlayer::itemStatusChanged(const std::shared_ptr<PlayerItem>& item, int status) {
    if (status == PlayerItem::StatusFailed) {
        viewCount_.sendDue(playingVideo());
        if (ads_.ishaveAd()) {
            loading_.releasePlayer();
            enterLoadingState();
        } else {
            removePlayerTimeObserver();
            loading_.releasePlayer();
            states_.fail(kFailItem);
        }
        return;
    }
    if (status != PlayerItem::StatusReadyToPlay || !isPlaying()) return;
    ResumePosition::forget();
    addPlayerTimeObserver();
    enterPlayState();
    if (playList().isUnUpload()) {
        if (auto video = playingVideo()) {
            const double seconds = item->duration().seconds();
            if (std::isfinite(seconds)) video->setDuration(std::to_string(static_cast<std::int64_t>(seconds * 1000)));
        }
    }
    player_.play();
}

void VideoPlayer::adPlayerItemDidReachEnd() {
    if (ads_.itemEnded()) states_.announce(&VideoPlayerDelegate::onAdPlayerReachEnd);
}

void VideoPlayer::playerItemDidReachEnd(bool ended) {
    if (loading_.items().empty()) return;
    if (ended) {
        record(true);
        states_.set(kIdle);
    } else {
        stopForRecord(true);
    }
    states_.announce(&VideoPlayerDelegate::onPlayerReachEnd);
}

// History.

void VideoPlayer::record(bool finished) {
    if (playList().isUnUpload() || ads_.ishaveAd()) return;
    PlayHistoryRecord::write(playingVideo(), playList(), finished, currentPlaybackTime());
}

}  // namespace tavo
