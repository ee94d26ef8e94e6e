#include "platform/services/ImageViewLoading.h"

#include "platform/services/RemoteImageLoader.h"

namespace platform {

namespace {
constexpr unsigned kImageSlot = 0;

// Filled, fitted or stretched into the view's bounds, a picture needs their pixels; drawn at
// its own size (centred, to one side) it shows no more than the screen's.
PictureFit fitOf(const ImageView& view) {
    switch (view.contentMode()) {
        case ContentMode::ScaleToFill:
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: return pictureFitForPlace(view.bounds().size);
        default: return screenPictureFit();
    }
}
}  // namespace

void ImageViewLoading::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                                       std::shared_ptr<Image> placeholder, ImageLoadCompletion completion) {
    if (!view) return;
    std::weak_ptr<ImageView> weak = view;
    RemoteImageLoader::sharedInstance()->bindings().bind(
        view, kImageSlot, url, fitOf(*view), placeholder,
        [weak](const std::shared_ptr<Image>& image) {
            if (auto target = weak.lock()) target->setImage(image);
        },
        std::move(completion));
}

void ImageViewLoading::cancelCurrentImageLoad(const ImageView& view) {
    RemoteImageLoader::sharedInstance()->bindings().cancel(&view, kImageSlot);
}

std::string ImageViewLoading::imageURL(const ImageView& view) {
    return RemoteImageLoader::sharedInstance()->bindings().url(&view, kImageSlot);
}

}  // namespace platform
