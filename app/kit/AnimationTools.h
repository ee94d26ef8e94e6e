#pragma once
// Builders of the few layer animations the screens share, and the outline of a curved
// shadow.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/AnimationGroup.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Animation.h"

namespace tavo {

// Hears an animation begin and end (finished false when it was removed early).
class AnimationToolsDelegate {
public:
    virtual ~AnimationToolsDelegate() = default;
    virtual void animationDidStart(platform::Animation& animation) {}
    virtual void animationDidStop(platform::Animation& animation, bool finished) {}
};

// A closed outline of straight lines and quadratic curves.
struct ShadowPath {
    enum class Kind { Move, Line, Quad, Close };
    struct Element {
        Kind kind;
        platform::Point point;    // the end point (none for Close)
        platform::Point control;  // Quad only
        bool operator==(const Element&) const = default;
    };
    std::vector<Element> elements;
};

class AnimationTools {
public:
    static std::shared_ptr<platform::Transition> getCATransition(double duration, platform::TransitionType type,
                                                                 platform::TransitionDirection subtype,
                                                                 std::weak_ptr<AnimationToolsDelegate> delegate);
    // 0.3 s, ease-out, kept at its end value (not removed when complete).
    // Kept for callers to come; nothing in the app calls these yet.
    static std::shared_ptr<platform::BasicAnimation> animationOpen(std::string keyPath,
                                                                   std::weak_ptr<AnimationToolsDelegate> delegate,
                                                                   long fromValue, long toValue);
    static ShadowPath bezierPathWithCurvedShadowForRect(const platform::Rect& rect);
    // Shrinks the bounds to nothing and moves to `point` within 0.5 s, in a 5-second group.
    // The width and height are not used.
    // Kept for callers to come; nothing in the app calls it yet.
    static std::shared_ptr<AnimationGroup> getCAAnimationGroupForPoint(platform::Point point, double width,
                                                                       double height);
};

}  // namespace tavo
