/*
 * Runs the page around a player engine shared by the process, so much of the work is handing state
 * over as the page comes and goes. Loading starts playback and then builds the player container,
 * the detail area and the tool bar. control_ decides whether landscape is allowed, and a turn to
 * landscape leads to gotToFullScreen just as the button does. isGotoFullScreen_ and isGotoWebView_
 * remember why the page was covered, and the next viewWillAppear acts on them and clears them.
 * exit() detaches the page from the shared objects before it leaves the screen.
 */
#include "app/playback/VideoDetailViewController.h"

#include <cmath>
#include <string>

#include "app/detail/VideoDetailView.h"
#include "app/kit/AppContext.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/kit/ViewControllerStack.h"
#include "app/playback/PlayerContainer.h"
#include "app/playback/PlayingVideoShare.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/player/AVPlayerView.h"
#include "app/player/PlayListManager.h"
#include "app/player/VQAdManager.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {
constexpr const char* kSensorRotationEvent = "playerOrientationChangeBySensor";
constexpr const char* kFullScreenButtonEvent = "changeToLandPlayerButtonPressed";
constexpr double kPi = 3.14159265358979323846;

bool isTallScreen() { return Screen::bounds().height() == 568; }
}  // namespace

VideoDetailViewController::VideoDetailViewController(std::shared_ptr<Video> video)
    : ViewController("VideoDetailViewController"), video_(std::move(video)) {}

Rect VideoDetailViewController::playerFrame() const { return {0, Tools::deltas(), 320, kPlayerHeight}; }

Rect VideoDetailViewController::detailFrame() const {
    double width = Screen::bounds().width();
    // On a 568-point screen this is 568 - 180 - 44 - 20 = 324, so the area ends at 504 plus the
    // offset, where toolBarFrame starts. At 480 points it is 236 and ends at 416. Changing one of
    // these numbers means changing the others.
    return {0, kPlayerHeight + Tools::deltas(), width, Screen::bounds().height() - kPlayerHeight - kToolBarHeight - 20};
}

Rect VideoDetailViewController::toolBarFrame() const {
    double width = Screen::bounds().width();
    return {0, Tools::deltas() + (isTallScreen() ? 504 : 416), width, kToolBarHeight};
}

void VideoDetailViewController::viewDidLoad() {
    VideoPlayer::sharedInstance()->adManager()->setType(0);
    playVideo();
    initPlayerContainer();
    initPlayerDetail();
    initToolBarView();
    isGotoFullScreen_ = false;
}

void VideoDetailViewController::initPlayerContainer() {
    playerContainer_ = PlayerContainer::load();
    if (!playerContainer_) playerContainer_ = make<PlayerContainer>();
    view()->addSubview(playerContainer_);
    auto self = sharedFromThis<VideoDetailViewController>();
    // The controller and both delegates are set before viewLoad, so they are in place for whatever
    // it triggers. sharedFromThis requires the page to be owned by a shared pointer already.
    playerContainer_->setVc(self);
    playerContainer_->setDelegate(std::static_pointer_cast<PlayerContainerDelegate>(self));
    playerContainer_->setPlayerContainerDelegate(std::static_pointer_cast<PlayerContainerDelegate>(self));
    playerContainer_->viewLoad();
    playerContainer_->setFrame(playerFrame());
}

void VideoDetailViewController::initPlayerDetail() {
    auto area = VideoDetailView::sharedVideoDetailView();
    area->layoutSubviewsWithFrame(detailFrame());
    // The page owns the area, so handlers holding the page strongly could keep both alive for
    // good.
    auto weak = weakFromThis<VideoDetailViewController>();
    area->addTarget(
        this,
        [weak](const Value&) {
            if (auto self = weak.lock()) self->onClickBackBtn();
        },
        VideoDetailView::kLeave);
    area->addTarget(
        this,
        [weak](const Value&) {
            if (auto self = weak.lock()) self->detailRefreshWithView();
        },
        VideoDetailView::kRefresh);
    area->addTarget(
        this,
        [weak](const Value& flag) {
            // Despite the event's name, true allows landscape: rotateWithFlag stores the opposite
            // in control_, and control_ means portrait only.
            if (auto self = weak.lock()) self->rotateWithFlag(flag.boolValue());
        },
        VideoDetailView::kRotationLock);
    vDetailView_ = area;
    view()->addSubview(area);
}

