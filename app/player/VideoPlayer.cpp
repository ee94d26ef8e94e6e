#include "app/player/VideoPlayer.h"

#include <cmath>
#include <utility>

#include "app/player/AVPlayerView.h"
#include "app/player/PlayHistoryRecord.h"
#include "app/player/PlayListManager.h"
#include "app/player/PlaybackKeys.h"
#include "app/player/VQAdManager.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/services/ProtocolTools.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/VVTools.h"
#include "app/services/Video.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Singleton.h"
#include "platform/media/FrameSink.h"
#include "platform/media/PlayerItem.h"

namespace tavo {

using platform::Dictionary;
using platform::MediaTime;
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
    if (engine->state_ == kGettingUrl) return true;
    return engine->state_ == kLoading &&
           (!engine->avPlayer_ || engine->avPlayer_->videoOutput()->presentedCount() == 0);
}

void VideoPlayer::initPlayer() {
    started_ = true;
    state_ = kIdle;
    isPlayOffline_ = false;
    view_ = platform::make<AVPlayerView>();
    view_->setVideoFillMode(AVPlayerView::kVideoGravityResizeAspect);
    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<VideoPlayer>()));
    adManager_ = platform::make<VQAdManager>();
    adManager_->setDelegate(std::static_pointer_cast<VQAdManagerDelegate>(sharedFromThis<VideoPlayer>()));
    adlist_.clear();
}

PlayListManager& VideoPlayer::playList() { return *PlayListManager::sharedInstance(); }

std::shared_ptr<Video> VideoPlayer::playingVideo() const {
    auto listed = playList().playingVideo();
    // A series' episode list can put another record of the same video in the list while it
    // plays; the list's record is the one the other screens read, so the cycle fills that one.
    if (video_ && !(listed && listed->flvid() == video_->flvid())) return video_;
    return listed ? listed : video_;
}

void VideoPlayer::announce(void (VideoPlayerDelegate::*operation)()) {
    if (auto listener = delegate_.lock()) (listener.get()->*operation)();
}

void VideoPlayer::fail(std::int32_t code) {
    // A cycle that could not load (no network, no play information, no playable file) stays
    // failed until the next one; every view that asks for the state from now on is told. A
    // view that moves on from a video without a file plays the next, which forgets it.
    if (state_ == kIdle && (code == kFailNoNetwork || code == kFailPlayInfo || code == kFailNoPlayableFile))
        loadFailure_ = code;
    if (auto listener = delegate_.lock()) listener->onPlayFailed(code);
}

// The cycle.

