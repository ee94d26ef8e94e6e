/*
 * Builds a tag chip of fixed size and switches its button between adding and deleting. A new chip
 * has no name and no button images; the caller sets the text through nameLabel() and must call
 * resetControlBtnWithTag to give the button its role.
 */
#include "app/discovery/tags/VQSubscriptionTagView.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQSubscriptionTagView> VQSubscriptionTagView::sharedSubscriptionTagView() {
    // The child views are created here, not in a constructor, and resetControlBtnWithTag uses the
    // button without a null check.
    auto chip = make<VQSubscriptionTagView>();
    chip->setFrame({0, 0, getDefaultWidth(), getDefaultHeight()});
    chip->backgroundImageView_ = make<ImageView>(chip->bounds());
    chip->backgroundImageView_->setImage(imageNamed("tag_bg_normal@2x.png"));
    chip->addSubview(chip->backgroundImageView_);
    // The label runs from 10 to 105 (143 - 48 = 95 wide), ending exactly where the button begins.
    chip->nameLabel_ = make<Label>(Rect{10, 0, getDefaultWidth() - 48, getDefaultHeight()});
    chip->nameLabel_->setFont(Font::boldSystemFont(13));
    chip->nameLabel_->setTextColor(Color::rgb255(92, 92, 92));
    chip->nameLabel_->setBackgroundColor(Color::clear());
    chip->addSubview(chip->nameLabel_);
    // The button covers the chip's right end, where its plus or cross is drawn.
    chip->controlBtn_ = make<Button>(Rect{getDefaultWidth() - 38, 0, 38, getDefaultHeight()});
    chip->addSubview(chip->controlBtn_);
    return chip;
}

void VQSubscriptionTagView::resetControlBtnWithTag(int tag) {
    controlBtn_->setTag(tag);
    // Any value other than kAddTag gets the delete images.
    const bool add = tag == kAddTag;
    controlBtn_->setBackgroundImage(imageNamed(add ? "tag_add_bg_normal_t@2x.png" : "tag_del_bg_normal_t@2x.png"),
                                    ControlStateNormal);
    controlBtn_->setBackgroundImage(imageNamed(add ? "tag_add_bg_pressed_t@2x.png" : "tag_del_bg_pressed_t@2x.png"),
                                    ControlStateHighlighted);
}

}  // namespace tavo