void VideoDetailViewController::initToolBarView() {
    toolBarView_ = VideoDetailVCToolBar::sharedToolBarView();
    // Without its interface file the page works on with no bar, so later uses of toolBarView_
    // check for null.
    if (!toolBarView_) return;
    toolBarView_->setFrame(toolBarFrame());
    toolBarView_->setDelegate(
        std::static_pointer_cast<videoDetailVCToolBarDelegate>(sharedFromThis<VideoDetailViewController>()));
    view()->addSubview(toolBarView_);
}

void VideoDetailViewController::viewWillAppear(bool) {
    auto& app = Application::shared();
    app.setStatusBarStyle(Tools::isSystemVersionAtLeast7() ? StatusBarStyle::LightContent : StatusBarStyle::BlackOpaque,
                          false);
    app.setStatusBarHidden(false, false);
    shareViewAppear();
    vDetailView_->viewWillAppear();
    if (isGotoFullScreen_) {
        Value stored = StorageTools::valueForKey(kDirectionKey);
        // willRotateToInterfaceOrientation stores the orientation number as text. "4" starts the
        // return from -90 degrees; another number, or nothing stored, starts it from +90.
        bool left = !stored.isNil() && integerValueOfText(stored.stringValue()) == 4;
        const auto& root = view();
        // The page jumps to the landscape angle unanimated, then turns back to upright over 0.3
        // seconds, so it seems to rotate out of the full-screen player. Inside one animation the
        // starting angle would not show.
        View::performWithoutAnimation(
            [&] { root->setTransform(AffineTransform::rotation(left ? -kPi / 2 : kPi / 2)); });
        View::animate(kReturnAnimation, [&] { root->setTransform(AffineTransform::identity()); });
        isGotoFullScreen_ = false;
    }
    if (isGotoWebView_) {
        VideoPlayer::sharedInstance()->play();
        isGotoWebView_ = false;
    }
}

void VideoDetailViewController::viewDidAppear(bool) {
    // Lifts the portrait-only state that viewDidDisappear or gotoAdWebView left behind.
    control_ = false;
    playerContainer_->setFrame(playerFrame());
    playerContainer_->viewAppear();
    auto state = VideoPlayer::sharedInstance()->state();
    bool busy = state == VideoPlayer::kPlaying || state == VideoPlayer::kLoading;
    // The screen is kept awake while the engine plays or loads, unless the video is marked
    // finished. This is worked out once per appearance, and viewWillDisappear gives the timer
    // back.
    Application::shared().setIdleTimerDisabled(!VQFullScreenActionManager::sharedInstance()->isFinishVideo() && busy);
}

void VideoDetailViewController::viewWillDisappear(bool) {
    shareViewDisApprear();
    vDetailView_->viewWillDisappear();
    Application::shared().setIdleTimerDisabled(false);
    Application::shared().setStatusBarStyle(StatusBarStyle::BlackOpaque, false);
}

void VideoDetailViewController::viewDidDisappear(bool) {
    playerContainer_->viewDisAppear();
    // While another screen covers the page it answers portrait only, so turning the device is not
    // offered to it as a way into full screen.
    control_ = true;
}

unsigned VideoDetailViewController::supportedInterfaceOrientations() const {
    return control_ ? OrientationMaskPortrait : OrientationMaskAllButUpsideDown;
}

// Same rule as supportedInterfaceOrientations, put as a question about one orientation; keep the
// two in step. Upside down is refused in both.
bool VideoDetailViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
    if (orientation == InterfaceOrientation::Portrait) return true;
    return !control_ &&
           (orientation == InterfaceOrientation::LandscapeLeft || orientation == InterfaceOrientation::LandscapeRight);
}

void VideoDetailViewController::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double) {
    Analytics::sharedInstance()->event(kSensorRotationEvent);
    if (orientation == InterfaceOrientation::Portrait) {
        vDetailView_->willRotateToInterfaceOrientation(orientation);
        return;
    }
    // Stored before the full-screen player opens, because viewWillAppear reads it on return to
    // choose the turning direction.
    StorageTools::saveValueWithKey(kDirectionKey, Value(std::to_string(int(orientation))));
    gotToFullScreen();
}

void VideoDetailViewController::onClickFullScreenBtn() {
    Analytics::sharedInstance()->event(kFullScreenButtonEvent);
    gotToFullScreen();
}

void VideoDetailViewController::gotToFullScreen() {
    playerContainer_->dealSeekEnd();
    // Set before presenting, so that the next viewWillAppear already sees it.
    isGotoFullScreen_ = true;
    VQFullScreenViewController::presentFromVideoPage(sharedFromThis<VideoDetailViewController>());
}

