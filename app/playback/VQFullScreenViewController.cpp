/*
 * Drives the full-screen player by turning engine callbacks, presses and rotations into changes of
 * the views it is bound to. Appearing makes it the engine's delegate. From then on the loading
 * states go through loadStateView, which covers the picture, and the play and pause states through
 * showPlayerView, which uncovers it. The shared flag board carries state between the views and
 * across appearances, such as whether the list has finished. Every way out runs through
 * backToLastVC, which releases the engine before the screen leaves the stack.
 */
#include "app/playback/VQFullScreenViewController.h"

#include "app/accounts/LoginViewController.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/playback/FullScreenControls.h"
#include "app/playback/PlayingVideoShare.h"
#include "app/playback/VQFullScreenBottomView.h"
#include "app/playback/VQFullScreenDragView.h"
#include "app/playback/VQFullScreenLoadingView.h"
#include "app/playback/VQFullScreenMetrics.h"
#include "app/playback/VQFullScreenQualityView.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/playback/VQFullScreenTopView.h"
#include "app/playback/VQFullScreenVolume.h"
#include "app/player/AVPlayerView.h"
#include "app/player/PlayListManager.h"
#include "app/player/VQAdManager.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"

namespace tavo {
namespace {

using fullscreen::landscapeWidth;
using platform::InterfaceOrientation;

std::shared_ptr<VQFullScreenActionManager> actionBoard() { return VQFullScreenActionManager::sharedInstance(); }
void report(const char* event) { platform::Analytics::sharedInstance()->event(event); }

}  // namespace

std::string VQFullScreenViewController::interfaceNameForScreen() {
    return fullscreen::isTallScreen() ? "VQFullScreenViewController_p5" : "VQFullScreenViewController";
}

// The strings are the keys by which the interface file finds its views and actions, so a name
// changed here has to change there too. The helper members bind their own outlets, and until the
// interface is loaded the view pointers stay null.
VQFullScreenViewController::VQFullScreenViewController(std::string interfaceName)
    : ViewController(std::move(interfaceName)) {
    bars_.bind(outlets());
    sidePanel_.bind(outlets());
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
    // The views are null if the interface was never loaded, hence the checks.
    if (bars_.bottom()) bars_.bottom()->setDelegate({});
    if (dragView_) dragView_->stopTimer();
}

std::shared_ptr<VQFullScreenViewController> VQFullScreenViewController::presentFromVideoPage(
    const std::shared_ptr<platform::ViewController>& page) {
    // The engine is released from the page before the new screen exists. Its surface then has no
    // parent, and showPlayerView can take it in.
    FullScreenStackSteps::releaseEngine();
    auto screen = platform::make<VQFullScreenViewController>();
    screen->setControl(true);
    FullScreenStackSteps::pushAndPresent(page, screen, false);
    return screen;
}

std::shared_ptr<VQFullScreenViewController> VQFullScreenViewController::presentPreview(
    const std::shared_ptr<platform::ViewController>& presenter, const std::shared_ptr<Video>& video) {
    // The list is filled before the screen is made, because loading and appearing read the list
    // and the engine to decide how to set themselves up.
    PlayListManager::sharedInstance()->initPlayListManagerWithStartVideo(video, -1, std::nullopt, 0, 5);
    auto screen = platform::make<VQFullScreenViewController>();
    screen->setControl(true);
    FullScreenStackSteps::pushAndPresent(presenter, screen, true);
    return screen;
}

// Asks the play list each time instead of keeping a copy, so the answer follows whatever the list
// holds at that moment.
bool VQFullScreenViewController::isLocalRecording() const { return PlayListManager::sharedInstance()->isUnUpload(); }

// ---- loading and appearing ----

void VQFullScreenViewController::viewDidLoad() {
    // Wiring takes a shared pointer to this screen, which does not exist yet while the constructor
    // runs, so it waits until here.
    FullScreenControls::wire(sharedFromThis<VQFullScreenViewController>());
    bars_.bottom()->freshDurationLabel(VideoPlayer::sharedInstance()->currentPlaybackTime());
    bars_.volume()->setSliderValue(VQFullScreenDragView::getmscVolume());
    showFullScreenNextPlayingView();
    // The engine may arrive in the middle of an ad, so the ad controls are set from its present
    // state and not from a later callback.
    showAdView(VideoPlayer::sharedInstance()->checkIsHaveAd());
}

void VQFullScreenViewController::viewWillAppear(bool) {
    watches_.start(this, [self = weakFromThis<VQFullScreenViewController>()] {
        if (auto player = self.lock()) player->becomeActive();
    });
    platform::Application::shared().setStatusBarHidden(true, false);
    // Holds the interface to landscape while the screen comes up. viewDidAppear lifts this again,
    // except for a local recording.
    control_ = true;
    PlayingVideoShare::bind(sharedFromThis<VQFullScreenViewController>());
    stackSteps_.resumeAfterOverlay();
    viewAppearUI();
    FullScreenTurn::apply(*view(), !isLocalRecording());
    if (isLocalRecording()) return;
    const auto state = VideoPlayer::sharedInstance()->state();
    // viewAppearUI may have just turned the idle timer off. This corrects it for an engine that is
    // paused, whereas a local recording has returned above and keeps what viewAppearUI chose.
    keepAwake(state == VideoPlayer::kPlaying || state == VideoPlayer::kLoading);
}

void VQFullScreenViewController::viewAppearUI() {
    auto player = VideoPlayer::sharedInstance();
    // The delegate is set before queryState is called further down, so a state reported in answer
    // comes to this screen.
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
    // The finished flag outlives a single appearance. When leaveAtEndOfList has set it, the end
    // pane is put up directly and the engine is not asked for its state.
    if (!actionBoard()->isFinishVideo()) {
        keepAwake(true);
        player->queryState();
    } else {
        loadingView_->coverScreen(*view());
        loadingView_->showLoadingViewWithType(VQFullScreenLoadingView::kEnd);
    }
}

void VQFullScreenViewController::viewDidAppear(bool) {
    // control_ has to drop before the rotation attempt below, because
    // supportedInterfaceOrientations reads it. A local recording keeps it and stays in landscape.
    if (!isLocalRecording()) control_ = false;
    // The device may already be turned; now that portrait is allowed the interface follows it.
    platform::Application::shared().attemptRotationToDeviceOrientation();
}

// Undoes what appearing set up. viewAppearUI sets the bottom bar's delegate again, so the screen
// can disappear and come back.
void VQFullScreenViewController::viewWillDisappear(bool) {
    watches_.stop();
    bars_.bottom()->setDelegate({});
    PlayingVideoShare::unbind();
    bars_.bottom()->viewDidDisappear();
    dragView_->viewDisAppear();
    platform::Application::shared().setStatusBarHidden(false, false);
    keepAwake(false);
}

void VQFullScreenViewController::keepAwake(bool awake) { platform::Application::shared().setIdleTimerDisabled(awake); }

// The loading overlay has a top bar of its own, so both copies are refreshed together and show the
// same title.
void VQFullScreenViewController::refreshTopBars() {
    bars_.top()->viewAppear();
    loadingView_->fullScreenTopView()->viewAppear();
}

// Runs from the callback given to watches_. A drag may have been cut short, so the seek bubble and
// both drag flags are cleared instead of waiting for an end of touch. The bubble is hidden before
// refreshPauseMark, which reads it.
void VQFullScreenViewController::becomeActive() {
    dragView_->timeView()->setHidden(true);
    refreshPauseMark();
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
        // A local recording supports landscape only, so a turn to portrait does not close it.
        if (isLocalRecording()) return;
        report(fullscreen::kOrientationEvent);
        // An unfinished seek is closed before the engine is released. The null sender then keeps
        // this exit from being counted as a press of the back button.
        dragView_->dealSeekEnd();
        backToLastVC(nullptr);
    } else if (platform::isLandscape(orientation)) {
        // Only the two landscape values are stored, as the orientation's number in text form, "3"
        // or "4".
        StorageTools::saveValueWithKey(fullscreen::kDirectionKey, platform::Value(std::to_string(int(orientation))));
    }
}

