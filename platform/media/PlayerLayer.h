#pragma once
// The video surface of a QueuePlayer: holds the picture that is due for the renderer and
// places it aspect-fit inside the layer's bounds (letterboxed, centred, never cropped).
// The UI layer hosts it in a view, draws currentFrame() into videoRect(), and redraws
// when the frame handler runs. Main thread only.

#include <functional>
#include <memory>

#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/media/VideoFrame.h"

namespace platform {

class QueuePlayer;

struct VideoRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const VideoRect&) const = default;
};

class PlayerLayer final : public Object {
    TAVO_OBJECT(PlayerLayer, Object)
public:
    static std::shared_ptr<PlayerLayer> playerLayerWithPlayer(std::shared_ptr<QueuePlayer> player);

    const std::shared_ptr<QueuePlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<QueuePlayer> player);
    const VideoRect& bounds() const { return bounds_; }
    void setBounds(VideoRect bounds) { bounds_ = bounds; }

    VideoFrame currentFrame() const;  // empty without a player or a picture
    VideoRect videoRect() const;      // where currentFrame() goes; empty without a picture
    // Runs on the main thread whenever a new picture is due.
    void setFrameHandler(std::function<void()> handler) { frameHandler_ = std::move(handler); }

    // `size` scaled to fit `bounds` whole, centred.
    static VideoRect aspectFitRect(double width, double height, const VideoRect& bounds);

private:
    std::shared_ptr<QueuePlayer> player_;  // owned, as the phone's layer retains its player
    VideoRect bounds_;
    std::function<void()> frameHandler_;
    Subscription frames_;
};

}  // namespace platform
