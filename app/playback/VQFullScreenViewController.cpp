#include "app/playback/VQFullScreenViewController.h"

#include <cstdio>

#include "app/accounts/LoginViewController.h"
#include "app/kit/AppContext.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/kit/ViewControllerStack.h"
#include "app/playback/FullScreenSidePanel.h"
#include "app/playback/PlayingVideoShare.h"
#include "app/playback/VQFullScreenBottomView.h"
#include "app/playback/VQFullScreenDragView.h"
#include "app/playback/VQFullScreenLoadingView.h"
#include "app/playback/VQFullScreenMetrics.h"
#include "app/playback/VQFullScreenQualityView.h"
#include "app/playback/VQFullScreenRightPanelView.h"
#include "app/playback/VQFullScreenRightView.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/playback/VQFullScreenTopView.h"
#include "app/playback/VQFullScreenVolume.h"
#include "app/player/AVPlayerView.h"
#include "app/player/PlayListManager.h"
#include "app/player/PlaybackKeys.h"
#include "app/player/VQAdManager.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"

namespace tavo {
namespace {

using fullscreen::landscapeWidth;
using platform::InterfaceOrientation;

std::shared_ptr<VQFullScreenActionManager> actionBoard() { return VQFullScreenActionManager::sharedInstance(); }
void report(const char* event) { platform::Analytics::sharedInstance()->event(event); }

void pushAndPresent(const std::shared_ptr<platform::ViewController>& presenter,
                    const std::shared_ptr<platform::ViewController>& screen, bool animated) {
    if (auto app = AppContext::shared()) app->stack()->pushViewController(screen);
    presenter->presentViewController(screen, animated);
}

}  // namespace

std::string VQFullScreenViewController::interfaceNameForScreen() {
    return fullscreen::isTallScreen() ? "VQFullScreenViewController_p5" : "VQFullScreenViewController";
}

VQFullScreenViewController::VQFullScreenViewController(std::string interfaceName)
    : ViewController(std::move(interfaceName)) {
    bars_.bind(outlets());
    outlets().bind("fullScreenRightPanelView", panelView_);
    outlets().bind("fullScreenQualityView", qualityView_);
    outlets().bind("fullScreenDragView", dragView_);
    outlets().bind("fullScreenLoadingView", loadingView_);
    nextUp_.bind(outlets());
    outlets().bind("pauseButton", pauseButton_);
    outlets().bind("adBackButton", adBackButton_);
    adCorner_.bind(outlets());
    auto bindAction = [this](const char* name, void (VQFullScreenViewController::*action)(platform::View*)) {
        // The table lives in this screen, so its actions never outlive it.
        outlets().bindAction(name, [this, action](platform::View* sender) { (this->*action)(sender); });
    };
    bindAction("backToLastVC:", &VQFullScreenViewController::backToLastVC);
    bindAction("detailViewAction:", &VQFullScreenViewController::detailViewAction);
    bindAction("relatedViewAction:", &VQFullScreenViewController::relatedViewAction);
    bindAction("hiddenRightPanelAction:", &VQFullScreenViewController::hiddenRightPanelAction);
    bindAction("showQualityView:", &VQFullScreenViewController::showQualityView);
    bindAction("playVideoAction:", &VQFullScreenViewController::playVideoAction);
    bindAction("replayAction:", &VQFullScreenViewController::replayAction);
    bindAction("gotoAdWebView:", &VQFullScreenViewController::gotoAdWebView);
}

VQFullScreenViewController::~VQFullScreenViewController() {
    if (bars_.bottom()) bars_.bottom()->setDelegate({});
    if (dragView_) dragView_->stopTimer();
}

std::shared_ptr<VQFullScreenViewController> VQFullScreenViewController::presentFromVideoPage(
    const std::shared_ptr<platform::ViewController>& page) {
    auto player = VideoPlayer::sharedInstance();
    player->setDelegate({});
    if (player->view()) player->view()->removeFromSuperview();
    auto screen = platform::make<VQFullScreenViewController>();
    screen->setControl(true);
    pushAndPresent(page, screen, false);
    return screen;
}

std::shared_ptr<VQFullScreenViewController> VQFullScreenViewController::presentPreview(
    const std::shared_ptr<platform::ViewController>& presenter, const std::shared_ptr<Video>& video) {
    PlayListManager::sharedInstance()->initPlayListManagerWithStartVideo(video, -1, std::nullopt, 0, 5);
    auto screen = platform::make<VQFullScreenViewController>();
    screen->setControl(true);
    pushAndPresent(presenter, screen, true);
    return screen;
}

bool VQFullScreenViewController::isLocalRecording() const { return PlayListManager::sharedInstance()->isUnUpload(); }

// ---- loading and appearing ----

void VQFullScreenViewController::viewDidLoad() {
    wireControls();
    bars_.bottom()->freshDurationLabel(VideoPlayer::sharedInstance()->currentPlaybackTime());
    bars_.volume()->setSliderValue(VQFullScreenDragView::getmscVolume());
    showFullScreenNextPlayingView();
    showAdView(VideoPlayer::sharedInstance()->checkIsHaveAd());
}

void VQFullScreenViewController::wireControls() {
    // The bars make their own buttons; the player's actions reach them here.
    auto self = weakFromThis<VQFullScreenViewController>();
    auto wire = [self](const std::shared_ptr<platform::Button>& button,
                       void (VQFullScreenViewController::*action)(platform::View*)) {
        button->addTarget(
            button.get(),
            [self, action](platform::Control& sender) {
                if (auto player = self.lock()) ((*player).*action)(&sender);
            },
            platform::ControlEventTouchUpInside);
    };
    wire(bars_.top()->backButton(), &VQFullScreenViewController::backToLastVC);
    wire(loadingView_->fullScreenTopView()->backButton(), &VQFullScreenViewController::backToLastVC);
    wire(loadingView_->replayButton(), &VQFullScreenViewController::replayAction);
    wire(bars_.bottom()->qualityButton(), &VQFullScreenViewController::showQualityView);
    wire(bars_.right()->detailButton(), &VQFullScreenViewController::detailViewAction);
    wire(bars_.right()->relatedVideoButton(), &VQFullScreenViewController::relatedViewAction);
    wire(panelView_->closeControl(), &VQFullScreenViewController::hiddenRightPanelAction);
}

void VQFullScreenViewController::viewWillAppear(bool) {
    auto& app = platform::Application::shared();
    auto self = weakFromThis<VQFullScreenViewController>();
    activeWatch_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kApplicationDidBecomeActiveNotification, nullptr, [self](const platform::Notification&) {
            if (auto player = self.lock()) player->becomeActive();
        });
    app.setStatusBarHidden(true, false);
    control_ = true;
    PlayingVideoShare::bind(sharedFromThis<VQFullScreenViewController>());
    if (isGotoLoginVC_ && isPlaying_) VideoPlayer::sharedInstance()->play();
    isGotoLoginVC_ = false;
    viewAppearUI();
    visibleWatches_.clear();
    visibleWatches_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kSystemVolumeDidChangeNotification, nullptr, [self](const platform::Notification& note) {
            auto player = self.lock();
            if (!player) return;
            const auto& value = note.userInfo.get(platform::kAudioVolumeNotificationParameter);
            player->bars_.volume()->setSliderValue(float(value.doubleValue()));
        }));
    visibleWatches_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        this, playback::kLoginSuccessNotification, nullptr, [self](const platform::Notification&) {
            if (auto player = self.lock()) player->bars_.bottom()->addCollection(nullptr);
        }));
    FullScreenTurn::apply(*view(), !isLocalRecording());
    if (isLocalRecording()) return;
    const auto state = VideoPlayer::sharedInstance()->state();
    keepAwake(state == VideoPlayer::kPlaying || state == VideoPlayer::kLoading);
}

