#pragma once
// Fetched picture files by key in one folder: the file of a key is the lowercase MD5 of
// the key's UTF-8 bytes, without extension. The app's own image cache uses the same folder
// and naming, so each finds what the other stored, and clearing here clears both.
//
// Disk work never runs on the main thread: reads (and their decoding) on a serial read
// queue, writes, removals and clearing on a serial write queue, so a clear comes after the
// writes queued before it and drops the ones still waiting. Every cache of the same folder
// in the process shares that write queue, so a clear through one also orders the writes of
// the others. A write replaces the file whole (a reader sees the old file or the new one,
// never a torn one), without waiting for the disk: a file that a system crash tore reads
// as no picture, which is fetched again. Answers come back on the main run loop. Tasks
// hold copies of what they need, never `this`.
//
// A stored image stays pending, found by pendingImage(), until its file is written, so no
// stored image is lost between the store and its file; removing its key or clearing the
// folder forgets it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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

    // Reads and decodes the key's file on the read queue, to no more pixels than `fit`
    // asks for; `done` gets the picture, or null when there is no file or it holds no whole
    // picture. A query for a key whose reading is already waiting or running (at the same
    // scale, for the same fit) shares its picture: a list asks for a tile's picture for each
    // row that shows it, and again when a refreshed list fills the same rows, and each
    // asking decoded the file anew.
    void queryImage(const std::string& key, std::function<void(std::shared_ptr<Image>)> done, double scale = 1,
                    const PictureFit& fit = PictureFit::whole());
    void storeData(Bytes data, const std::string& key);
    // Writes `data`, or when there is none the image encoded on the write queue.
    enum class Encoding { Jpeg, Png };
    void storeImage(std::shared_ptr<Image> image, std::optional<Bytes> data, const std::string& key,
                    Encoding encoding = Encoding::Jpeg);
    // The image of a store whose file is not written yet. Any thread.
    std::shared_ptr<Image> pendingImage(const std::string& key) const;
    void removeData(const std::string& key);

    // Bytes of the files in the folder. Any thread; blocks on the disk.
    std::uint64_t size() const;
    // The same, measured on a background queue; `done` on the main run loop.
    void calculateSize(std::function<void(std::uint64_t bytes)> done) const;
    // Drops the waiting writes, then empties the folder on the write queue; `done` (may be
    // empty) on the main run loop.
    void clear(std::function<void()> done = {});
    // Blocks until every write, removal and clear queued so far on the folder has run.
    void waitUntilWritten();
    // Also every read queued so far through this cache.
    void waitUntilIdle();

private:
    struct Folder;
    static std::shared_ptr<Folder> folderState(const std::filesystem::path& folder);
    struct Reads;

    std::filesystem::path folder_;              // fixed at creation; read by every queue
    std::shared_ptr<DispatchQueue> readQueue_;  // owned; reads and decoding
    std::shared_ptr<Folder> shared_;            // the folder's write queue and pending images
    std::shared_ptr<Reads> reads_;              // the queries waiting for each read under way
};

}  // namespace platform
