// The image half of CacheTools: images by key in the shared memory map and in the image
// folder, whose reads and writes go through the remote-image loader's disk cache. A file
// is decoded to no more pixels than the screen has: the folder holds what the loader
// fetched too (a share's picture is a video's, which may be a phone's photo of 12 million
// pixels), no picture is drawn larger, and the memory map keeps what it holds for good.

#include <filesystem>

#include "app/services/CacheTools.h"
#include "app/services/ImageCacheDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/ImageDiskCache.h"
#include "platform/services/ImageLoading.h"

namespace tavo {
using platform::Image;
using platform::Value;

platform::ImageDiskCache& CacheTools::imageDisk() {
    if (!imageDisk_) imageDisk_ = std::make_shared<platform::ImageDiskCache>(diskCachePath());
    return *imageDisk_;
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
    return imageDisk_ ? imageDisk_->pendingImage(key) : nullptr;
}

void CacheTools::storeImage(const ImagePtr& image, std::optional<platform::Bytes> data, const std::string& key,
                            bool toDisk) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!image || key.empty()) return;
    addImageToMemory(key, image);
    if (toDisk) imageDisk().storeImage(image, std::move(data), key);
}

CacheTools::ImagePtr CacheTools::imageFromKey(const std::string& key, bool fromDisk) {
    if (key.empty()) return nullptr;
    if (auto image = imageInMemory(key)) return image;
    if (!fromDisk) return nullptr;
    auto data = platform::FileSystem::readFile(cachePathForKey(key));
    if (!data.ok()) return nullptr;
    auto image = Image::decode(*data, imageScaleForKey(key), platform::screenPictureFit());
    if (!image) return nullptr;
    addImageToMemory(key, image);
    return image;
}

void CacheTools::queryDiskCacheForKey(const std::string& key, std::shared_ptr<ImageCacheDelegate> delegate,
                                      Value userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!delegate) return;
    if (key.empty()) {
        delegate->didNotFindImageForKey(*this, key, userInfo);
        return;
    }
    if (auto image = imageInMemory(key)) {
        delegate->didFindImage(*this, image, key, userInfo);
        return;
    }
    // Held weakly: a screen closed meanwhile hears nothing and is not kept alive.
    auto answer = [weakSelf = weakFromThis<CacheTools>(), weakDelegate = std::weak_ptr(delegate), key,
                   userInfo = std::move(userInfo)](const ImagePtr& image) {
        auto self = weakSelf.lock();
        auto listener = weakDelegate.lock();
        if (!self || !listener) return;
        if (!image) {
            listener->didNotFindImageForKey(*self, key, userInfo);
            return;
        }
        self->addImageToMemory(key, image);
        listener->didFindImage(*self, image, key, userInfo);
    };
    // The file is decoded on the read queue, so the main thread only draws the image.
    imageDisk().queryImage(key, std::move(answer), imageScaleForKey(key), platform::screenPictureFit());
}

void CacheTools::removeImageForKey(const std::string& key, bool fromDisk) {
    TAVO_ASSERT_MAIN_THREAD();
    if (key.empty()) return;
    {
        std::lock_guard lock(memoryMutex_);
        memCache_.erase(key);
    }
    if (fromDisk) imageDisk().removeData(key);
}

void CacheTools::clearDisk() {
    TAVO_ASSERT_MAIN_THREAD();
    imageDisk().clear();
    imageDisk().waitUntilWritten();  // callers look at the folder right after
}

void CacheTools::waitForImageQueues() {
    if (imageDisk_) imageDisk_->waitUntilIdle();
}

}  // namespace tavo
