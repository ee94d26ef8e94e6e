/*
 * Shows one markup label, with its line breaks dropped, inside a scroll view; one setter fits only
 * the label's height, the other fits its whole size and the scrollable area.
 */
#include "app/detail/VQFullScreenCoreTextView.h"

#include <cmath>

namespace tavo {

using namespace platform;

VQFullScreenCoreTextView::VQFullScreenCoreTextView(const Rect& frame) : ScrollView(frame) {
    richLabel_ = make<RichLabel>(Rect{10, 0, 271, 100});
    richLabel_->setParagraphReplacement("");
}

void VQFullScreenCoreTextView::assembleSubviews() {
    ScrollView::assembleSubviews();
    addSubview(richLabel_);
}

void VQFullScreenCoreTextView::setRichLabelText(std::string markup) {
    richLabel_->setText(std::move(markup));
    Rect frame = richLabel_->frame();
    // A measured height of 57.6 becomes 57 + 5 = 62, while the width stays as it was.
    frame.size.height = std::floor(richLabel_->optimumSize().height) + 5;
    richLabel_->setFrame(frame);
}

void VQFullScreenCoreTextView::setRTLabelText(std::string markup) {
    richLabel_->setText(std::move(markup));
    const Size optimum = richLabel_->optimumSize();
    Rect frame = richLabel_->frame();
    frame.size = optimum;
    richLabel_->setFrame(frame);
    setContentSize(optimum);
}

}  // namespace tavo
