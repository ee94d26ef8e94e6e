#pragma once
// Fetched picture files by key in one folder: the file of a key is the lowercase MD5 of
// the key's UTF-8 bytes, without extension. The app's own image cache uses the same folder
// and naming, so each finds what the other stored, and clearing here clears both.
//
// Disk work never runs on the main thread: reads (and their decoding) on a serial read
// queue, writes, removals and clearing on a serial write queue, so a clear comes after the
// writes queued before it and drops the ones still waiting. A write replaces the file
// whole (a reader sees the old file or the new one, never a torn one). Answers come back
// on the main run loop. Tasks hold copies of what they need, never `this`.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace platform {

class ImageDiskCache {
public:
    // "ImageCache" in the caches folder.
    static std::filesystem::path defaultFolder();

    explicit ImageDiskCache(std::filesystem::path folder);  // created when missing
    ImageDiskCache(const ImageDiskCache&) = delete;         // owns its queues
    ImageDiskCache& operator=(const ImageDiskCache&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path pathForKey(const std::string& key) const;

    // Reads and decodes the key's file on the read queue; `done` gets the picture, or null
    // when there is no file or it holds no whole picture.
    void queryImage(const std::string& key, std::function<void(std::shared_ptr<Image>)> done);
    void storeData(Bytes data, const std::string& key);
    void removeData(const std::string& key);

    // Bytes of the files in the folder. Any thread; blocks on the disk.
    std::uint64_t size() const;
    // The same, measured on a background queue; `done` on the main run loop.
    void calculateSize(std::function<void(std::uint64_t bytes)> done) const;
    // Drops the waiting writes, then empties the folder on the write queue; `done` (may be
    // empty) on the main run loop.
    void clear(std::function<void()> done = {});

private:
    std::filesystem::path folder_;                 // fixed at creation; read by every queue
    std::shared_ptr<DispatchQueue> readQueue_;    // owned; reads and decoding
    std::shared_ptr<DispatchQueue> writeQueue_;   // owned; writes, removals, clearing
};

}  // namespace platform
