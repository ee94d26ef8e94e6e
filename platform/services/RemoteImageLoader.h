#pragma once
// Pictures by address for the screens: memory cache, then disk cache, then the network.
//
// Each load names the place its picture is for (PictureFit; the whole screen when it names
// none): the picture is decoded to no more pixels than that place has, off the main thread,
// and the memory cache hands a kept picture only to a place it has the pixels for (a
// larger place has it decoded again from the disk cache, and keeps the larger one).
//
// A load looks in the memory cache first and, on a hit, answers before loadImage returns
// (so a picture already in memory shows in the same frame, without a placeholder flash).
// Otherwise the disk cache is read and decoded on its read queue, and on a miss the
// picture is downloaded (shared per address, see ImageDownloader). A downloaded picture
// goes into the memory cache and its bytes, those the decoder took and nothing a server
// sent after them, into the disk cache. Every other answer comes on the main run loop; a
// cancelled load answers nothing. Addresses other than http and https fail at once and
// touch no cache.
//
// The memory cache empties on the memory-warning notification. The disk cache's folder
// and file naming are shared with the app's image cache (see ImageDiskCache).
// Main thread only, except diskSize(), which any thread may call.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/services/ImageDiskCache.h"
#include "platform/services/ImageDownloader.h"
#include "platform/services/ImageLoading.h"
#include "platform/services/ImageMemoryCache.h"
#include "platform/services/ImageTargetBindings.h"

namespace platform {

class RemoteImageLoader final : public Object {
    TAVO_OBJECT(RemoteImageLoader, Object)
public:
    using Success = std::function<void(const std::shared_ptr<Image>& image, ImageCacheType cacheType)>;
    using Failure = std::function<void(const Error& error)>;
    // How many loads of a prefetch ended with a picture and how many failed.
    using PrefetchCompletion = std::function<void(std::size_t finished, std::size_t failed)>;

    static std::shared_ptr<RemoteImageLoader> sharedInstance();

    RemoteImageLoader();  // disk cache in ImageDiskCache::defaultFolder()
    explicit RemoteImageLoader(std::filesystem::path diskFolder);
    ~RemoteImageLoader() override;

    // Id 0 when the load has already answered (a memory hit or an address refused).
    ImageLoadId loadImage(const std::string& url, const PictureFit& fit, ImageLoadCompletion completion);
    // For no place of its own: at most the screen's pixels (screenPictureFit).
    ImageLoadId loadImage(const std::string& url, ImageLoadCompletion completion);
    ImageLoadId loadImage(const std::string& url, Success success, Failure failure);
    void cancel(ImageLoadId id);

    // Loads each address at low priority into the caches, for the whole screen; `done` once
    // all have ended.
    void prefetch(const std::vector<std::string>& urls, PrefetchCompletion done = {});
    void cancelPrefetching();

    // Whether the memory cache keeps a picture of the address (for any place) or the disk
    // cache a file of it: what a screen asks to choose a placeholder, without decoding
    // anything (one look at the disk).
    bool holdsImage(const std::string& url) const;

    void clearMemory() { memoryCache_.removeAll(); }
    void clearDisk(std::function<void()> done = {}) { diskCache_.clear(std::move(done)); }
    std::uint64_t diskSize() const { return diskCache_.size(); }
    void calculateDiskSize(std::function<void(std::uint64_t bytes)> done) const {
        diskCache_.calculateSize(std::move(done));
    }

    ImageMemoryCache& memoryCache() { return memoryCache_; }
    ImageDiskCache& diskCache() { return diskCache_; }
    ImageDownloader& downloader() { return *downloader_; }
    // Loads not finished yet (reading the disk, downloading or decoding). Main thread.
    std::size_t runningLoadCount() const { return loads_.size(); }

    // Which load each image view or button slot waits for (see ImageTargetBindings).
    ImageTargetBindings& bindings() { return bindings_; }

private:
    struct Load {
        std::string url;
        PictureFit fit;
        ImageDownloader::Priority priority = ImageDownloader::Priority::Normal;
        ImageLoadCompletion completion;
        ImageLoadId downloadId = 0;  // while downloading
    };
    struct PrefetchBatch {
        std::size_t remaining = 0, finished = 0, failed = 0;
        PrefetchCompletion done;
    };

    ImageLoadId load(const std::string& url, const PictureFit& fit, ImageDownloader::Priority priority,
                     ImageLoadCompletion completion);
    void diskAnswered(ImageLoadId id, const std::shared_ptr<Image>& image);
    void finish(ImageLoadId id, ImageLoadResult result);
    void downloaded(const std::string& url, const std::shared_ptr<Image>& image, const Bytes& data);

    // All main thread but the disk cache's own queues.
    ImageMemoryCache memoryCache_;
    ImageDiskCache diskCache_;
    std::shared_ptr<ImageDownloader> downloader_;  // owned
    ImageTargetBindings bindings_{*this};
    std::unordered_map<ImageLoadId, Load> loads_;  // running loads
    std::vector<ImageLoadId> prefetchLoads_;       // running prefetch loads, ended ones pruned lazily
    ImageLoadId nextId_ = 1;
    Subscription memoryWarning_;
};

}  // namespace platform