// Returns true in both cases, so the back request counts as handled even when it only closed the
// share panel.
bool VQFullScreenViewController::handleBack() {
    if (!PlayingVideoShare::closePanelOver(*this)) backToLastVC(nullptr);
    return true;
}

// ---- quality picker and overlay ----

void VQFullScreenViewController::showQualityView(platform::View*) {
    report(fullscreen::kQualityEvent);
    // A bottom bar lower than 274 is hidden or on its way out, and the press is dropped: at y =
    // 320 this returns, at exactly 274 it goes on. The event above has been reported by then.
    if (bars_.bottom()->frame().y() > fullscreen::kBarsShownBottomY) return;
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(platform::Bundle::main()->localizedString("nonetwork"), fullscreen::kToastDuration);
        return;
    }
    qualityView_->setFrame({0, 0, landscapeWidth(), fullscreen::kHeight});
    // The picker has to be in the view tree before refreshPauseMark runs, since that method takes
    // its superview as the sign that it is open.
    view()->addSubview(qualityView_);
    qualityView_->showQualityView();
    actionBoard()->setIsQualityViewShow(true);
    refreshPauseMark();
}

// Works the mark out afresh from the engine and the views and keeps no state of its own. Callers
// have to make their change first and call this afterwards.
void VQFullScreenViewController::refreshPauseMark() {
    auto engine = VideoPlayer::sharedInstance();
    const bool covered = qualityView_->superview() || !dragView_->timeView()->isHidden();
    pauseButton_->setHidden(engine->state() != VideoPlayer::kPaused || engine->checkIsHaveAd() || covered);
}

