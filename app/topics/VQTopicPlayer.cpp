/*
 * Shows and controls the one shared video engine inside a row of the topic list. viewWillAppear
 * makes this view the engine's delegate, and the engine's callbacks then update the slider, the
 * spinner, the large play symbol and the surrounding cell. Touches go the other way: a tap toggles
 * playback, while a horizontal drag pauses the engine, moves the slider and seeks on release.
 * oldState_ carries the state to return to after a drag. viewWillDisAppear stops playback and
 * gives up the delegate role, so it must follow each viewWillAppear.
 */
#include "app/topics/VQTopicPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/player/AVPlayerView.h"
#include "app/player/PlayListManager.h"
#include "app/player/VQAdManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/topics/TopicsTexts.h"
#include "app/topics/VQTopicVideoCell.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/Touch.h"

namespace tavo {

using namespace platform;

namespace {

constexpr int kNoPreRollAds = 1;
// kLoopStart and kEndSeek are positions for seekTo, whereas kLoopSliderValue is a fraction of the
// slider's full range.
constexpr double kLoopStart = 1.0;
constexpr double kLoopSliderValue = 0.01;
constexpr double kEndSeek = 0.01;

VideoPlayer& engine() { return *VideoPlayer::sharedInstance(); }

void setScreenAwake(bool awake) { Application::shared().setIdleTimerDisabled(awake); }

// The play list's current video is a record kept on the device (an offline download or an
// upload not yet on the site) rather than a video of the site.
bool playsStoredRecord() {
    auto& list = *PlayListManager::sharedInstance();
    return list.isOffline() || list.isUnUpload();
}

}  // namespace

VQTopicPlayer::VQTopicPlayer() : View(defaultFrame()) {}

// viewWillDisAppear clears isEngineDelegate_, so a player already released there does not stop the
// shared engine again, when it may be serving another one.
VQTopicPlayer::~VQTopicPlayer() {
    // Runs as the player goes: the engine must not keep a delegate or a surface that
    // pointed into it, and the history must hear where playback stopped.
    if (!isEngineDelegate_) return;
    setScreenAwake(false);
    if (!playsStoredRecord()) engine().stopForRecord(false);
}

std::shared_ptr<VQTopicPlayer> VQTopicPlayer::topicPlayer() {
    auto objects = InterfaceLoader::load(kInterfaceName, nullptr);
    // The player must be the first object in the interface file. An empty file or an object of
    // another class gives null, so callers have to check the result.
    auto player = objects && !objects->empty() ? objectCast<VQTopicPlayer>(objects->front()) : nullptr;
    if (!player) logError("topics", "the topic player's interface file did not load");
    return player;
}

void VQTopicPlayer::bindParts() {
    // The button marks the lookup as done; without this check a second call would add a second tap
    // target, and one tap would toggle playback twice. Any part may be missing from the interface,
    // so its users test it for null.
    if (largePlayBtn_) return;
    largePlayBtn_ = objectCast<Button>(viewWithTag(kLargePlayTag));
    touchControl_ = viewWithTag(kTouchControlTag);
    touchTimeL_ = objectCast<Label>(viewWithTag(kTouchTimeTag));
    touchLeftIV_ = objectCast<ImageView>(viewWithTag(kTouchLeftTag));
    touchRightIV_ = objectCast<ImageView>(viewWithTag(kTouchRightTag));
    loadingExcV_ = objectCast<TopicLoadingException>(viewWithTag(kLoadingExceptionTag));
    // A tap on the large play symbol is a tap on the player.
    if (largePlayBtn_)
        largePlayBtn_->addTarget(
            this,
            [weak = weakFromThis<VQTopicPlayer>()](Control&) {
                if (auto self = weak.lock()) self->tapped();
            },
            ControlEventTouchUpInside);
}

void VQTopicPlayer::initUI() {
    bindParts();
    setFrame(defaultFrame());
    initSlider();
}

void VQTopicPlayer::initSlider() {
    if (slider_) {
        // On reuse the slider only goes back to the start; its cache bar and its target stay as
        // they were.
        slider_->setValue(0);
        return;
    }
    slider_ = make<CustomTopicSlider>(Rect{-2, 207, 304, 40});
    slider_->setShowCache(true);
    slider_->setCacheValue(0);
    addSubview(slider_);
    bringSubviewToFront(slider_.get());
    slider_->addTarget(
        this,
        [weak = weakFromThis<VQTopicPlayer>()](Control& sender) {
            if (auto self = weak.lock()) self->sliderValueChanged(&sender);
        },
        ControlEventValueChanged);
}

void VQTopicPlayer::initPlayer() {
    engine().setDelegate(std::static_pointer_cast<VideoPlayerDelegate>(sharedFromThis<VQTopicPlayer>()));
    isEngineDelegate_ = true;
    if (auto ads = engine().adManager()) ads->setType(kNoPreRollAds);
}

// Can run at each appearance: the spinner, the tagged parts and the slider are made once, while
// the frame, the slider's value and the delegate role are set afresh.
void VQTopicPlayer::viewWillAppear() {
    initLoadingV();
    initPlayer();
    initUI();
    exitLoadingExcV();
}

void VQTopicPlayer::viewWillDisAppear() {
    setScreenAwake(false);
    // Stopping comes before the delegate is cleared, so a callback sent by the stop can still
    // reach this player. Stored records skip the stop.
    if (!playsStoredRecord()) engine().stopForRecord(false);
    // Another player may have become the delegate already; its registration must not be wiped.
    if (engine().delegate().get() == this) engine().setDelegate({});
    isEngineDelegate_ = false;
}

void VQTopicPlayer::play() {
    startLoadingV();
    setHidden(false);
    engine().play();
}

// Length in whole seconds, or 0 when unknown, which callers must test before dividing. The
// record's length is in milliseconds and is cut down: 15900 gives 15, while 900 gives 0 and falls
// through to the engine's figure.
std::int64_t VQTopicPlayer::videoDuration() const {
    auto video = PlayListManager::sharedInstance()->playingVideo();
    if (video && video->duration()) {
        const std::int64_t seconds = integerValueOfText(*video->duration()) / 1000;
        if (seconds > 0) return seconds;
    }
    // The engine knows the length only of an item it plays.
    const std::int32_t state = engine().state();
    if (state != VideoPlayer::kPlaying && state != VideoPlayer::kPaused) return 0;
    const double known = engine().playDuration();
    return std::isfinite(known) && known > 0 ? static_cast<std::int64_t>(known) : 0;
}

void VQTopicPlayer::updateSlideTime() {
    if (!touchTimeL_ || !slider_) return;
    // The slider's value is a fraction of the length: 0.5 of 15 seconds is 7.5, shown as 7.
    touchTimeL_->setText(
        formatTime(static_cast<std::int64_t>(slider_->value() * static_cast<double>(videoDuration()))));
}

std::string VQTopicPlayer::formatTime(std::int64_t seconds) { return Tools::formatTime(seconds); }

void VQTopicPlayer::playButtonWithPlay() {
    stopLoadingV();
    if (!largePlayBtn_) return;
    largePlayBtn_->setHidden(false);
    bringSubviewToFront(largePlayBtn_.get());
}

void VQTopicPlayer::playButtonWithPause() {
    if (largePlayBtn_) largePlayBtn_->setHidden(true);
}

void VQTopicPlayer::showPlayerV() {
    auto surface = engine().view();
    if (!surface) return;
    // The engine has a single surface, which moves to whichever player needs it. Index 0 puts it
    // behind the controls.
    if (surface->superview().get() != this) insertSubview(surface, 0);
    surface->setHidden(false);
    surface->setBackgroundColor(Color::black());
}

void VQTopicPlayer::updateTimeLabel() {
    if (!slider_) return;
    const std::int64_t duration = videoDuration();
    // At 3 seconds of 15 the slider stands at 0.2. An unknown length keeps it at 0 and avoids a
    // division by zero.
    slider_->setValue(duration > 0 ? engine().currentPlaybackTime() / static_cast<double>(duration) : 0);
    bringSubviewToFront(slider_.get());
}

std::shared_ptr<TableViewCell> VQTopicPlayer::getParentCell() const {
    for (auto view = superview(); view; view = view->superview())
        if (auto cell = objectCast<TableViewCell>(view)) return cell;
    return nullptr;
}

// Runs the action on the enclosing video cell, and does nothing when the player sits in no cell or
// in one of another class. resetLoadingV comes first because the actions go on to use the row's
// loading view.
template <typename Action>
void VQTopicPlayer::inVideoRow(Action action) const {
    auto row = objectCast<VQTopicVideoCell>(getParentCell());
    if (!row) return;
    row->resetLoadingV();
    action(*row);
}

// The message belongs to the row, not to the player: outside a video row only the player's spinner
// stops and no text appears.
void VQTopicPlayer::loadLoadingExeV(const std::string& text) {
    inVideoRow([&text](VQTopicVideoCell& row) {
        row.playErrorL()->setText(text);
        row.playErrorV()->setHidden(false);
        row.loadingV()->stopAnimating();
        row.loadingV()->setHidden(true);
        row.playBtn()->setHidden(true);
    });
    stopLoadingV();
}

void VQTopicPlayer::exitLoadingExcV() {
    inVideoRow([](VQTopicVideoCell& row) {
        // Without a visible error the play button is left as it is, though inVideoRow has already
        // reset the row's loading view.
        if (row.playErrorV()->isHidden()) return;
        row.playErrorV()->setHidden(true);
        row.playBtn()->setHidden(true);
    });
}

void VQTopicPlayer::initLoadingV() {
    if (loadingV_) return;
    loadingV_ = VQTopicLoadingView::initWithPiont(kLoadingPoint);
    loadingV_->setHidden(true);
    addSubview(loadingV_);
}

void VQTopicPlayer::startLoadingV() {
    if (loadingV_) {
        loadingV_->startAnimating();
        loadingV_->setHidden(false);
        bringSubviewToFront(loadingV_.get());
    }
    if (largePlayBtn_) largePlayBtn_->setHidden(true);
    inVideoRow([](VQTopicVideoCell& row) {
        // The row has a spinner of its own; it is hidden so that it does not show together with
        // the player's.
        row.loadingV()->setHidden(true);
        row.playBtn()->setHidden(true);
    });
}

void VQTopicPlayer::stopLoadingV() {
    if (!loadingV_) return;
    loadingV_->setHidden(true);
    loadingV_->stopAnimating();
}

void VQTopicPlayer::onPlayerEnterGettingUrlState() {
    // The surface stays hidden while the address is fetched; showPlayerV reveals it once playback
    // starts.
    if (auto surface = engine().view()) surface->setHidden(true);
    exitLoadingExcV();
}

void VQTopicPlayer::onPlayerEnterLoadingState() {
    setScreenAwake(true);
    startLoadingV();
}

void VQTopicPlayer::onPlayerEnterPlayState() {
    setScreenAwake(true);
    stopLoadingV();
    oldState_ = VideoPlayer::kPlaying;
    inVideoRow([](VQTopicVideoCell& row) {
        row.loadingV()->stopAnimating();
        row.loadingV()->setHidden(true);
    });
    if (auto surface = engine().view()) {
        surface->setFrame({0, 0, kWidth, kHeight});
        surface->setBackgroundColor(Color::clear());
        // Hidden only while showPlayerV moves it into this view; that call shows it again and
        // replaces the clear background with black.
        surface->setHidden(true);
    }
    showPlayerV();
    // An existing slider drops to 0 here, until the next time callback puts it at the real
    // position.
    initSlider();
    setHidden(false);
}

void VQTopicPlayer::onPlayerEnterPauseState() {
    setScreenAwake(false);
    oldState_ = VideoPlayer::kPaused;
    playButtonWithPlay();
}

void VQTopicPlayer::onPlaybackTimeChange(double seconds) {
    setHidden(false);
    if (engine().state() == VideoPlayer::kPaused || playsStoredRecord()) return;
    const std::int64_t duration = videoDuration();
    // Restarts just before the end, so the video loops without reaching it. With a length of 15,
    // 14.2 seconds is cut to 14 and leaves 1, which restarts; 13.9 leaves 2 and plays on. An
    // unknown length never triggers this.
    if (duration > 0 && duration - static_cast<std::int64_t>(seconds) <= 1) {
        if (slider_) slider_->setValue(kLoopSliderValue);
        engine().seekTo(kLoopStart);
        engine().play();
    }
    // An idle engine's tick (a stop, the state asked after a failed cycle) leaves the failure shown.
    if (engine().state() != VideoPlayer::kIdle) exitLoadingExcV();
    updateTimeLabel();
}

void VQTopicPlayer::onPlayerReachEnd() {
    if (slider_) slider_->setValue(kLoopSliderValue);
    // Returns close to the start without calling play() itself.
    engine().seekTo(kEndSeek);
}

void VQTopicPlayer::onPlayFailed(std::int32_t code) {
    // Relies on the numeric order of the failure codes: those from 0 to kFailLeftAtPrompt show a
    // message, and others are ignored.
    if (code > VideoPlayer::kFailLeftAtPrompt || code < 0) return;
    std::string text = topics::kLoadFailed;
    if (code == VideoPlayer::kFailNoPlayableFile) {
        inVideoRow([](VQTopicVideoCell& row) {
            row.loadingV()->stopAnimating();
            row.loadingV()->setHidden(true);
        });
        text = topics::kNoPlayableFile;
    }
    loadLoadingExeV(text);
}

void VQTopicPlayer::onPlayCacheDurationChange(double seconds) {
    // Relies on the order of the state constants: up to kLoading there is no cache worth showing.
    if (engine().state() <= VideoPlayer::kLoading || !slider_) return;
    const std::int64_t duration = videoDuration();
    if (duration <= 0) {
        slider_->setCacheValue(0);
        return;
    }
    const double d = static_cast<double>(duration);
    // Capped at the full length: 6 seconds of 15 gives 0.4, and 20 of 15 gives 1.
    slider_->setCacheValue(static_cast<float>(std::min(d, seconds) / d));
}

void VQTopicPlayer::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    beginP_ = touches.front()->locationInView(this);
    touchOritation_ = kGestureNone;
    // Remembered for the whole touch, since a drag pauses the engine itself and the state could
    // not tell the two pauses apart later. A touch that begins on a paused video cannot scrub.
    isPauseBeforeSlider_ = engine().state() == VideoPlayer::kPaused;
}

