#pragma once
// The image cache's two serial queues (writes, reads) and the images on their way to disk.
//
// A store hands its image to the write queue and keeps it here as pending until the write
// has finished, so a look-up that comes in between finds it even when the memory map was
// emptied meanwhile (the free-memory rule, a memory warning): no stored image is lost
// between the store and its file. Removing a key or clearing the folder drops the pending
// image and runs its deletion on the write queue too, after any write already running, so
// a late write never brings a removed file back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace tavo {

class ImageDiskQueues {
public:
    ImageDiskQueues();
    ImageDiskQueues(const ImageDiskQueues&) = delete;  // queued work holds its pending table
    ImageDiskQueues& operator=(const ImageDiskQueues&) = delete;

    // Queues the file of `key`: the given data, else the image's JPEG form at quality 1.
    void write(const std::string& key, std::filesystem::path file, std::shared_ptr<platform::Image> image,
               std::optional<platform::Bytes> data);
    // The image of a write that has not finished yet.
    std::shared_ptr<platform::Image> pendingImage(const std::string& key) const;
    // Forgets a pending image and deletes the file, now and again after the running write.
    void remove(const std::string& key, const std::filesystem::path& file);
    // Drops the waiting writes, then empties the folder once the running write is over.
    void clearFolder(const std::filesystem::path& folder);
    void read(std::function<void()> task) { cacheOutQueue_->async(std::move(task)); }

    // Tests: every queued write and read has finished.
    void waitUntilIdle();

private:
    struct Pending {
        mutable std::mutex mutex;  // the main thread adds and looks up, the write queue removes
        std::map<std::string, std::pair<std::uint64_t, std::shared_ptr<platform::Image>>> images;
        std::uint64_t nextStore = 0;
    };

    std::shared_ptr<platform::DispatchQueue> cacheInQueue_;   // owned; disk writes
    std::shared_ptr<platform::DispatchQueue> cacheOutQueue_;  // owned; disk reads
    std::shared_ptr<Pending> pending_;                        // shared with the queued writes
};

}  // namespace tavo
