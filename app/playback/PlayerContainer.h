#pragma once
// The 320 × 180 player at the top of the video page. It hosts the engine's video surface,
// is the engine's delegate while the page is on screen, and turns the engine's states into
// what the user sees: the loading animation, a top panel with the scrolling title and a
// back button, a bottom panel with the play button, the progress slider, the times and the
// full-screen button, a large play symbol while paused, a pre-roll ad's count-down and
// details button, a next-up line near the end, an end screen with replay when the play
// list is exhausted, and the load-failure and invalid-video overlays. A finger on the
// picture seeks (sideways), changes the volume (up and down) or toggles the panels (tap);
// the panels hide themselves 5 s after they were last shown or used.
//
// Its parts come from the interface file "PlayerContainer". Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/playback/PlayerAdCorner.h"
#include "app/playback/PlayerBars.h"
#include "app/playback/PlayerContainerDelegate.h"
#include "app/playback/PlayerControlPanels.h"
#include "app/playback/PlayerEndScreen.h"
#include "app/playback/PlayerFailureOverlays.h"
#include "app/playback/PlayerGuide.h"
#include "app/playback/PlayerNextUpLine.h"
#include "app/playback/PlayerPicture.h"
#include "app/playback/PlayerPlayButtons.h"
#include "app/playback/PlayerProgress.h"
#include "app/playback/PlayerSeekBadge.h"
#include "app/playback/PlayerTitleLine.h"
#include "app/player/VideoPlayerDelegate.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace platform {
class ViewController;
}

