/*
 * Shows a player through a layer placed inside the view's own; the player is held by that layer,
 * not by a member here.
 */
#include "app/player/AVPlayerView.h"

#include "platform/media/PlayerLayer.h"
#include "platform/media/QueuePlayer.h"

namespace tavo {

AVPlayerView::AVPlayerView() : playerLayer_(platform::make<platform::PlayerLayer>()) {
    layer()->addSublayer(playerLayer_);
}

void AVPlayerView::setPlayer(std::shared_ptr<platform::QueuePlayer> player) {
    playerLayer_->setPlayer(std::move(player));
}

std::shared_ptr<platform::QueuePlayer> AVPlayerView::player() const { return playerLayer_->player(); }

// The sublayer's frame is set again at each layout pass.
void AVPlayerView::layoutSubviews() { playerLayer_->setFrame(bounds()); }

}  // namespace tavo
