#pragma once
// The engine's video surface: a view whose picture layer fills it and shows the queue
// player's current picture. The player view on screen sizes it and puts it in its own
// hierarchy; the engine only takes it out again.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {
class PlayerLayer;
class QueuePlayer;
}  // namespace platform

namespace tavo {

class AVPlayerView : public platform::View {
    TAVO_OBJECT(AVPlayerView, platform::View)
public:
    // The only gravity this surface knows: the whole picture, letterboxed.
    static constexpr const char* kVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";

    AVPlayerView();

    void setPlayer(std::shared_ptr<platform::QueuePlayer> player);
    std::shared_ptr<platform::QueuePlayer> player() const;
    void setVideoFillMode(std::string gravity) { videoFillMode_ = std::move(gravity); }
    const std::string& videoFillMode() const { return videoFillMode_; }
    const std::shared_ptr<platform::PlayerLayer>& playerLayer() const { return playerLayer_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<platform::PlayerLayer> playerLayer_;  // owned; a sublayer of the view's layer
    std::string videoFillMode_ = kVideoGravityResizeAspect;
};

}  // namespace tavo
