#pragma once
// The video surface of a QueuePlayer: a UI layer whose contents are the player's picture
// that is due, placed aspect-fit (letterboxed, centred, never cropped). Add it to a view's
// layer; each new frame replaces the contents on the main thread, so the renderer shows
// it on its next pass. Main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/Subscription.h"
#include "platform/media/VideoFrame.h"
#include "platform/ui/Layer.h"

namespace platform {

class QueuePlayer;

class PlayerLayer final : public Layer {
    TAVO_OBJECT(PlayerLayer, Layer)
public:
    PlayerLayer();
    static std::shared_ptr<PlayerLayer> playerLayerWithPlayer(std::shared_ptr<QueuePlayer> player);

    const std::shared_ptr<QueuePlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<QueuePlayer> player);

    VideoFrame currentFrame() const;  // empty without a player or a picture
    Rect videoRect() const;           // where currentFrame() shows; empty without a picture
    // Runs on the main thread after each new picture became the contents.
    void setFrameHandler(std::function<void()> handler) { frameHandler_ = std::move(handler); }

    // The frame's pixels as a picture, sharing the buffer (no copy).
    static std::shared_ptr<Image> imageFromFrame(const VideoFrame& frame);

private:
    void showLatestFrame();

    std::shared_ptr<QueuePlayer> player_;  // owned, as the phone's layer retains its player
    std::function<void()> frameHandler_;
    Subscription frames_;
};

}  // namespace platform
