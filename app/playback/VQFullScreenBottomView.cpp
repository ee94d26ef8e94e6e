/*
 * Runs the full-screen player's bottom bar: play and pause, time, quality, praise, favourites and
 * the seek slider. The flags on the shared board, the engine and the play list are the sources,
 * and the fresh methods copy them into the views. Presses go out to the engine or, through the
 * shared protocol tools, to the service, whose answers come back to the two protocol handlers. A
 * slider drag pauses the engine, previews the time on each move and seeks only when it ends. The
 * slider is made at the first viewDidAppear, so refreshes before that must do without it.
 */
#include "app/playback/VQFullScreenBottomView.h"

#include "app/kit/VQBaseViewController.h"
#include "app/playback/FullScreenBarPresses.h"
#include "app/playback/VQFullScreenMetrics.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/player/PlayListManager.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/ProtocolTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"

namespace tavo {
namespace {

using platform::ControlStateHighlighted;
using platform::ControlStateNormal;

std::shared_ptr<VQFullScreenActionManager> board() { return VQFullScreenActionManager::sharedInstance(); }

void setPictures(platform::Button& button, const char* normal, const char* highlighted) {
    button.setImage(platform::imageNamed(normal), ControlStateNormal);
    button.setImage(platform::imageNamed(highlighted), ControlStateHighlighted);
}

// Fractions are cut, not rounded: 61.9 seconds is formatted as 61.
std::string timeText(double seconds, std::int64_t total) {
    return Tools::formatTime(std::int64_t(seconds)) + "/" + Tools::formatTime(total);
}

}  // namespace

VQFullScreenBottomView::~VQFullScreenBottomView() {
    // The tools are shared, so the delegate is cleared only if this bar had set itself there.
    if (protocolTools_) protocolTools_->setDelegate({});
}

void VQFullScreenBottomView::assembleSubviews() {
    background_ = platform::make<platform::ImageView>();
    background_->setImage(platform::imageNamed("full_bottom_bg"));
    addSubview(background_);
    playButton_ = platform::make<platform::Button>();
    playButton_->addTarget(
        this, [this](platform::Control& sender) { playVideoAction(&sender); }, platform::ControlEventTouchUpInside);
    addSubview(playButton_);
    timeLabel_ = platform::make<platform::Label>();
    timeLabel_->setFont(platform::Font::systemFont(12));
    timeLabel_->setTextColor(platform::Color::rgb(0.67, 0.67, 0.72));
    timeLabel_->setBackgroundColor(platform::Color::clear());
    addSubview(timeLabel_);
    qualityButton_ = platform::make<platform::Button>();
    // No action is attached here; freshQulatityView changes the button's pictures.
    addSubview(qualityButton_);
    praiseButton_ = platform::make<platform::Button>();
    praiseButton_->addTarget(
        this, [this](platform::Control& sender) { praiseAction(&sender); }, platform::ControlEventTouchUpInside);
    addSubview(praiseButton_);
    favButton_ = platform::make<platform::Button>();
    favButton_->addTarget(
        this, [this](platform::Control& sender) { addCollection(&sender); }, platform::ControlEventTouchUpInside);
    addSubview(favButton_);
    FullScreenBarPresses::keepBarsUp(*this);
    // The starting pictures come last, because these calls use the buttons without a null check.
    pauseState();
    freshPraiseButton();
    setFavouritePicture(fullscreen::kNotCollected);
}

void VQFullScreenBottomView::layoutSubviews() {
    assembleIfNeeded();
    // The play button and time are placed from the left edge, the other three buttons from the
    // right with gaps of 6. At a width of 568 they start at 402, 464 and 516. The 8 points left
    // free at the top make room for the slider, which lies across the bar's upper edge.
    const double w = bounds().width(), h = bounds().height();
    background_->setFrame(bounds());
    playButton_->setFrame({6, 8, 40, h - 8});
    timeLabel_->setFrame({52, 8, 140, h - 8});
    favButton_->setFrame({w - 52, 8, 46, h - 8});
    praiseButton_->setFrame({w - 104, 8, 46, h - 8});
    qualityButton_->setFrame({w - 166, 8, 56, h - 8});
}

ProtocolTools& VQFullScreenBottomView::protocolTools() {
    if (!protocolTools_) {
        protocolTools_ = ProtocolTools::sharedProtocolTools();
        // Done on first use, not in the constructor, because sharedFromThis needs an object that a
        // shared pointer already owns. Later calls return the tools without setting the delegate
        // again.
        protocolTools_->setDelegate(
            std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<VQFullScreenBottomView>()));
    }
    return *protocolTools_;
}

