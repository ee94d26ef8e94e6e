/*
 * Fills four views from the interface file's outlets, then restyles, hides or updates them on
 * request. Views that were not bound are skipped, so calls made before bind change nothing. The
 * container view alone decides whether the badge counts as shown.
 */
#include "app/playback/PlayerSeekBadge.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

void PlayerSeekBadge::bind(OutletTable& outlets) {
    outlets.bind("touchTimeView", view_);
    outlets.bind("touchTimeL", time_);
    outlets.bind("touchTimeLeftArrow", leftArrow_);
    outlets.bind("touchTimeRightArrow", rightArrow_);
}

void PlayerSeekBadge::styleTime() {
    if (!time_) return;
    time_->setFont(Font::boldSystemFont(23));
    time_->setTextColor(Color::whiteColor());
    time_->setShadowColor(Color::rgb(0, 0, 0, 0.57));
    time_->setShadowOffset({1, 2});
}

void PlayerSeekBadge::showArrows(bool backwards) {
    // Both arrows are set on each call, so a change of direction also puts the other arrow back to
    // its normal picture.
    if (leftArrow_) leftArrow_->setImage(imageNamed(backwards ? "play_ic_reverse_present" : "play_ic_reverse_normal"));
    if (rightArrow_)
        rightArrow_->setImage(imageNamed(backwards ? "play_ic_forward_normal" : "play_ic_forward_present"));
}

void PlayerSeekBadge::setHidden(bool hidden) {
    if (view_) view_->setHidden(hidden);
}

bool PlayerSeekBadge::hideIfShown() {
    if (!isShown()) return false;
    // isShown answers true only with a view, so no null check is needed here.
    view_->setHidden(true);
    return true;
}

void PlayerSeekBadge::setTime(const std::string& text) {
    if (time_) time_->setText(text);
}

}  // namespace tavo
