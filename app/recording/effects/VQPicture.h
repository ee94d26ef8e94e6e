#pragma once
// The sticker as the recording sees it: a still picture at the head of a chain that holds the
// sticker's picture drawn on a transparent canvas of the recording's size (the size of the
// sticker blend's frames, VQTwoInputFilter), turned, scaled and placed as the sticker view
// shows it on the screen, so that the blend lays it over each camera frame texel for texel.
//
// The screen is fitted into the canvas and centred, as the camera's picture fills the screen:
// a point of the screen lands on the canvas pixel under the same point of the camera frame.
//
// The canvas is drawn on the caller's thread and uploaded on the processing queue before the
// picture is made; deliveries run on the processing queue without the caller waiting, one at a
// time. The other factories load a picture without placing it; nothing in the camera uses them.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/gl/ImageOutput.h"
#include "platform/graphics/Image.h"

namespace tavo {

class VQPicture : public platform::ImageOutput, public std::enable_shared_from_this<VQPicture> {
public:
    using Context = std::shared_ptr<platform::ProcessingContext>;

    // The sticker `image` with its centre at `center` (screen points), turned clockwise by
    // `angle` (radians), its content `imageSize` (points) on a screen of `bgSize` (points).
    // Fails, making nothing, when the picture cannot be loaded (missing, the bundle's
    // placeholder, empty) or cannot be placed: the camera then leaves its sticker blend out.
    static platform::Result<std::shared_ptr<VQPicture>> make(const std::shared_ptr<platform::Image>& image,
                                                             platform::Point center, double angle,
                                                             platform::Size imageSize, platform::Size bgSize,
                                                             Context context = platform::ProcessingContext::shared());
    // The picture itself at its own size; with `smoothlyScaleOutput` it gets mipmaps for being
    // drawn much smaller than it is.
    static platform::Result<std::shared_ptr<VQPicture>> makeWithImage(
        const std::shared_ptr<platform::Image>& image, bool smoothlyScaleOutput = false,
        Context context = platform::ProcessingContext::shared());
    static platform::Result<std::shared_ptr<VQPicture>> makeWithData(
        const platform::Bytes& data, bool smoothlyScaleOutput = false,
        Context context = platform::ProcessingContext::shared());
    // A file URL ("file:///…") or path inside the app's own folders.
    static platform::Result<std::shared_ptr<VQPicture>> makeWithURL(
        const std::string& url, Context context = platform::ProcessingContext::shared());

    VQPicture(Context context, std::shared_ptr<platform::Framebuffer> texture);
    ~VQPicture() override;
    VQPicture(const VQPicture&) = delete;  // deliveries hold it while they run
    VQPicture& operator=(const VQPicture&) = delete;

    // Hands the picture to every target once, on the processing queue, then calls
    // `completion` there. False, and nothing delivered, while a delivery is still running.
    bool processImage();
    bool processImageWithCompletionHandler(std::function<void()> completion);

    // A target added after the picture was processed gets it at once.
    using ImageOutput::addTarget;
    void addTarget(const std::shared_ptr<platform::ImageInput>& target, int textureIndex) override;
    // Also forgets that the picture was processed.
    void removeAllTargets() override;

    // The size of what the picture delivers: the canvas for a placed sticker.
    // Kept for callers to come; nothing in the app calls it yet.
    platform::GLSize outputImageSize() const { return texture_->size(); }
    // Where the sticker was drawn: its centre on the canvas (pixels, y counted upwards from
    // the canvas's bottom edge, as the canvas is drawn), its scaled size and its turn.
    platform::Point canvasCenter() const { return canvasCenter_; }
    platform::Size scaledImageSize() const { return scaledImageSize_; }
    // The pixel size of the picture it was made from.
    platform::GLSize imagePixelSize() const { return imagePixelSize_; }
    double angle() const { return angle_; }
    bool processed() const { return processed_; }

private:
    static platform::Result<std::shared_ptr<VQPicture>> upload(const platform::Image& picture, bool smoothly,
                                                               Context context);
    void deliver(const platform::ImageOutput::Link& link);  // processing queue

    std::shared_ptr<platform::Framebuffer> texture_;  // kept for good; released on the queue
    platform::Point canvasCenter_;
    platform::Size scaledImageSize_;
    platform::GLSize imagePixelSize_;
    double angle_ = 0;
    std::atomic<bool> processed_{false};
    std::atomic<bool> delivering_{false};  // the one delivery in flight
};

}  // namespace tavo
