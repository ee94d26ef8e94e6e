#pragma once
// The one video engine of the process: a play cycle (from a `play` in state 0 to the next
// `stop`, `stopForRecord` or `end`) asks for the video's play information and an ad
// decision, plays the ads and the video on one queue and tells one delegate its state,
// position and buffer; the engine supervises it while it runs. docs/playback-engine.md
// tells the rules and the parts that keep them. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/player/AdRun.h"
#include "app/player/CyclePlayer.h"
#include "app/player/EngineEvents.h"
#include "app/player/EngineState.h"
#include "app/player/InvalidVideoRun.h"
#include "app/player/LoadingQueue.h"
#include "app/player/PlayFiles.h"
#include "app/player/PlayHistoryRecord.h"
#include "app/player/PlayInfoRequest.h"
#include "app/player/PlayListManager.h"
#include "app/player/StallWatch.h"
#include "app/player/VQAdManagerDelegate.h"
#include "app/player/VideoPlayerDelegate.h"
#include "app/player/ViewCountReport.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/media/QueuePlayer.h"

namespace tavo {

class AVPlayerView;
class ProtocolTools;
class VQAdManager;
class Video;

class VideoPlayer : public platform::Object, public ProtocolToolsDelegate, public VQAdManagerDelegate {
    TAVO_OBJECT(VideoPlayer, platform::Object)
private:
    // `step` on the engine while it lives, for its delayed calls, timers and observers.
    template <typename Step>
    auto whileAlive(Step step) {
        return [weakSelf = weakFromThis<VideoPlayer>(), step](auto&&... args) {
            if (auto self = weakSelf.lock()) std::invoke(step, *self, std::forward<decltype(args)>(args)...);
        };
    }

public:
    using enum EngineState::Code;
    using enum PlayFiles::Type;
    using enum EngineState::FailureCode;

    static constexpr double kTickInterval = 1.0;
    static constexpr double kAdReportDelay = 0.2;
    static constexpr double kToastDuration = 3.0;
    static constexpr double kRouteReplayDelay = 0.2;

    static std::shared_ptr<VideoPlayer> sharedInstance();
    // Whether a made engine opens a play with no picture yet; a scripted run waits for it.
    static bool isOpening();

    std::shared_ptr<VideoPlayerDelegate> delegate() const { return states_.delegate(); }
    void setDelegate(std::weak_ptr<VideoPlayerDelegate> delegate) { states_.setDelegate(std::move(delegate)); }
    const std::shared_ptr<AVPlayerView>& view() const { return player_.view(); }
    const std::vector<std::string>& qualities() const { return files_.qualities(); }
    const std::string& quality() const { return files_.quality(); }
    std::int32_t state() const { return states_.code(); }
    std::int32_t playerType() const { return files_.playerType(); }
    const std::shared_ptr<VQAdManager>& adManager() const { return adManager_; }
    const std::shared_ptr<platform::QueuePlayer>& avPlayer() const { return player_.player(); }
    const std::vector<std::shared_ptr<platform::PlayerItem>>& playerItems() const { return loading_.items(); }
    const platform::Dictionary& rfiles() const { return files_.rfiles(); }
    const platform::Value& rfilesDic() const { return files_.rfilesDic(); }
    bool isPlayOffline() const { return isPlayOffline_; }
    const AdModule::List& adlist() const { return ads_.adlist(); }
    // The videos the player views skipped in a row for want of a playable file.
    InvalidVideoRun& invalidRun() { return invalidRun_; }

    // The cycle.
    void play();
    // A screen opened for `video` hands it over: a cycle of another video ends first (with
    // its history record) and one of `video` starts; for `video` itself, as `play`.
    void play(const std::shared_ptr<Video>& video);
    // The video of the current or last cycle, else the play list's playing video.
    std::shared_ptr<Video> playingVideo() const;
    void pause();
    void stop();
    void stopForRecord(bool finished);
    void end();
    // For a delegate just set: the current state, then the position; an idle engine whose
    // last cycle could not load tells that failure too, so the view offers its retry.
    void queryState() { states_.tell(currentPlaybackTime()); }
    // Why the cycle could not load (or its video item failed), while that stands.
    const std::optional<std::int32_t>& loadFailure() const { return states_.failure(); }
    void enterIdleState() {
        states_.enter(kIdle);
        isPlayOffline_ = false;
    }
    void enterPlayState() {
        invalidRun_.clear();
        states_.enter(kPlaying);
    }
    void enterPauseState() { states_.enter(kPaused); }

    // Position and buffer, in seconds: the duration is not a number until the current item is
    // ready, the buffer the end of its first buffered range, or 0.
    void setCurrentPlaybackTime(double seconds) { seekTo(seconds); }
    void seekTo(double seconds) { player_.seekTo(seconds); }
    double currentPlaybackTime() const { return player_.currentTime(); }
    double playDuration() const { return player_.duration(); }
    double playableDuration() const { return player_.playableDuration(); }
    bool isPlaying() const { return state() == kPlaying || player_.isRunning(); }
    // Kept for callers to come; nothing in the app calls these yet.
    void beginSeek() {
        player_.holdRate();
        removePlayerTimeObserver();
    }
    void endSeek() {
        addPlayerTimeObserver();
        player_.restoreRate();
    }
    void syncPlayPauseButtons() { isPlaying() ? enterPlayState() : enterPauseState(); }
    // The main item ended (`ended`), or a caller declares its end.
    void playerItemDidReachEnd(bool ended);

