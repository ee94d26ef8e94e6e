/*
 * Keeps a sticker's index and its view together while it is chosen, edited and burned into frames.
 * `beginEditing` records the placement, `cancelEdit` goes back to it and `save` replaces it with
 * the current one. The index and the view can differ for a while, since either may be dropped or
 * set without the other, so the methods check for both.
 */
#include "app/recording/camera/CameraSticker.h"

#include "app/recording/camera/StickerPlacement.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace tavo {

void CameraSticker::show(int index, const Images& images, platform::View& container, const platform::View* above,
                         std::weak_ptr<QuorStickerViewDelegate> delegate) {
    TAVO_ASSERT_MAIN_THREAD();
    index_ = index;
    // The index is stored even when out of range; a view that is already there then stays
    // untouched.
    if (index < 0 || index >= static_cast<int>(images.size())) return;
    // Only the first choice sets the place, the delegate and the handles; later ones just swap the
    // image, which keeps the user's placement.
    if (!view_) {
        view_ = platform::make<QuorStickerView>(platform::Rect{70, 150, 180, 180});
        view_->setDelegate(std::move(delegate));
        view_->showEditingHandles();
        view_->setContentView(platform::make<platform::ImageView>(view_->bounds()));
    }
    container.insertSubviewBelow(view_, above);
    if (auto content = std::dynamic_pointer_cast<platform::ImageView>(view_->contentView()))
        content->setImage(images[index]);
}

void CameraSticker::removeView() {
    if (view_) view_->removeFromSuperview();
    view_.reset();
}

void CameraSticker::hideHandles() {
    if (!view_) return;
    view_->hideEditingHandles();
    view_->hideDelHandle();
}

void CameraSticker::remove() {
    removeView();
    index_ = -1;
}

PasterInfo CameraSticker::placement() const {
    PasterInfo info;
    info.setIndex(index_);
    if (view_) {
        info.setSize(view_->bounds().size);
        info.setCencer(view_->center());
        info.setTransform(view_->transform());
    } else {
        // These zeros are not the identity: applied to a view, they would shrink it to nothing.
        info.setTransform({0, 0, 0, 0, 0, 0});
    }
    return info;
}

void CameraSticker::beginEditing() {
    TAVO_ASSERT_MAIN_THREAD();
    // Saved before the view check, so that a cancel can also return to having no sticker.
    saved_ = placement();
    if (!view_) return;
    view_->setCanEdit(true);
    view_->showDelHandle();
    view_->showEditingHandles();
}

void CameraSticker::restore(const PasterInfo& saved) {
    if (!view_) return;
    // The order matters: a frame set under a turn or scale would not give the saved size. So the
    // transform is cleared, size and centre are set, and the saved transform goes on last.
    view_->setTransform(platform::AffineTransform::identity());
    view_->setFrame({0, 0, saved.size().width, saved.size().height});
    view_->setCenter(saved.cencer());
    view_->setTransform(saved.transform());
    view_->setCanEdit(false);
}

void CameraSticker::cancelEdit(const Images& images, platform::View& container, const platform::View* above,
                               std::weak_ptr<QuorStickerViewDelegate> delegate) {
    TAVO_ASSERT_MAIN_THREAD();
    const PasterInfo saved = saved_.value_or(PasterInfo{});
    if (saved.index() < 0) {
        removeView();
        index_ = saved.index();
        return;
    }
    // With sticker 3 saved and its view closed during the edit, the index may still be 3. Making
    // it -1 lets the next line see a difference, so `show` builds the view again for `restore` to
    // place.
    if (!view_) index_ = -1;
    if (saved.index() != index_) show(saved.index(), images, container, above, std::move(delegate));
    restore(saved);
}

void CameraSticker::save() {
    TAVO_ASSERT_MAIN_THREAD();
    if (index_ < 0) {
        removeView();
        return;
    }
    if (!view_) return;
    saved_ = placement();
    view_->setCanEdit(false);
}

std::shared_ptr<VQPicture> CameraSticker::picture(const Images& images, int orientation,
                                                  VQPicture::Context context) const {
    // The index is checked against the images as well, because `show` and `setIndex` store it
    // unchecked.
    if (!view_ || index_ < 0 || index_ >= static_cast<int>(images.size())) return nullptr;
    // This size does not include the sticker view's own turn and scale; the view's transform goes
    // to `forView` separately.
    const auto content = view_->contentView() ? view_->contentView()->frame().size : platform::Size{};
    const auto place =
        StickerPlacement::forView(view_->center(), view_->transform(), platform::Screen::bounds().size, orientation);
    auto picture =
        VQPicture::make(images[index_], place.center, place.angle, content, place.background, std::move(context));
    return picture ? *picture : nullptr;
}

}  // namespace tavo
