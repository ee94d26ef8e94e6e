#pragma once
// The one video engine of the process. It plays the video a screen hands it (or, for a
// cycle started without one, the playing video of the shared play list): asks the
// play-information service for the video's files, lets its ad manager decide on pre-roll
// ads, queues the ads and the main video on a queue player, and tells one delegate
// (the player view on screen) its state, position and buffer. It writes the play history,
// sends the view-count reports and owns the video surface, which the delegate places.
//
// A play cycle runs from a `play` in state 0 to the next `stop`, `stopForRecord` or `end`:
// one play-information request, one ad decision, one queue of items. States: 0 idle, 1
// getting the play address, 2 loading, 3 playing, 4 paused.
//
// While a cycle runs the engine supervises it: a 1 s tick reports position and buffer,
// applies the resume position, times the ad exposures and recovers from stalls
// (StallWatch); it follows the outside events (EngineEvents) and asks before playing over
// a cellular connection.
//
// Every address it plays comes from a peer: the queue player opens only http(s) and files
// inside the app's folders, and anything else fails like a dead address. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/player/AdModule.h"
#include "app/player/AdRun.h"
#include "app/player/CyclePlayer.h"
#include "app/player/EngineEvents.h"
#include "app/player/EngineState.h"
#include "app/player/InvalidVideoRun.h"
#include "app/player/LoadingQueue.h"
#include "app/player/PlayFiles.h"
#include "app/player/StallWatch.h"
#include "app/player/VQAdManagerDelegate.h"
#include "app/player/VideoPlayerDelegate.h"
#include "app/player/ViewCountReport.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/media/QueuePlayer.h"

namespace tavo {

class AVPlayerView;
class PlayListManager;
class ProtocolTools;
class VQAdManager;
class Video;

class VideoPlayer : public platform::Object, public ProtocolToolsDelegate, public VQAdManagerDelegate {
    TAVO_OBJECT(VideoPlayer, platform::Object)
public:
    using State = EngineState::Code;
    using enum EngineState::Code;
    using PlayerType = PlayFiles::Type;
    using enum PlayFiles::Type;
    using FailureCode = EngineState::FailureCode;
    using enum EngineState::FailureCode;

    static constexpr double kTickInterval = 1.0;
    static constexpr double kAdReportDelay = 0.2;
    static constexpr double kToastDuration = 3.0;
    static constexpr double kRouteReplayDelay = 0.2;

    static std::shared_ptr<VideoPlayer> sharedInstance();
    // Whether the engine, if one was made, is opening a play that has shown no picture yet
    // (its play information or its first picture is on its way); a scripted run waits for it
    // as for a transfer. A play that stalls after its first picture is not opening.
    static bool isOpening();
    // Its delayed calls and timers hold it weakly, so it may go at any time (even after
    // the run loop, at exit) with nothing left to cancel.
    VideoPlayer() = default;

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
    // The videos the player views skipped in a row for want of a playable file; ends when a
    // video plays and when playback is left.
    InvalidVideoRun& invalidRun() { return invalidRun_; }

    // The cycle.
    void play();
    // A screen opened for `video` hands it over: a cycle of another video (one whose
    // answer may still be on its way) ends first, with its history record, and a cycle of
    // `video` starts; a cycle of `video` itself goes on as `play` does.
    void play(const std::shared_ptr<Video>& video);
    // The video of the current or last cycle: the one handed to `play`, or the play list's
    // playing video when a cycle started without one. Before the first cycle and after
    // `end`, the play list's playing video (what a cycle would play).
    std::shared_ptr<Video> playingVideo() const;
    void pause();
    void stop();
    void stopForRecord(bool finished);
    void end();
    // For a delegate that was just set: the operation of the current state, then the
    // position. An idle engine whose last cycle could not load (no network, no play
    // information) tells that failure too, so a view that comes after it (the full-screen
    // player turned to, the page come back to, a page that appears after its own request
    // failed) shows the load-failure overlay with its retry instead of a bare poster.
    void queryState() { states_.tell(currentPlaybackTime()); }
    void enterIdleState();
    void enterPlayState();
    void enterPauseState() { states_.enter(kPaused); }