void VQFullScreenBottomView::viewDidAppear() {
    assembleIfNeeded();
    if (!slider_) {
        const double y = VQBaseViewController::isSevenOrLater() ? -2 : -4;
        // Starting at -2 with 4 points of extra width lets the slider reach 2 points past each
        // side of the screen.
        slider_ = platform::make<VQFullScreenCustomSlider>(platform::Rect{-2, y, fullscreen::landscapeWidth() + 4, 20});
        slider_->setDelegate(
            std::static_pointer_cast<VQFullScreenCustomSliderDelete>(sharedFromThis<VQFullScreenBottomView>()));
    }
    slider_->viewDidAppear();
    addSubview(slider_);
    auto engine = VideoPlayer::sharedInstance();
    // When the engine is not playing, the quality picture stays as it was last set.
    if (engine->state() == VideoPlayer::kPlaying) freshQulatityView();
    freshPraiseButton();
    // Comes after the slider is made, so that its first position is set along with the time.
    freshDurationLabel(engine->currentPlaybackTime());
    setFavouritePicture(board()->isCollect() ? fullscreen::kCollected : fullscreen::kNotCollected);
}

void VQFullScreenBottomView::setFavouritePicture(const char* name) {
    auto image = platform::imageNamed(name);
    favButton_->setImage(image, ControlStateNormal);
    favButton_->setImage(image, ControlStateHighlighted);
}

void VQFullScreenBottomView::playState() {
    assembleIfNeeded();
    // The tag follows the picture: 0 here, 1 in pauseState. A press does not read it but asks the
    // engine for its state.
    playButton_->setTag(0);
    setPictures(*playButton_, "bottom_ic_star_normal", "bottom_ic_star_pressed");
    freshQulatityView();
}

void VQFullScreenBottomView::pauseState() {
    assembleIfNeeded();
    playButton_->setTag(1);
    setPictures(*playButton_, "bottom_ic_suspend_normal", "bottom_ic_suspend_pressed");
    freshQulatityView();
}

void VQFullScreenBottomView::showTime(double seconds) {
    timeLabel_->setText(timeText(seconds, fullscreen::playingDurationSeconds()));
}

// Shows playback progress on the thumb and the label: 30 seconds of 120 puts the slider at 0.25.
// During a touch the whole update is dropped, since sliderValueChanged then writes the label for
// the finger's position.
void VQFullScreenBottomView::freshDurationLabel(double seconds) {
    assembleIfNeeded();
    if (!board()->sliderCanChange()) return;
    const std::int64_t total = fullscreen::playingDurationSeconds();
    // A video under a second keeps the slider at its start rather than dividing by zero.
    if (slider_) slider_->setValue(fullscreen::playingDurationMillis() < 1000 ? 0 : seconds / double(total));
    showTime(seconds);
}

// Goes on during a drag too, because the buffered bar does not move the thumb.
void VQFullScreenBottomView::freshSliderCache(double seconds) {
    if (!slider_) return;
    const bool tooShort = fullscreen::playingDurationMillis() < 1000;
    slider_->setCacheValue(tooShort ? 0.0f : float(seconds / double(fullscreen::playingDurationSeconds())));
}