void VideoPlayer::play() {
    TAVO_ASSERT_MAIN_THREAD();
    loadFailure_.reset();
    switch (state_) {
        case kIdle:
            video_ = playList().playingVideo();
            invalidRun_.cycleStarted();
            enterGettingUrlState();
            break;
        case kLoading:
        case kPlaying:
        case kPaused:
            if (avPlayer_) avPlayer_->play();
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
    if (state_ != kIdle) stopForRecord(false);
    loadFailure_.reset();
    video_ = video;
    invalidRun_.cycleStarted();
    enterGettingUrlState();
}

void VideoPlayer::pause() {
    TAVO_ASSERT_MAIN_THREAD();
    if (avPlayer_) avPlayer_->pause();
    enterPauseState();
}

void VideoPlayer::stop() {
    TAVO_ASSERT_MAIN_THREAD();
    loadFailure_.reset();
    viewCount_.sendDue(playingVideo());
    protocolTools_->cancelProtocolRequest(playback::kGetPlayUrlProtocol);
    removePlayerTimeObserver();
    syncCurrentPlaybackTime(0, 0);
    if (view_) view_->removeFromSuperview();
    // A stall timer has nothing left to watch once the player is gone.
    stopTimer();
    if (avPlayer_) avPlayer_->pause();
    releasePlayer();
    setStateSilently(kIdle);
}

void VideoPlayer::stopForRecord(bool finished) {
    if (!playList().isUnUpload()) writeHistory(finished, ishaveAd_);
    stopWithRequests();
}

void VideoPlayer::stopWithRequests() {
    protocolTools_->cancelProtocolRequest(playback::kGetPlayUrlProtocol);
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
    releasePlayer();
    queue_.drop();
    view_.reset();
    video_.reset();
    removeNotificationObservers();
}

void VideoPlayer::queryState() {
    auto listener = delegate_.lock();
    if (!listener) return;
    switch (state_) {
        case kIdle:
            listener->onPlayerEnterIdleState();
            if (loadFailure_) listener->onPlayFailed(*loadFailure_);
            break;
        case kGettingUrl: listener->onPlayerEnterGettingUrlState(); break;
        case kLoading: listener->onPlayerEnterLoadingState(); break;
        case kPlaying: listener->onPlayerEnterPlayState(); break;
        case kPaused: listener->onPlayerEnterPauseState(); break;
        default: break;
    }
    listener->onPlaybackTimeChange(currentPlaybackTime());
}

void VideoPlayer::enterIdleState() {
    state_ = kIdle;
    announce(&VideoPlayerDelegate::onPlayerEnterIdleState);
    isPlayOffline_ = false;
}

void VideoPlayer::enterPlayState() {
    invalidRun_.clear();
    state_ = kPlaying;
    announce(&VideoPlayerDelegate::onPlayerEnterPlayState);
}

void VideoPlayer::enterPauseState() {
    state_ = kPaused;
    announce(&VideoPlayerDelegate::onPlayerEnterPauseState);
}

// Position and buffer.

void VideoPlayer::seekTo(double seconds) {
    TAVO_ASSERT_MAIN_THREAD();
    if (avPlayer_) avPlayer_->seekToTime(MediaTime::withSeconds(seconds, MediaTime::kNanosecondTimescale));
}

double VideoPlayer::currentPlaybackTime() const {
    if (!avPlayer_) return 0;
    const double seconds = avPlayer_->currentTime().seconds();
    return std::isfinite(seconds) ? seconds : 0;
}

double VideoPlayer::playDuration() const {
    auto item = avPlayer_ ? avPlayer_->currentItem() : nullptr;
    if (!item || item->status() != PlayerItem::StatusReadyToPlay) return std::nan("");
    return item->duration().seconds();
}

double VideoPlayer::playableDuration() const {
    auto item = avPlayer_ ? avPlayer_->currentItem() : nullptr;
    if (!item || item->status() != PlayerItem::StatusReadyToPlay) return 0;
    const auto ranges = item->loadedTimeRanges();
    if (ranges.empty()) return 0;
    return ranges.front().start.seconds() + ranges.front().duration.seconds();
}

bool VideoPlayer::isPlaying() const { return state_ == kPlaying || (avPlayer_ && avPlayer_->rate() != 0); }

void VideoPlayer::beginSeek() {
    restoreAfterScrubbingRate_ = avPlayer_ ? avPlayer_->rate() : 0;
    if (avPlayer_) avPlayer_->pause();
    removePlayerTimeObserver();
}

void VideoPlayer::endSeek() {
    addPlayerTimeObserver();
    if (restoreAfterScrubbingRate_ != 0) {
        if (avPlayer_) avPlayer_->setRate(restoreAfterScrubbingRate_);
        restoreAfterScrubbingRate_ = 0;
    }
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
        announce(&VideoPlayerDelegate::onPlayerEnterGettingUrlState);
        if (list.isOffline() && video) {
            VVTools::sharedInstance()->reportVV(video->flvid().value_or(""), video->cid().value_or(""),
                                                video->textid().value_or(""), video->token().value_or(""));
        }
        enterLoadingState();
        return;
    }
    if (!Tools::isNetworkAvailable()) {
        fail(kFailNoNetwork);
        return;
    }
    if (isPromptDue()) {
        // The prompt's flag goes up before idle is announced: a player view that plays
        // again on idle unless the prompt is open must not start this cycle over.
        VQFullScreenActionManager::sharedInstance()->setIsWWANDialogShow(true);
        enterIdleState();
        showWWANAlertView();
        return;
    }
    registerNotificationObservers();
    state_ = kGettingUrl;
    announce(&VideoPlayerDelegate::onPlayerEnterGettingUrlState);
    // A request of an earlier start (an activation while asking) must not decide this one.
    protocolTools_->cancelProtocolRequest(playback::kGetPlayUrlProtocol);
    if (!video || !isRequestableId(video->flvid().value_or(""))) {
        state_ = kIdle;
        fail(kFailNoPlayableFile);
        return;
    }
    protocolTools_->requestWithUrl(playInfoUrl(*video), Dictionary{{"protocol", playback::kGetPlayUrlProtocol}}, false);
}

void VideoPlayer::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != playback::kGetPlayUrlProtocol || state_ != kGettingUrl) return;
    readPlayInfo(result);
}

void VideoPlayer::protocolErrorWithResult(const Value& /*result*/, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != playback::kGetPlayUrlProtocol || state_ != kGettingUrl) return;
    state_ = kIdle;
    fail(kFailPlayInfo);
}

void VideoPlayer::adManagerWithAdMouduls(const std::optional<AdModule::List>& modules) {
    // A late decision of a cycle that has ended since has nothing to load.
    if (state_ != kGettingUrl) return;
    adlist_ = modules.value_or(AdModule::List{});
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
    if (state_ != kGettingUrl) return;
    state_ = kIdle;
    fail(kFailPlayInfo);
}

