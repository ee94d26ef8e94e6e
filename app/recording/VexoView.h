#pragma once
// The camera's full-screen preview: the end of the GPU chain that shows its frames on
// screen. It is an input of the chain at texture index 0, and it ignores the rotation the
// chain passes: it turns the picture only by the rotation its owner gives
// (setInputRotation(rotation)), so a portrait-only screen can show sideways recordings
// upright while the recorded frames stay as they are. The frame is placed by the fill mode:
// stretched (0), fitted with the aspect kept (1, the default, with bands of the background
// colour), or filling the view with the aspect kept (2, the overflow cut off).
//
// Its pipeline calls come on the processing queue; everything else is for the main thread.
// The chain's stages may hold the view; its owner keeps it until it has detached the chain,
// so that the view is let go on the main thread.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/gl/ImageInput.h"
#include "platform/gl/PreviewTarget.h"
#include "platform/ui/PreviewView.h"

namespace tavo {

class VexoView : public platform::PreviewView, public platform::ImageInput {
    TAVO_OBJECT(VexoView, platform::PreviewView)
public:
    // The corners of the picture in the view's normalised device coordinates (−1 to 1,
    // y up): bottom left, bottom right, top left, top right.
    using ImageVertices = std::array<float, 8>;

    VexoView();
    explicit VexoView(const platform::Rect& frame);

    // The owner's rotation of the picture (codes 0 to 7); the only way to turn the view.
    void setInputRotation(platform::ImageRotation rotation);
    platform::ImageRotation inputRotation() const { return inputRotation_; }
    void setFillMode(platform::PreviewFillMode mode);
    // Kept for callers to come; nothing in the app calls it yet.
    void setBackgroundColorRed(float red, float green, float blue, float alpha);
    // The drawable's size in pixels: the bounds times the screen's scale.
    // Kept for callers to come; nothing in the app calls it yet.
    platform::Size sizeInPixels() const;
    // The size last handed in, turned by the view's rotation; empty before the first frame.
    platform::GLSize inputImageSize() const;
    ImageVertices imageVertices() const;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    void setFrame(const platform::Rect& frame) override;
    void setBounds(const platform::Rect& bounds) override;
    void didMoveToSuperview() override;

    // ImageInput, on the processing queue.
    void setInputFramebuffer(std::shared_ptr<platform::Framebuffer> framebuffer, int textureIndex) override;
    void setInputSize(platform::GLSize size, int textureIndex) override;
    void setInputRotation(platform::ImageRotation rotation, int textureIndex) override {}  // the owner's rotation holds
    void newFrameReadyAtTime(platform::FrameTime time, int textureIndex) override;
    bool enabled() const override { return enabled_; }

private:
    void updateGeometry();

    std::atomic<platform::ImageRotation> inputRotation_{platform::ImageRotation::None};
    std::atomic<bool> enabled_{true};

    mutable std::mutex geometryMutex_;  // the main thread sets the bounds and fill mode, the queue the input size
    platform::GLSize inputSize_;        // as handed in, before the view's rotation
    platform::Size boundsSize_;
    platform::PreviewFillMode geometryFillMode_ = platform::PreviewFillMode::Fit;
    ImageVertices imageVertices_{-1, -1, 1, -1, -1, 1, 1, 1};

    // Draws the picture turned by the view's rotation and hands it to the view's inlet; none
    // without a GPU. Made with the view; its calls run on the processing queue.
    std::shared_ptr<platform::PreviewTarget> display_;
};

}  // namespace tavo