void VQTopicPlayer::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    if (engine().state() <= VideoPlayer::kLoading || isPauseBeforeSlider_) return;
    const Point current = touches.front()->locationInView(this);
    // The direction is decided once per touch and then kept. The vertical test runs second, so a
    // movement that passes both thresholds at once counts as vertical and does not scrub.
    if (touchOritation_ == kGestureNone) {
        if (std::abs(current.x - beginP_.x) >= kGestureThreshold) {
            touchOritation_ = kGestureHorizontal;
            if (auto delegate = topicPlayerDelegate()) delegate->isVideoSliderMoving(true);
            if (touchControl_) {
                touchControl_->setHidden(false);
                bringSubviewToFront(touchControl_.get());
            }
        }
        if (std::abs(current.y - beginP_.y) >= kGestureThreshold) touchOritation_ = kGestureVertical;
    }
    if (touchOritation_ == kGestureHorizontal) {
        // A zero x in moveP_ means no earlier move in this touch, so the first step is measured
        // from where the finger went down, and later ones from the last point.
        const Point previous = moveP_.x == 0 ? beginP_ : moveP_;
        sliderValueChangedByTouch(current.x - previous.x);
    }
    moveP_ = current;
}

void VQTopicPlayer::sliderValueChangedByTouch(double distance) {
    const double width = bounds().width();
    // A drag across the full width covers the whole video: 30 points in a view 300 wide add 0.1.
    if (slider_ && width > 0) slider_->setValue(slider_->value() + distance / width);
    if (engine().state() == VideoPlayer::kPlaying) {
        engine().pause();
        // Set after pause(), because onPlayerEnterPauseState writes kPaused here; kPlaying is what
        // makes the release resume playback.
        oldState_ = VideoPlayer::kPlaying;
    }
    const bool back = distance < 0;
    if (touchLeftIV_) touchLeftIV_->setImage(imageNamed(back ? "play_ic_reverse_present" : "play_ic_reverse_normal"));
    if (touchRightIV_) touchRightIV_->setImage(imageNamed(back ? "play_ic_forward_normal" : "play_ic_forward_present"));
    updateSlideTime();
}

