/*
 * Derives a key's file path from the MD5 of the key, and its picture scale from the key's own text
 * near the end.
 */
#include "app/services/ImageCacheNaming.h"

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"
#include "platform/services/ImageDiskCache.h"

namespace tavo {

std::string ImageCacheNaming::folder() { return platform::ImageDiskCache::defaultFolder().string(); }

std::string ImageCacheNaming::pathForKey(std::string_view key) {
    return (platform::ImageDiskCache::defaultFolder() / platform::md5Hex(key)).string();
}

double ImageCacheNaming::scaleForKey(std::string_view key) {
    if (platform::Device::current()->screenScale() <= 0) return 1;
    const std::u16string name = platform::toUtf16(key);
    if (name.size() < 8) return 1;
    return name.substr(name.size() - 8, 5).find(u"@2x.") != std::u16string::npos ? 2 : 1;
}

}  // namespace tavo
