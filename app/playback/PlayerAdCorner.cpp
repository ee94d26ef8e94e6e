/*
 * Shows the ad corner's three views together, then lets the playing ad decide about the details
 * button. The texts come from AdCountdown, fed with what the engine reports.
 */
#include "app/playback/PlayerAdCorner.h"

#include "app/playback/AdCountdown.h"
#include "app/player/VideoPlayer.h"

namespace tavo {

void PlayerAdCorner::bind(platform::OutletTable& outlets) {
    outlets.bind("adDurationLabel", durationLabel_);
    outlets.bind("adImageBgImageView", background_);
    outlets.bind("adDetailButton", detailButton_);
}

void PlayerAdCorner::setShown(bool shown, const VideoPlayer& engine) {
    // A view that the interface file did not connect is skipped.
    for (const std::shared_ptr<platform::View>& view :
         std::initializer_list<std::shared_ptr<platform::View>>{durationLabel_, background_, detailButton_})
        if (view) view->setHidden(!shown);
    if (!shown) return;
    // Must follow the loop, which has just shown the button; with no current ad it stays shown.
    if (auto ad = engine.getCurrentAdModule(); ad && detailButton_)
        detailButton_->setHidden(!AdCountdown::hasDetails(ad.get()));
}

void PlayerAdCorner::showWholeDuration(const VideoPlayer& engine) {
    if (durationLabel_) durationLabel_->setText(AdCountdown::text(engine.getCurrentAdDuration()));
}

void PlayerAdCorner::showTimeLeft(const VideoPlayer& engine, double played) {
    auto ad = engine.getCurrentAdModule();
    // Asked again on each tick, because the next ad may differ in having a page.
    if (ad && detailButton_) detailButton_->setHidden(!AdCountdown::hasDetails(ad.get()));
    if (durationLabel_) durationLabel_->setText(AdCountdown::text(AdCountdown::secondsLeft(engine, ad.get(), played)));
}

void PlayerAdCorner::hideDetails() {
    if (detailButton_) detailButton_->setHidden(true);
}

}  // namespace tavo
