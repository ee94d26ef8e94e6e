/*
 * Keeps the slider and the two time labels in step with playback, turning seconds into a share of
 * the duration. The labels may be missing, but showBuffered needs buildSlider to have run.
 */
#include "app/playback/PlayerProgress.h"

#include <algorithm>
#include <cmath>

#include "app/playback/CustomSlider.h"
#include "app/services/Tools.h"

namespace tavo {

using namespace platform;

void PlayerProgress::bind(OutletTable& outlets) {
    outlets.bind("currentTimeLabel", currentTime_);
    outlets.bind("totalTimeLabel", totalTime_);
}

void PlayerProgress::buildSlider(const std::shared_ptr<View>& panel, const Button* fullscreenButton, const void* owner,
                                 Moves moves) {
    double height = panel ? panel->frame().height() : 44;
    slider_ = make<CustomSlider>(Rect{34, 5, 244, height});
    slider_->setShowCache(true);
    slider_->setCacheValue(0);
    if (panel) {
        // Placed below the full-screen button so that the slider does not cover it where they
        // overlap.
        if (fullscreenButton && fullscreenButton->superview() == panel)
            panel->insertSubviewBelow(slider_, fullscreenButton);
        else
            panel->addSubview(slider_);
    }
    // A value change applies the seek, while a drag inside only previews it, so they go to
    // separate callbacks.
    slider_->addTarget(
        owner, [changed = std::move(moves.changed)](Control&) { changed(); }, ControlEventValueChanged);
    slider_->addTarget(
        owner, [dragged = std::move(moves.dragged)](Control&) { dragged(); }, ControlEventTouchDragInside);
}

void PlayerProgress::show(double position, std::int64_t duration) {
    if (totalTime_) totalTime_->setText("/" + Tools::formatTime(duration));
    // Checked before the cast below, since converting NaN or infinity to an integer is undefined.
    if (!std::isfinite(position)) position = 0;
    setCurrentText(Tools::formatTime(std::int64_t(position)));
    if (slider_) slider_->setValue(share(position, duration));
}

void PlayerProgress::showBuffered(double seconds, std::int64_t duration) {
    // The minimum caps the share at 1: 130 s buffered of a 120 s video counts as 120.
    slider_->setCacheValue(duration > 0 ? float(std::min(double(duration), seconds) / double(duration)) : 0.0f);
}

void PlayerProgress::setCurrentText(const std::string& text) {
    if (currentTime_) currentTime_->setText(text);
}

double PlayerProgress::share(double seconds, std::int64_t duration) {
    // A clip under one second has no whole second to divide by: it shows no progress.
    if (duration <= 0 || !std::isfinite(seconds)) return 0;
    // For example, 30 s of 120 gives 0.25.
    return seconds / double(duration);
}

}  // namespace tavo