// The quality comes from the playing video's own record for an offline list, is fixed for one not
// yet uploaded, and otherwise comes from the engine. A missing video or definition gives an empty
// text, which ends at the last pair of pictures, as does any quality not named below.
void VQFullScreenBottomView::freshQulatityView() {
    assembleIfNeeded();
    auto list = PlayListManager::sharedInstance();
    std::string quality;
    if (list->isOffline()) {
        auto video = list->playingVideo();
        quality = video && video->definition() ? *video->definition() : "";
    } else if (list->isUnUpload()) {
        quality = "wvga";
    } else {
        quality = VideoPlayer::sharedInstance()->quality();
    }
    if (quality == "wvga" || quality == "m_wvga")
        setPictures(*qualityButton_, "bottom_definition_uc_normal", "bottom_definition_uc_pressed");
    else if (quality == "vga" || quality == "m_vga")
        setPictures(*qualityButton_, "bottom_definition_hd_normal", "bottom_definition_hd_pressed");
    else
        setPictures(*qualityButton_, "bottom_definition_sd_normal", "bottom_definition_sd_pressed");
}

void VQFullScreenBottomView::freshPraiseButton() {
    assembleIfNeeded();
    // Once praised, both button states share one picture, so a further press changes nothing on
    // the button.
    if (board()->isPrase())
        setPictures(*praiseButton_, fullscreen::kPraised, fullscreen::kPraised);
    else
        setPictures(*praiseButton_, fullscreen::kPraiseNormal, fullscreen::kPraisePressed);
}

// Only the engine is told; the button's pictures change through playState and pauseState.
void VQFullScreenBottomView::playVideoAction(platform::View*) {
    auto engine = VideoPlayer::sharedInstance();
    if (engine->state() == VideoPlayer::kPlaying)
        engine->pause();
    else
        engine->play();
}

void VQFullScreenBottomView::praiseAction(platform::View*) {
    if (board()->isPrase()) {
        Tools::showToastInWindow(fullscreen::kAlreadyPraised, fullscreen::kToastDuration);
        return;
    }
    // Set before the request goes out, so a second press gets the toast instead of a second
    // request. The two answer handlers pass over the praise protocol and leave this flag alone.
    board()->setIsPrase(true);
    setPictures(*praiseButton_, fullscreen::kPraised, fullscreen::kPraised);
    auto video = PlayListManager::sharedInstance()->playingVideo();
    if (!video) return;
    protocolTools().getTopVideoWithFlvid(platform::Value(video->flvid().value_or("")),
                                         platform::Dictionary{{"protocol", fullscreen::kPraiseProtocol}}, 1);
}

// The checks run in order: network, login, already a favourite, then a playing video. The first
// that fails ends the press, so a user who is not logged in is sent to the login screen before the
// favourite flag is looked at.
void VQFullScreenBottomView::addCollection(platform::View*) {
    auto& tools = protocolTools();
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(platform::Bundle::main()->localizedString("nonetwork"));
        return;
    }
    // Counted before the login check, so presses by users who are not logged in are included,
    // while those without a network are not.
    platform::Analytics::sharedInstance()->event(fullscreen::kFavouriteEvent, "");
    if (!Tools::isLogined()) {
        if (auto d = delegate()) d->showLoginVC();
        return;
    }
    if (board()->isCollect()) {
        Tools::showToastInWindow(fullscreen::kAlreadyFavourite, fullscreen::kToastDuration);
        return;
    }
    auto video = PlayListManager::sharedInstance()->playingVideo();
    if (!video) return;
    // Cancelling first keeps an earlier request from answering after this one.
    tools.cancelAllProtocolRequest();
    tools.addCollectionVideosWithFlvids(platform::Value(platform::Array{platform::Value(video->flvid().value_or(""))}),
                                        platform::Dictionary{{"protocol", fullscreen::kFavouriteProtocol}}, 0);
}

