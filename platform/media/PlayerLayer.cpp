#include "platform/media/PlayerLayer.h"

#include <cairo.h>

#include "platform/graphics/Image.h"
#include "platform/media/FrameSink.h"
#include "platform/media/QueuePlayer.h"
#include "platform/ui/Transaction.h"

namespace platform {
namespace {
cairo_user_data_key_t frameBufferKey;
}  // namespace

PlayerLayer::PlayerLayer() { setContentsGravity(ContentsGravity::ResizeAspect); }

std::shared_ptr<PlayerLayer> PlayerLayer::playerLayerWithPlayer(std::shared_ptr<QueuePlayer> player) {
    auto layer = make<PlayerLayer>();
    layer->setPlayer(std::move(player));
    return layer;
}

void PlayerLayer::setPlayer(std::shared_ptr<QueuePlayer> player) {
    frames_.cancel();
    player_ = std::move(player);
    setContents(nullptr);
    if (!player_) return;
    frames_ = player_->videoOutput()->observe([this] {
        // The subscription ends with the layer, so `this` is alive here.
        showLatestFrame();
    });
    showLatestFrame();
}

void PlayerLayer::showLatestFrame() {
    VideoFrame frame = currentFrame();
    if (frame.empty()) return;
    // A new picture replaces the old one at once: a video frame never cross-fades.
    Transaction::begin();
    Transaction::setDisableActions(true);
    setContents(imageFromFrame(frame));
    Transaction::commit();
    if (frameHandler_) frameHandler_();
}

VideoFrame PlayerLayer::currentFrame() const { return player_ ? player_->videoOutput()->latestFrame() : VideoFrame{}; }

Rect PlayerLayer::videoRect() const {
    VideoFrame frame = currentFrame();
    if (frame.empty()) return {};
    return contentsRect(Size{double(frame.width), double(frame.height)}, bounds(), ContentsGravity::ResizeAspect);
}

std::shared_ptr<Image> PlayerLayer::imageFromFrame(const VideoFrame& frame) {
    if (frame.empty()) return nullptr;
    // The surface borrows the frame's pixels; its user data keeps the buffer alive until
    // the last picture made from it is gone. Frames are never written after hand-over.
    auto* pixels = const_cast<unsigned char*>(frame.pixels());
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, frame.width, frame.height, frame.stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto* keepAlive = new std::shared_ptr<const std::vector<std::uint8_t>>(frame.buffer);
    cairo_surface_set_user_data(surface, &frameBufferKey, keepAlive, [](void* data) {
        delete static_cast<std::shared_ptr<const std::vector<std::uint8_t>>*>(data);
    });
    auto image = Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace platform
