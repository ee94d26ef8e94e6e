#include "platform/services/ImageTargetBindings.h"

#include <algorithm>

#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/FramePictures.h"

namespace platform {

void ImageTargetBindings::bind(const std::shared_ptr<Object>& target, unsigned slot, const std::string& url,
                               const PictureFit& fit, const std::shared_ptr<Image>& placeholder, Setter setter,
                               ImageLoadCompletion completion) {
    if (!target) return;
    cancel(target.get(), slot);
    if (slots_.size() >= pruneAt_) pruneGoneTargets();
    std::uint64_t generation = nextGeneration_++;
    slots_[{target.get(), slot}] = Slot{target, url, generation, 0};
    // Shown from the next frame until the picture comes, and shared by every row of a list:
    // decoded on a worker while the rest of the screen is built, not by the frame.
    FramePictures::decodeAhead(placeholder);
    setter(placeholder);

    const Object* key = target.get();
    ImageLoadId id = loader_.loadImage(
        url, fit,
        [this, key, slot, generation, setter, completion = std::move(completion)](const ImageLoadResult& result) {
            Slot* current = find(key, slot);
            if (!current || current->generation != generation) return;
            current->loadId = 0;
            if (result.image) setter(result.image);
            if (completion) completion(result);
        });
    // A memory hit or a refused address has answered already, and its completion may have
    // bound the slot anew.
    if (Slot* current = find(key, slot); current && current->generation == generation) current->loadId = id;
}

void ImageTargetBindings::cancel(const Object* target, unsigned slot) {
    Slot* current = find(target, slot);
    if (!current || !current->loadId) return;
    loader_.cancel(current->loadId);
    current->loadId = 0;
}

std::string ImageTargetBindings::url(const Object* target, unsigned slot) const {
    const Slot* current = find(target, slot);
    return current ? current->url : std::string();
}

ImageTargetBindings::Slot* ImageTargetBindings::find(const Object* target, unsigned slot) {
    auto found = slots_.find({target, slot});
    if (found == slots_.end()) return nullptr;
    auto alive = found->second.target.lock();
    if (alive.get() == target) return &found->second;
    // The view went away and another now lives at its address: its load is no one's.
    loader_.cancel(found->second.loadId);
    slots_.erase(found);
    return nullptr;
}

const ImageTargetBindings::Slot* ImageTargetBindings::find(const Object* target, unsigned slot) const {
    auto found = slots_.find({target, slot});
    if (found == slots_.end() || found->second.target.lock().get() != target) return nullptr;
    return &found->second;
}

void ImageTargetBindings::pruneGoneTargets() {
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (it->second.target.expired()) {
            loader_.cancel(it->second.loadId);
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }
    pruneAt_ = std::max<std::size_t>(64, slots_.size() * 2);
}

}  // namespace platform