void VQFullScreenBottomView::protocolFinishWithResult(const platform::Dictionary& result,
                                                      const platform::Dictionary& userInfo) {
    // The protocol name sent with the request tells the answers apart; a praise answer ends here.
    if (userInfo.get("protocol").stringValue() != fullscreen::kFavouriteProtocol) return;
    const auto code = result.get("error").dictionary().get("code").intValue();
    struct Outcome {
        bool collected;
        const char* toast;
        const char* picture;  // null: unchanged
    };
    // Each code picks the toast and the picture together. Code -13 shows its own toast and leaves
    // the button's picture, and any code other than 0, -12 and -13 counts as a failure.
    const Outcome outcome = code == 0     ? Outcome{true, fullscreen::kFavouriteDone, fullscreen::kCollected}
                            : code == -12 ? Outcome{false, fullscreen::kFavouriteExists, fullscreen::kCollected}
                            : code == -13 ? Outcome{false, fullscreen::kFavouriteOwnVideo, nullptr}
                                          : Outcome{false, fullscreen::kFavouriteFailed, nullptr};
    board()->setIsCollect(outcome.collected);
    Tools::showToastInWindow(outcome.toast, fullscreen::kToastDuration);
    if (outcome.picture) setFavouritePicture(outcome.picture);
}

// A favourite request that got no proper answer puts the button back to its uncollected picture,
// without a toast.
void VQFullScreenBottomView::protocolErrorWithResult(const platform::Value&, const platform::Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != fullscreen::kFavouriteProtocol) return;
    board()->setIsCollect(false);
    setFavouritePicture(fullscreen::kNotCollected);
}

void VQFullScreenBottomView::sliderTouchBegin(const void*) {
    if (auto d = delegate()) d->bottomViewSliderTouchBegain();
    // Both flags are set before the engine pauses: one stops progress updates from moving the
    // thumb, the other keeps the bars from hiding.
    board()->setSliderTouch(true);
    board()->setIsDragPlayTimeSlider(true);
    auto engine = VideoPlayer::sharedInstance();
    // Must be read before the pause below, which would change the answer; sliderTouchEnd uses it
    // to decide whether to play on.
    isDragBeforePlaying_ = engine->state() == VideoPlayer::kPlaying;
    if (isDragBeforePlaying_) engine->pause();
    // The starting value, against which the first move's direction is judged.
    moveValue_ = float(slider_->value());
}

void VQFullScreenBottomView::sliderValueChanged(const void*) {
    const float value = float(slider_->value());
    const std::int64_t total = fullscreen::playingDurationSeconds();
    const double position = value * double(total);
    // Going from 0.5 to 0.6 in a video of 200 seconds reports true and 120; an unchanged value
    // reports false. This is a preview only, as the engine is not moved here.
    if (auto d = delegate()) d->bottomViewSliderTouchMove(value > moveValue_, position);
    timeLabel_->setText(timeText(position, total));
    // Stored last, because the comparison above needs the previous value.
    moveValue_ = value;
}

void VQFullScreenBottomView::sliderTouchEnd(const void*) {
    auto engine = VideoPlayer::sharedInstance();
    // Worked out from milliseconds, so the target keeps fractions that the whole-second duration
    // may lack.
    const double target = double(fullscreen::playingDurationMillis()) * 0.001 * slider_->value();
    // Letting go within the last second counts as reaching the end. With 100 seconds, a target of
    // 99.5 ends the video, since 100 <= 100.5, while 98 seeks. A video of one second or less ends
    // wherever the thumb is released.
    if (double(fullscreen::playingDurationSeconds()) <= target + 1) {
        engine->playerItemDidReachEnd(false);
        board()->setIsDragPlayTimeSlider(false);
        board()->setSliderTouch(false);
    } else {
        engine->setCurrentPlaybackTime(target);
        // The flags fall only after the seek, so a progress update cannot pull the thumb back to
        // the old position first. Clearing the drag flag also restarts the idle count.
        board()->setIsDragPlayTimeSlider(false);
        board()->setSliderTouch(false);
        // A video that was paused before the drag stays paused at its new position.
        if (isDragBeforePlaying_) engine->play();
    }
    if (auto d = delegate()) d->bottomViewSliderTouchEnd();
}

// The bar's recogniser restarted the idle count; the touch stays with the bar.
void VQFullScreenBottomView::touchesBegan(const platform::TouchSet&, const platform::Event&) {}

}  // namespace tavo