    // Position and buffer, in seconds: the duration is not a number until the current item is
    // ready, the buffer the end of its first buffered range, or 0.
    void setCurrentPlaybackTime(double seconds) { seekTo(seconds); }
    void seekTo(double seconds) { player_.seekTo(seconds); }
    double currentPlaybackTime() const { return player_.currentTime(); }
    double playDuration() const { return player_.duration(); }
    double playableDuration() const { return player_.playableDuration(); }
    bool isPlaying() const;
    // Kept for callers to come; nothing in the app calls these yet.
    void beginSeek();
    void endSeek();
    void syncPlayPauseButtons();
    // The main item ended (`ended`), or a caller declares its end.
    void playerItemDidReachEnd(bool ended);

    // Play information and quality.
    // Kept for callers to come; nothing in the app calls it yet.
    static std::optional<std::string> getDuration(const platform::Value& rfiles);
    // False when no file of any candidate tag exists (the cycle has then failed with code 2).
    bool setPlayType(bool segmentedAllowed);
    void parsePlayUrls(const platform::Value& rfiles) { files_.parsePlayUrls(rfiles); }
    std::optional<std::string> selectPlayURL() { return files_.selectPlayURL(); }
    std::vector<std::string> sortQuality(const std::string& preferred) const { return files_.sortQuality(preferred); }
    std::optional<std::string> praseSelectQuality() const { return files_.praseSelectQuality(); }
    std::optional<std::string> getUrlWithQuality(const std::string& tag) const { return files_.getUrlWithQuality(tag); }
    void setQuality(const std::string& tag);

    // Ads.
    bool checkIsHaveAd() const { return ads_.ishaveAd(); }
    std::shared_ptr<AdModule> getCurrentAdModule() const { return ads_.current(); }
    double getCurrentAdDuration() const { return ads_.duration(); }
    void clickDetail();
    void adStatisticsWithCurrentPlayTime(double seconds);

    // Supervision.
    void addPlayerTimeObserver();
    void removePlayerTimeObserver() { player_.stopObservingTime(); }
    void syncCurrentPlaybackTime(double position, double cacheTime);
    bool isAVPlayerCanPlay(double position, double cacheTime) const;
    // The stall timer, while an ad stalls: `checking` once a second.
    void startTimer();
    void stopTimer() { stall_.stop(); }
    const std::shared_ptr<platform::Timer>& myTimer() const { return stall_.timer(); }
    void checking();
    void refreshPlay();
    void registerNotificationObservers();
    void removeNotificationObservers() { events_.clear(); }
    void didEnterBackground();
    void becomeActive();
    void audioRouteChange();
    void audioPlay() { player_.play(); }
    void reachabilityChanged();
    void showWWANAlertView();

    // ProtocolToolsDelegate.
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;
    // VQAdManagerDelegate.
    void adManagerWithAdMouduls(const std::optional<AdModule::List>& modules) override;
    void adManagerFaild(const platform::Dictionary& failure) override;

private:
    void initPlayer();
    static PlayListManager& playList();

    // The cycle's steps.
    // Ends the cycle as stopForRecord does, without a history record.
    void stopWithRequests();
    void enterGettingUrlState();
    void readPlayInfo(const platform::Dictionary& answer);
    void enterAdLoadingState();
    void enterLoadingState();
    // Drops the last queue and player, then queues `ads` in order and the video last on a new player.
    void prepareLoading(const AdModule::List& ads);
    void itemStatusChanged(const std::shared_ptr<platform::PlayerItem>& item, int status);
    void adPlayerItemDidReachEnd();
    void record(bool finished);
    // `step` on the engine while it lives, for its delayed calls, timers and observers.
    template <typename Step>
    auto whileAlive(Step step) {
        return [weakSelf = weakFromThis<VideoPlayer>(), step](auto&&... args) {
            if (auto self = weakSelf.lock()) std::invoke(step, *self, std::forward<decltype(args)>(args)...);
        };
    }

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
    bool started_ = false;
};

}  // namespace tavo