void VideoPlayer::prepareLoading() {
    if (!view_) {
        view_ = platform::make<AVPlayerView>();
        view_->setVideoFillMode(AVPlayerView::kVideoGravityResizeAspect);
    }
    queue_.drop();
    // A player kept after a natural end would hand nothing new to the surface: every
    // loading step plays its own queue on a new player.
    removePlayerTimeObserver();
    releasePlayer();
}

void VideoPlayer::enterAdLoadingState() {
    state_ = kLoading;
    ishaveAd_ = true;
    announce(&VideoPlayerDelegate::onPlayerEnterLoadingState);
    prepareLoading();
    for (const auto& module : adlist_) appendItem(module->play_url().value_or(""), false);
    auto video = playingVideo();
    appendItem(video ? video->playURL().value_or("") : "", true);
    startQueuePlayer();
    avPlayer_->play();
}

void VideoPlayer::enterLoadingState() {
    ishaveAd_ = false;
    state_ = kLoading;
    announce(&VideoPlayerDelegate::onPlayerEnterLoadingState);
    prepareLoading();
    auto video = playingVideo();
    appendItem(video ? video->playURL().value_or("") : "", true);
    startQueuePlayer();
    applyResumePosition();
    avPlayer_->play();
}

void VideoPlayer::appendItem(const std::string& url, bool isMain) {
    std::weak_ptr<VideoPlayer> weakSelf = sharedFromThis<VideoPlayer>();
    queue_.append(
        url,
        [weakSelf](const std::shared_ptr<PlayerItem>& item, int status) {
            if (auto self = weakSelf.lock()) self->itemStatusChanged(item, status);
        },
        [weakSelf, isMain] {
            auto self = weakSelf.lock();
            if (!self) return;
            if (isMain) {
                self->playerItemDidReachEnd(true);
            } else {
                self->adPlayerItemDidReachEnd();
            }
        });
}

void VideoPlayer::startQueuePlayer() {
    avPlayer_ = platform::QueuePlayer::queuePlayerWithItems(queue_.items());
    avPlayer_->setClosedCaptionDisplayEnabled(true);
    view_->setPlayer(avPlayer_);
    // The cycle's view-count report waits for the first picture: sent when the item has
    // opened, its request and the server's answer take turns with that picture's decoding.
    viewCount_.watchFirstPicture(avPlayer_->videoOutput(), [this] { return playingVideo(); });
}

void VideoPlayer::releasePlayer() {
    if (!avPlayer_) return;
    viewCount_.stopWatching();
    // A time observer belongs to the player it was added to; it goes with it.
    if (timeObserver_ != 0) avPlayer_->removeTimeObserver(timeObserver_);
    timeObserver_ = 0;
    if (view_ && view_->player() == avPlayer_) view_->setPlayer(nullptr);
    platform::RunLoop::main().post([retired = std::move(avPlayer_)] {});
    avPlayer_.reset();
}

void VideoPlayer::itemStatusChanged(const std::shared_ptr<PlayerItem>& item, int status) {
    if (status == PlayerItem::StatusFailed) {
        viewCount_.sendDue(playingVideo());
        if (ishaveAd_) {
            releasePlayer();
            enterLoadingState();
        } else {
            removePlayerTimeObserver();
            releasePlayer();
            fail(kFailItem);
        }
        return;
    }
    if (status != PlayerItem::StatusReadyToPlay || !isPlaying()) return;
    StorageTools::removeValueForKey(playback::kCurrentPlaybackTimeKey);
    StorageTools::removeValueForKey(playback::kCurrentPlaybackVideoKey);
    addPlayerTimeObserver();
    enterPlayState();
    if (playList().isUnUpload()) {
        if (auto video = playingVideo()) {
            const double seconds = item->duration().seconds();
            if (std::isfinite(seconds)) video->setDuration(std::to_string(static_cast<std::int64_t>(seconds * 1000)));
        }
    }
    if (avPlayer_) avPlayer_->play();
}

void VideoPlayer::adPlayerItemDidReachEnd() {
    if (adlist_.size() > 1) {
        adlist_.erase(adlist_.begin());
    } else if (adlist_.size() == 1) {
        ishaveAd_ = false;
        announce(&VideoPlayerDelegate::onAdPlayerReachEnd);
    }
}

void VideoPlayer::playerItemDidReachEnd(bool ended) {
    if (queue_.items().empty()) return;
    if (ended) {
        record(true);
        setStateSilently(kIdle);
    } else {
        stopForRecord(true);
    }
    announce(&VideoPlayerDelegate::onPlayerReachEnd);
}

// History.

void VideoPlayer::record(bool finished) {
    if (playList().isUnUpload() || ishaveAd_) return;
    writeHistory(finished, false);
}

void VideoPlayer::writeHistory(bool finished, bool adPlays) {
    PlayHistoryRecord::write(playingVideo(), playList(), finished, adPlays ? 0 : currentPlaybackTime());
}

}  // namespace tavo
