// The image half of CacheTools: images by key in the shared memory map and in the image
// folder, with disk writes and reads on two serial queues.

#include <filesystem>

#include "app/services/CacheTools.h"
#include "app/services/ImageCacheDelegate.h"
#include "app/services/ImageDiskQueues.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/services/ImageDiskCache.h"

namespace tavo {
using platform::Image;
using platform::Value;

// Between the read queue and the main thread.
struct CacheTools::ImageQuery {
    std::string key;
    std::shared_ptr<ImageCacheDelegate> delegate;
    Value userInfo;
    double scale = 1;   // decided on the main thread, where the screen is asked
    ImagePtr image;     // set by the read step when the file holds an image
};

// The remote-image loader's folder and naming, so either finds what the other stored.
std::string CacheTools::diskCachePath() { return platform::ImageDiskCache::defaultFolder().string(); }

std::string CacheTools::cachePathForKey(std::string_view key) {
    return (platform::ImageDiskCache::defaultFolder() / platform::md5Hex(key)).string();
}

double CacheTools::imageScaleForKey(std::string_view key) {
    if (platform::Device::current()->screenScale() <= 0) return 1;
    const std::u16string name = platform::toUtf16(key);
    if (name.size() < 8) return 1;
    return name.substr(name.size() - 8, 5).find(u"@2x.") != std::u16string::npos ? 2 : 1;
}

ImageDiskQueues& CacheTools::imageQueues() {
    if (!imageQueues_) imageQueues_ = std::make_shared<ImageDiskQueues>();
    return *imageQueues_;
}

void CacheTools::addImageToMemory(const std::string& key, const ImagePtr& image) {
    const bool low = platform::Device::current()->freeMemory() < kLowFreeMemoryBytes;
    std::lock_guard lock(memoryMutex_);
    if (low) memCache_.clear();
    memCache_[key] = Value(image);
}

CacheTools::ImagePtr CacheTools::imageInMemory(const std::string& key) {
    {
        std::lock_guard lock(memoryMutex_);
        if (auto found = memCache_.find(key); found != memCache_.end())
            if (auto image = platform::objectCast<Image>(found->second.object())) return image;
    }
    return imageQueues_ ? imageQueues_->pendingImage(key) : nullptr;
}

void CacheTools::storeImage(const ImagePtr& image, std::optional<platform::Bytes> data, const std::string& key,
                            bool toDisk) {
    if (!image || key.empty()) return;
    addImageToMemory(key, image);
    if (toDisk) imageQueues().write(key, cachePathForKey(key), image, std::move(data));
}

CacheTools::ImagePtr CacheTools::imageFromKey(const std::string& key, bool fromDisk) {
    if (key.empty()) return nullptr;
    if (auto image = imageInMemory(key)) return image;
    if (!fromDisk) return nullptr;
    auto data = platform::FileSystem::readFile(cachePathForKey(key));
    if (!data.ok()) return nullptr;
    auto image = Image::decode(*data, imageScaleForKey(key));
    if (!image) return nullptr;
    addImageToMemory(key, image);
    return image;
}

void CacheTools::queryDiskCacheForKey(const std::string& key, std::shared_ptr<ImageCacheDelegate> delegate,
                                      Value userInfo) {
    if (!delegate) return;
    if (key.empty()) {
        delegate->didNotFindImageForKey(*this, key, userInfo);
        return;
    }
    if (auto image = imageInMemory(key)) {
        delegate->didFindImage(*this, image, key, userInfo);
        return;
    }
    auto query = std::make_shared<ImageQuery>(ImageQuery{key, std::move(delegate), std::move(userInfo),
                                                         imageScaleForKey(key), nullptr});
    imageQueues().read([self = sharedFromThis<CacheTools>(), query] { self->queryDiskCacheOperation(query); });
}

// On the read queue: the file is decoded here, so the main thread only draws the image.
void CacheTools::queryDiskCacheOperation(std::shared_ptr<ImageQuery> query) {
    if (auto data = platform::FileSystem::readFile(cachePathForKey(query->key)); data.ok())
        query->image = Image::decode(*data, query->scale);
    platform::RunLoop::main().post([self = sharedFromThis<CacheTools>(), query] { self->notifyDelegate(query); });
}

void CacheTools::notifyDelegate(const std::shared_ptr<ImageQuery>& query) {
    if (!query->image) {
        query->delegate->didNotFindImageForKey(*this, query->key, query->userInfo);
        return;
    }
    addImageToMemory(query->key, query->image);
    query->delegate->didFindImage(*this, query->image, query->key, query->userInfo);
}

void CacheTools::removeImageForKey(const std::string& key, bool fromDisk) {
    if (key.empty()) return;
    {
        std::lock_guard lock(memoryMutex_);
        memCache_.erase(key);
    }
    if (fromDisk) imageQueues().remove(key, cachePathForKey(key));
}

void CacheTools::clearDisk() { imageQueues().clearFolder(diskCachePath()); }

void CacheTools::waitForImageQueues() {
    if (imageQueues_) imageQueues_->waitUntilIdle();
}

}  // namespace tavo
