/*
 * Holds a normal and a highlighted picture and hands the one that applies to the view's layer
 * after each change.
 */
#include "platform/ui/ImageView.h"

namespace platform {

ImageView::ImageView() : ImageView(Rect{}) {}

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<Image> image) : ImageView(Rect{}) {
    // A view made from a picture takes its size, at the origin; a null picture leaves the frame
    // empty.
    if (image) setFrame({0, 0, image->size().width, image->size().height});
    setImage(std::move(image));
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    show();
}
void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
    highlightedImage_ = std::move(image);
    show();
}
void ImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    show();
}

// Without a highlighted picture the normal one stays while highlighted.
void ImageView::show() { layer()->setContents(highlighted_ && highlightedImage_ ? highlightedImage_ : image_); }

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size{}; }

}  // namespace platform
