#pragma once
// Decoded pictures by key, bounded by a cost: the bytes of the pixels held (width × height
// × 4 of what was decoded, which for a picture decoded for a small place is far less than
// its file's size). Adding past the limit evicts the least recently used pictures first; a
// lookup that finds counts as a use. A picture that alone costs more than the limit is not
// kept. One picture is kept per key, the one of the most pixels: a lookup finds it only
// for a place it has the pixels for, so a picture decoded for a small place never stands
// in for a larger one, and a smaller one stored after a larger one (answers come in any
// order) leaves the larger; one as large replaces it. Main thread only: the loader reads it before anything else and
// fills it when answers come back to the main run loop.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/graphics/Image.h"

namespace platform {

class ImageMemoryCache {
public:
    static constexpr std::size_t kDefaultCostLimit = 48u * 1024 * 1024;

    static std::size_t costOf(const Image& image);

    // Null unless the picture kept serves `fit` (Image::serves); only the whole picture
    // serves the default.
    std::shared_ptr<Image> imageForKey(const std::string& key, const PictureFit& fit = PictureFit::whole());
    // Whether a picture is kept for the key, for whatever place. Not a use.
    bool contains(const std::string& key) const { return entries_.contains(key); }
    void setImage(std::shared_ptr<Image> image, const std::string& key);
    void removeImage(const std::string& key);
    void removeAll();

    std::size_t costLimit() const { return costLimit_; }
    void setCostLimit(std::size_t bytes);
    std::size_t totalCost() const { return totalCost_; }
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<Image> image;
        std::size_t cost = 0;
    };
    void evictToLimit();

    std::list<Entry> recency_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
    std::size_t totalCost_ = 0;
    std::size_t costLimit_ = kDefaultCostLimit;
};

}  // namespace platform