// Common path to every loading, error and end pane that covers playback. It clears what could lie
// over the pane, namely the next-up line, the side panel and the picker. The error code is
// replaced before the pane shows, so an earlier failure's code is not carried over.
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
    // The surface is added only when it has no parent, so repeated play and pause callbacks do not
    // insert it again. It goes below the gesture layer, which has to stay on top to receive
    // touches. Without a surface only the overlay is removed.
    if (surface && !surface->superview()) {
        surface->setFrame({0, 0, landscapeWidth(), fullscreen::kHeight});
        view()->insertSubviewBelow(surface, dragView_.get());
    }
}

void VQFullScreenViewController::showFullScreenNextPlayingView() {
    // The position is read once, so the duration label and the next-up line work from the same
    // moment. At the end of the list the next item may be null, and the line is handed that null
    // pointer.
    const double t = VideoPlayer::sharedInstance()->currentPlaybackTime();
    bars_.bottom()->freshDurationLabel(t);
    nextUp_.follow(t, fullscreen::playingDurationMillis(), PlayListManager::sharedInstance()->nextPlayItem().get());
}

// Switches between ad and video in both directions, so each start needs a matching call with
// false. During an ad seeking is off, and the separate back button stands in for the one in the
// hidden bars.
void VQFullScreenViewController::showAdView(bool shown) {
    adBackButton_->setHidden(!shown);
    dragView_->setIsallowSeek(!shown);
    bars_.hideForAd(shown, isLocalRecording());
    adCorner_.setShown(shown, *VideoPlayer::sharedInstance());
}

// ---- actions ----

void VQFullScreenViewController::playVideoAction(platform::View*) {
    auto player = VideoPlayer::sharedInstance();
    // Any state other than playing leads to play(), so a press while the engine is paused, idle or
    // loading asks it to start.
    if (player->state() == VideoPlayer::kPlaying)
        player->pause();
    else
        player->play();
}

void VQFullScreenViewController::replayAction(platform::View*) {
    refreshTopBars();
    // The finished flag is not cleared here; that happens when the engine reports its idle state.
    VideoPlayer::sharedInstance()->play();
}

// Landscape is enforced again and playback is paused before the other screen is presented. The
// counterpart is resumeAfterOverlay in viewWillAppear, and viewDidAppear then lifts the landscape
// restriction.
void VQFullScreenViewController::presentOverlayScreen(const std::shared_ptr<platform::ViewController>& screen) {
    control_ = true;
    stackSteps_.pauseForOverlay();
    FullScreenStackSteps::pushAndPresent(sharedFromThis<VQFullScreenViewController>(), screen, true);
}

void VQFullScreenViewController::gotoAdWebView(platform::View*) {
    auto player = VideoPlayer::sharedInstance();
    auto ad = player->getCurrentAdModule();
    // An ad without a page opens nothing, so it must not pause the video either.
    if (!ad || ad->clickurl().value_or("").empty()) return;
    auto page = platform::make<VQWebViewViewController>();
    page->setType(VQWebViewViewController::kAdPage);
    page->setUrl(ad->clickurl());
    // Reached only for an ad that has a page, so the engine is not told of presses that open
    // nothing.
    player->clickDetail();
    presentOverlayScreen(page);
}

void VQFullScreenViewController::showLoginVC() { presentOverlayScreen(platform::make<LoginViewController>()); }

// Only a press passes a sender, so exits by rotation, failure or the end of the list report no
// back event. The engine is released before the screen leaves. A local recording also ends
// playback, while other videos leave the engine running for the page below.
void VQFullScreenViewController::backToLastVC(platform::View* sender) {
    if (sender) report(fullscreen::kBackEvent);
    FullScreenStackSteps::releaseEngine();
    FullScreenStackSteps::leave(*this);
    if (isLocalRecording()) VideoPlayer::sharedInstance()->end();
}

