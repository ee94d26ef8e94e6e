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
#include "app/playback/PlayerControlPanels.h"
#include "app/playback/PlayerFailureOverlays.h"
#include "app/playback/PlayerGestures.h"
#include "app/playback/PlayerGuide.h"
#include "app/playback/PlayerListEnd.h"
#include "app/playback/PlayerLoadingView.h"
#include "app/playback/PlayerPageLinks.h"
#include "app/playback/PlayerPicture.h"
#include "app/playback/PlayerPlayButtons.h"
#include "app/playback/PlayerPlaybackHold.h"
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

namespace tavo {

class ProtocolTools;
class Video;
class VideoPlayer;

class PlayerContainer : public platform::View,
                        public platform::InterfaceOwner,
                        public VideoPlayerDelegate,
                        public ProtocolToolsDelegate,
                        public PlayerGesturesHost {
    TAVO_OBJECT(PlayerContainer, platform::View)
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 180;
    // The next-up line sits on the bottom panel's top edge, clear of the time labels in it.
    static constexpr double kNextUpLineBottom = PlayerNextUpLine::kBottom;
    static constexpr double kAutoHideDelay = PlayerControlPanels::kAutoHideDelay;
    static constexpr double kPanelAnimation = PlayerControlPanels::kAnimation;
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
    std::shared_ptr<PlayerContainerDelegate> playerContainerDelegate() const { return page_.listener(); }
    void setPlayerContainerDelegate(std::weak_ptr<PlayerContainerDelegate> d) { page_.setListener(std::move(d)); }
    std::shared_ptr<PlayerContainerDelegate> delegate() const { return page_.toolBarOwner(); }
    void setDelegate(std::weak_ptr<PlayerContainerDelegate> d) { page_.setToolBarOwner(std::move(d)); }
    std::shared_ptr<platform::ViewController> vc() const { return page_.controller(); }
    void setVc(std::weak_ptr<platform::ViewController> vc) { page_.setController(std::move(vc)); }

    // Over the page's life: once after loading, after every appearance and disappearance,
    // at exit.
    void viewLoad();
    void viewAppear();
    void viewDisAppear();
    void viewUnload() {}
    void downLoadButtonClicked();
    // A finger drag under way is applied as a seek (before going to full screen).
    void dealSeekEnd() { gestures_.dealSeekEnd(); }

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
    void fullscreenButtonPressed() { page_.fullScreen(); }
    void clickBackBtn() { page_.back(); }
    void gotoAdWebView() { page_.openAd(); }
    void replayAction();
    void clickGuideBtn() { PlayerGuide::dismiss(*this); }

    // Panels and overlays.
    void showControlPanel() override { panels().show(); }
    void hideControlPanel() override { panels().hide(); }
    void autoHideControlPanel() override { panels().scheduleHide(); }
    void hideBottomPanel();
    void showLoadingView();
    void removeLoadingView() { loadingView_->hide(); }
    void playButtonWithPlay() { playButtons_.showPlay(); }
    void playButtonWithPause() { playButtons_.showPause(); }
    void updateTimeLabel();
    void changeVideo();
    void showAdView(bool show);
    void didLoadException(std::int32_t code);
    void didInvalidException();
    void exitLoadExcV() { failures_->hideLoadFailure(); }
    void exitInvalidExcV() { failures_->hideSkipNotice(); }
    void didBecomeActive();

    // Seeking and volume.
    void initSlider() { gestures_.initSlider(weakFromThis<PlayerContainer>()); }
    // Kept for callers to come; nothing in the app calls these yet.
    void sliderValueChangedByTouch(double offset) { gestures_.sliderValueChangedByTouch(offset); }
    void voiceChangedByTouch(double offset) { gestures_.voiceChangedByTouch(offset); }
    void sliderDraged() { gestures_.sliderDraged(); }
    void sliderValueChanged() { gestures_.sliderValueChanged(); }
    void updateSlideTime() { gestures_.updateSlideTime(); }

    using TouchSet = platform::TouchSet;
    void touchesBegan(const TouchSet& touches, const platform::Event&) override { gestures_.touchesBegan(touches); }
    void touchesMoved(const TouchSet& touches, const platform::Event&) override { gestures_.touchesMoved(touches); }
    void touchesEnded(const TouchSet& touches, const platform::Event&) override { gestures_.touchesEnded(touches); }
    void touchesCancelled(const TouchSet& touches, const platform::Event&) override { gestures_.touchesEnded(touches); }

    // Parts, for the page and for tests.
    const std::shared_ptr<platform::ImageView>& backgroundView() const { return picture_.backdrop(); }
    const std::shared_ptr<PlayerLoadingView>& loadingView() const { return loadingView_; }
    std::shared_ptr<platform::View> waitingView() const { return listEnd_.endView(); }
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
    const std::shared_ptr<platform::Label>& nextTitle() const { return listEnd_.nextUpLabel(); }
    std::shared_ptr<AutoScrollLabel> titleSL() const { return title_.label(); }
    const std::shared_ptr<platform::Label>& adDurationLabel() const { return adCorner_.durationLabel(); }
    const std::shared_ptr<platform::ImageView>& adImageBgImageView() const { return adCorner_.background(); }
    const std::shared_ptr<platform::Button>& adDetailButton() const { return adCorner_.detailButton(); }
    const std::shared_ptr<PlayLoadingException>& loadingExcV() const { return failures_->loadFailure(); }
    const std::shared_ptr<PlayInvalidException>& invalidExcV() const { return failures_->skipNotice(); }
    const std::shared_ptr<ProtocolTools>& protocolTools() const { return protocolTools_; }
    std::int32_t oldState() const { return hold_.state(); }
    const std::string& touchOritation() const { return gestures_.touch().orientation; }
    bool isPlayerTouched() const { return gestures_.touch().touched; }
    platform::Point beginP() const { return gestures_.touch().begin; }
    platform::Point moveP() const { return gestures_.touch().move; }
    float oldSliderValue() const { return gestures_.touch().oldSliderValue; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }
    void awakeFromInterface() override;

private:
    void doInit();
    PlayerControlPanels& panels();
    void initUI();
    void placeVideoSurface(bool always);
    void setIdleTimerDisabled(bool disabled);
    std::int64_t durationSeconds() const { return gestures_.durationSeconds(); }
    std::shared_ptr<Video> playingVideo() const;

    platform::OutletTable outlets_;
    PlayerPageLinks page_;
    std::shared_ptr<VideoPlayer> engine_;           // the process's engine
    std::shared_ptr<ProtocolTools> protocolTools_;  // owned; sends nothing

    // From the interface file (owned through the tree).
    PlayerPicture picture_;
    PlayerPlayButtons playButtons_;
    PlayerBars bars_;
    PlayerProgress progress_;
    PlayerSeekBadge seekBadge_;
    PlayerAdCorner adCorner_;
    PlayerListEnd listEnd_;  // the next-up line, and the end screen built here

    // Built here (owned).
    std::shared_ptr<PlayerLoadingView> loadingView_;
    PlayerTitleLine title_;  // attached with the panels' views
    std::shared_ptr<PlayerFailureOverlays> failures_;
    std::shared_ptr<PlayerControlPanels> panels_;  // made on first use, once the outlets are set
    platform::Subscription becameActive_;

    PlayerPlaybackHold hold_;  // the state to come back to after a seek or the download question
    PlayerGestures gestures_;  // the finger on the picture and the slider
};

}  // namespace tavo
