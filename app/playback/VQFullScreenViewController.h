#pragma once
// The landscape full-screen player, presented modally over the video page (or over a
// recording's or an unpublished upload's preview). While it shows it is the engine's only
// delegate and holds the engine's surface on its whole screen; over it lie the gesture
// layer, the bars, the side buttons and the volume slider, and, when needed, the side
// panel, the quality picker and the loading, error and end overlay. It follows every
// engine callback, moves on to the next list item at the end of a video, and leaves on
// back, on a turn to portrait and when the list is exhausted, handing the engine back at
// the same position. The flag board keeps the views in agreement on what shows and what
// may hide itself. Its top bar's share button opens the share panel over it; a panel left
// open on the video page follows the turn to landscape and comes back with the turn back.
//
// Its root view is W × 320 in its own coordinates (W = 568 on the tall screen, 480
// otherwise), turned a quarter inside the portrait window. Its layout comes from the
// interface file "VQFullScreenViewController" (short screen) or "_p5" (tall screen).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/accounts/ShareViewManagerDelegate.h"
#include "app/playback/FullScreenBars.h"
#include "app/playback/FullScreenNextUpLine.h"
#include "app/playback/FullScreenSidePanel.h"
#include "app/playback/FullScreenStackSteps.h"
#include "app/playback/FullScreenTurn.h"
#include "app/playback/FullScreenWatches.h"
#include "app/playback/PlayerAdCorner.h"
#include "app/playback/VQFullScreenBottomViewDelegate.h"
#include "app/player/VideoPlayerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class Video;
class VQFullScreenBottomView;
class VQFullScreenDragView;
class VQFullScreenLoadingView;
class VQFullScreenQualityView;
class VQFullScreenRightPanelView;
class VQFullScreenRightView;
class VQFullScreenTopView;
class VQFullScreenVolume;

