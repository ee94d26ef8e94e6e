/*
 * Turns clock time into a curved progress value and applies it to a layer's shown state. Whatever
 * draws asks progressAt() first and passes a value it returns to apply(); no value means nothing
 * is shown at that time.
 */
#include "platform/ui/Animation.h"

#include "platform/ui/Layer.h"

namespace platform {

double Animation::activeDuration() const {
    // Tested first, so a forever animation never enters the product below. Otherwise 0.5 seconds,
    // 3 repeats and autoreverse give 0.5 * 3 * 2 = 3 seconds.
    if (repeatCount >= kForever) return std::numeric_limits<double>::infinity();
    double cycles = repeatCount > 0 ? repeatCount : 1;
    return duration * cycles * (autoreverses ? 2 : 1);
}

std::optional<double> Animation::progressAt(double now) const {
    double local = now - beginTime_;
    if (local < 0) return fillBackwards ? std::optional<double>(curve.value(0)) : std::nullopt;
    double active = activeDuration();
    if (local >= active) {
        if (!fillForwards) return std::nullopt;
        double cycles = repeatCount > 0 ? repeatCount : 1;
        bool endsReversed = autoreverses;
        double frac = cycles - std::floor(cycles);
        // A whole number of repeats ends at the end value, or back at the start when
        // autoreversing.
        if (frac == 0) return curve.value(endsReversed ? 0 : 1);
        return curve.value(frac);
    }
    // Reached with zero duration only when repeating forever; it avoids dividing by zero.
    if (duration <= 0) return curve.value(1);
    double phase = local / duration;
    double cycle = std::floor(phase);
    double frac = phase - cycle;
    if (autoreverses) {
        long long step = static_cast<long long>(cycle);
        // Odd steps run backwards: with a duration of 1, time 1.25 is step 1 and its 0.25 becomes
        // 0.75.
        if (step % 2 == 1) frac = 1 - frac;
    }
    return curve.value(frac);
}

void BasicAnimation::apply(LayerState& state, double progress) const {
    auto target = to ? to : state.value(keyPath);
    auto start = from ? from : capturedFrom_;
    if (!target || !start) return;
    state.setValue(keyPath, interpolate(*start, *target, progress));
}

Rect Transition::oldLookRectAt(const Rect& place) const {
    // An empty old place has no size to scale from, so the old rect is used as it was.
    if (oldPlace_.isEmpty()) return oldLookRect_;
    // A layer that grew or shrank stretches its old look along with it.
    double sx = place.width() / oldPlace_.width(), sy = place.height() / oldPlace_.height();
    return {place.x() + (oldLookRect_.x() - oldPlace_.x()) * sx, place.y() + (oldLookRect_.y() - oldPlace_.y()) * sy,
            oldLookRect_.width() * sx, oldLookRect_.height() * sy};
}

}  // namespace platform
