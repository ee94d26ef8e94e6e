/*
 * Shows a clip's time as a small label over a background image and keeps it at the end of the
 * progress fill. setDuration stores the time and the direction, writes the text and runs layout,
 * which works out every frame and turn afresh from those two values. The subviews get no frames
 * before the first setDuration.
 */
#include "app/recording/camera/DurationTipView.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "app/recording/CamOrientation.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using platform::Color;
using platform::Rect;

namespace {
// The progress bar the tip follows: a 15-second clip over 320 points.
constexpr double kLongestClip = 15;
constexpr double kBarWidth = 320;
}  // namespace

DurationTipView::DurationTipView()
    : background_(platform::make<platform::ImageView>()), label_(platform::make<platform::Label>()) {
    setBackgroundColor(Color::clear());
    label_->setBackgroundColor(Color::clear());
    label_->setTextColor(Color::whiteColor());
    label_->setFont(platform::Font::boldSystemFont(11));
    label_->setTextAlignment(platform::TextAlignment::Center);
}

void DurationTipView::assembleSubviews() {
    addSubview(background_);
    addSubview(label_);
}

// Fractions are cut off and a negative time shows as zero: 7.9 gives "00:07" and 75 gives "01:15".
std::string DurationTipView::durationText(float seconds) {
    const int whole = std::max(0, static_cast<int>(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

void DurationTipView::setDuration(float duration, int direction) {
    duration_ = duration;
    direction_ = direction;
    label_->setText(durationText(duration));
    layout();
}

void DurationTipView::layout() {
    const double end = duration_ / kLongestClip * kBarWidth;
    // Both turns are undone before any frame is set, since the last call may have left the tip or
    // its image rotated for another direction.
    setTransform(platform::AffineTransform::identity());
    background_->setTransform(platform::AffineTransform::identity());
    if (direction_ == CamOrientation::kUpright) {
        // Centres the 34-point tip on the fill's end until it meets the bar's right edge: 6
        // seconds end at 128, so x is 111; at 15 seconds 303 is cut to 286, which is 320 less the
        // width.
        setFrame({std::min(end - 17, 286.0), kTop, 34, 18});
        label_->setFrame({1, 3, 32, 16});
        background_->setImage(platform::imageNamed("shooting_portrait_time_bg"));
        background_->setFrame(bounds());
        return;
    }
    // Held sideways the tip stands upright on the bar: 18 wide, 34 tall on screen.
    CamOrientation::place(*this, {std::min(end - 9, 302.0), kTop, 18, 34}, direction_);
    background_->setImage(platform::imageNamed("shooting_horizontal_time_bg"));
    background_->setFrame(bounds());
    if (direction_ == CamOrientation::kSidewaysLeft) {
        label_->setFrame({0, 1, 32, 16});
        // Both sideways directions share one image, so this one turns it half round.
        background_->setTransform(platform::AffineTransform::rotation(std::numbers::pi));
    } else {
        label_->setFrame({2, 1, 32, 16});
    }
}

}  // namespace tavo
