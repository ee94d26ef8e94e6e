#pragma once
// The portrait video page: the embedded player on top, the detail area under it and a
// tool bar at the bottom. It starts playback when it loads, hands the landscape
// orientation to the full-screen player, pauses for the share panel and an ad's web page
// and resumes afterwards, and leaves by popping itself from the root navigation
// controller (pushed) or by dismissing itself (presented). It is made for one video, which
// it hands to the engine when it loads; the engine, the play list (what plays next) and the
// flag board belong to the process; the page owns only its three views.

#include <memory>

#include "app/accounts/ShareViewManagerDelegate.h"
#include "app/playback/PlayerContainerDelegate.h"
#include "app/playback/VideoDetailVCToolBar.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class PlayerContainer;
class Video;
class VideoDetailView;

class VideoDetailViewController : public platform::ViewController,
                                  public ShareViewManagerDelegate,
                                  public PlayerContainerDelegate,
                                  public videoDetailVCToolBarDelegate {
    TAVO_OBJECT(VideoDetailViewController, platform::ViewController)
public:
    static constexpr const char* kDirectionKey = "direction";
    static constexpr double kPlayerHeight = 180;
    static constexpr double kToolBarHeight = 44;
    static constexpr double kReturnAnimation = 0.3;

    // The page of `video`, the item it was opened for.
    explicit VideoDetailViewController(std::shared_ptr<Video> video);

    const std::shared_ptr<Video>& video() const { return video_; }

    // YES: portrait only; NO: both landscape orientations too.
    bool control() const { return control_; }
    void setControl(bool control) { control_ = control; }
    // Pushed on the root navigation controller (YES) or presented modally.
    bool isPush() const { return isPush_; }
    void setIsPush(bool isPush) { isPush_ = isPush; }
    bool isGotoFullScreen() const { return isGotoFullScreen_; }
    bool isGotoWebView() const { return isGotoWebView_; }
    const std::shared_ptr<PlayerContainer>& playerContainer() const { return playerContainer_; }
    const std::shared_ptr<VideoDetailView>& vDetailView() const { return vDetailView_; }
    const std::shared_ptr<VideoDetailVCToolBar>& toolBarView() const { return toolBarView_; }

    void exit();
    void clickRefresh();
    void playVideo();
    // Kept for callers to come; nothing in the app calls it yet.
    void playDependOnNetwork();
    void gotToFullScreen();
    void playListManagerRefresh();
    void shareViewAppear();
    void shareViewDisApprear();
    void rotateWithFlag(bool flag) { control_ = !flag; }
    void detailRefreshWithView();

    // ShareViewManagerDelegate.
    std::shared_ptr<Video> shareVideo() override;
    std::shared_ptr<VQTopicItem> currentTopicItem() override { return nullptr; }
    void dismissView() override;

    // PlayerContainerDelegate.
    void onClickBackBtn() override { exit(); }
    void onClickFullScreenBtn() override;
    void onPlayFinish() override {}
    void gotoAdWebView() override;
    void downloadButtonCanClick() override;
    void downloadButtonCannotClick() override;

    // videoDetailVCToolBarDelegate.
    void didClickToolBarBackButton(platform::Button*) override { exit(); }
    void didClickToolBarDownloadButton(platform::Button*) override;
    void didClickToolBarShareButton(platform::Button*) override;
    void didClickToolBarCommentButton(platform::Button*) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientation(platform::InterfaceOrientation orientation, double duration) override;
    platform::StatusBarStyle preferredStatusBarStyle() const override { return platform::StatusBarStyle::LightContent; }
    // Back closes a share panel open over the screen, else leaves as the back button does.
    bool handleBack() override;

    // Frames of the layout.
    platform::Rect playerFrame() const;
    platform::Rect detailFrame() const;
    platform::Rect toolBarFrame() const;

private:
    void initPlayerContainer();
    void initPlayerDetail();
    void initToolBarView();

    std::shared_ptr<Video> video_;
    bool control_ = false;  // main thread
    bool isPush_ = false;
    bool isGotoFullScreen_ = false;
    bool isGotoWebView_ = false;
    std::shared_ptr<PlayerContainer> playerContainer_;  // owned, in the view tree too
    std::shared_ptr<VideoDetailView> vDetailView_;
    std::shared_ptr<VideoDetailVCToolBar> toolBarView_;
};

}  // namespace tavo
