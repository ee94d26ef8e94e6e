/*
 * Lets a sticker be dragged by its content, resized and turned by the handle in its bottom-right
 * corner, and closed by the one in its top-left corner. A drag goes from contentPanned to
 * moveToTouch; the corner handle goes through resizeTranslate, which either brings the size back
 * within its limits or grows it, and then turns the view. Both work in small steps, each measured
 * from the point the last one stored. canEdit_ gates all these gestures, and the border's hidden
 * flag records whether the handles are showing.
 */
#include "app/recording/effects/QuorStickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/MainThread.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace tavo {

using platform::PanGestureRecognizer;
using platform::Point;
using platform::Rect;

namespace {

constexpr const char* kCloseHandlePicture = "stickers_ic_close_normal";
constexpr const char* kTurnHandlePicture = "stickers_rotation_normal";

// Vertical limits of a dragged sticker: the square short-clip area of a 480-point screen,
// under the top bar and over the bottom controls.
constexpr double kClipAreaBottom = 480 - 50;
constexpr double kSmallStickerBottom = 480 - 70;
constexpr double kSmallStickerHalfHeight = 70;
constexpr double kSmallStickerTopMargin = 28;

std::shared_ptr<platform::ImageView> handle(const char* picture) {
    auto view = platform::make<platform::ImageView>(platform::imageNamed(picture));
    view->setBackgroundColor(platform::Color::clear());
    view->setUserInteractionEnabled(true);
    return view;
}

}  // namespace

QuorStickerView::QuorStickerView() : QuorStickerView(Rect{}) {}

QuorStickerView::QuorStickerView(const Rect& frame) : View(frame) {}

void QuorStickerView::assembleSubviews() {
    TAVO_ASSERT_MAIN_THREAD();
    const Rect& bounds = this->bounds();
    // The direction from the centre to the bottom-right corner, where the turn handle sits: 45
    // degrees for a square. turnTowards subtracts it, so that a finger resting on that corner of
    // an upright sticker means no turn.
    deltaAngle_ = std::atan2(bounds.height() / 2, bounds.width() / 2);

    border_ = platform::make<TeskGripViewBorderView>(
        bounds.insetBy(TeskGripViewBorderView::kInset, TeskGripViewBorderView::kInset));
    border_->setHidden(true);
    addSubview(border_);

    auto weak = weakFromThis<QuorStickerView>();
    deleteControl_ = handle(kCloseHandlePicture);
    deleteControl_->addGestureRecognizer(platform::make<platform::TapGestureRecognizer>([weak](auto&) {
        if (auto self = weak.lock()) self->deleteTapped();
    }));
    addSubview(deleteControl_);

    resizingControl_ = handle(kTurnHandlePicture);
    resizingControl_->addGestureRecognizer(platform::make<PanGestureRecognizer>([weak](auto& recognizer) {
        if (auto self = weak.lock()) self->resizeTranslate(static_cast<PanGestureRecognizer&>(recognizer));
    }));
    addSubview(resizingControl_);
    layoutControls();
}

void QuorStickerView::setContentView(std::shared_ptr<platform::View> contentView) {
    TAVO_ASSERT_MAIN_THREAD();
    assembleIfNeeded();
    // Runs before the null check, so the handles show even when the content is being taken away.
    showEditingHandles();
    if (contentView_) contentView_->removeFromSuperview();
    contentView_ = std::move(contentView);
    if (!contentView_) return;
    contentView_->setFrame(bounds().insetBy(kContentInset, kContentInset));
    contentView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    contentView_->setUserInteractionEnabled(true);
    auto weak = weakFromThis<QuorStickerView>();
    // Tap and drag hang on the content, not on the sticker, so each new content view needs its own
    // pair.
    contentView_->addGestureRecognizer(platform::make<platform::TapGestureRecognizer>([weak](auto&) {
        if (auto self = weak.lock()) self->contentTapped();
    }));
    contentView_->addGestureRecognizer(platform::make<PanGestureRecognizer>([weak](auto& recognizer) {
        if (auto self = weak.lock()) self->contentPanned(static_cast<PanGestureRecognizer&>(recognizer));
    }));
    addSubview(contentView_);
    // The content was added after the handles and would cover them, so they are raised above it
    // again, the close handle last.
    bringSubviewToFront(contentView_.get());
    bringSubviewToFront(resizingControl_.get());
    bringSubviewToFront(deleteControl_.get());
}