namespace tavo {

class AutoScrollLabel;
class CustomSlider;
class PlayInvalidException;
class PlayLoadingException;
class PlayerLoadingView;
class ProtocolTools;
class Video;
class VideoPlayer;

class PlayerContainer : public platform::View,
                        public platform::InterfaceOwner,
                        public VideoPlayerDelegate,
                        public ProtocolToolsDelegate {
    TAVO_OBJECT(PlayerContainer, platform::View)
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 180;
    // The next-up line sits on the bottom panel's top edge, clear of the time labels in it.
    static constexpr double kNextUpLineBottom = PlayerNextUpLine::kBottom;
    static constexpr double kAutoHideDelay = PlayerControlPanels::kAutoHideDelay;
    static constexpr double kPanelAnimation = PlayerControlPanels::kAnimation;
    static constexpr double kDirectionThreshold = 10;  // points from where the finger went down
    static constexpr double kSeekEndMargin = 1;        // seconds
    static constexpr std::int64_t kGuideTag = PlayerGuide::kTag;
    static constexpr const char* kShowPanelAnimation = "showControlPanel";
    static constexpr const char* kHidePanelAnimation = "hideControlPanel";
    static constexpr const char* kGuideKey = PlayerGuide::kSeenKey;
    static constexpr const char* kMissingDuration = "100000";

    PlayerContainer();
    explicit PlayerContainer(const platform::Rect& frame);
    ~PlayerContainer() override;
    // A new player from the interface file "PlayerContainer"; null when it cannot be read.
    static std::shared_ptr<PlayerContainer> load();

    // The page, in three roles.
    std::shared_ptr<PlayerContainerDelegate> playerContainerDelegate() const { return playerContainerDelegate_.lock(); }
    void setPlayerContainerDelegate(std::weak_ptr<PlayerContainerDelegate> d) {
        playerContainerDelegate_ = std::move(d);
    }
    std::shared_ptr<PlayerContainerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PlayerContainerDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<platform::ViewController> vc() const { return vc_.lock(); }
    void setVc(std::weak_ptr<platform::ViewController> vc) { vc_ = std::move(vc); }

    // Over the page's life: once after loading, after every appearance and disappearance,
    // at exit.
    void viewLoad();
    void viewAppear();
    void viewDisAppear();
    void viewUnload() {}
    void downLoadButtonClicked();
    // A finger drag under way is applied as a seek (before going to full screen).
    void dealSeekEnd();

    // VideoPlayerDelegate.
    void onPlayerEnterIdleState() override;
    void onPlayerEnterGettingUrlState() override;
    void onPlayerEnterLoadingState() override;
    void onPlayerEnterPlayState() override;
    void onPlayerEnterPauseState() override;
    void onPlayerReachEnd() override;
    void onPlaybackTimeChange(double seconds) override;
    void onPlayCacheDurationChange(double seconds) override;
    void onPlayFailed(std::int32_t code) override;
    void onFailGetPlayUrl(std::int32_t) override {}
    void onNetworkDisable() override;
    void onAdPlayerReachEnd() override;

    // Button actions.
    void playButtonPressed();
    void fullscreenButtonPressed();
    void clickBackBtn();
    void gotoAdWebView();
    void replayAction();
    void clickGuideBtn();

    // Panels and overlays.
    void showControlPanel();
    void hideControlPanel();
    void autoHideControlPanel();
    void hideBottomPanel();
    void showLoadingView();
    void removeLoadingView();
    void playButtonWithPlay();
    void playButtonWithPause();
    void updateTimeLabel();
    void changeVideo();
    void showAdView(bool show);
    void didLoadException(std::int32_t code);
    void didInvalidException();
    void exitLoadExcV();
    void exitInvalidExcV();
    void didBecomeActive();

    // Seeking and volume.
    void initSlider();
    void sliderValueChangedByTouch(double offset);
    void voiceChangedByTouch(double offset);
    void sliderDraged();
    void sliderValueChanged();
    void updateSlideTime();

    void touchesBegan(const platform::TouchSet& touches, const platform::Event& event) override;
    void touchesMoved(const platform::TouchSet& touches, const platform::Event& event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::Event& event) override;
    void touchesCancelled(const platform::TouchSet& touches, const platform::Event& event) override;

    // Parts, for the page and for tests.
    const std::shared_ptr<platform::ImageView>& backgroundView() const { return picture_.backdrop(); }
    const std::shared_ptr<PlayerLoadingView>& loadingView() const { return loadingView_; }
    std::shared_ptr<platform::View> waitingView() const { return endScreen_ ? endScreen_->view() : nullptr; }
    const std::shared_ptr<platform::Button>& largePlayButton() const { return playButtons_.large(); }
    const std::shared_ptr<platform::View>& topPanel() const { return bars_.top(); }
    const std::shared_ptr<platform::View>& bottomPanel() const { return bars_.bottom(); }
    const std::shared_ptr<platform::Button>& playButton() const { return playButtons_.small(); }
    const std::shared_ptr<platform::Button>& fullscreenButton() const { return bars_.fullscreenButton(); }
    const std::shared_ptr<platform::Button>& backButton() const { return bars_.backButton(); }
    const std::shared_ptr<CustomSlider>& slider() const { return progress_.slider(); }
    const std::shared_ptr<platform::Label>& currentTimeLabel() const { return progress_.currentTime(); }
    const std::shared_ptr<platform::Label>& totalTimeLabel() const { return progress_.totalTime(); }
    const std::shared_ptr<platform::View>& touchTimeView() const { return seekBadge_.view(); }
    const std::shared_ptr<platform::Label>& touchTimeL() const { return seekBadge_.time(); }
    const std::shared_ptr<platform::ImageView>& touchTimeLeftArrow() const { return seekBadge_.leftArrow(); }
    const std::shared_ptr<platform::ImageView>& touchTimeRightArrow() const { return seekBadge_.rightArrow(); }
    const std::shared_ptr<platform::Label>& nextTitle() const { return nextUp_.label(); }
    std::shared_ptr<AutoScrollLabel> titleSL() const { return title_ ? title_->label() : nullptr; }
    const std::shared_ptr<platform::Label>& adDurationLabel() const { return adCorner_.durationLabel(); }
    const std::shared_ptr<platform::ImageView>& adImageBgImageView() const { return adCorner_.background(); }
    const std::shared_ptr<platform::Button>& adDetailButton() const { return adCorner_.detailButton(); }
    const std::shared_ptr<PlayLoadingException>& loadingExcV() const { return failures_->loadFailure(); }
    const std::shared_ptr<PlayInvalidException>& invalidExcV() const { return failures_->skipNotice(); }
    const std::shared_ptr<ProtocolTools>& protocolTools() const { return protocolTools_; }
    std::int32_t oldState() const { return oldState_; }
    const std::string& touchOritation() const { return touchOritation_; }
    bool isPlayerTouched() const { return isPlayerTouched_; }
    platform::Point beginP() const { return beginP_; }
    platform::Point moveP() const { return moveP_; }
    float oldSliderValue() const { return oldSliderValue_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }
    void awakeFromInterface() override;

private:
    void doInit();
    PlayerControlPanels& panels();
    void initUI();
    void buildEndScreen();
    void setTitleFromVideo();
    void showTitleOf(const Video* video);
    void placeVideoSurface(bool always);
    void toolBar(bool enabled);
    void setIdleTimerDisabled(bool disabled);
    void pauseForSeek();
    // The playing video's duration in whole seconds (0 when under one second or missing).
    std::int64_t durationSeconds() const;
    std::shared_ptr<Video> playingVideo() const;

    platform::OutletTable outlets_;
    std::weak_ptr<PlayerContainerDelegate> playerContainerDelegate_;
    std::weak_ptr<PlayerContainerDelegate> delegate_;
    std::weak_ptr<platform::ViewController> vc_;
    std::shared_ptr<VideoPlayer> engine_;           // the process's engine
    std::shared_ptr<ProtocolTools> protocolTools_;  // owned; sends nothing

    // From the interface file (owned through the tree).
    PlayerPicture picture_;
    PlayerPlayButtons playButtons_;
    PlayerBars bars_;
    PlayerProgress progress_;
    PlayerSeekBadge seekBadge_;
    PlayerNextUpLine nextUp_;
    PlayerAdCorner adCorner_;

    // Built here (owned).
    std::shared_ptr<PlayerLoadingView> loadingView_;
    std::unique_ptr<PlayerEndScreen> endScreen_;  // made when first shown
    std::unique_ptr<PlayerTitleLine> title_;      // made with the panels' views
    std::shared_ptr<PlayerFailureOverlays> failures_;
    std::shared_ptr<PlayerControlPanels> panels_;  // made on first use, once the outlets are set
    platform::Subscription becameActive_;

    std::int32_t oldState_ = 0;
    platform::Point beginP_;
    platform::Point moveP_;
    std::string touchOritation_ = "none";
    float oldSliderValue_ = 0;
    bool isPlayerTouched_ = false;
};

}  // namespace tavo
