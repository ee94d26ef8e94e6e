#pragma once
// Hears the answer of an asynchronous image look-up of CacheTools; both operations are
// optional.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace tavo {

class CacheTools;

class ImageCacheDelegate {
public:
    virtual ~ImageCacheDelegate() = default;
    virtual void didFindImage(CacheTools& cache, const std::shared_ptr<platform::Image>& image, const std::string& key,
                              const platform::Value& userInfo) {}
    virtual void didNotFindImageForKey(CacheTools& cache, const std::string& key, const platform::Value& userInfo) {}
};

}  // namespace tavo
