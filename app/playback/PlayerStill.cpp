/*
 * Shows a stock backdrop at once and swaps in the video's picture when the loader answers, with
 * one request at a time. The request id and video id sit in a shared record that the callbacks
 * hold weakly, so an answer after destruction finds nothing to touch.
 */
#include "app/playback/PlayerStill.h"

#include "app/services/Video.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/RemoteImageLoader.h"

namespace tavo {

using namespace platform;

PlayerStill::PlayerStill(std::shared_ptr<ImageView> view, std::function<std::shared_ptr<Video>()> playing)
    : view_(std::move(view)), playing_(std::move(playing)) {}

PlayerStill::~PlayerStill() {
    if (pending_->id) RemoteImageLoader::sharedInstance()->cancel(pending_->id);
}

void PlayerStill::load(const std::shared_ptr<Video>& video) {
    if (!video || !view_) return;
    std::string id = video->flvid().value_or("");
    // The backdrop counts as an image too, so a second call for the same video leaves the view as
    // it is.
    if (id == pending_->videoId && (pending_->id || view_->image())) return;
    auto loader = RemoteImageLoader::sharedInstance();
    if (pending_->id) loader->cancel(pending_->id);
    pending_->id = 0;
    // Recorded before the early return below, so a video without a picture is remembered as well.
    pending_->videoId = id;
    view_->setImage(imageNamed("buffer_bg_small"));
    if (!video->img() || video->img()->empty()) return;
    std::weak_ptr<Pending> pending = pending_;
    auto view = std::weak_ptr<ImageView>(view_);
    auto playing = playing_;
    pending_->id = loader->loadImage(
        *video->img(),
        [pending, view, playing, id](const std::shared_ptr<Image>& image, ImageCacheType) {
            auto waiting = pending.lock();
            if (!waiting) return;
            waiting->id = 0;
            auto now = playing();
            auto shown = view.lock();
            // The id must match both the video playing now and the last one asked for.
            if (!shown || !now || now->flvid().value_or("") != id || id != waiting->videoId) return;
            shown->setImage(image);
        },
        [pending](const Error&) {
            if (auto waiting = pending.lock()) waiting->id = 0;
        });
}

}  // namespace tavo
