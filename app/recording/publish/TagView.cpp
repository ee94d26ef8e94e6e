/*
 * Draws one tag as a text button with a delete badge over its right end. The view adds no touch
 * actions itself; its owner reaches the two buttons through the accessors. Edit mode and choice
 * come in through setters that do nothing while canEdit_ is false, so the order of the calls
 * matters.
 */
#include "app/recording/publish/TagView.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

using platform::Color;
using platform::ControlStateHighlighted;
using platform::ControlStateNormal;
using platform::ControlStateSelected;

namespace {
constexpr double kTitleInset = 3;
}  // namespace

TagView::TagView(std::string tag)
    : View(platform::Rect{0, 0, kWidth, kHeight}),
      text_(std::move(tag)),
      textBtn_(platform::make<platform::Button>(platform::Rect{0, 0, kWidth, kHeight})),
      deleteBtn_(platform::make<platform::Button>(platform::Rect{kWidth - kDeleteSide, 0, kDeleteSide, kDeleteSide})) {
    setBackgroundColor(Color::clear());
    textBtn_->setBackgroundColor(Color::clear());
    textBtn_->setTitle(text_);
    textBtn_->setFont(platform::Font::boldSystemFont(15));
    textBtn_->setTitleColor(Color::rgb255(170, 170, 183), ControlStateNormal);
    textBtn_->setTitleColor(Color::whiteColor(), ControlStateSelected);
    textBtn_->setBackgroundImage(platform::imageNamed("videotag_bg_normal"), ControlStateNormal);
    textBtn_->setBackgroundImage(platform::imageNamed("videotag_bg_press"), ControlStateHighlighted);
    textBtn_->setBackgroundImage(platform::imageNamed("videotag_bg_press"), ControlStateSelected);
    textBtn_->setTitleEdgeInsets({0, kTitleInset, 0, kTitleInset});
    deleteBtn_->setBackgroundColor(Color::clear());
    deleteBtn_->setImage(platform::imageNamed("videotag_delete_normal"), ControlStateNormal);
    deleteBtn_->setImage(platform::imageNamed("videotag_delete_press"), ControlStateHighlighted);
    deleteBtn_->setImage(platform::imageNamed("videotag_delete_press"), ControlStateSelected);
    deleteBtn_->setHidden(true);
}

void TagView::assembleSubviews() {
    addSubview(textBtn_);
    addSubview(deleteBtn_);
}

// Locking does not undo an earlier choice or edit mode. A tag to be shown chosen and locked needs
// setSeleted(true) before setCanEdit(false), as the later call would be ignored.
void TagView::setCanEdit(bool canEdit) {
    canEdit_ = canEdit;
    textBtn_->setUserInteractionEnabled(canEdit);
}

void TagView::setEditing(bool editing) {
    if (!canEdit_) return;
    editing_ = editing;
    deleteBtn_->setHidden(!editing);
    // In edit mode the text button takes no touches, so a tag cannot be chosen by accident while
    // the badges show. The right inset grows from 3 to 33, leaving 136 - 3 - 33 = 100 points for
    // the text.
    textBtn_->setUserInteractionEnabled(!editing);
    // In edit mode the text keeps clear of the delete badge.
    textBtn_->setTitleEdgeInsets({0, kTitleInset, 0, editing ? kTitleInset + kDeleteSide : kTitleInset});
}

void TagView::setSeleted(bool seleted) {
    if (!canEdit_) return;
    seleted_ = seleted;
    textBtn_->setSelected(seleted);
    deleteBtn_->setSelected(seleted);
}

void TagView::setTag(int tag) {
    View::setTag(tag);
    textBtn_->setTag(tag);
    deleteBtn_->setTag(tag);
}

}  // namespace tavo
