/*
 * Turns the shared engine's callbacks into what the embedded player shows. viewLoad prepares the
 * parts and, like viewAppear, makes this player the engine's delegate; viewDisAppear gives that
 * up. In between, the state callbacks switch the backdrop, loading view, bars, ad corner and end
 * screen, while ticks move the time and the next-up line. The playing video is read from the
 * engine at each use and not stored here, so title and still follow when changeVideo moves the
 * list on.
 */
#include "app/playback/PlayerContainer.h"

#include <cmath>

#include "app/playback/CustomSlider.h"
#include "app/playback/PlayingVideoDownload.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/player/AVPlayerView.h"
#include "app/player/PlayListManager.h"
#include "app/player/VQAdManager.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/ViewController.h"

namespace tavo {

using namespace platform;

PlayerContainer::PlayerContainer() : PlayerContainer(Rect{0, 0, kWidth, kHeight}) {}

// The still lives in this player, and asks for the playing video only while it lives.
PlayerContainer::PlayerContainer(const Rect& frame)
    : View(frame),
      picture_([this] { return playingVideo(); }),
      listEnd_([this] { replayAction(); }),
      hold_(VideoPlayer::sharedInstance()),
      gestures_(*this, *this, VideoPlayer::sharedInstance(), {bars_, progress_, seekBadge_, playButtons_, hold_}) {
    // The parts share one outlet table, filled during construction so that the names are known
    // when the interface file connects its views.
    picture_.bind(outlets_);
    playButtons_.bind(outlets_);
    bars_.bind(outlets_);
    progress_.bind(outlets_);
    seekBadge_.bind(outlets_);
    listEnd_.bind(outlets_);
    adCorner_.bind(outlets_);
    // Ties an action name from the interface file to a method of this player; the sending view is
    // ignored.
    auto bind = [this](const char* name, void (PlayerContainer::*step)()) {
        outlets_.bindAction(name, [this, step](View*) { (this->*step)(); });
    };
    bind("playButtonPressed:", &PlayerContainer::playButtonPressed);
    bind("fullscreenButtonPressed:", &PlayerContainer::fullscreenButtonPressed);
    bind("clickBackBtn:", &PlayerContainer::clickBackBtn);
    bind("gotoAdWebView:", &PlayerContainer::gotoAdWebView);
    doInit();
}

PlayerContainer::~PlayerContainer() = default;

void PlayerContainer::doInit() {
    // playingVideo and the callbacks use engine_ without a null check, so it has to be set during
    // construction.
    engine_ = VideoPlayer::sharedInstance();
    loadingView_ = make<PlayerLoadingView>(Rect{0, 0, kWidth, kHeight});
    failures_ = make<PlayerFailureOverlays>();
    protocolTools_ = ProtocolTools::sharedProtocolTools();
}

std::shared_ptr<PlayerContainer> PlayerContainer::load() {
    auto objects = InterfaceLoader::load("PlayerContainer", nullptr);
    if (!objects || objects->empty()) return nullptr;
    return std::dynamic_pointer_cast<PlayerContainer>(objects->front());
}

// The delegate is set here and not in the constructor, because sharedFromThis needs a shared
// owner, which does not exist until construction is over.
void PlayerContainer::awakeFromInterface() {
    // The request object answers to the player but is never asked anything.
    protocolTools_->setDelegate(std::dynamic_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<PlayerContainer>()));
}

// What the player shows is what the engine plays: the page handed it its video, and the
// next item of the list once one ended.
std::shared_ptr<Video> PlayerContainer::playingVideo() const { return engine_->playingVideo(); }

void PlayerContainer::downLoadButtonClicked() {
    // Counts the tap itself, whether or not a download follows.
    platform::Analytics::sharedInstance()->event(fullscreen::kDownloadEvent);
    // The cellular question holds the player until it is answered.
    auto self = sharedFromThis<PlayerContainer>();
    PlayingVideoDownload::start([self] { self->hold_.hold(); }, [self] { self->hold_.release(); });
}

// ---- Page calls ----

void PlayerContainer::viewLoad() {
    // Both flags are cleared here and again in onPlayerEnterGettingUrlState, so what was set for
    // one video does not carry over to the next.
    auto flags = VQFullScreenActionManager::sharedInstance();
    flags->setIsPrase(false);
    flags->setIsCollect(false);
    initSlider();
    initUI();
    engine_->setDelegate(std::dynamic_pointer_cast<VideoPlayerDelegate>(sharedFromThis<PlayerContainer>()));
}