bool VideoDetailViewController::handleBack() {
    // An open share panel uses up the back press and the page stays. Both outcomes return true,
    // which reports the press as handled.
    if (!PlayingVideoShare::closePanelOver(*this)) exit();
    return true;
}

void VideoDetailViewController::exit() {
    // The play list, flag board and engine outlive the page, so its delegate, the finished mark
    // and the playback are cleared here; otherwise the next page would inherit them.
    PlayListManager::sharedInstance()->setDelegate({});
    VQFullScreenActionManager::sharedInstance()->setIsFinishVideo(false);
    VideoPlayer::sharedInstance()->end();
    playerContainer_->viewUnload();
    if (isPush_) {
        if (auto app = AppContext::shared(); app && app->rootNavigationController())
            app->rootNavigationController()->popViewController(true);
        else if (auto navigation = navigationController())
            navigation->popViewController(true);
        // A pushed page must not go on to the modal branch, which would also pop the app's own
        // stack and dismiss.
        return;
    }
    // A presented page leaves the app's stack as well as the screen, the reverse of how
    // gotoAdWebView adds its browser to both.
    if (auto app = AppContext::shared(); app && app->stack()) app->stack()->popViewController();
    dismissViewController(true);
}

void VideoDetailViewController::gotoAdWebView() {
    control_ = true;
    auto player = VideoPlayer::sharedInstance();
    if (player->state() == VideoPlayer::kPlaying) player->pause();
    isGotoWebView_ = true;
    auto ad = player->getCurrentAdModule();
    if (!ad || !ad->clickurl() || ad->clickurl()->empty()) return;
    auto browser = make<VQWebViewViewController>();
    browser->setType(VQWebViewViewController::kAdPage);
    browser->setUrl(ad->clickurl());
    player->clickDetail();
    auto app = AppContext::shared();
    if (app && app->stack()) app->stack()->pushViewController(browser);
    presentViewController(browser, true);
}

// Switches share and comment along with download, since the bar treats the three as one group. The
// container can call this before the bar is built.
void VideoDetailViewController::downloadButtonCanClick() {
    if (toolBarView_) toolBarView_->downloadButtonCanClick();
}

void VideoDetailViewController::downloadButtonCannotClick() {
    if (toolBarView_) toolBarView_->downloadButtonCannotClick();
}

void VideoDetailViewController::didClickToolBarDownloadButton(Button*) { playerContainer_->downLoadButtonClicked(); }

void VideoDetailViewController::didClickToolBarShareButton(Button*) { PlayingVideoShare::open(); }

void VideoDetailViewController::didClickToolBarCommentButton(Button*) {
    vDetailView_->gotoCommentViewAndShowInputField();
}

void VideoDetailViewController::shareViewAppear() {
    PlayingVideoShare::bind(sharedFromThis<VideoDetailViewController>());
}

void VideoDetailViewController::shareViewDisApprear() { PlayingVideoShare::unbind(); }

// Asks for the video being shared rather than returning video_, which stays the item the page was
// opened for.
std::shared_ptr<Video> VideoDetailViewController::shareVideo() { return PlayingVideoShare::video(); }

void VideoDetailViewController::dismissView() { PlayingVideoShare::resume(); }

// Hands the engine this page's video; the calls to play() without an argument elsewhere name none.
void VideoDetailViewController::playVideo() { VideoPlayer::sharedInstance()->play(video_); }

void VideoDetailViewController::playDependOnNetwork() {
    auto flags = VQFullScreenActionManager::sharedInstance();
    // Playback is left alone after the video has finished, while it is paused, or while the
    // mobile-data dialog is showing.
    if (flags->isFinishVideo() || VideoPlayer::sharedInstance()->state() == VideoPlayer::kPaused ||
        flags->isWWANDialogShow())
        return;
    VideoPlayer::sharedInstance()->play();
}

void VideoDetailViewController::playListManagerRefresh() {
    auto list = PlayListManager::sharedInstance();
    // Fetches for a series whose list is still empty, so a list already loaded is not requested
    // again.
    if (list->isSeries() && list->playList().empty()) list->refresh();
}

void VideoDetailViewController::detailRefreshWithView() {
    playListManagerRefresh();
    // A refresh must not restart a video that is paused. clickRefresh, by contrast, reloads the
    // detail area and makes no play call.
    if (VideoPlayer::sharedInstance()->state() != VideoPlayer::kPaused) VideoPlayer::sharedInstance()->play();
}

void VideoDetailViewController::clickRefresh() {
    playListManagerRefresh();
    vDetailView_->reloadDataWithPlayingVideo();
}

}  // namespace tavo