// Ignored while loading. A playing video pauses, and any other state starts playback. The symbol
// and the delegate are updated at once, without waiting for the engine's callback.
void VQTopicPlayer::tapped() {
    const std::int32_t state = engine().state();
    if (state == VideoPlayer::kLoading) return;
    auto delegate = topicPlayerDelegate();
    if (state == VideoPlayer::kPlaying) {
        engine().pause();
        playButtonWithPlay();
        if (delegate) delegate->topicPlayerState(VideoPlayer::kPaused);
        return;
    }
    play();
    playButtonWithPause();
    if (delegate) delegate->topicPlayerState(VideoPlayer::kPlaying);
}

void VQTopicPlayer::touchesEnded(const TouchSet& touches, const Event&) {
    if (touchOritation_ == kGestureNone) {
        tapped();
    } else if (touchOritation_ == kGestureHorizontal && !touches.empty()) {
        Analytics::sharedInstance()->event("topicForwardRewind");
        // Adds the stretch since the last move, then seeks once. During the drag only the slider
        // and the time text changed, not the engine's position.
        sliderValueChangedByTouch(touches.front()->locationInView(this).x - moveP_.x);
        sliderValueChanged(nullptr);
    }
    // Cleared so that the next touch does not measure its first step from this one's last point.
    beginP_ = {};
    moveP_ = {};
    if (auto delegate = topicPlayerDelegate()) delegate->isVideoSliderMoving(false);
    if (touchControl_) touchControl_->setHidden(true);
}