void VQFullScreenViewController::viewAppearUI() {
    auto player = VideoPlayer::sharedInstance();
    player->setDelegate(std::static_pointer_cast<VideoPlayerDelegate>(sharedFromThis<VQFullScreenViewController>()));
    player->adManager()->setType(0);
    refreshTopBars();
    bars_.bottom()->viewDidAppear();
    bars_.bottom()->setDelegate(
        std::static_pointer_cast<VQFullScreenBottomViewDelegate>(sharedFromThis<VQFullScreenViewController>()));
    bars_.volume()->viewDidAppear();
    dragView_->appearOver(bars_.bottom(), bars_.volume(), sharedFromThis<VQFullScreenViewController>());
    auto list = PlayListManager::sharedInstance();
    bars_.prepare(list->isUnUpload(), list->isOffline());
    if (!actionBoard()->isFinishVideo()) {
        keepAwake(true);
        player->queryState();
    } else {
        loadingView_->coverScreen(*view());
        loadingView_->showLoadingViewWithType(VQFullScreenLoadingView::kEnd);
    }
}

void VQFullScreenViewController::viewDidAppear(bool) {
    if (!isLocalRecording()) control_ = false;
    // The device may already be turned; now that portrait is allowed the interface follows it.
    platform::Application::shared().attemptRotationToDeviceOrientation();
}

