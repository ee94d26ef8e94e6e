#pragma once
// Layer animations. An animation is added to a layer under a key (adding another under the
// same key replaces it) and shows over the model values while it runs; the model never
// changes. Times are Clock::current().monotonic() seconds, so a ManualClock drives them.
// The start callback runs when the animation begins (after its delay); the stop callback
// runs with finished = true after the last repeat, or with false when it is removed or
// replaced early (including by the platform when the app enters the background).

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AnimatableValue.h"
#include "platform/ui/TimingCurve.h"

namespace platform {

struct LayerState;

class Animation : public Object {
    TAVO_OBJECT(Animation, Object)
public:
    static constexpr float kForever = std::numeric_limits<float>::max();

    double duration = 0.25;
    double delay = 0;  // seconds after adding before it begins
    TimingCurve curve = TimingCurve::standard();
    float repeatCount = 0;  // 0 and 1: once; kForever: without end
    bool autoreverses = false;
    bool removedOnCompletion = true;  // false keeps it (and its last frame) on the layer
    bool fillForwards = false;        // after the end, keep showing the end value
    bool fillBackwards = false;       // during the delay, show the start value already
    std::function<void(Animation&)> onStart;
    std::function<void(Animation&, bool finished)> onStop;

    // Seconds from begin to end of all repeats; infinity for kForever.
    double activeDuration() const;
    // The timing-curved share of one cycle at `now`, or nothing when it shows nothing then.
    std::optional<double> progressAt(double now) const;
    bool isFinite() const { return std::isfinite(activeDuration()); }

    // Set by the layer when added.
    double beginTime() const { return beginTime_; }

    virtual void apply(LayerState& state, double progress) const {}

private:
    friend class Layer;
    double beginTime_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

// Moves one property ("opacity", "position", "bounds", "transform", "backgroundColor",
// "transform.rotation.z", "transform.rotation", "transform.scale",
// "transform.translation.x", "transform.translation.y") from `from` to `to`. A missing
// `from` is the value shown when the animation is added; a missing `to` the model value.
class BasicAnimation : public Animation {
    TAVO_OBJECT(BasicAnimation, Animation)
public:
    BasicAnimation() = default;
    explicit BasicAnimation(std::string keyPath) : keyPath(std::move(keyPath)) {}

    std::string keyPath;
    std::optional<AnimatableValue> from;
    std::optional<AnimatableValue> to;

    void apply(LayerState& state, double progress) const override;

private:
    friend class Layer;
    std::optional<AnimatableValue> capturedFrom_;  // the value shown when added, for a missing `from`
};

enum class TransitionType { Fade, MoveIn, Push, Reveal };
enum class TransitionDirection { FromRight, FromLeft, FromTop, FromBottom };

// A change of a layer's whole look, from what the last frame showed of it to what it shows
// now: fade crosses over; move in slides the new look over the old from `direction`;
// push slides both; reveal slides the old look away from over the new. The old look is
// the last frame's pixels of the part of the layer its clip let show (whatever covered it
// included), and it goes where the layer goes: a row that scrolls mid-fade takes its old
// picture along. A layer the last frame did not draw (a reused cell put back in the list)
// has no old look and fades in from nothing.
class Transition : public Animation {
    TAVO_OBJECT(Transition, Animation)
public:
    TransitionType type = TransitionType::Fade;
    TransitionDirection direction = TransitionDirection::FromLeft;

    // Set when added, in frame pixels: the old look, where it was, and where the whole
    // layer was then.
    const std::shared_ptr<Image>& oldLook() const { return oldLook_; }
    const Rect& oldLookRect() const { return oldLookRect_; }
    const Rect& oldPlace() const { return oldPlace_; }
    // Where the old look shows while the whole layer is at `place`.
    Rect oldLookRectAt(const Rect& place) const;

private:
    friend class Layer;
    std::shared_ptr<Image> oldLook_;
    Rect oldLookRect_;
    Rect oldPlace_;
};

}  // namespace platform
