/*
 * Shows one hint bubble whose type picks the content and whose direction picks the place. setType
 * and setDirection each store their value and run the same layout, so the bubble is placed from
 * both whichever is called last. The two picture hints use the background alone, while the text
 * bubble lays a label over it.
 */
#include "app/recording/camera/CamHelpView.h"

#include "app/recording/CamOrientation.h"
#include "app/recording/camera/CameraTexts.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Screen.h"

namespace tavo {

using platform::Color;
using platform::Rect;

namespace {
// The outer 25 points on each side of the bubble picture keep their shape when it is stretched.
constexpr double kCaps = 25;
}  // namespace

CamHelpView::CamHelpView()
    : background_(platform::make<platform::ImageView>(
          platform::imageNamed("bg_tips")->resizable({kCaps, kCaps, kCaps, kCaps}))),
      label_(platform::make<platform::Label>()) {
    setBackgroundColor(Color::clear());
    label_->setBackgroundColor(Color::clear());
    label_->setTextColor(Color::whiteColor());
    label_->setFont(platform::Font::boldSystemFont(11));
    label_->setTextAlignment(platform::TextAlignment::Center);
    label_->setNumberOfLines(2);
    label_->setText(camera::kStartHintSideways);
}

void CamHelpView::assembleSubviews() {
    addSubview(background_);
    addSubview(label_);
}

void CamHelpView::setType(int type) {
    // The subviews must be in before the label is taken out; assembled later, they would put the
    // label back over a picture hint.
    assembleIfNeeded();
    type_ = type;
    if (type == kContinueHint || type == kLongModeStartHint) {
        background_->setImage(platform::imageNamed(type == kContinueHint ? "shooting_tips4" : "shooting_tips5"));
        label_->removeFromSuperview();
    }
    layout();
}

void CamHelpView::setDirection(int direction) {
    direction_ = direction;
    layout();
}

void CamHelpView::layout() {
    const Rect screen = platform::Screen::bounds();
    const bool sideways = CamOrientation::isSideways(direction_);
    setTransform(platform::AffineTransform::identity());
    if (type_ == kContinueHint || type_ == kLongModeStartHint) {
        // The sideways rectangle is the upright 150 by 40 with its sides swapped. On a 320 by 480
        // screen it starts at x = 160 + 70 - 20 = 210 and y = 240 - 75 = 165.
        if (direction_ == CamOrientation::kUpright)
            CamOrientation::place(*this, {94, 140, 150, 40}, direction_);
        else if (sideways)
            CamOrientation::place(*this, {screen.width() / 2 + 70 - 20, screen.height() / 2 - 75, 40, 150}, direction_);
    } else {
        const auto super = superview();
        // Before the bubble has a superview, the screen's middle stands in. Half of the 142 points
        // is 71, so the sideways bubble's middle lies 50 points above this centre.
        const double superCentreY = super ? super->bounds().height() / 2 : screen.height() / 2;
        if (direction_ == CamOrientation::kUpright)
            CamOrientation::place(*this, {89, 70, 142, 36}, direction_);
        else if (sideways)
            CamOrientation::place(
                *this,
                {(direction_ == CamOrientation::kSidewaysRight ? 270.0 : 50.0) - 18, superCentreY - 50 - 71, 36, 142},
                direction_);
        label_->setText(direction_ == CamOrientation::kUpright ? camera::kStartHintUpright
                                                               : camera::kStartHintSideways);
        label_->setFrame(bounds());
    }
    // The bounds are read after the placing, so the background follows the bubble's new size.
    background_->setFrame(bounds());
}

}  // namespace tavo
