#include "platform/ui/FramePictures.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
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
    if (const auto* drawer = layer.delegate()) {
        std::vector<std::shared_ptr<Image>> drawn;
        drawer->addPicturesToDraw(drawn);
        for (auto& picture : drawn)
            if (picture->awaitsDecoding()) out.push_back(std::move(picture));
    }
    for (const auto& sub : layer.sublayers()) collect(*sub, out);
}

std::vector<std::shared_ptr<Image>> undecodedShown(const std::vector<std::shared_ptr<Window>>& windows) {
    std::vector<std::shared_ptr<Image>> pictures;
    for (const auto& window : windows) collect(*window->layer(), pictures);
    return pictures;
}

// The frame waits for the last picture to end, and a big one taken last would be decoded
// alone while every other thread sits idle.
void largestFirst(std::vector<std::shared_ptr<Image>>& pictures) {
    std::stable_sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
        return std::int64_t(a->pixelWidth()) * a->pixelHeight() > std::int64_t(b->pixelWidth()) * b->pixelHeight();
    });
}

DispatchQueue& decodingQueue() { return DispatchQueue::global(DispatchQueue::Priority::High); }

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

void FramePictures::decodeAhead(const std::vector<std::shared_ptr<Window>>& windows) {
    auto shown = undecodedShown(windows);
    largestFirst(shown);
    for (const auto& picture : shown) decodeAhead(picture);
}

void FramePictures::decodeAhead(const std::shared_ptr<Image>& picture) {
    if (picture && picture->claimDecoding()) decodingQueue().async([picture] { picture->surface(); });
}

void FramePictures::decodeShown(const std::vector<std::shared_ptr<Window>>& windows) {
    auto shown = undecodedShown(windows);
    if (shown.empty()) return;  // every frame after the first few
    // A picture shown in many places (a list's placeholder), or already queued ahead, is
    // decoded by whoever claimed it; the frame only waits for it at the end.
    std::vector<std::shared_ptr<Image>> ours, claimedElsewhere;
    for (auto& picture : shown) (picture->claimDecoding() ? ours : claimedElsewhere).push_back(std::move(picture));
    largestFirst(ours);
    auto batch = std::make_shared<Batch>();
    batch->pictures = std::move(ours);
    const unsigned helpers = batch->pictures.empty()
                                 ? 0
                                 : std::min({unsigned(batch->pictures.size() - 1),
                                             std::max(1u, std::thread::hardware_concurrency()) - 1, kMaxHelpers});
    for (unsigned i = 0; i < helpers; ++i) {
        decodingQueue().async([batch] {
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
    {
        std::unique_lock lock(batch->mutex);
        batch->idle.wait(lock, [&] { return batch->working == 0; });
    }
    // Decoded by their claimant by now, or still queued behind a busy worker: then here.
    for (const auto& picture : claimedElsewhere) picture->surface();
}

}  // namespace platform