void VQTopicPlayer::sliderValueChanged(View*) {
    if (!slider_) return;
    const std::int64_t duration = videoDuration();
    // An unknown length gives no target: the video only goes on where it was.
    if (duration <= 0) {
        if (oldState_ == VideoPlayer::kPlaying) engine().play();
        return;
    }
    auto video = PlayListManager::sharedInstance()->playingVideo();
    const double milliseconds = video && video->duration() ? doubleValueOfText(*video->duration()) : 0;
    // The exact milliseconds are preferred to the whole seconds: for 15900 the total is 15.9, so a
    // slider at 0.5 aims at 7.95.
    const double total = milliseconds > 0 ? milliseconds * 0.001 : static_cast<double>(duration);
    const double target = total * slider_->value();
    // A target in the last second restarts the video. With 15.9 in total and a length of 15, a
    // slider at 0.9 gives 14.31 and restarts, while 0.8 gives 12.72 and seeks there. The restart
    // plays whatever oldState_ holds.
    if (target + 1 >= static_cast<double>(duration)) {
        slider_->setValue(kLoopSliderValue);
        engine().seekTo(kLoopStart);
        engine().play();
        return;
    }
    engine().setCurrentPlaybackTime(target);
    if (oldState_ == VideoPlayer::kPlaying) engine().play();
}

}  // namespace tavo
