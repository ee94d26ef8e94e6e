/*
 * Pairs a recency list, which owns the entries, with a map from key to list position. Storing adds
 * at the front, a lookup that serves moves its entry there, and eviction takes from the back. The
 * list, the map and the total cost must change together.
 */
#include "platform/services/ImageMemoryCache.h"

namespace platform {

// A 100 × 50 picture costs 20,000 bytes.
std::size_t ImageMemoryCache::costOf(const Image& image) {
    return std::size_t(image.pixelWidth()) * std::size_t(image.pixelHeight()) * 4;
}

std::shared_ptr<Image> ImageMemoryCache::imageForKey(const std::string& key, const PictureFit& fit) {
    auto found = entries_.find(key);
    if (found == entries_.end() || !found->second->image->serves(fit)) return nullptr;
    // Splicing relinks the node without copying it, so the iterator in the map stays valid.
    recency_.splice(recency_.begin(), recency_, found->second);
    return found->second->image;
}

void ImageMemoryCache::setImage(std::shared_ptr<Image> image, const std::string& key) {
    if (!image) {
        removeImage(key);
        return;
    }
    if (auto found = entries_.find(key); found != entries_.end()) {
        // A late answer for a smaller place leaves the larger picture; one as large replaces it.
        const Image& kept = *found->second->image;
        // A kept 200 × 100 outlasts a new 100 × 50, but a kept 200 × 50 gives way to 100 × 100.
        if (kept.pixelWidth() >= image->pixelWidth() && kept.pixelHeight() >= image->pixelHeight() &&
            (kept.pixelWidth() > image->pixelWidth() || kept.pixelHeight() > image->pixelHeight()))
            return;
        removeImage(key);
    }
    std::size_t cost = costOf(*image);
    if (cost > costLimit_) return;
    recency_.push_front(Entry{key, std::move(image), cost});
    entries_[key] = recency_.begin();
    totalCost_ += cost;
    evictToLimit();
}

void ImageMemoryCache::removeImage(const std::string& key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return;
    totalCost_ -= found->second->cost;
    // The node goes while the map still holds the iterator to it.
    recency_.erase(found->second);
    entries_.erase(found);
}

void ImageMemoryCache::removeAll() {
    recency_.clear();
    entries_.clear();
    totalCost_ = 0;
}

void ImageMemoryCache::setCostLimit(std::size_t bytes) {
    costLimit_ = bytes;
    evictToLimit();
}

void ImageMemoryCache::evictToLimit() {
    while (totalCost_ > costLimit_ && !recency_.empty()) {
        // A copy, so the key outlives the entry that removeImage destroys.
        std::string oldest = recency_.back().key;
        removeImage(oldest);
    }
}

}  // namespace platform
