/*
 * Runs a video from request to teardown as one chain of asynchronous steps. A start from idle
 * sends the play information request; its answer fills the file table and asks for the ad
 * decision, which picks an address and loads the queue; the item's ready status then starts the
 * playing state and the one-second tick. The tick reports position and buffer and reacts to stalls
 * by pausing, watching or reloading. The state code ties these steps together: answers count only
 * while an address is being fetched. `stop` releases the player but keeps `video_`, on which
 * reloads and quality changes rely.
 */
#include "app/player/VideoPlayer.h"

#include <cmath>
#include <utility>

#include "app/player/AVPlayerView.h"
#include "app/player/CellularPrompt.h"
#include "app/player/CycleOpening.h"
#include "app/player/PlayInfoAnswer.h"
#include "app/player/PlaybackKeys.h"
#include "app/player/ResumePosition.h"
#include "app/player/VQAdManager.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/services/ProtocolTools.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/media/PlayerItem.h"

namespace tavo {

using platform::PlayerItem;
using platform::Value;

namespace {

constexpr const char* kPlaybackLogArea = "playback";

// Turns a time that is not a number into 0 before the delegate hears it.
double numberOrZero(double value) { return std::isnan(value) ? 0 : value; }

void toast(const char* textKey) {
    Tools::showToastInWindow(platform::Bundle::main()->localizedString(textKey), VideoPlayer::kToastDuration);
}

// Asking whether the engine is opening must not make one (and start its observers).
std::weak_ptr<VideoPlayer>& madeEngine() {
    // Weak, so this note does not keep the engine alive; it is empty until `sharedInstance` has
    // run once.
    static std::weak_ptr<VideoPlayer> engine;
    return engine;
}
}  // namespace

std::shared_ptr<VideoPlayer> VideoPlayer::sharedInstance() {
    auto engine = platform::sharedInstance<VideoPlayer>();
    // Set up here rather than in a constructor, because `sharedFromThis` needs an object that a
    // shared pointer already owns.
    if (!engine->started_) engine->initPlayer();
    madeEngine() = engine;
    return engine;
}

bool VideoPlayer::isOpening() {
    auto engine = madeEngine().lock();
    return engine &&
           (engine->state() == kGettingUrl || (engine->state() == kLoading && engine->player_.awaitsFirstPicture()));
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

std::shared_ptr<Video> VideoPlayer::playingVideo() const {
    auto listed = playList().playingVideo();
    // A series' episode list can put another record of the same video in the list while it
    // plays; the list's record is the one the other screens read, so the cycle fills that one.
    if (video_ && !(listed && listed->flvid() == video_->flvid())) return video_;
    // Reached with an empty `video_` or with two records of one video. The result is null when
    // neither place has a video, so callers must check it.
    return listed ? listed : video_;
}

// The cycle.

void VideoPlayer::play() {
    TAVO_ASSERT_MAIN_THREAD();
    states_.forgetFailure();
    if (state() == kIdle) return startCycle(playList().playingVideo());
    // The request under way will carry the cycle on by itself; there is no player to start yet.
    if (state() == kGettingUrl) return;
    player_.play();
    enterPlayState();
    addPlayerTimeObserver();
}

void VideoPlayer::play(const std::shared_ptr<Video>& video) {
    TAVO_ASSERT_MAIN_THREAD();
    // Records are compared by pointer, not by `flvid`: a second record of the same video ends the
    // running cycle and starts a new one.
    if (!video || video == video_) return play();
    // Must come before `startCycle`, which replaces `video_`: the history record belongs to the
    // old video.
    if (state() != kIdle) stopForRecord(false);
    startCycle(video);
}

void VideoPlayer::startCycle(std::shared_ptr<Video> video) {
    states_.forgetFailure();
    video_ = std::move(video);
    invalidRun_.cycleStarted();
    history_.forgetFinish();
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
    // Puts the delegate's position and buffer back to 0 while the player still exists.
    syncCurrentPlaybackTime(0, 0);
    if (view()) view()->removeFromSuperview();
    // A stall timer has nothing left to watch once the player is gone.
    stopTimer();
    player_.pause();
    loading_.releasePlayer();
    states_.set(kIdle);
}

void VideoPlayer::stopForRecord(bool finished) {
    // Written before the stop, since the position is lost with the player. While an ad plays, the
    // player's time is the ad's, so 0 is recorded instead.
    history_.write(playingVideo(), playList(), finished, ads_.ishaveAd() ? 0 : currentPlaybackTime());
    stopWithRequests();
}

void VideoPlayer::stopWithRequests() {
    PlayInfoRequest::cancel(*protocolTools_);
    // A plain `stop` leaves the ad manager's requests running, so ad reports survive a reload or a
    // quality change but not the end of a cycle.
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
    // Both ends went through stopWithRequests: requests, timers and the player are gone.
    history_.forgetFinish();
    // Cleared only after the history record, which reads the list.
    playList().clear();
    invalidRun_.clear();
    loading_.drop();
    player_.dropView();
    video_.reset();
    removeNotificationObservers();
}

void VideoPlayer::enterGettingUrlState() {
    auto video = playingVideo();
    const auto step = CycleOpening::firstStep(playList(), adManager_->type());
    if (step == CycleOpening::Step::kFailNoNetwork) return states_.fail(kFailNoNetwork);
    if (step == CycleOpening::Step::kAskCellular) {
        // The prompt's flag goes up before idle is announced: a player view that plays
        // again on idle unless the prompt is open must not start this cycle over.
        VQFullScreenActionManager::sharedInstance()->setIsWWANDialogShow(true);
        enterIdleState();
        return showWWANAlertView();
    }
    registerNotificationObservers();
    if (step == CycleOpening::Step::kRequest) {
        states_.enter(kGettingUrl);
        // A request that could not be sent brings no answer, so the cycle has to fail here or it
        // would stay in this state.
        if (!PlayInfoRequest::send(*protocolTools_, video)) states_.failIdle(kFailNoPlayableFile);
        return;
    }
    // Local playback needs no network: with this set, `reachabilityChanged` does not pause it for
    // the cellular question.
    isPlayOffline_ = true;
    // The delegate hears this step although the state code goes straight on to loading; no request
    // is sent and no ads are asked for.
    states_.announce(&VideoPlayerDelegate::onPlayerEnterGettingUrlState);
    CycleOpening::countLocalView(playList(), video);
    enterLoadingState();
}

void VideoPlayer::adManagerWithAdMouduls(const std::optional<AdModule::List>& modules) {
    // An answer that arrives after the cycle was stopped or moved on is dropped.
    if (state() != kGettingUrl) return;
    ads_.setAdlist(modules.value_or(AdModule::List{}));
    const bool withAds = modules && !modules->empty();
    // Two ads give `setPlayType(false)` and the ad queue; an empty list or none gives
    // `setPlayType(true)` and the video alone. On false the cycle has already failed, so nothing
    // may load.
    if (!setPlayType(!withAds)) return;
    // The report waits for the queue's first picture: sent now, it would hold that picture up.
    viewCount_.setDue();
    withAds ? enterAdLoadingState() : enterLoadingState();
}

void VideoPlayer::prepareLoading(const AdModule::List& ads) {
    // Set before the state changes, so that a delegate asking `checkIsHaveAd` on hearing of the
    // loading state gets this queue's answer.
    ads_.setIshaveAd(!ads.empty());
    states_.enter(kLoading);
    // `whileAlive` wraps a step in a call that returns nothing, so the last callback, which has to
    // return the video, captures the engine directly.
    loading_.load(
        ads, playingVideo(),
        {whileAlive(&VideoPlayer::itemStatusChanged), whileAlive(&VideoPlayer::adPlayerItemDidReachEnd),
         whileAlive([](VideoPlayer& self) { self.playerItemDidReachEnd(true); }), [this] { return playingVideo(); }});
}

void VideoPlayer::enterAdLoadingState() {
    prepareLoading(ads_.adlist());
    player_.play();
}

void VideoPlayer::enterLoadingState() {
    prepareLoading({});
    ResumePosition::applyStart(playList(), playingVideo(), player_);
    player_.play();
}

void VideoPlayer::itemStatusChanged(const std::shared_ptr<PlayerItem>& item, int status) {
    if (status == PlayerItem::StatusFailed) {
        viewCount_.sendDue(playingVideo());
        // A failed ad gives way to the video; a failed video fails the cycle.
        const bool adFailed = ads_.ishaveAd();
        logItemFailure(*item, adFailed);
        if (!adFailed) removePlayerTimeObserver();
        loading_.releasePlayer();
        // Loading again queues the video alone: if the first of three ads fails, the other two are
        // skipped as well.
        return adFailed ? enterLoadingState() : states_.fail(kFailItem);
    }
    // A cycle paused while it was loading stays paused when its item becomes ready.
    if (status != PlayerItem::StatusReadyToPlay || !isPlaying()) return;
    ResumePosition::forget();
    addPlayerTimeObserver();
    enterPlayState();
    if (playList().isUnUpload()) PlayFiles::takeDuration(*item, playingVideo());
    player_.play();
}

void VideoPlayer::logItemFailure(const PlayerItem& item, bool ad) const {
    auto video = playingVideo();
    const std::string id = video ? video->flvid().value_or("") : "";
    platform::logError(kPlaybackLogArea, std::string(ad ? "an ad before video " : "video ") + id +
                                             " cannot play: " + (item.error() ? item.error()->message : "no reason"));
}

void VideoPlayer::playerItemDidReachEnd(bool ended) {
    // Without queued items the player is already released, and an end reported now has nothing to
    // finish.
    if (loading_.items().empty()) return;
    if (ended) {
        record(true);
        // A natural end keeps the player and its items and only goes idle, so the next `play`
        // opens a new cycle; a declared end tears everything down through `stopForRecord`.
        states_.set(kIdle);
    } else {
        stopForRecord(true);
    }
    states_.announce(&VideoPlayerDelegate::onPlayerReachEnd);
}

// Play information and quality.

std::optional<std::string> VideoPlayer::getDuration(const Value& rfiles) { return PlayInfoAnswer::duration(rfiles); }

void VideoPlayer::readPlayInfo(const platform::Dictionary& answer) {
    const Value& info = answer.get("info");
    auto video = playingVideo();
    if (!PlayInfoAnswer::isUsable(info) || !video) return states_.failIdle(kFailNoPlayableFile);
    // Stored before the ad decision is asked for, because the delegate may be answered at once and
    // `setPlayType` then reads these files.
    files_.setRfilesDic(info["rfiles"]);
    PlayInfoAnswer::readInto(info, *video);
    PlayInfoAnswer::countView(adManager_->type() == VQAdManager::kTypeTopicPlayer, playList().isAlbum());
    // Clears what an earlier cycle left in the queue; after `requestAdSwitch` it would cancel the
    // new request too.
    adManager_->cancelAllRequest();
    adManager_->requestAdSwitch(video);
}

bool VideoPlayer::setPlayType(bool segmentedAllowed) {
    auto video = playingVideo();
    // The type comes first, since the files are then parsed and selected for it. A missing
    // duration is passed as an empty text.
    files_.choosePlayerType(segmentedAllowed && video, video ? video->duration().value_or("") : "");
    parsePlayUrls(files_.rfilesDic());
    const auto url = selectPlayURL();
    if (url && video)
        video->setPlayURL(url);
    else
        states_.failIdle(kFailNoPlayableFile);
    return url && video;
}

void VideoPlayer::setQuality(const std::string& tag) {
    if (tag == quality()) return;
    // Only the answer's own tags have an address; anything else would load nothing.
    const auto url = getUrlWithQuality(tag);
    auto video = playingVideo();
    if (!url || !video) return;
    StorageTools::saveValueWithKey(playback::kUserSelectQualityKey, Value(tag));
    files_.setQuality(tag);
    // Read before `stop` releases the player. For a change at 125 s the delegate hears 0 from
    // `stop`, then 125 from the sync, and the new file is sought to 125.
    const double position = currentPlaybackTime();
    stop();
    syncCurrentPlaybackTime(position, 0);
    video->setPlayURL(url);
    enterLoadingState();
    seekTo(position);
    ViewCountReport::send(video);
}

void VideoPlayer::record(bool finished) {
    // Unlike `stopForRecord`, which records position 0 during an ad, this writes nothing then.
    if (!ads_.ishaveAd()) history_.write(playingVideo(), playList(), finished, currentPlaybackTime());
}

// Supervision: the tick, the stall timer while an ad stalls, and the outside events.

void VideoPlayer::addPlayerTimeObserver() {
    player_.observeTime(
        kTickInterval, whileAlive([](VideoPlayer& self) {
            self.viewCount_.sendDue(self.playingVideo());  // an item without pictures reports as it starts to play
            self.syncCurrentPlaybackTime(self.currentPlaybackTime(), self.playableDuration());
        }));
}

void VideoPlayer::syncCurrentPlaybackTime(double position, double cacheTime) {
    ResumePosition::applyStart(playList(), playingVideo(), player_);
    if (auto listener = delegate()) {
        listener->onPlaybackTimeChange(numberOrZero(position));
        listener->onPlayCacheDurationChange(numberOrZero(cacheTime));
    }
    // The position is captured now, so the exposure report sent 0.2 s later still uses the time of
    // this tick.
    auto report = [position](VideoPlayer& self) { self.adStatisticsWithCurrentPlayTime(position); };
    platform::RunLoop::main().after(kAdReportDelay, whileAlive(report), this);
    PlayListManager& list = playList();
    // Stall handling is left to streamed, unsegmented playback; the delegate has been told the
    // time in every case.
    if (playerType() == kSegmented || list.isOffline() || list.isUnUpload() || isAVPlayerCanPlay(position, cacheTime))
        return;
    if (!Tools::isNetworkAvailable()) {
        toast(playback::kNoNetworkTextKey);
        pause();
    } else if (ads_.ishaveAd()) {
        // A stalled ad is watched by the timer instead of reloaded, as a reload would queue the
        // video without its ads.
        startTimer();
    } else {
        toast(playback::kSlowNetworkTextKey);
        refreshPlay();
    }
}

void VideoPlayer::checking() {
    // While the stall lasts the timer keeps running and asks again at its next beat.
    if (!StallWatch::isOver(
            {currentPlaybackTime(), playableDuration(), playDuration(), player_.isRunning(), state() == kPlaying}))
        return;
    if (state() == kPlaying) player_.nudge();
    stopTimer();
}

void VideoPlayer::refreshPlay() {
    // Taken before `stop`, as in `setQuality`. The reload keeps the chosen address and sends no
    // new play information request.
    const double position = ResumePosition::forReload(currentPlaybackTime(), playingVideo());
    stop();
    syncCurrentPlaybackTime(position, 0);
    enterLoadingState();
    seekTo(position);
}

void VideoPlayer::becomeActive() {
    switch (state()) {
        case kGettingUrl: enterGettingUrlState(); break;
        case kLoading: refreshPlay(); break;
        // `didEnterBackground` pauses the player but leaves the state at playing, which is how
        // playback is known to be due again. A paused cycle stays paused.
        case kPlaying: player_.nudge(); break;
        default: break;
    }
}

void VideoPlayer::audioRouteChange() {
    if (state() != kPlaying) return;
    // An ad goes on playing after a short delay, while a video takes the paused state and waits
    // for the user.
    if (ads_.ishaveAd())
        platform::RunLoop::main().after(kRouteReplayDelay, whileAlive(&VideoPlayer::audioPlay), this);
    else
        enterPauseState();
}

void VideoPlayer::reachabilityChanged() {
    if (CellularPrompt::isDue(adManager_->type()) && !isPlayOffline_ && state() == kPlaying) {
        // Paused first, so the player does not run on while the question is open.
        pause();
        showWWANAlertView();
    }
}

void VideoPlayer::showWWANAlertView() {
    // The cast picks the `play` without arguments: it resumes a paused cycle, or starts a new one
    // if the question came up before loading.
    CellularPrompt::show(whileAlive(static_cast<void (VideoPlayer::*)()>(&VideoPlayer::play)),
                         whileAlive([](VideoPlayer& self) { self.states_.fail(kFailLeftAtPrompt); }));
}

}  // namespace tavo
