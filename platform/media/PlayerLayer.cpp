#include "platform/media/PlayerLayer.h"

#include <algorithm>

#include "platform/media/FrameSink.h"
#include "platform/media/QueuePlayer.h"

namespace platform {

std::shared_ptr<PlayerLayer> PlayerLayer::playerLayerWithPlayer(std::shared_ptr<QueuePlayer> player) {
    auto layer = make<PlayerLayer>();
    layer->setPlayer(std::move(player));
    return layer;
}

void PlayerLayer::setPlayer(std::shared_ptr<QueuePlayer> player) {
    frames_.cancel();
    player_ = std::move(player);
    if (!player_) return;
    frames_ = player_->videoOutput()->observe([this] {
        // The subscription ends with the layer, so `this` is alive here.
        if (frameHandler_) frameHandler_();
    });
}

VideoFrame PlayerLayer::currentFrame() const {
    return player_ ? player_->videoOutput()->latestFrame() : VideoFrame{};
}

VideoRect PlayerLayer::videoRect() const {
    VideoFrame frame = currentFrame();
    if (frame.empty()) return {};
    return aspectFitRect(frame.width, frame.height, bounds_);
}

VideoRect PlayerLayer::aspectFitRect(double width, double height, const VideoRect& bounds) {
    if (width <= 0 || height <= 0 || bounds.width <= 0 || bounds.height <= 0) return {};
    const double scale = std::min(bounds.width / width, bounds.height / height);
    const double fittedWidth = width * scale, fittedHeight = height * scale;
    return {bounds.x + (bounds.width - fittedWidth) / 2, bounds.y + (bounds.height - fittedHeight) / 2, fittedWidth,
            fittedHeight};
}

}  // namespace platform