void VQFullScreenViewController::viewWillDisappear(bool) {
    activeWatch_ = {};
    bars_.bottom()->setDelegate({});
    PlayingVideoShare::unbind();
    bars_.bottom()->viewDidDisappear();
    dragView_->viewDisAppear();
    platform::Application::shared().setStatusBarHidden(false, false);
    keepAwake(false);
    visibleWatches_.clear();
}

void VQFullScreenViewController::keepAwake(bool awake) { platform::Application::shared().setIdleTimerDisabled(awake); }

void VQFullScreenViewController::refreshTopBars() {
    bars_.top()->viewAppear();
    loadingView_->fullScreenTopView()->viewAppear();
}

void VQFullScreenViewController::becomeActive() {
    dragView_->timeView()->setHidden(true);
    actionBoard()->setIsDragPlayTimeSlider(false);
    actionBoard()->setSliderTouch(false);
    if (auto title = bars_.top()->titleLabel()) title->setScrollDirection(1);
}

// ---- orientation ----

unsigned VQFullScreenViewController::supportedInterfaceOrientations() const {
    return control_ ? platform::OrientationMaskLandscape : platform::OrientationMaskAllButUpsideDown;
}

bool VQFullScreenViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
    return (supportedInterfaceOrientations() & platform::orientationMask(orientation)) != 0;
}

void VQFullScreenViewController::willRotateToInterfaceOrientation(InterfaceOrientation orientation, double) {
    if (orientation == InterfaceOrientation::Portrait) {
        if (isLocalRecording()) return;
        report(fullscreen::kOrientationEvent);
        dragView_->dealSeekEnd();
        backToLastVC(nullptr);
    } else if (platform::isLandscape(orientation)) {
        StorageTools::saveValueWithKey(fullscreen::kDirectionKey, platform::Value(std::to_string(int(orientation))));
    }
}

bool VQFullScreenViewController::handleBack() {
    backToLastVC(nullptr);
    return true;
}

// ---- bars ----

void VQFullScreenViewController::hiddenAllView() {
    if (actionBoard()->isShowing())
        autoHiddenView();
    else
        showAllView();
}

void VQFullScreenViewController::showAllView() {
    bars_.slide(true);
    actionBoard()->setIsShowing(true);
}

void VQFullScreenViewController::autoHiddenView() {
    bars_.slide(false);
    actionBoard()->setIsShowing(false);
}

// ---- side panel ----

void VQFullScreenViewController::detailViewAction(platform::View*) {
    sidePanel().toggle(*view(), *bars_.right()->detailButton(), *bars_.right()->relatedVideoButton(),
                       VQFullScreenRightPanelView::kDetails);
    bars_.right()->freshDetailView();
}

void VQFullScreenViewController::relatedViewAction(platform::View*) {
    sidePanel().toggle(*view(), *bars_.right()->relatedVideoButton(), *bars_.right()->detailButton(),
                       VQFullScreenRightPanelView::kRelated);
    bars_.right()->freshRelatedVideoView();
}

void VQFullScreenViewController::hiddenRightPanelAction(platform::View*) {
    sidePanel().close();
    bars_.right()->freshRightView();
}

void VQFullScreenViewController::hiddenAllExtureView() {
    sidePanel().closeWithPicker(*qualityView_);
    bars_.right()->freshRightView();
}

FullScreenSidePanel& VQFullScreenViewController::sidePanel() {
    if (!sidePanel_) sidePanel_ = std::make_unique<FullScreenSidePanel>(bars_.right(), panelView_);
    return *sidePanel_;
}

// ---- quality picker and overlay ----