void QuorStickerView::setFrame(const Rect& frame) {
    // The new frame goes in before assembly, so that a first assembly measures its border and
    // corner angle from the new bounds. Assembly must in turn come before border_ and the handles
    // are touched below, as they are null until then.
    View::setFrame(frame);
    assembleIfNeeded();
    if (contentView_) contentView_->setFrame(bounds().insetBy(kContentInset, kContentInset));
    border_->setFrame(bounds().insetBy(TeskGripViewBorderView::kInset, TeskGripViewBorderView::kInset));
    border_->setNeedsDisplay();
    layoutControls();
}

void QuorStickerView::layoutControls() {
    resizingControl_->setFrame(
        {bounds().width() - kControlSide, bounds().height() - kControlSide, kControlSide, kControlSide});
    deleteControl_->setFrame({0, 0, kControlSide, kControlSide});
}

void QuorStickerView::setCanEdit(bool canEdit) {
    TAVO_ASSERT_MAIN_THREAD();
    canEdit_ = canEdit;
    if (!canEdit) {
        hideEditingHandles();
        hideDelHandle();
    }
    // Allowing edits only lets touches in again; the handles stay as they were until a tap on the
    // content or showEditingHandles brings them up.
    setUserInteractionEnabled(canEdit);
}

void QuorStickerView::showEditingHandles() {
    assembleIfNeeded();
    resizingControl_->setHidden(false);
    deleteControl_->setHidden(false);
    border_->setHidden(false);
}

void QuorStickerView::hideEditingHandles() {
    assembleIfNeeded();
    resizingControl_->setHidden(true);
    deleteControl_->setHidden(true);
    border_->setHidden(true);
}

void QuorStickerView::showDelHandle() {
    assembleIfNeeded();
    deleteControl_->setHidden(false);
}

void QuorStickerView::hideDelHandle() {
    assembleIfNeeded();
    deleteControl_->setHidden(true);
}

void QuorStickerView::tellBeganEditing() {
    if (auto delegate = delegate_.lock()) delegate->stickerViewDidBeginEditing(*this);
}

void QuorStickerView::contentTapped() {
    if (!canEdit_) return;
    if (border_->isHidden()) {
        showEditingHandles();
        showDelHandle();
    } else {
        hideEditingHandles();
        hideDelHandle();
    }
}

void QuorStickerView::contentPanned(PanGestureRecognizer& pan) {
    auto superview = this->superview();
    if (!canEdit_ || !superview) return;
    // Measured in the superview, which stays still; the sticker's own coordinates move and turn
    // along with it, so the same finger would read differently after each step.
    Point touch = pan.locationInView(superview.get());
    switch (pan.state()) {
        case platform::GestureState::Began:
            touchStart_ = touch;
            tellBeganEditing();
            break;
        case platform::GestureState::Changed:
            moveToTouch(touch);
            // Each change moves the centre by the distance since the previous one, so the start
            // point has to follow the finger or earlier steps would be added again.
            touchStart_ = touch;
            break;
        default: touchStart_ = {}; break;
    }
}

// For a 100 by 100 sticker in a 320-point superview, the centre's x stays within 50 to 270. Its y
// is first held to 50 to 380, then, as its half height of 50 is under 70, to 78 to 360.
void QuorStickerView::moveToTouch(Point touch) {
    Point center{this->center().x + touch.x - touchStart_.x, this->center().y + touch.y - touchStart_.y};
    if (preventsPositionOutsideSuperview_) {
        // Each limit overrides the ones before it, as the recording area's edges take turns.
        double mx = bounds().width() / 2, my = bounds().height() / 2;
        auto superview = this->superview();
        double width = superview ? superview->bounds().width() : 0;
        // The lower limit is applied last and wins when both cannot hold: a sticker 400 wide in
        // 320 points is first put at 120, then at 200, so its left edge stays at 0.
        center.x = std::min(center.x, width - mx);
        center.x = std::max(center.x, mx);
        center.y = std::min(center.y, kClipAreaBottom - my);
        center.y = std::max(center.y, my);
        if (my < kSmallStickerHalfHeight) {
            center.y = std::min(center.y, kSmallStickerBottom - my);
            center.y = std::max(center.y, my + kSmallStickerTopMargin);
        }
    }
    setCenter(center);
}