// ---- the bottom bar's slider ----

void VQFullScreenViewController::bottomViewSliderTouchBegain() {
    // The bubble opens over the middle of the picture, so the pause mark is worked out again once
    // it is visible. bottomViewSliderTouchEnd does the reverse in the same order.
    dragView_->timeView()->setHidden(false);
    refreshPauseMark();
}

void VQFullScreenViewController::bottomViewSliderTouchMove(bool forward, double playTime) {
    dragView_->freshTimeView(forward, playTime);
}

void VQFullScreenViewController::bottomViewSliderTouchEnd() {
    dragView_->timeView()->setHidden(true);
    refreshPauseMark();
}

// ---- engine callbacks ----

void VQFullScreenViewController::onPlayerEnterIdleState() {
    // The pane goes up before play() is called, so a state the engine reports from within that
    // call can still replace it. play() is held back while the board says the WWAN dialog is
    // showing.
    loadStateView(VQFullScreenLoadingView::kLoading, VQFullScreenLoadingView::kNoError);
    if (!actionBoard()->isWWANDialogShow()) VideoPlayer::sharedInstance()->play();
    actionBoard()->setIsFinishVideo(false);
}

void VQFullScreenViewController::onPlayerEnterGettingUrlState() {
    // Both flags belong to the previous video. They are cleared before the bottom bar is
    // refreshed, so that the bar does not pick up the old values.
    actionBoard()->setIsPrase(false);
    actionBoard()->setIsCollect(false);
    bars_.bottom()->viewDidAppear();
    loadStateView(VQFullScreenLoadingView::kLoading, VQFullScreenLoadingView::kNoError);
}

void VQFullScreenViewController::onPlayerEnterLoadingState() {
    loadStateView(VQFullScreenLoadingView::kLoading, VQFullScreenLoadingView::kNoError);
    adCorner_.showWholeDuration(*VideoPlayer::sharedInstance());
}

// The mark, the surface and the ad controls are all derived again here, because this state is
// entered after loading, after a pause and when an ad begins or gives way to the video.
void VQFullScreenViewController::onPlayerEnterPlayState() {
    keepAwake(true);
    bars_.bottom()->playState();
    refreshPauseMark();
    showPlayerView();
    showAdView(VideoPlayer::sharedInstance()->checkIsHaveAd());
}

void VQFullScreenViewController::onPlayerEnterPauseState() {
    keepAwake(false);
    refreshPauseMark();
    bars_.bottom()->pauseState();
    showPlayerView();
}

void VQFullScreenViewController::leaveAtEndOfList() {
    // A list leaves the end pane and the finished flag behind, so viewAppearUI can show that pane
    // again if the screen returns. A local recording sets neither and just leaves.
    if (!isLocalRecording()) {
        keepAwake(false);
        actionBoard()->setIsFinishVideo(true);
        loadStateView(VQFullScreenLoadingView::kEnd, VQFullScreenLoadingView::kNoError);
    }
    backToLastVC(nullptr);
}

void VQFullScreenViewController::onPlayerReachEnd() {
    bars_.bottom()->endState();
    // next() moves the list on when it succeeds, so the titles are refreshed after it. The engine
    // is stopped before play(), so it starts on the new item instead of resuming the finished one.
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
    // Ad time goes to the ad corner alone. If it reached the duration label and the next-up line,
    // they would take the ad's position for the video's.
    if (player->checkIsHaveAd()) {
        adCorner_.showTimeLeft(*player, seconds);
        return;
    }
    // Time reports that arrive while the engine is paused are ignored, so the label and the
    // next-up line stay where they were.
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
            // play() comes before the pane, so the message about the skipped video is put up last,
            // even if play() reports a loading state at once.
            VideoPlayer::sharedInstance()->play();
            loadStateView(VQFullScreenLoadingView::kPlayError, VQFullScreenLoadingView::kSkipped);
            break;
        case VideoPlayer::kFailItem:
            loadStateView(VQFullScreenLoadingView::kLoadError, VQFullScreenLoadingView::kItemFailed);
            break;
        case VideoPlayer::kFailLeftAtPrompt:
            // The flag is set before leaving, so it is already in place for code that runs during
            // the exit.
            actionBoard()->setIsExitPlayer(true);
            backToLastVC(nullptr);
            break;
        default: loadStateView(VQFullScreenLoadingView::kLoadError, VQFullScreenLoadingView::kNoError); break;
    }
}

}  // namespace tavo