class VQFullScreenViewController : public platform::ViewController,
                                   public VideoPlayerDelegate,
                                   public VQFullScreenBottomViewDelegate,
                                   public ShareViewManagerDelegate {
    TAVO_OBJECT(VQFullScreenViewController, platform::ViewController)
public:
    static constexpr double kBarsAnimation = FullScreenBars::kAnimation;
    static constexpr double kTurnAnimation = FullScreenTurn::kAnimation;
    static constexpr double kTurn = FullScreenTurn::kQuarter;

    // The interface file for this screen's height.
    static std::string interfaceNameForScreen();

    VQFullScreenViewController() : VQFullScreenViewController(interfaceNameForScreen()) {}
    explicit VQFullScreenViewController(std::string interfaceName);
    ~VQFullScreenViewController() override;

    // The video page hands the playing engine over: the engine leaves the page, the player
    // is pushed on the application's stack and presented without animation; it continues
    // the same video at the same position.
    static std::shared_ptr<VQFullScreenViewController> presentFromVideoPage(
        const std::shared_ptr<platform::ViewController>& page);
    // A preview of a recording or an unpublished upload: the play list holds `video` alone
    // as a local recording (kind 5), presented with animation.
    static std::shared_ptr<VQFullScreenViewController> presentPreview(
        const std::shared_ptr<platform::ViewController>& presenter, const std::shared_ptr<Video>& video);

    // YES: landscape only; NO: portrait too (a turn to portrait leaves).
    bool control() const { return control_; }
    void setControl(bool control) { control_ = control; }
    bool isPlaying() const { return stackSteps_.wasPlaying(); }
    bool isGotoLoginVC() const { return stackSteps_.isAway(); }

    // Actions (each takes the pressed control, or none).
    void backToLastVC(platform::View* sender);
    // The web-jump handling leaves a visible player when the camera has to open.
    void backToLastVC(bool) { backToLastVC(nullptr); }
    void detailViewAction(platform::View*) { sidePanel_.toggleDetails(*view()); }
    void relatedViewAction(platform::View*) { sidePanel_.toggleRelated(*view()); }
    void hiddenRightPanelAction(platform::View*) { sidePanel_.close(); }
    void showQualityView(platform::View* sender);
    void playVideoAction(platform::View* sender);
    void replayAction(platform::View* sender);
    void gotoAdWebView(platform::View* sender);

    // The bars, for the gesture layer.
    void hiddenAllView() { bars_.toggle(); }
    void autoHiddenView() { bars_.show(false); }
    void showAllView() { bars_.show(true); }
    // Closes the side panel and the quality picker before an overlay pane shows.
    void hiddenAllExtureView() { sidePanel_.closeWithPicker(*qualityView_); }
    void loadStateView(int type, std::int32_t errorCode);
    void showPlayerView();
    void showFullScreenNextPlayingView();
    void showAdView(bool shown);
    // The pause mark sits in the middle of the picture, where the quality picker's buttons
    // and the seek bubble open too: it shows while the engine is paused outside an ad and
    // neither of them is up. Called whenever one of these changes.
    void refreshPauseMark();

    const std::shared_ptr<VQFullScreenTopView>& fullScreenTopView() const { return bars_.top(); }
    const std::shared_ptr<VQFullScreenBottomView>& fullScreenBottomView() const { return bars_.bottom(); }
    const std::shared_ptr<VQFullScreenVolume>& fullScreenVolume() const { return bars_.volume(); }
    const std::shared_ptr<VQFullScreenRightView>& fullScreenRightView() const { return bars_.right(); }
    const std::shared_ptr<VQFullScreenRightPanelView>& fullScreenRightPanelView() const { return sidePanel_.panel(); }
    const std::shared_ptr<VQFullScreenQualityView>& fullScreenQualityView() const { return qualityView_; }
    const std::shared_ptr<VQFullScreenDragView>& fullScreenDragView() const { return dragView_; }
    const std::shared_ptr<VQFullScreenLoadingView>& fullScreenLoadingView() const { return loadingView_; }
    const std::shared_ptr<platform::Label>& fullScreenNextPlayingView() const { return nextUp_.label(); }
    const std::shared_ptr<platform::Button>& pauseButton() const { return pauseButton_; }
    const std::shared_ptr<platform::Button>& adBackButton() const { return adBackButton_; }
    const std::shared_ptr<platform::Label>& adDurationLabel() const { return adCorner_.durationLabel(); }
    const std::shared_ptr<platform::Button>& adDetailButton() const { return adCorner_.detailButton(); }
    const std::shared_ptr<platform::ImageView>& adImageBgImageView() const { return adCorner_.background(); }

    // ViewController.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientation(platform::InterfaceOrientation orientation, double duration) override;
    bool prefersStatusBarHidden() const override { return true; }
    // Back closes a share panel open over the screen, else leaves as the back button does.
    bool handleBack() override;

    // VideoPlayerDelegate.
    void onPlayerEnterIdleState() override;
    void onPlayerEnterGettingUrlState() override;
    void onPlayerEnterLoadingState() override;
    void onPlayerEnterPlayState() override;
    void onPlayerEnterPauseState() override;
    void onPlayerReachEnd() override;
    void onAdPlayerReachEnd() override;
    void onPlaybackTimeChange(double seconds) override;
    void onPlayCacheDurationChange(double seconds) override;
    void onPlayFailed(std::int32_t code) override;

    // VQFullScreenBottomViewDelegate.
    void bottomViewSliderTouchBegain() override;
    void bottomViewSliderTouchMove(bool forward, double playTime) override;
    void bottomViewSliderTouchEnd() override;
    void showLoginVC() override;

    // ShareViewManagerDelegate: the playing video; playback resumes when the panel closes.
    std::shared_ptr<Video> shareVideo() override;
    std::shared_ptr<VQTopicItem> currentTopicItem() override { return nullptr; }
    void dismissView() override;

private:
    void viewAppearUI();
    void becomeActive();
    void keepAwake(bool awake);
    void refreshTopBars();
    void leaveAtEndOfList();
    bool isLocalRecording() const;
    // Pauses for a screen opened over this one (login, ad page) and presents it.
    void presentOverlayScreen(const std::shared_ptr<platform::ViewController>& screen);

    FullScreenBars bars_;
    FullScreenSidePanel sidePanel_{bars_};
    std::shared_ptr<VQFullScreenQualityView> qualityView_;
    std::shared_ptr<VQFullScreenDragView> dragView_;
    std::shared_ptr<VQFullScreenLoadingView> loadingView_;
    FullScreenNextUpLine nextUp_;
    std::shared_ptr<platform::Button> pauseButton_;
    std::shared_ptr<platform::Button> adBackButton_;
    PlayerAdCorner adCorner_;
    FullScreenWatches watches_{bars_};  // while visible
    FullScreenStackSteps stackSteps_;
    bool control_ = false;
};

}  // namespace tavo
