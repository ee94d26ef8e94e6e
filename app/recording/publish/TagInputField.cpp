/*
 * Seats one accessory view at the right end of a text field and narrows the text area by its
 * width.
 */
#include "app/recording/publish/TagInputField.h"

#include <algorithm>

namespace tavo {

TagInputField::TagInputField(const platform::Rect& frame) : TextField(frame) {}

void TagInputField::setRightView(std::shared_ptr<platform::View> view) {
    // The old accessory leaves first; passing null just removes it.
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (!rightView_) return;
    const auto size = rightView_->frame().size;
    rightView_->setFrame(
        {bounds().width() - size.width, (bounds().height() - size.height) / 2, size.width, size.height});
    addSubview(rightView_);
    setNeedsDisplay();
}

platform::Rect TagInputField::textRectForBounds(const platform::Rect& bounds) const {
    platform::Rect area = TextField::textRectForBounds(bounds);
    // A 200-point area beside a 60-point accessory keeps 140; a wider accessory leaves 0, not a
    // negative width.
    if (rightView_) area.size.width = std::max(0.0, area.width() - rightView_->frame().width());
    return area;
}

}  // namespace tavo
