/*
 * Builds the thumbnail from a button with a check mark over it, and shows the chosen state in two
 * places at once: the check mark appears and the button's resting background changes to the
 * pressed one.
 */
#include "app/recording/effects/EffectItemView.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

using platform::ControlStateHighlighted;
using platform::ControlStateNormal;

EffectItemView::EffectItemView() : EffectItemView(platform::Rect{0, 0, kSide, kSide}) {}

EffectItemView::EffectItemView(const platform::Rect& frame)
    : View(frame),
      icon_(platform::make<platform::Button>(platform::Rect{0, 0, kSide, kSide})),
      checkMark_(platform::make<platform::ImageView>(platform::imageNamed("stickers_complete"))) {
    icon_->setBackgroundColor(platform::Color::clear());
    icon_->setBackgroundImage(platform::imageNamed("stickers_bg_normal"), ControlStateNormal);
    icon_->setBackgroundImage(platform::imageNamed("stickers_bg_press"), ControlStateHighlighted);
    icon_->setExclusiveTouch(true);
    // With a side of 20 from 34 the mark ends at 54, which is kSide, so it sits flush in the
    // bottom-right corner.
    checkMark_->setFrame({34, 34, 20, 20});
    checkMark_->setUserInteractionEnabled(false);
    checkMark_->setHidden(true);
}

void EffectItemView::assembleSubviews() {
    addSubview(icon_);
    addSubview(checkMark_);
}

void EffectItemView::setImage(std::shared_ptr<platform::Image> image) {
    // The first call must copy the pointer because the second one moves it away; swapping the move
    // to this line would leave the highlighted state without a picture.
    icon_->setImage(image, ControlStateNormal);
    icon_->setImage(std::move(image), ControlStateHighlighted);
}

void EffectItemView::setSelected(bool selected) {
    selected_ = selected;
    checkMark_->setHidden(!selected);
    icon_->setBackgroundImage(platform::imageNamed(selected ? "stickers_bg_press" : "stickers_bg_normal"),
                              ControlStateNormal);
}

void EffectItemView::setTag(int tag) {
    View::setTag(tag);
    icon_->setTag(tag);
}

}  // namespace tavo