void PlayerContainer::initUI() {
    title_.attach(bars_.top());
    title_.showShortTitleOf(playingVideo().get());
    picture_.loadStill(playingVideo());
    showLoadingView();
    seekBadge_.styleTime();
    hideBottomPanel();
    // Held weakly, so a guide still waiting for its tap does not keep the player alive.
    PlayerGuide::showUnlessSeen(*this, [weak = weakFromThis<PlayerContainer>()] {
        if (auto self = weak.lock()) self->clickGuideBtn();
    });
}

void PlayerContainer::placeVideoSurface(bool always) {
    picture_.placeSurface(*this, engine_->view(), bounds().width(), kHeight, always);
}

void PlayerContainer::viewAppear() {
    // The subscription sits in becameActive_, which viewDisAppear empties; a player off screen no
    // longer reacts to the application's return.
    becameActive_ =
        NotificationCenter::defaultCenter().addObserver(this, kApplicationDidBecomeActiveNotification, nullptr,
                                                        [weak = weakFromThis<PlayerContainer>()](const Notification&) {
                                                            if (auto player = weak.lock()) player->didBecomeActive();
                                                        });
    placeVideoSurface(true);
    // Filled in before updateTimeLabel and the later ticks ask for the length; a duration already
    // there is kept.
    if (auto video = playingVideo(); video && !video->duration()) video->setDuration(std::string(kMissingDuration));
    // Taken again on each appearance, since viewDisAppear gives it up and
    // FullScreenStackSteps::releaseEngine clears it. It is set before queryState, so that what the
    // engine reports reaches this player.
    engine_->setDelegate(std::dynamic_pointer_cast<VideoPlayerDelegate>(sharedFromThis<PlayerContainer>()));
    engine_->adManager()->setType(0);
    engine_->queryState();
    updateTimeLabel();
    listEnd_.prepareEndScreen(*this);
    auto flags = VQFullScreenActionManager::sharedInstance();
    // Placed after queryState, so the end screen of a finished list wins over whatever the
    // engine's state has just put on screen.
    if (flags->isFinishVideo()) {
        engine_->stop();
        hideBottomPanel();
        listEnd_.showEndScreen(*this, false);
        showAdView(false);
    }
    if (flags->isExitPlayer()) {
        // Cleared before leaving, so one request to exit does not close the player again at its
        // next appearance.
        flags->setIsExitPlayer(false);
        clickBackBtn();
    }
    title_.scrollIfWide();
}

void PlayerContainer::viewDisAppear() {
    // Another delegate may have taken over by now, and it must not be cut off. The cast yields the
    // address of the delegate base, the one the engine's pointer can be compared with.
    if (engine_->delegate().get() == static_cast<VideoPlayerDelegate*>(this)) engine_->setDelegate({});
    becameActive_ = {};
}

// ---- Engine callbacks ----

void PlayerContainer::setIdleTimerDisabled(bool disabled) { Application::shared().setIdleTimerDisabled(disabled); }

void PlayerContainer::onPlayerEnterIdleState() {
    page_.setDownloadEnabled(false);
    picture_.setBackdropHidden(false);
    listEnd_.hideNextUp();
    removeLoadingView();
}

// A new video begins: the ad corner, end screen, failure overlay and skip notice of the last one
// go before the loading view comes up.
void PlayerContainer::onPlayerEnterGettingUrlState() {
    page_.setDownloadEnabled(false);
    showAdView(false);
    showControlPanel();
    // Has to follow showAdView(false), which shows both bars; the bottom one stays away until play
    // starts.
    hideBottomPanel();
    title_.showShortTitleOf(playingVideo().get());
    picture_.loadStill(playingVideo());
    listEnd_.hide();
    exitLoadExcV();
    exitInvalidExcV();
    showLoadingView();
    playButtonWithPause();
    auto flags = VQFullScreenActionManager::sharedInstance();
    flags->setIsPrase(false);
    flags->setIsCollect(false);
}

