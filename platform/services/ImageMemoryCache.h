#pragma once
// Decoded pictures by key, bounded by a cost: the bytes of their pixels (width × height ×
// 4 at the picture's own scale). Adding past the limit evicts the least recently used
// pictures first; a lookup counts as a use. A picture that alone costs more than the limit
// is not kept. Main thread only: the loader reads it before anything else and fills it
// when answers come back to the main run loop.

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

    std::shared_ptr<Image> imageForKey(const std::string& key);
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
