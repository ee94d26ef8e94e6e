/*
 * Runs file writes one after another on a serial queue and mirrors them in a mutex-guarded table
 * that look-ups read. A write enters its image in the table before it is queued and takes it out
 * after the file step; removal and clearing empty the table first and then deal with the disk. The
 * lock is not held during file work, so a look-up does not wait for the disk.
 */
#include "app/services/ImageDiskQueues.h"

#include "platform/foundation/FileSystem.h"

namespace tavo {
using platform::FileSystem;

ImageDiskQueues::ImageDiskQueues()
    : cacheInQueue_(platform::DispatchQueue::serial("image-cache-in")),
      cacheOutQueue_(platform::DispatchQueue::serial("image-cache-out")),
      pending_(std::make_shared<Pending>()) {}

void ImageDiskQueues::write(const std::string& key, std::filesystem::path file,
                            std::shared_ptr<platform::Image> image, std::optional<platform::Bytes> data) {
    std::uint64_t store = 0;
    {
        std::lock_guard lock(pending_->mutex);
        store = ++pending_->nextStore;
        pending_->images[key] = {store, image};
    }
    cacheInQueue_->async([pending = pending_, key, store, file = std::move(file), image = std::move(image),
                          data = std::move(data)] {
        // Encoding happens here, on the write queue, so the caller does not pay for it. The image
        // must be set when no data is given.
        const platform::Bytes bytes = data ? *data : image->jpegData(1.0);
        // A failed write is silent, as every image write is: the image stays in memory.
        if (!bytes.empty()) FileSystem::replaceAtomically(file, bytes);
        std::lock_guard lock(pending->mutex);
        auto found = pending->images.find(key);
        // The store number tells two writes of one key apart: if store 2 arrives while store 1 is
        // being written, the end of store 1 finds 2 in the table and leaves the newer image there.
        if (found != pending->images.end() && found->second.first == store) pending->images.erase(found);
    });
}

std::shared_ptr<platform::Image> ImageDiskQueues::pendingImage(const std::string& key) const {
    std::lock_guard lock(pending_->mutex);
    auto found = pending_->images.find(key);
    return found == pending_->images.end() ? nullptr : found->second.second;
}

void ImageDiskQueues::remove(const std::string& key, const std::filesystem::path& file) {
    {
        std::lock_guard lock(pending_->mutex);
        pending_->images.erase(key);
    }
    FileSystem::removeItem(file);
    cacheInQueue_->async([file] { FileSystem::removeItem(file); });
}

void ImageDiskQueues::clearFolder(const std::filesystem::path& folder) {
    // Cancelling first means the blocking step below has only the running write to wait for.
    cacheInQueue_->cancelPending();
    {
        std::lock_guard lock(pending_->mutex);
        pending_->images.clear();
    }
    cacheInQueue_->sync([folder] {
        FileSystem::removeItem(folder);
        FileSystem::createDirectory(folder);
    });
}

void ImageDiskQueues::waitUntilIdle() {
    cacheInQueue_->waitUntilIdle();
    cacheOutQueue_->waitUntilIdle();
}

}  // namespace tavo
