#pragma once
// The pre-roll ad's corner of both players, from their interface files: the count-down of
// the ads' time left over its backdrop, and the details button of an ad that has a page.
// Main thread only.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace tavo {

class VideoPlayer;

class PlayerAdCorner {
public:
    // Binds the corner's views to their outlet names; the corner must then stay in place.
    void bind(platform::OutletTable& outlets);

    const std::shared_ptr<platform::Label>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<platform::ImageView>& background() const { return background_; }
    const std::shared_ptr<platform::Button>& detailButton() const { return detailButton_; }

    // Shows or hides the corner; shown, the details button follows the playing ad.
    void setShown(bool shown, const VideoPlayer& engine);
    // The whole ads' time, as the loading step starts.
    void showWholeDuration(const VideoPlayer& engine);
    // A tick while the ads play: `played` seconds of the playing ad have passed.
    void showTimeLeft(const VideoPlayer& engine, double played);
    void hideDetails();

private:
    std::shared_ptr<platform::Label> durationLabel_;
    std::shared_ptr<platform::ImageView> background_;
    std::shared_ptr<platform::Button> detailButton_;
};

}  // namespace tavo
