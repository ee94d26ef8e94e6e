#pragma once
// A CacheTools of its own (its own memory map and subscriptions, the same folders and the
// same disk writer) whose store writes the image's PNG file, replacing it whole, without
// touching the memory map. The upload queue keeps each recording's first frame this way; the list
// cells read it back through the shared CacheTools.

#include <memory>
#include <string>

#include "app/services/CacheTools.h"

namespace tavo {

class ImageCacheTools : public CacheTools {
    TAVO_OBJECT(ImageCacheTools, CacheTools)
public:
    static std::shared_ptr<ImageCacheTools> sharedImageCacheTools();

    using CacheTools::storeImage;
    void storeImage(const ImagePtr& image, const std::string& key) override;
};

}  // namespace tavo
