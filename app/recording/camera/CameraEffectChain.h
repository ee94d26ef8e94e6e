#pragma once
// The chain between the camera and its two consumers, the preview and the movie writer:
// the catalogue's filters of the chosen type, the sticker blended in while frames are
// written with one, and the crop, the one terminal stage both consumers share. It is built
// anew on every change of effect, never edited, except that the crop moves in place.
// Main thread only: the frames flow on the pipeline's own queue.

#include <memory>

#include "app/recording/effects/VQPicture.h"
#include "platform/gl/CropFilter.h"
#include "platform/gl/FilterGroup.h"

namespace tavo {

class VexoVideoCamera;
class VexoView;
class VQMovieWriter;

class CameraEffectChain {
public:
    // What one build puts between the camera and its consumers: `burnSticker` when frames
    // are written with a sticker chosen, `sticker` its picture (none when it cannot be drawn:
    // the blend is left out rather than holding every frame).
    struct Effect {
        int filterType = 0;
        bool burnSticker = false;
        std::shared_ptr<VQPicture> sticker;
        platform::CropRegion crop;
    };

    // The normalised region the crop keeps of the camera's upright frame: the square of a
    // short clip on either screen as the phone is held, or the long clip's zoom.
    static platform::CropRegion cropRegion(int captureMode, double screenHeight, int orientation, double zoom);

    // Takes every target off the camera and the old chain, then attaches the new chain to
    // the camera, the preview to it and the writer while its clip is prepared or written.
    void build(VexoVideoCamera& camera, const std::shared_ptr<VexoView>& preview,
               const std::shared_ptr<VQMovieWriter>& writer, const Effect& effect);
    // The camera is gone: the chain lets go of its consumers.
    void drop();
    void moveCrop(const platform::CropRegion& region);

    // Whether a clip used a filter or a sticker, since the last `forgetUsage` (a new clip).
    bool filterUsed() const { return filterUsed_; }
    bool stickerUsed() const { return stickerUsed_; }
    void forgetUsage() { filterUsed_ = stickerUsed_ = false; }

    const std::shared_ptr<platform::FilterGroup>& filterGroup() const { return filterGroup_; }
    const std::shared_ptr<platform::CropFilter>& cropFilter() const { return cropFilter_; }
    const std::shared_ptr<VQPicture>& stickerPicture() const { return stickerPicture_; }

private:
    std::shared_ptr<platform::FilterGroup> filterGroup_;
    std::shared_ptr<platform::CropFilter> cropFilter_;
    std::shared_ptr<VQPicture> stickerPicture_;
    bool filterUsed_ = false;
    bool stickerUsed_ = false;
};

}  // namespace tavo
