#pragma once
// The sticker on the camera's picture: it frames one content view (the sticker's picture,
// 10 points inside its bounds) and lets the user drag it, turn and scale it with the handle at
// its bottom-right corner and close it with the handle at its top-left corner. A tap on the
// content shows or hides the handles and the border. Every gesture acts only while the view
// can be edited.
//
// Geometry as the recording reads it back: the centre in the superview, the bounds size
// (kept between the minimum and maximum size) and a transform that is a pure rotation.
// Dragging keeps the centre inside the superview's width and, vertically, inside the square
// short-clip area of a 480-point-tall screen, whatever the screen's height.
// Main thread only.

#include <memory>

#include "app/recording/effects/QuorStickerViewDelegate.h"
#include "app/recording/effects/TeskGripViewBorderView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"

namespace tavo {

class QuorStickerView : public platform::View {
    TAVO_OBJECT(QuorStickerView, platform::View)
public:
    static constexpr double kContentInset = 10;
    static constexpr double kControlSide = 30;
    // A handle event further than this from the last one is a jump, not a pull.
    static constexpr double kLargestHandleStep = 20;

    QuorStickerView();
    explicit QuorStickerView(const platform::Rect& frame);

    const std::shared_ptr<platform::View>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<platform::View> contentView);

    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool canEdit);
    // Kept for callers to come; nothing in the app calls these yet.
    platform::Size minSize() const { return minSize_; }
    void setMinSize(platform::Size size) { minSize_ = size; }
    platform::Size maxSize() const { return maxSize_; }
    void setMaxSize(platform::Size size) { maxSize_ = size; }
    bool preventsPositionOutsideSuperview() const { return preventsPositionOutsideSuperview_; }
    void setPreventsPositionOutsideSuperview(bool prevents) { preventsPositionOutsideSuperview_ = prevents; }
    bool preventsLayoutWhileResizing() const { return preventsLayoutWhileResizing_; }
    void setPreventsLayoutWhileResizing(bool prevents) { preventsLayoutWhileResizing_ = prevents; }
    bool preventsResizing() const { return preventsResizing_; }
    void setPreventsResizing(bool prevents) { preventsResizing_ = prevents; }
    bool preventsDeleting() const { return preventsDeleting_; }
    void setPreventsDeleting(bool prevents) { preventsDeleting_ = prevents; }
    std::shared_ptr<QuorStickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuorStickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The direction of the bottom-right corner seen from the centre, from the frame the view
    // was set up with (radians).
    // Kept for callers to come; nothing in the app calls it yet.
    double deltaAngle() const { return deltaAngle_; }
    // The last handle position, in the view's own coordinates.
    // Kept for callers to come; nothing in the app calls it yet.
    platform::Point prevPoint() const { return prevPoint_; }
    // The last drag position, in the superview's coordinates.
    // Kept for callers to come; nothing in the app calls these yet.
    platform::Point touchStart() const { return touchStart_; }
    const std::shared_ptr<platform::ImageView>& resizingControl() const { return resizingControl_; }
    const std::shared_ptr<platform::ImageView>& deleteControl() const { return deleteControl_; }
    const std::shared_ptr<TeskGripViewBorderView>& borderView() const { return border_; }

    void showEditingHandles();
    void hideEditingHandles();
    void showDelHandle();
    void hideDelHandle();

    void setFrame(const platform::Rect& frame) override;

protected:
    void assembleSubviews() override;

private:
    void contentTapped();
    void contentPanned(platform::PanGestureRecognizer& pan);
    void resizeTranslate(platform::PanGestureRecognizer& pan);
    void deleteTapped();
    void moveToTouch(platform::Point touch);
    // The width and height snapped back inside the size limits; false when both were inside.
    bool snapToSizeLimits();
    void growBy(double dx, double dy);
    void turnTowards(platform::Point touchInSuperview);
    void layoutControls();
    void tellBeganEditing();

    std::shared_ptr<platform::View> contentView_;           // owned (a subview)
    std::shared_ptr<TeskGripViewBorderView> border_;        // owned (a subview)
    std::shared_ptr<platform::ImageView> resizingControl_;  // owned (a subview)
    std::shared_ptr<platform::ImageView> deleteControl_;    // owned (a subview)
    std::weak_ptr<QuorStickerViewDelegate> delegate_;
    platform::Size minSize_{48, 48};
    platform::Size maxSize_{280, 280};
    platform::Point prevPoint_;
    platform::Point touchStart_;
    double deltaAngle_ = 0;
    bool canEdit_ = true;
    bool preventsPositionOutsideSuperview_ = true;
    bool preventsLayoutWhileResizing_ = true;
    bool preventsResizing_ = false;
    bool preventsDeleting_ = false;
};

}  // namespace tavo
