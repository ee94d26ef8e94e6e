/*
 * Hands the image to the disk cache as PNG under its key; a null image or an empty key is dropped
 * without any report.
 */
#include "app/services/ImageCacheTools.h"

#include "platform/foundation/Singleton.h"
#include "platform/services/ImageDiskCache.h"

namespace tavo {

std::shared_ptr<ImageCacheTools> ImageCacheTools::sharedImageCacheTools() {
    return platform::sharedInstance<ImageCacheTools>();
}

void ImageCacheTools::storeImage(const ImagePtr& image, const std::string& key) {
    if (!image || key.empty()) return;
    imageDisk().storeImage(image, std::nullopt, key, platform::ImageDiskCache::Encoding::Png);
}

}  // namespace tavo
