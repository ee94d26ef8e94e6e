#include "app/services/ImageCacheTools.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<ImageCacheTools> ImageCacheTools::sharedImageCacheTools() {
    return platform::sharedInstance<ImageCacheTools>();
}

void ImageCacheTools::storeImage(const ImagePtr& image, const std::string& key) {
    if (!image || key.empty()) return;
    platform::FileSystem::replaceAtomically(cachePathForKey(key), image->pngData());
}

}  // namespace tavo
