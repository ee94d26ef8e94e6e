#pragma once
// An image view's picture from an address, through the shared remote-image loader.
//
//   ImageViewLoading::setImageWithURL(cell->icon(), video.mimg, placeholder,
//       [](const ImageLoadResult& result) { if (result.cacheType == ImageCacheType::None) fadeIn(); });
//
// The placeholder shows at once (nothing when null) and stays when the load fails. Giving
// the view another address cancels the previous load; its answer never lands. The picture
// is decoded for the view's bounds as they are when it is given the address (the screen's
// for a view not laid out yet, or one that draws its picture at its own size). Main thread.

#include <memory>
#include <string>

#include "platform/services/ImageLoading.h"
#include "platform/ui/ImageView.h"

namespace platform {

class ImageViewLoading {
public:
    static void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                                std::shared_ptr<Image> placeholder = nullptr, ImageLoadCompletion completion = {});
    static void cancelCurrentImageLoad(const ImageView& view);
    // The address the view was last given, "" when none.
    static std::string imageURL(const ImageView& view);
};

}  // namespace platform
