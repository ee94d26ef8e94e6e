/*
 * Builds one chip as a name label under a button that covers the whole frame, numbering both the
 * chip and its button so that the owner can find the chip and learn which one was tapped.
 */
#include "app/discovery/usercentre/UnSubTagView.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kAddWidth = 36;
}  // namespace

std::shared_ptr<UnSubTagView> UnSubTagView::tagViewWithFrame(const Rect& frame, int index) {
    auto view = make<UnSubTagView>();
    view->setFrame(frame);
    view->setTag(kFirstViewTag + index);
    view->setBackgroundColor(Color::whiteColor());
    view->setCornerRadius(4);
    view->layer()->setBorderWidth(0.5);
    view->layer()->setBorderColor(Color::hex(0xd8d8d8));
    // Leaves the right 36 points to the "+": in a chip 140 wide the name runs from 10 to 104 and
    // is cut with an ellipsis beyond that.
    view->tagNameLabel_ = make<Label>(Rect{10, 0, frame.width() - kAddWidth - 10, frame.height()});
    view->tagNameLabel_->setFont(Font::systemFont(14));
    view->tagNameLabel_->setTextColor(Color::hex(0x333333));
    view->tagNameLabel_->setLineBreakMode(LineBreakMode::TruncateTail);
    view->addSubview(view->tagNameLabel_);
    // The whole chip subscribes: the "+" alone would be a small target for a finger.
    view->addButton_ = make<Button>(Rect{0, 0, frame.width(), frame.height()});
    view->addButton_->setTag(index);
    view->addButton_->setTitle("+");
    view->addButton_->setFont(Font::boldSystemFont(20));
    view->addButton_->setTitleColor(Color::hex(0x1e8fd6));
    view->addButton_->setContentHorizontalAlignment(ContentHorizontalAlignment::Right);
    view->addButton_->setContentEdgeInsets({0, 0, 0, 12});
    // Added after the label so that it lies on top and also takes the touches that fall on the
    // name.
    view->addSubview(view->addButton_);
    return view;
}

}  // namespace tavo
