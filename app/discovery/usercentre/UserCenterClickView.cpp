/*
 * Stacks a background picture, a number and a caption inside one control, so that a touch anywhere
 * in the frame counts as a touch on the control. The factory sets the frame, the caption and the
 * tag; the number starts at "0" and the owner changes it through the label accessor. The tracking
 * overrides keep the picture hidden at both ends of a touch.
 */
#include "app/discovery/usercentre/UserCenterClickView.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kNumberTop = 14, kNumberHeight = 28, kCaptionHeight = 16;
}  // namespace

std::shared_ptr<UserCenterClickView> UserCenterClickView::clickViewWithFrame(const Rect& frame,
                                                                             const std::string& caption, int tag) {
    auto view = make<UserCenterClickView>();
    view->setFrame(frame);
    view->setTag(tag);
    view->setBackgroundColor(Color::clear());
    const double width = frame.width();
    view->selectImageView_ = make<ImageView>(Rect{0, 0, width, frame.height()});
    view->selectImageView_->setBackgroundColor(Color::hex(0xe8e9eb));
    view->selectImageView_->setHidden(true);
    // The picture and both labels refuse touches, so these fall through to the control itself,
    // where the owner's target is registered.
    view->selectImageView_->setUserInteractionEnabled(false);
    // Added first, so it would lie behind the two labels if it were shown.
    view->addSubview(view->selectImageView_);
    view->numberLabel_ = make<Label>(Rect{0, kNumberTop, width, kNumberHeight});
    view->numberLabel_->setFont(Font::boldSystemFont(18));
    view->numberLabel_->setTextColor(Color::hex(0x1e8fd6));
    view->numberLabel_->setTextAlignment(TextAlignment::Center);
    view->numberLabel_->setText("0");
    view->numberLabel_->setUserInteractionEnabled(false);
    view->addSubview(view->numberLabel_);
    // The caption starts 6 points under the number, at 14 + 28 + 6 = 48, and ends at 64.
    view->captionLabel_ = make<Label>(Rect{0, kNumberTop + kNumberHeight + 6, width, kCaptionHeight});
    view->captionLabel_->setFont(Font::systemFont(13));
    view->captionLabel_->setTextColor(Color::hex(0x5c5c5c));
    view->captionLabel_->setTextAlignment(TextAlignment::Center);
    view->captionLabel_->setText(caption);
    view->captionLabel_->setUserInteractionEnabled(false);
    view->addSubview(view->captionLabel_);
    return view;
}

bool UserCenterClickView::beginTracking(const Touch&, const Event&) {
    selectImageView_->setHidden(true);
    // Returning true lets the control go on tracking the touch, which a touch-up-inside depends
    // on.
    return true;
}

void UserCenterClickView::endTracking(const Touch*, const Event*) { selectImageView_->setHidden(true); }

}  // namespace tavo
