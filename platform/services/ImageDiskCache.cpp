#include "platform/services/ImageDiskCache.h"

#include "platform/foundation/Crypto.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {
constexpr const char* kLogArea = "ImageDiskCache";
}

std::filesystem::path ImageDiskCache::defaultFolder() { return paths::caches() / "ImageCache"; }

ImageDiskCache::ImageDiskCache(std::filesystem::path folder)
    : folder_(std::move(folder)),
      readQueue_(DispatchQueue::serial("image-cache.read")),
      writeQueue_(DispatchQueue::serial("image-cache.write")) {
    FileSystem::createDirectory(folder_);
}

std::filesystem::path ImageDiskCache::pathForKey(const std::string& key) const { return folder_ / md5Hex(key); }

void ImageDiskCache::queryImage(const std::string& key, std::function<void(std::shared_ptr<Image>)> done) {
    readQueue_->async([path = pathForKey(key), done = std::move(done)] {
        std::shared_ptr<Image> image;
        if (auto data = FileSystem::readFile(path)) image = Image::decode(*data);
        RunLoop::main().post([done, image] { done(image); });
    });
}

void ImageDiskCache::storeData(Bytes data, const std::string& key) {
    writeQueue_->async([folder = folder_, path = pathForKey(key), data = std::move(data)] {
        // The app's image cache may have removed the folder (its clear deletes and remakes it).
        FileSystem::createDirectory(folder);
        if (auto written = FileSystem::replaceAtomically(path, data); !written)
            logWarning(kLogArea, "write failed: " + written.error().description());
    });
}

void ImageDiskCache::removeData(const std::string& key) {
    writeQueue_->async([path = pathForKey(key)] {
        if (FileSystem::exists(path)) FileSystem::removeItem(path);
    });
}

std::uint64_t ImageDiskCache::size() const { return FileSystem::folderSize(folder_).valueOr(0); }

void ImageDiskCache::calculateSize(std::function<void(std::uint64_t)> done) const {
    DispatchQueue::global().async([folder = folder_, done = std::move(done)] {
        std::uint64_t bytes = FileSystem::folderSize(folder).valueOr(0);
        RunLoop::main().post([done, bytes] { done(bytes); });
    });
}

void ImageDiskCache::clear(std::function<void()> done) {
    writeQueue_->cancelPending();
    writeQueue_->async([folder = folder_, done = std::move(done)] {
        if (FileSystem::exists(folder)) {
            if (auto removed = FileSystem::removeItem(folder); !removed)
                logWarning(kLogArea, "clear failed: " + removed.error().description());
        }
        FileSystem::createDirectory(folder);
        if (done) RunLoop::main().post(done);
    });
}

}  // namespace platform
