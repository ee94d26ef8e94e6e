/*
 * Builds the top bar's controls once, then changes their pictures, visibility and fill as the
 * camera's state changes. setCaptureMode puts up the idle look of a short or a long clip, start
 * marks the back button for recording, and reset returns to idle by running setCaptureMode with
 * the stored mode. The mark and the fill lie inside the progress background, so hiding that view
 * hides all three.
 */
#include "app/recording/camera/CamTopView.h"

#include "app/recording/camera/CamButton.h"
#include "app/recording/CamOrientation.h"
#include "app/recording/camera/VQCaptureModeProtocol.h"

namespace tavo {

using platform::Color;
using platform::EdgeInsets;
using platform::Rect;

namespace {
constexpr double kButtonSide = 65;
const Color kProgressRed = Color::rgb255(239, 89, 89);
}  // namespace

CamTopView::CamTopView()
    : View(Rect{0, 0, 320, kHeight}),
      backBtn_(CamButton::make({0, 0, kButtonSide, kButtonSide}, "shooting_btn_cancel_normal.png",
                               "shooting_btn_cancel_press.png")),
      cameraToggleBtn_(CamButton::make({102, 0, kButtonSide, kButtonSide}, "shooting_btn_turn_normal.png",
                                       "shooting_btn_turn_press.png")),
      torchModeBtn_(CamButton::make({154, 0, kButtonSide, kButtonSide}, "shooting_btn_photoflash_normal.png",
                                    "shooting_btn_photoflash_press.png")),
      finishBtn_(CamButton::make({255, 0, kButtonSide, kButtonSide}, "shooting_btn_continue_normal.png",
                                 "shooting_btn_continue_press.png")),
      timeLabel_(platform::make<platform::Label>(Rect{260, 5, 50, 60})) {
    setBackgroundColor(Color::clear());
    // The insets shrink the picture but not the touch area: 65 - 18 - 12 leaves 35 points each way
    // here, and 65 - 21 - 19 leaves 25 for the two buttons below.
    backBtn_->setContentEdgeInsets({18, 18, 12, 12});
    cameraToggleBtn_->setContentEdgeInsets({21, 20, 19, 20});
    torchModeBtn_->setContentEdgeInsets({21, 20, 19, 20});
    finishBtn_->setContentEdgeInsets({18, 10, 12, 7});
    timeLabel_->setBackgroundColor(Color::clear());
    timeLabel_->setTextColor(Color::rgb(1, 1, 1, 0.7));
    timeLabel_->setFont(platform::Font::boldSystemFont(18));
    timeLabel_->setTextAlignment(platform::TextAlignment::Center);
    timeLabel_->setShadowColor(Color::black());
    timeLabel_->setShadowOffset({1, 1});
    // The progress views must exist before setCaptureMode or setProgress runs, as both use them
    // without a null check.
    initProgressUI();
}

void CamTopView::initProgressUI() {
    const double width = 320;
    progressBgImageView_ = platform::make<platform::ImageView>(Rect{0, kProgressTop, width, kProgressHeight});
    progressBgImageView_->setBackgroundColor(Color::rgb255(80, 80, 80));
    // The mark starts at 320 * 3 / 15 = 64 points, which is where the fill ends at a progress of
    // 0.2.
    minimumMark_ =
        platform::make<platform::ImageView>(Rect{width * kShortestClip / kLongestClip, 0, 2, kProgressHeight});
    minimumMark_->setBackgroundColor(kProgressRed);
    progressImageView_ = platform::make<platform::ImageView>(Rect{0, 0, 0, kProgressHeight});
    progressImageView_->setBackgroundColor(kProgressRed);
}

void CamTopView::assembleSubviews() {
    progressBgImageView_->addSubview(minimumMark_);
    // Added after the mark, the fill is drawn over it; both have the same red, so the mark merges
    // into the fill once the minimum is passed.
    progressBgImageView_->addSubview(progressImageView_);
    addSubview(progressBgImageView_);
    for (const auto& button : {backBtn_, cameraToggleBtn_, torchModeBtn_, finishBtn_}) addSubview(button);
    addSubview(timeLabel_);
}

void CamTopView::setCaptureMode(int captureMode) {
    captureMode_ = captureMode;
    // Each mode change starts with an empty bar, even when the mode stays the same, and reset
    // relies on that.
    setProgress(0);
    const bool longClip = captureMode == VQCaptureModeProtocol::kLongClip;
    setBackgroundColor(longClip ? Color::clear() : Color::black());
    finishBtn_->setHidden(longClip);
    timeLabel_->setHidden(!longClip);
    if (longClip) timeLabel_->setText("00:00");
    progressBgImageView_->setHidden(longClip);
    // Finish starts disabled in both modes. Nothing in this class enables it again, so the user of
    // the bar must do so when the clip may be finished.
    finishBtn_->setEnabled(false);
}

void CamTopView::setTorchMode(bool on) {
    // While the torch burns its button shows the pressed picture at rest.
    if (on)
        CamButton::setImages(*torchModeBtn_, "shooting_btn_photoflash_press.png", "shooting_btn_photoflash_normal.png");
    else
        CamButton::setImages(*torchModeBtn_, "shooting_btn_photoflash_normal.png", "shooting_btn_photoflash_press.png");
}

void CamTopView::setHasTorch(bool hasTorch) {
    hasTorch_ = hasTorch;
    if (!hasTorch) torchModeBtn_->setHidden(true);
}

void CamTopView::reset() {
    // This also empties the progress, disables finish and, for a long clip, puts the clock back to
    // 00:00.
    setCaptureMode(captureMode_);
    CamButton::setImages(*backBtn_, "shooting_btn_cancel_normal.png", "shooting_btn_cancel_press.png");
    torchModeBtn_->setHidden(false);
}

void CamTopView::start() {
    // The pictures change but the button's action does not; the new look lasts until reset.
    CamButton::setImages(*backBtn_, "shooting_btn_reshoot_normal.png", "shooting_btn_reshoot_press.png");
}

void CamTopView::setProgress(float progress) {
    Rect fill = progressImageView_->frame();
    // The fill keeps its origin and height. A progress of 0.5 gives 160 of the 320 points.
    fill.size.width = progress * progressBgImageView_->bounds().width();
    progressImageView_->setFrame(fill);
}

void CamTopView::rotateToOrientation(int orientation) {
    // Each control turns by itself; the bar and its progress views are left as they are.
    CamOrientation::turn(
        {timeLabel_.get(), backBtn_.get(), torchModeBtn_.get(), cameraToggleBtn_.get(), finishBtn_.get()}, orientation);
}

}  // namespace tavo