    // Play information and quality.
    // Kept for callers to come; nothing in the app calls it yet.
    static std::optional<std::string> getDuration(const platform::Value& rfiles);
    // False when no file of any candidate tag exists (the cycle has then failed with code 2).
    bool setPlayType(bool segmentedAllowed);
    void parsePlayUrls(const platform::Value& rfiles) { files_.parsePlayUrls(rfiles); }
    std::optional<std::string> selectPlayURL() { return files_.selectPlayURL(); }
    // Kept for callers to come; nothing in the app calls these yet.
    std::vector<std::string> sortQuality(const std::string& preferred) const { return files_.sortQuality(preferred); }
    std::optional<std::string> praseSelectQuality() const { return files_.praseSelectQuality(); }
    std::optional<std::string> getUrlWithQuality(const std::string& tag) const { return files_.getUrlWithQuality(tag); }
    void setQuality(const std::string& tag);

    // Ads.
    bool checkIsHaveAd() const { return ads_.ishaveAd(); }
    std::shared_ptr<AdModule> getCurrentAdModule() const { return ads_.current(); }
    double getCurrentAdDuration() const { return ads_.duration(); }
    void clickDetail() { ads_.click(*adManager_); }
    void adStatisticsWithCurrentPlayTime(double seconds) { ads_.reportExposures(seconds, *adManager_); }

    // Supervision.
    void addPlayerTimeObserver();
    void removePlayerTimeObserver() { player_.stopObservingTime(); }
    void syncCurrentPlaybackTime(double position, double cacheTime);
    bool isAVPlayerCanPlay(double position, double cacheTime) const {
        return !StallWatch::isStalled({position, cacheTime, playDuration(), player_.isRunning(), state() == kPlaying});
    }
    // The stall timer, while an ad stalls: `checking` once a second.
    void startTimer() { stall_.start(whileAlive(&VideoPlayer::checking)); }
    void stopTimer() { stall_.stop(); }
    const std::shared_ptr<platform::Timer>& myTimer() const { return stall_.timer(); }
    void checking();
    void refreshPlay();
    void registerNotificationObservers() {
        events_.observe({whileAlive(&VideoPlayer::didEnterBackground), whileAlive(&VideoPlayer::becomeActive),
                         whileAlive(&VideoPlayer::audioRouteChange), whileAlive(&VideoPlayer::reachabilityChanged)});
    }
    void removeNotificationObservers() { events_.clear(); }
    void didEnterBackground() {
        if (state() == kPlaying) player_.pause();
    }
    void becomeActive();
    void audioRouteChange();
    void audioPlay() { player_.play(); }
    void reachabilityChanged();
    void showWWANAlertView();

    // ProtocolToolsDelegate and VQAdManagerDelegate: the answers of a cycle that has ended since are dropped.
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override {
        if (PlayInfoRequest::isAnswer(userInfo) && state() == kGettingUrl) readPlayInfo(result);
    }
    void protocolErrorWithResult(const platform::Value& /*result*/, const platform::Dictionary& userInfo) override {
        if (PlayInfoRequest::isAnswer(userInfo) && state() == kGettingUrl) states_.failIdle(kFailPlayInfo);
    }
    void adManagerWithAdMouduls(const std::optional<AdModule::List>& modules) override;
    void adManagerFaild(const platform::Dictionary& /*failure*/) override {
        if (state() == kGettingUrl) states_.failIdle(kFailPlayInfo);
    }

private:
    void initPlayer();
    static PlayListManager& playList() { return *PlayListManager::sharedInstance(); }

    // A cycle of `video`, after any failure of the last one is forgotten.
    void startCycle(std::shared_ptr<Video> video);
    // Ends the cycle as stopForRecord does, without a history record.
    void stopWithRequests();
    void enterGettingUrlState();
    void readPlayInfo(const platform::Dictionary& answer);
    void enterAdLoadingState();
    void enterLoadingState();
    // A loading step, with an ad playing when there are `ads`: drops the last queue and player,
    // then queues the ads in order and the video last on a new player.
    void prepareLoading(const AdModule::List& ads);
    void itemStatusChanged(const std::shared_ptr<platform::PlayerItem>& item, int status);
    // The media layer's reason, in the log: the user sees only that the video cannot play.
    void logItemFailure(const platform::PlayerItem& item, bool ad) const;
    void adPlayerItemDidReachEnd() {
        if (ads_.itemEnded()) states_.announce(&VideoPlayerDelegate::onAdPlayerReachEnd);
    }
    void record(bool finished);

    std::shared_ptr<Video> video_;            // what the cycle plays; kept until the next one or `end`
    EngineState states_;                      // the state, the delegate that hears it, the last cycle's load failure
    std::shared_ptr<VQAdManager> adManager_;  // owned; delegate = this
    CyclePlayer player_;  // the player, absent between cycles; its surface, made again after `end` when needed
    std::shared_ptr<ProtocolTools> protocolTools_;  // owned; delegate = this
    bool isPlayOffline_ = false;
    StallWatch stall_;                           // the stall timer while an ad stalls
    ViewCountReport viewCount_;                  // the file choice's report, sent with its first picture
    LoadingQueue loading_{player_, viewCount_};  // the ads in order, the main item last
    PlayFiles files_;                            // the last answer's files for the player type, and the one that plays
    AdRun ads_;                                  // the cycle's ads not finished, and whether one plays
    EngineEvents events_;                        // activation, route, reachability
    InvalidVideoRun invalidRun_;
    PlayHistoryRecord history_;  // the cycle's record, which stands once the video finished
    bool started_ = false;
};

}  // namespace tavo
