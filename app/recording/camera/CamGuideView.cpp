/*
 * Lays out two tips and a hand in a fixed 145 by 280 box, then moves and turns the box as a whole.
 * The constructor sets the parts' frames once; setDirection changes the lower tip's picture and
 * finds the box's place from the screen size.
 */
#include "app/recording/camera/CamGuideView.h"

#include "app/recording/CamOrientation.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Screen.h"

namespace tavo {

using platform::Rect;

CamGuideView::CamGuideView(platform::Point)
    : View(Rect{0, 0, kWidth, kHeight}),
      tipA_(platform::make<platform::ImageView>(platform::imageNamed("shooting_tips1"))),
      hand_(platform::make<platform::ImageView>(platform::imageNamed("shooting_tips_hand"))),
      tipB_(platform::make<platform::ImageView>()) {
    setUserInteractionEnabled(false);
    setBackgroundColor(platform::Color::clear());
    tipA_->setFrame({16, 0, 113, 24});
    hand_->setFrame({42, 32, 60, 85});
    tipB_->setFrame({0, 252, 145, 28});
}

void CamGuideView::assembleSubviews() {
    addSubview(tipA_);
    addSubview(hand_);
    addSubview(tipB_);
}

void CamGuideView::setDirection(int direction) {
    // Any other direction is ignored, so the guide keeps its last place, picture and direction().
    if (direction != CamOrientation::kUpright && !CamOrientation::isSideways(direction)) return;
    direction_ = direction;
    const Rect screen = platform::Screen::bounds();
    // The old turn is undone first, because a frame set under a rotation would not give the box
    // its own size.
    setTransform(platform::AffineTransform::identity());
    setBounds({0, 0, kWidth, kHeight});
    // On a 320 by 480 screen the box goes to x = 87.5 - 1 = 86.5 and y = 480 - 80 - 280 - 30 = 90.
    if (direction == CamOrientation::kUpright) {
        // Above the bottom strip, over the middle of the square picture.
        setFrame({(screen.width() - kWidth) / 2 - 1, screen.height() - 80 - kHeight - 30, kWidth, kHeight});
        tipB_->setImage(platform::imageNamed("shooting_tips2"));
        tipB_->setFrame({0, 252, 145, 28});
    } else {
        tipB_->setImage(platform::imageNamed("shooting_tips3"));
        tipB_->setFrame({0, 252, 145, 24});
        setCenter({screen.width() / 2, 240});
        CamOrientation::turn(*this, direction);
    }
}

}  // namespace tavo
