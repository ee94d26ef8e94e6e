/*
 * Drives what appears near and after the end of a video, building the end screen on first use and
 * then only hiding or showing it again.
 */
#include "app/playback/PlayerListEnd.h"

#include "app/player/PlayListManager.h"

namespace tavo {

using namespace platform;

void PlayerListEnd::follow(std::int64_t remaining, double playerWidth) {
    auto list = PlayListManager::sharedInstance();
    // Equality, not a range, keeps the following ticks from asking for the list again.
    if (remaining == 20 && list->playList().empty()) list->refresh();
    nextUp_.follow(remaining, list->nextPlayItem().get(), playerWidth);
}

void PlayerListEnd::prepareEndScreen(View& host) {
    if (endScreen_) return;
    // The button's action holds the host weakly, so the end screen does not keep its own host
    // alive.
    endScreen_ = std::make_unique<PlayerEndScreen>(host, [weak = host.weakFromThis<View>(), replay = replay_] {
        if (weak.lock()) replay();
    });
}

void PlayerListEnd::showEndScreen(View& host, bool toFront) {
    prepareEndScreen(host);
    endScreen_->setHidden(false);
    if (toFront) host.bringSubviewToFront(endScreen_->view().get());
}

void PlayerListEnd::hideEndScreen() {
    if (endScreen_) endScreen_->setHidden(true);
}

}  // namespace tavo
