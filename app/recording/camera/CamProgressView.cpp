/*
 * Draws the progress as one inner bar whose width is worked out again from the stored value when
 * the progress or the frame changes, so a resized view keeps the same share filled.
 */
#include "app/recording/camera/CamProgressView.h"

namespace tavo {

CamProgressView::CamProgressView() : CamProgressView(platform::Rect{}) {}

CamProgressView::CamProgressView(const platform::Rect& frame)
    : View(frame), bar_(platform::make<platform::View>(platform::Rect{0, 0, 0, frame.height()})) {
    setBackgroundColor(platform::Color::rgb255(65, 54, 51));
    bar_->setBackgroundColor(platform::Color::rgb255(214, 104, 97));
}

void CamProgressView::assembleSubviews() { addSubview(bar_); }

void CamProgressView::setProgress(float progress) {
    progress_ = progress;
    layoutBar();
}

void CamProgressView::setFrame(const platform::Rect& frame) {
    View::setFrame(frame);
    layoutBar();
}

// The value is used as given: 0.5 in a 200-point view makes a 100-point bar.
void CamProgressView::layoutBar() { bar_->setFrame({0, 0, progress_ * bounds().width(), bounds().height()}); }

}  // namespace tavo
