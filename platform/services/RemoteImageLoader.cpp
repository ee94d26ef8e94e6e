/*
 * Loads pictures by address from the memory cache, then the disk cache, then the network. A load
 * that cannot be answered at once gets an entry in loads_, which finish and cancel remove; a disk
 * or download answer that finds no entry completes nothing. Addresses that cannot be fetched and
 * memory hits are answered inside the call, with id 0. Downloads fill both caches through the
 * downloader's observer, and prefetching takes the same path at low priority.
 */
#include "platform/services/RemoteImageLoader.h"

#include <algorithm>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/MemoryMonitor.h"

namespace platform {

std::shared_ptr<RemoteImageLoader> RemoteImageLoader::sharedInstance() {
    return platform::sharedInstance<RemoteImageLoader>();
}

RemoteImageLoader::RemoteImageLoader() : RemoteImageLoader(ImageDiskCache::defaultFolder()) {}

RemoteImageLoader::RemoteImageLoader(std::filesystem::path diskFolder)
    : diskCache_(std::move(diskFolder)), downloader_(make<ImageDownloader>()) {
    // The downloader lives as long as the loader and is cleared with it, so `this` holds.
    downloader_->setFinishedObserver([this](const std::string& url, const std::shared_ptr<Image>& image,
                                            const Bytes& data) { downloaded(url, image, data); });
    memoryWarning_ = NotificationCenter::defaultCenter().addObserver(
        this, kApplicationDidReceiveMemoryWarningNotification, nullptr, [this](const Notification&) { clearMemory(); });
}

RemoteImageLoader::~RemoteImageLoader() {
    // The observer captures `this`, so it is taken off before cancelling can make the downloader
    // call back.
    downloader_->setFinishedObserver({});
    downloader_->cancelAll();
}

ImageLoadId RemoteImageLoader::loadImage(const std::string& url, const PictureFit& fit,
                                         ImageLoadCompletion completion) {
    return load(url, fit, ImageDownloader::Priority::Normal, std::move(completion));
}

ImageLoadId RemoteImageLoader::loadImage(const std::string& url, ImageLoadCompletion completion) {
    return loadImage(url, screenPictureFit(), std::move(completion));
}

ImageLoadId RemoteImageLoader::loadImage(const std::string& url, Success success, Failure failure) {
    return loadImage(url, [success = std::move(success), failure = std::move(failure)](const ImageLoadResult& result) {
        // Either callback may be empty. A result without an image has to carry an error, since the
        // failure branch reads it.
        if (result.image) {
            if (success) success(result.image, result.cacheType);
        } else if (failure) {
            failure(*result.error);
        }
    });
}

// Returns 0 when the completion has already run and nothing is left to cancel. The completion must
// not be empty: the two immediate answers call it directly.
ImageLoadId RemoteImageLoader::load(const std::string& url, const PictureFit& fit, ImageDownloader::Priority priority,
                                    ImageLoadCompletion completion) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!isFetchableImageUrl(url)) {
        completion(ImageLoadResult{nullptr,
                                   imageLoadError(ImageLoadErrorCode::UnsupportedUrl, "not an http or https address"),
                                   ImageCacheType::None, url});
        return 0;
    }
    if (auto image = memoryCache_.imageForKey(url, fit)) {
        completion(ImageLoadResult{image, std::nullopt, ImageCacheType::Memory, url});
        return 0;
    }
    ImageLoadId id = nextId_++;
    // Stored before the disk is asked, so the answer finds its load.
    loads_[id] = Load{url, fit, priority, std::move(completion)};
    std::weak_ptr<RemoteImageLoader> weak = weakFromThis<RemoteImageLoader>();
    diskCache_.queryImage(
        url,
        [weak, id](const std::shared_ptr<Image>& image) {
            if (auto self = weak.lock()) self->diskAnswered(id, image);
        },
        1, fit);
    return id;
}

