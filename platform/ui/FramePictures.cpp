#include "platform/ui/FramePictures.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

// Below this opacity the renderer draws nothing of a layer.
constexpr double kInvisibleOpacity = 0.004;
constexpr unsigned kMaxHelpers = 7;

void collect(const Layer& layer, std::vector<std::shared_ptr<Image>>& out) {
    if (layer.isHidden() || layer.opacity() < kInvisibleOpacity) return;
    if (const auto& contents = layer.contents(); contents && contents->awaitsDecoding()) out.push_back(contents);
    for (const auto& sub : layer.sublayers()) collect(*sub, out);
}

// Shared by the main thread and the helpers; each takes the next picture until none is left.
struct Batch {
    std::vector<std::shared_ptr<Image>> pictures;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable idle;
    unsigned working = 0;  // helpers between taking their first picture and their last one's end

    void decodeWhatIsLeft() {
        for (std::size_t i; (i = next.fetch_add(1)) < pictures.size();) pictures[i]->surface();
    }
};

}  // namespace

void FramePictures::decodeShown(const std::vector<std::shared_ptr<Window>>& windows) {
    std::vector<std::shared_ptr<Image>> pictures;
    for (const auto& window : windows) collect(*window->layer(), pictures);
    if (pictures.empty()) return;  // every frame after the first few
    auto batch = std::make_shared<Batch>();
    batch->pictures = std::move(pictures);
    const unsigned helpers = std::min(
        {unsigned(batch->pictures.size() - 1), std::max(1u, std::thread::hardware_concurrency()) - 1, kMaxHelpers});
    for (unsigned i = 0; i < helpers; ++i) {
        DispatchQueue::global(DispatchQueue::Priority::High).async([batch] {
            {
                std::lock_guard lock(batch->mutex);
                ++batch->working;
            }
            batch->decodeWhatIsLeft();
            std::lock_guard lock(batch->mutex);
            if (--batch->working == 0) batch->idle.notify_all();
        });
    }
    batch->decodeWhatIsLeft();
    // Every picture is taken; wait only for those a helper is still decoding.
    std::unique_lock lock(batch->mutex);
    batch->idle.wait(lock, [&] { return batch->working == 0; });
}

}  // namespace platform
