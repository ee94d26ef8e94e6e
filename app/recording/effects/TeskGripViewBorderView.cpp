/*
 * Draws a thin white outline inside the bounds, with a clear background so that the area within
 * stays see-through.
 */
#include "app/recording/effects/TeskGripViewBorderView.h"

namespace tavo {

TeskGripViewBorderView::TeskGripViewBorderView() : TeskGripViewBorderView(platform::Rect{}) {}

TeskGripViewBorderView::TeskGripViewBorderView(const platform::Rect& frame) : View(frame) {
    setBackgroundColor(platform::Color::clear());
}

void TeskGripViewBorderView::draw(platform::GraphicsContext& context, const platform::Rect& rect) {
    // Measured from the bounds, not from rect, so a partial redraw strokes the same outline.
    context.strokeRect(bounds().insetBy(kInset, kInset), platform::Color::whiteColor(), 1);
}

}  // namespace tavo
