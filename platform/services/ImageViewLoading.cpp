#include "platform/services/ImageViewLoading.h"

#include "platform/services/RemoteImageLoader.h"

namespace platform {

namespace {
constexpr unsigned kImageSlot = 0;
}

void ImageViewLoading::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                                       std::shared_ptr<Image> placeholder, ImageLoadCompletion completion) {
    if (!view) return;
    std::weak_ptr<ImageView> weak = view;
    RemoteImageLoader::sharedInstance()->bindings().bind(
        view, kImageSlot, url, placeholder,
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