void PlayerContainer::onPlayerEnterLoadingState() {
    page_.setDownloadEnabled(false);
    setIdleTimerDisabled(true);
    showAdView(engine_->checkIsHaveAd());
    listEnd_.hide();
    showControlPanel();
    hideBottomPanel();
    playButtonWithPause();
    showLoadingView();
    updateTimeLabel();
    // The text is set even without an ad, when showAdView has already hidden the label.
    adCorner_.showWholeDuration(*engine_);
}

void PlayerContainer::onPlayerEnterPlayState() {
    page_.setDownloadEnabled(true);
    setIdleTimerDisabled(true);
    listEnd_.hide();
    bars_.setBottomHidden(false);
    playButtons_.setSmallHidden(false);
    clickGuideBtn();
    // Otherwise the next viewAppear would stop this video and bring back the end screen.
    VQFullScreenActionManager::sharedInstance()->setIsFinishVideo(false);
    hold_.remember(VideoPlayer::kPlaying);
    showControlPanel();
    failures_->hideSkipNotice();
    title_.showShortTitleOf(playingVideo().get());
    picture_.setBackdropHidden(true);
    removeLoadingView();
    playButtonWithPause();
    placeVideoSurface(false);
    // Runs last because an ad has to hide the bars that the steps above brought up.
    showAdView(engine_->checkIsHaveAd());
}

void PlayerContainer::onPlayerEnterPauseState() {
    setIdleTimerDisabled(false);
    hold_.remember(VideoPlayer::kPaused);
    picture_.setBackdropHidden(true);
    listEnd_.hideEndScreen();
    showControlPanel();
    removeLoadingView();
    // During an ad the small play button is left as it is.
    if (!engine_->checkIsHaveAd()) {
        playButtons_.setSmallHidden(false);
        playButtonWithPlay();
    }
    clickGuideBtn();
}

void PlayerContainer::onPlaybackTimeChange(double seconds) {
    // While ads play, `seconds` belongs to the ad and goes to its count-down alone; the video's
    // time, slider and next-up line stay untouched.
    if (engine_->checkIsHaveAd()) {
        adCorner_.showTimeLeft(*engine_, seconds);
        return;
    }
    adCorner_.hideDetails();
    if (engine_->state() == VideoPlayer::kPlaying) clickGuideBtn();
    // A paused video's tick ends here, leaving the time, the next-up line and any overlay as they
    // are.
    if (engine_->state() == VideoPlayer::kPaused) return;
    double position = engine_->currentPlaybackTime();
    // The position is cut to whole seconds: at 95.7 of 120 seconds, 120 - 95 leaves 25. A position
    // that is not finite counts as 0, since converting it to an integer would be undefined.
    std::int64_t remaining = durationSeconds() - (std::isfinite(position) ? std::int64_t(position) : 0);
    listEnd_.follow(remaining, kWidth);
    // A tick of a video on its way clears a failure it got past; the ticks of an idle
    // engine (a stop, a view asking the state after a failed cycle) and of a cycle whose
    // video failed (a view asking the state) leave the failure shown.
    if (engine_->state() != VideoPlayer::kIdle && !engine_->loadFailure()) exitLoadExcV();
    exitInvalidExcV();
    updateTimeLabel();
}

void PlayerContainer::onPlayCacheDurationChange(double seconds) {
    auto state = engine_->state();
    // Buffer reports in these states are dropped; in others, such as playing or paused, the amount
    // is drawn against the video's length.
    if (state == VideoPlayer::kIdle || state == VideoPlayer::kGettingUrl || state == VideoPlayer::kLoading) return;
    progress_.showBuffered(seconds, durationSeconds());
}

void PlayerContainer::onPlayerReachEnd() {
    page_.setDownloadEnabled(false);
    changeVideo();
}

void PlayerContainer::onAdPlayerReachEnd() {
    showAdView(false);
    hideControlPanel();
}

void PlayerContainer::onPlayFailed(std::int32_t code) {
    page_.setDownloadEnabled(false);
    removeLoadingView();
    switch (code) {
        case VideoPlayer::kFailNoNetwork:
        case VideoPlayer::kFailPlayInfo:
        case VideoPlayer::kFailItem: didLoadException(code); break;
        case VideoPlayer::kFailNoPlayableFile:
            // The end of the list, or round it to a video skipped already: none of them
            // plays, and the overlay's retry starts over from the play information.
            if (!engine_->invalidRun().skip(*PlayListManager::sharedInstance())) {
                didLoadException(code);
                break;
            }
            playButtons_.setLargeHidden(true);
            // Moves on before the notice goes up, because didInvalidException names whatever video
            // the engine has by then.
            changeVideo();
            didInvalidException();
            break;
        case VideoPlayer::kFailLeftAtPrompt: clickBackBtn(); break;
        default: break;
    }
}