void VQFullScreenViewController::showQualityView(platform::View*) {
    report(fullscreen::kQualityEvent);
    if (bars_.bottom()->frame().y() > fullscreen::kBarsShownBottomY) return;
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(platform::Bundle::main()->localizedString("nonetwork"), fullscreen::kToastDuration);
        return;
    }
    qualityView_->setFrame({0, 0, landscapeWidth(), fullscreen::kHeight});
    view()->addSubview(qualityView_);
    qualityView_->showQualityView();
    actionBoard()->setIsQualityViewShow(true);
}

void VQFullScreenViewController::loadStateView(int type, std::int32_t errorCode) {
    nextUp_.hide();
    loadingView_->coverScreen(*view());
    refreshTopBars();
    hiddenAllExtureView();
    loadingView_->setErrorcode(errorCode);
    loadingView_->showLoadingViewWithType(type);
}

void VQFullScreenViewController::showPlayerView() {
    loadingView_->removeFromSuperview();
    const auto& surface = VideoPlayer::sharedInstance()->view();
    if (surface && !surface->superview()) {
        surface->setFrame({0, 0, landscapeWidth(), fullscreen::kHeight});
        view()->insertSubviewBelow(surface, dragView_.get());
    }
}

void VQFullScreenViewController::showFullScreenNextPlayingView() {
    const double t = VideoPlayer::sharedInstance()->currentPlaybackTime();
    bars_.bottom()->freshDurationLabel(t);
    nextUp_.follow(t, fullscreen::playingDurationMillis(), PlayListManager::sharedInstance()->nextPlayItem().get());
}

void VQFullScreenViewController::showAdView(bool shown) {
    adBackButton_->setHidden(!shown);
    dragView_->setIsallowSeek(!shown);
    for (auto view :
         std::initializer_list<std::shared_ptr<platform::View>>{bars_.top(), bars_.bottom(), bars_.volume()})
        view->setHidden(shown);
    bars_.right()->setHidden(shown || isLocalRecording());
    adCorner_.setShown(shown, *VideoPlayer::sharedInstance());
}

// ---- actions ----

void VQFullScreenViewController::playVideoAction(platform::View*) {
    auto player = VideoPlayer::sharedInstance();
    if (player->state() == VideoPlayer::kPlaying)
        player->pause();
    else
        player->play();
}

void VQFullScreenViewController::replayAction(platform::View*) {
    refreshTopBars();
    VideoPlayer::sharedInstance()->play();
}

void VQFullScreenViewController::rememberPlaybackForOverlayScreen() {
    control_ = true;
    auto player = VideoPlayer::sharedInstance();
    isPlaying_ = player->state() == VideoPlayer::kPlaying;
    if (isPlaying_) player->pause();
    isGotoLoginVC_ = true;
}

void VQFullScreenViewController::gotoAdWebView(platform::View*) {
    auto player = VideoPlayer::sharedInstance();
    auto ad = player->getCurrentAdModule();
    // An ad without a page opens nothing, so it must not pause the video either.
    if (!ad || ad->clickurl().value_or("").empty()) return;
    rememberPlaybackForOverlayScreen();
    auto page = platform::make<VQWebViewViewController>();
    page->setType(VQWebViewViewController::kAdPage);
    page->setUrl(ad->clickurl());
    player->clickDetail();
    pushAndPresent(sharedFromThis<VQFullScreenViewController>(), page, true);
}

void VQFullScreenViewController::showLoginVC() {
    rememberPlaybackForOverlayScreen();
    pushAndPresent(sharedFromThis<VQFullScreenViewController>(), platform::make<LoginViewController>(), true);
}

void VQFullScreenViewController::backToLastVC(platform::View* sender) {
    if (sender) report(fullscreen::kBackEvent);
    auto player = VideoPlayer::sharedInstance();
    player->setDelegate({});
    if (player->view()) player->view()->removeFromSuperview();
    if (auto app = AppContext::shared(); app && app->stack()->topViewController().get() == this)
        app->stack()->popViewController();
    if (presentingViewController()) dismissViewController(false);
    if (isLocalRecording()) player->end();
}

// ---- the bottom bar's slider ----

void VQFullScreenViewController::bottomViewSliderTouchBegain() { dragView_->timeView()->setHidden(false); }

void VQFullScreenViewController::bottomViewSliderTouchMove(bool forward, double playTime) {
    dragView_->freshTimeView(forward, playTime);
}

