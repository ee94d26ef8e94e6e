/*
 * Stacks the video surface under the backdrop and hands stills to a loader made on first use.
 */
#include "app/playback/PlayerPicture.h"

#include "app/playback/PlayerStill.h"
#include "app/services/Video.h"

namespace tavo {

using namespace platform;

PlayerPicture::PlayerPicture(std::function<std::shared_ptr<Video>()> playing) : playing_(std::move(playing)) {}

// Defined here because the header only declares PlayerStill, and unique_ptr needs the full type to
// delete it.
PlayerPicture::~PlayerPicture() = default;

void PlayerPicture::bind(OutletTable& outlets) { outlets.bind("backgroundView", backdrop_); }

void PlayerPicture::setBackdropHidden(bool hidden) {
    if (backdrop_) backdrop_->setHidden(hidden);
}

void PlayerPicture::loadStill(const std::shared_ptr<Video>& video) {
    // The loader is given the backdrop as it is now, so bind has to come first.
    if (!still_) still_ = std::make_unique<PlayerStill>(backdrop_, playing_);
    still_->load(video);
}

void PlayerPicture::placeSurface(View& host, const std::shared_ptr<View>& surface, double width, double height,
                                 bool always) {
    if (!surface || !backdrop_) return;
    // Without always, a surface already in a view keeps its frame as well as its place.
    if (!always && surface->superview()) return;
    surface->setFrame({0, 0, width, height});
    surface->setExclusiveTouch(true);
    host.insertSubviewBelow(surface, backdrop_.get());
}

}  // namespace tavo