void QuorStickerView::resizeTranslate(PanGestureRecognizer& pan) {
    auto superview = this->superview();
    if (!canEdit_ || !superview) return;
    // The sticker's own coordinates, so that growth follows its width and height even when it is
    // turned.
    Point own = pan.locationInView(this);
    switch (pan.state()) {
        case platform::GestureState::Began:
            prevPoint_ = own;
            setNeedsDisplay();
            tellBeganEditing();
            return;
        case platform::GestureState::Changed:
            // Growth is not limited as it happens; a step may overshoot, and the next change then
            // only snaps the size back instead of growing it. With a limit of 200, a side of 198
            // can reach 203 and returns to 200 on the next change.
            if (snapToSizeLimits()) {
                layoutControls();
                prevPoint_ = pan.locationInView(this);
            } else {
                double dx = own.x - prevPoint_.x, dy = own.y - prevPoint_.y;
                // A jump this large is dropped, turn included, and the next step is measured from
                // where the finger is now.
                if (std::abs(dx) > kLargestHandleStep || std::abs(dy) > kLargestHandleStep) {
                    prevPoint_ = own;
                    return;
                }
                if (preventsLayoutWhileResizing_) {
                    // Makes both sides change by the same amount, and shrinking wins over growing:
                    // (−3, −5) becomes −5 for both, (4, −2) becomes −2, and (3, 5) becomes 5.
                    if (dx < 0 && dy < 0) dx = dy = std::min(dx, dy);
                    if (dx < 0) {
                        dy = dx;
                    } else if (dy < 0) {
                        dx = dy;
                    } else {
                        dx = dy = std::max(dx, dy);
                    }
                }
                growBy(dx, dy);
                // Read again because resizing about the centre moves the origin of these
                // coordinates: growing from 100 to 110 shifts the top-left corner by 5, so a still
                // finger reads 5 more. Keeping the old reading would count that shift as a new
                // drag.
                prevPoint_ = pan.locationInView(this);
            }
            if (!preventsResizing_) turnTowards(pan.locationInView(superview.get()));
            border_->setFrame(bounds().insetBy(TeskGripViewBorderView::kInset, TeskGripViewBorderView::kInset));
            border_->setNeedsDisplay();
            setNeedsDisplay();
            return;
        case platform::GestureState::Ended:
            prevPoint_ = own;
            setNeedsDisplay();
            return;
        default: return;
    }
}

// Returns whether the size had to be corrected, which tells resizeTranslate to skip growing in
// this step. Each minimum must not exceed its maximum, since std::clamp is undefined otherwise.
bool QuorStickerView::snapToSizeLimits() {
    platform::Size size = bounds().size;
    bool outside = size.width < minSize_.width || size.height < minSize_.height || size.width > maxSize_.width ||
                   size.height > maxSize_.height;
    if (!outside) return false;
    // Each side goes back to the limit it crossed; a side within its limits stays.
    setBounds({bounds().origin,
               {std::clamp(size.width, minSize_.width, maxSize_.width),
                std::clamp(size.height, minSize_.height, maxSize_.height)}});
    return true;
}

void QuorStickerView::growBy(double dx, double dy) {
    // The bounds change about the anchor, the centre, which stays where it is.
    setBounds({bounds().origin, {bounds().width() + dx, bounds().height() + dy}});
    layoutControls();
}

// Sets the whole angle afresh from the finger's direction, so rounding does not build up over a
// drag. For a square sticker centred at (160, 200), a finger at (160, 300) lies at 90 degrees, and
// less the corner's 45 the sticker is turned by 45.
void QuorStickerView::turnTowards(Point touch) {
    double angle = std::atan2(touch.y - center().y, touch.x - center().x);
    setTransform(platform::AffineTransform::rotation(angle - deltaAngle_));
}

void QuorStickerView::deleteTapped() {
    if (!canEdit_) return;
    auto self = sharedFromThis<QuorStickerView>();  // its superview may hold the last reference
    // The delegate hears of the close even when preventsDeleting_ keeps the view in place;
    // otherwise the view has already left its superview by then.
    if (!preventsDeleting_) removeFromSuperview();
    if (auto delegate = delegate_.lock()) delegate->stickerViewDidClose(*this);
}

}  // namespace tavo