void PlayerContainer::onNetworkDisable() {
    // The toast is placed on the view around the player; without one, nothing is shown.
    if (auto host = superview()) Tools::showToast(keys::kNoNetworkToast, host->sharedFromThis<View>());
}

// ---- Time, end of video ----

void PlayerContainer::updateTimeLabel() { progress_.show(engine_->currentPlaybackTime(), durationSeconds()); }

// Used both when a video ends and when an unplayable one is skipped. An item from next() is
// started at once after a stop; a null one means the list is over, and the end screen takes the
// player's place.
void PlayerContainer::changeVideo() {
    auto list = PlayListManager::sharedInstance();
    if (auto next = list->next()) {
        engine_->stop();
        engine_->play();
        title_.showTitleOf(next.get());
        slider()->setValue(0);
        return;
    }
    // Nothing plays any more, so the screen may go dark again.
    setIdleTimerDisabled(false);
    engine_->stop();
    hideBottomPanel();
    // Lets viewAppear restore the end screen when the player comes back; entering the play state
    // clears it.
    VQFullScreenActionManager::sharedInstance()->setIsFinishVideo(true);
    page_.finished();
    listEnd_.showEndScreen(*this, true);
}

void PlayerContainer::replayAction() {
    title_.showTitleOf(playingVideo().get());
    // Set back at once instead of waiting for the first tick.
    slider()->setValue(0);
    engine_->play();
}

// ---- Panels ----

PlayerControlPanels& PlayerContainer::panels() {
    // Made on first use, because the bars and the small button are still null while the
    // constructor runs.
    if (!panels_)
        panels_ = make<PlayerControlPanels>(bars_.top(), bars_.bottom(), playButtons_.small(), kHeight,
                                            PlayerControlPanels::following(engine_));
    return *panels_;
}

// Takes the small play button along with the bar; onPlayerEnterPlayState brings both back.
void PlayerContainer::hideBottomPanel() {
    bars_.setBottomHidden(true);
    playButtons_.setSmallHidden(true);
}

void PlayerContainer::showLoadingView() {
    loadingView_->showOn(*this, bars_.top().get());
    picture_.setBackdropHidden(false);
}

// The bars and the ad corner are opposites: true hides both bars, false shows both. A caller that
// wants the bottom bar hidden afterwards has to hide it again.
void PlayerContainer::showAdView(bool show) {
    bars_.setHidden(show);
    adCorner_.setShown(show, *engine_);
}

// ---- Buttons ----

void PlayerContainer::playButtonPressed() {
    // Every state other than playing leads to play, so the button also starts an engine that is
    // idle.
    if (engine_->state() == VideoPlayer::kPlaying)
        engine_->pause();
    else
        engine_->play();
    autoHideControlPanel();
}

// ---- Overlays ----

void PlayerContainer::didLoadException(std::int32_t code) {
    // When no overlay went up, the bars and title stay as they were.
    if (!failures_->showLoadFailure(*this, bars_.top().get(), code, vc())) return;
    // A hide still pending could slide away the top bar, and the back button with it, after
    // showTopInPlace has put it back.
    panels().cancelHide();
    hideBottomPanel();
    bars_.showTopInPlace();
    title_.showTitleOf(playingVideo().get());
}

void PlayerContainer::didInvalidException() {
    // With fewer than two items there is no other video to announce.
    if (PlayListManager::sharedInstance()->playList().size() < 2) return;
    auto now = playingVideo();
    failures_->showSkipNotice(*this, now ? now->title().value_or("") : "");
}

void PlayerContainer::didBecomeActive() {
    page_.pinControllerViewToTop();
    title_.scrollIfWide();
    // Stopped before it is started, so the animation begins afresh after the time in the
    // background.
    loadingView_->stopAnimation();
    loadingView_->startAnimation();
    // A seek badge still showing at the return is put away and the video plays on; without a
    // badge, the engine is left as it is.
    if (seekBadge_.hideIfShown()) engine_->play();
}

}  // namespace tavo
