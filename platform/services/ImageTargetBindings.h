#pragma once
// Which address each picture slot of a view waits for: an image view has one slot, a
// button one per control state. Binding a slot to an address cancels the slot's previous
// load, shows the placeholder, then starts the new load; an answer is set only while the
// slot is still bound to the load that asked for it, so a picture that arrives late never
// lands on a view that has since been given another address (a table cell reused for the
// next row). The slot holds its view weakly; entries of views that went away are pruned
// as the table grows. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/Object.h"
#include "platform/services/ImageLoading.h"

namespace platform {

class RemoteImageLoader;

class ImageTargetBindings {
public:
    // Puts a picture into the slot (the placeholder first, then the answer).
    using Setter = std::function<void(const std::shared_ptr<Image>& image)>;

    explicit ImageTargetBindings(RemoteImageLoader& loader) : loader_(loader) {}

    // `fit`: the pixels of the place the slot draws its picture into.
    void bind(const std::shared_ptr<Object>& target, unsigned slot, const std::string& url, const PictureFit& fit,
              const std::shared_ptr<Image>& placeholder, Setter setter, ImageLoadCompletion completion);
    // Cancels the slot's load; what the slot shows stays.
    void cancel(const Object* target, unsigned slot);
    // The address the slot was last bound to, "" when none.
    std::string url(const Object* target, unsigned slot) const;
    std::size_t count() const { return slots_.size(); }

private:
    using Key = std::pair<const Object*, unsigned>;
    struct Slot {
        std::weak_ptr<Object> target;  // a view at a reused address is a new target
        std::string url;
        std::uint64_t generation = 0;  // the binding this slot holds now
        ImageLoadId loadId = 0;        // its running load, 0 when answered
    };

    Slot* find(const Object* target, unsigned slot);
    const Slot* find(const Object* target, unsigned slot) const;
    void pruneGoneTargets();

    RemoteImageLoader& loader_;  // owns this table
    std::map<Key, Slot> slots_;  // main thread
    std::uint64_t nextGeneration_ = 1;
    std::size_t pruneAt_ = 64;  // table size that triggers the next pruning
};

}  // namespace platform