void RemoteImageLoader::diskAnswered(ImageLoadId id, const std::shared_ptr<Image>& image) {
    auto found = loads_.find(id);
    // The load was cancelled while the disk was being read.
    if (found == loads_.end()) return;
    // Copies, because finish erases the entry these come from.
    const std::string url = found->second.url;
    const PictureFit fit = found->second.fit;
    if (image) {
        memoryCache_.setImage(image, url);
        finish(id, ImageLoadResult{image, std::nullopt, ImageCacheType::Disk, url});
        return;
    }
    // Another load of this address may have downloaded it while this one read the disk.
    if (auto cached = memoryCache_.imageForKey(url, fit)) {
        finish(id, ImageLoadResult{cached, std::nullopt, ImageCacheType::Memory, url});
        return;
    }
    std::weak_ptr<RemoteImageLoader> weak = weakFromThis<RemoteImageLoader>();
    // The download's id is kept so that cancel can reach it.
    found->second.downloadId = downloader_->download(
        url, found->second.priority, fit,
        [weak, id, url](const std::shared_ptr<Image>& downloaded) {
            auto self = weak.lock();
            if (!self) return;
            // The finished observer kept the download's first decoding; one made again for a
            // larger place that joined meanwhile is kept too (the memory cache keeps the larger).
            self->memoryCache_.setImage(downloaded, url);
            self->finish(id, ImageLoadResult{downloaded, std::nullopt, ImageCacheType::None, url});
        },
        [weak, id, url](const Error& error) {
            if (auto self = weak.lock()) self->finish(id, ImageLoadResult{nullptr, error, ImageCacheType::None, url});
        });
}

void RemoteImageLoader::finish(ImageLoadId id, ImageLoadResult result) {
    auto found = loads_.find(id);
    if (found == loads_.end()) return;
    // Moved out and the entry erased before the call, so the completion may start or cancel loads
    // itself and cannot run twice for one id.
    ImageLoadCompletion completion = std::move(found->second.completion);
    loads_.erase(found);
    if (completion) completion(result);
}

// Memory takes the decoded picture, the disk the bytes as they came.
void RemoteImageLoader::downloaded(const std::string& url, const std::shared_ptr<Image>& image, const Bytes& data) {
    memoryCache_.setImage(image, url);
    diskCache_.storeData(data, url);
}

bool RemoteImageLoader::holdsImage(const std::string& url) const {
    TAVO_ASSERT_MAIN_THREAD();
    if (!isFetchableImageUrl(url)) return false;
    std::error_code error;
    // Only the file's presence is checked, not whether it decodes.
    return memoryCache_.contains(url) || std::filesystem::is_regular_file(diskCache_.pathForKey(url), error);
}

// The completion is dropped without being called. An id that is finished or unknown does nothing.
void RemoteImageLoader::cancel(ImageLoadId id) {
    TAVO_ASSERT_MAIN_THREAD();
    auto found = loads_.find(id);
    if (found == loads_.end()) return;
    // Not set until diskAnswered starts a download; before that, erasing the entry is enough, as
    // the disk's answer then finds no load and starts none.
    if (found->second.downloadId) downloader_->cancel(found->second.downloadId);
    loads_.erase(found);
}

void RemoteImageLoader::prefetch(const std::vector<std::string>& urls, PrefetchCompletion done) {
    TAVO_ASSERT_MAIN_THREAD();
    // Drops the ids of loads that have ended, so the list does not grow with each call.
    std::erase_if(prefetchLoads_, [this](ImageLoadId id) { return !loads_.contains(id); });
    auto batch = std::make_shared<PrefetchBatch>();
    // Set in full before the loop, because load may answer at once: of three addresses with one in
    // memory, the count goes from 3 to 2 during the loop. A cancelled load does not count down, so
    // its batch never calls `done`.
    batch->remaining = urls.size();
    batch->done = std::move(done);
    // With no loads, nothing would count the batch down to zero.
    if (urls.empty() && batch->done) batch->done(0, 0);
    for (const std::string& url : urls) {
        ImageLoadId id =
            load(url, screenPictureFit(), ImageDownloader::Priority::Low, [batch](const ImageLoadResult& result) {
                ++(result.image ? batch->finished : batch->failed);
                if (--batch->remaining == 0 && batch->done) batch->done(batch->finished, batch->failed);
            });
        if (id) prefetchLoads_.push_back(id);
    }
}

void RemoteImageLoader::cancelPrefetching() {
    // A cancelled download that holds a slot hands it at once to the next one waiting: the
    // waiting ones go first, so none of them starts only to be cancelled a moment later.
    std::stable_partition(prefetchLoads_.begin(), prefetchLoads_.end(), [this](ImageLoadId id) {
        // With 4 under way and 5 and 6 waiting, the order becomes 5, 6, 4. Ids already ended go to
        // the front too, where cancel ignores them.
        auto found = loads_.find(id);
        return found == loads_.end() || !downloader_->isUnderWay(found->second.downloadId);
    });
    for (ImageLoadId id : prefetchLoads_) cancel(id);
    prefetchLoads_.clear();
}

}  // namespace platform