void VQFullScreenViewController::bottomViewSliderTouchEnd() { dragView_->timeView()->setHidden(true); }

// ---- engine callbacks ----

void VQFullScreenViewController::onPlayerEnterIdleState() {
    loadStateView(VQFullScreenLoadingView::kLoading, VQFullScreenLoadingView::kNoError);
    if (!actionBoard()->isWWANDialogShow()) VideoPlayer::sharedInstance()->play();
    actionBoard()->setIsFinishVideo(false);
}

void VQFullScreenViewController::onPlayerEnterGettingUrlState() {
    actionBoard()->setIsPrase(false);
    actionBoard()->setIsCollect(false);
    bars_.bottom()->viewDidAppear();
    loadStateView(VQFullScreenLoadingView::kLoading, VQFullScreenLoadingView::kNoError);
}

void VQFullScreenViewController::onPlayerEnterLoadingState() {
    loadStateView(VQFullScreenLoadingView::kLoading, VQFullScreenLoadingView::kNoError);
    adCorner_.showWholeDuration(*VideoPlayer::sharedInstance());
}

void VQFullScreenViewController::onPlayerEnterPlayState() {
    keepAwake(true);
    bars_.bottom()->playState();
    pauseButton_->setHidden(true);
    showPlayerView();
    showAdView(VideoPlayer::sharedInstance()->checkIsHaveAd());
}

void VQFullScreenViewController::onPlayerEnterPauseState() {
    keepAwake(false);
    pauseButton_->setHidden(VideoPlayer::sharedInstance()->checkIsHaveAd());
    bars_.bottom()->pauseState();
    showPlayerView();
}

void VQFullScreenViewController::leaveAtEndOfList() {
    if (!isLocalRecording()) {
        keepAwake(false);
        actionBoard()->setIsFinishVideo(true);
        loadStateView(VQFullScreenLoadingView::kEnd, VQFullScreenLoadingView::kNoError);
    }
    backToLastVC(nullptr);
}

void VQFullScreenViewController::onPlayerReachEnd() {
    bars_.bottom()->endState();
    if (PlayListManager::sharedInstance()->next()) {
        refreshTopBars();
        auto player = VideoPlayer::sharedInstance();
        player->stop();
        player->play();
        return;
    }
    leaveAtEndOfList();
}

void VQFullScreenViewController::onAdPlayerReachEnd() { showAdView(false); }

void VQFullScreenViewController::onPlaybackTimeChange(double seconds) {
    auto player = VideoPlayer::sharedInstance();
    if (player->checkIsHaveAd()) {
        adCorner_.showTimeLeft(*player, seconds);
        return;
    }
    if (player->state() != VideoPlayer::kPaused) showFullScreenNextPlayingView();
}

std::shared_ptr<Video> VQFullScreenViewController::shareVideo() { return PlayingVideoShare::video(); }

void VQFullScreenViewController::dismissView() { PlayingVideoShare::resume(); }

void VQFullScreenViewController::onPlayCacheDurationChange(double seconds) {
    bars_.bottom()->freshSliderCache(seconds);
}

void VQFullScreenViewController::onPlayFailed(std::int32_t code) {
    switch (code) {
        case VideoPlayer::kFailNoPlayableFile:
            // The end of the list, or round it to a video skipped already: none of them
            // plays; the retry starts over from the play information.
            if (!VideoPlayer::sharedInstance()->invalidRun().skip(*PlayListManager::sharedInstance()) ||
                !PlayListManager::sharedInstance()->next()) {
                loadStateView(VQFullScreenLoadingView::kLoadError, VQFullScreenLoadingView::kNoError);
                break;
            }
            refreshTopBars();
            VideoPlayer::sharedInstance()->play();
            loadStateView(VQFullScreenLoadingView::kPlayError, VQFullScreenLoadingView::kSkipped);
            break;
        case VideoPlayer::kFailItem:
            loadStateView(VQFullScreenLoadingView::kLoadError, VQFullScreenLoadingView::kItemFailed);
            break;
        case VideoPlayer::kFailLeftAtPrompt:
            actionBoard()->setIsExitPlayer(true);
            backToLastVC(nullptr);
            break;
        default: loadStateView(VQFullScreenLoadingView::kLoadError, VQFullScreenLoadingView::kNoError); break;
    }
}

}  // namespace tavo
