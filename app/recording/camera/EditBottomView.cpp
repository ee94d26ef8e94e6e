/*
 * Builds the sticker editing bar once, in the constructor, against the height of the screen at
 * that moment. The frames are fixed from then on; a turn of the phone only rotates the buttons.
 */
#include "app/recording/camera/EditBottomView.h"

#include "app/recording/camera/CamButton.h"
#include "app/recording/CamOrientation.h"
#include "app/recording/camera/CameraTexts.h"
#include "platform/ui/Screen.h"

namespace tavo {

using platform::Color;
using platform::Rect;

// The screen less the 80 points above the picture and the 320 of the picture itself: a 568-point
// screen gives 168, a 480-point one gives 80.
double EditBottomView::barHeight() { return platform::Screen::bounds().height() - 80 - 320; }

EditBottomView::EditBottomView() {
    const double he = barHeight();
    setFrame({0, platform::Screen::bounds().height() - he, 320, he});
    setBackgroundColor(Color::black());
    // Label and buttons are placed from the bar's lower edge, so they keep their distance to the
    // screen's bottom on either height.
    titleLabel_ = platform::make<platform::Label>(Rect{85, he - 45, 150, 14});
    titleLabel_->setText(camera::kStickerEditTitle);
    titleLabel_->setBackgroundColor(Color::clear());
    titleLabel_->setTextColor(Color::rgb255(121, 121, 121));
    titleLabel_->setFont(platform::Font::systemFont(11));
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    cancelBtn_ = CamButton::make({20, he - 52, 50, 24}, "shooting_btn_canceledit_normal.png",
                                 "shooting_btn_canceledit_press.png");
    saveBtn_ = CamButton::make({250, he - 52, 50, 24}, "shooting_btn_savetheedited_normal.png",
                               "shooting_btn_savetheedited_press.png");
}

void EditBottomView::assembleSubviews() {
    addSubview(titleLabel_);
    addSubview(cancelBtn_);
    addSubview(saveBtn_);
}

// Only the two buttons turn; the title stays as it is.
void EditBottomView::rotateToOrientation(int orientation) {
    CamOrientation::turn({cancelBtn_.get(), saveBtn_.get()}, orientation);
}

}  // namespace tavo
