/*
 * Builds animations that the caller still has to attach to a layer, and a shadow outline that is
 * plain geometry. Each call makes fresh objects and keeps no state between calls. The two builders
 * that take a delegate finish by wiring it through one helper, after the animation's own settings;
 * the point group takes none.
 */
#include "app/kit/AnimationTools.h"

namespace tavo {
using platform::Animation;
using platform::Point;

namespace {
// Both callbacks hold the listener weakly, so an animation does not keep its listener alive, and
// an event for one that is gone is dropped. Callbacks set on the animation earlier are replaced.
void tellDelegate(Animation& animation, std::weak_ptr<AnimationToolsDelegate> delegate) {
    animation.onStart = [delegate](Animation& started) {
        if (auto listener = delegate.lock()) listener->animationDidStart(started);
    };
    animation.onStop = [delegate](Animation& stopped, bool finished) {
        if (auto listener = delegate.lock()) listener->animationDidStop(stopped, finished);
    };
}
}  // namespace

std::shared_ptr<platform::Transition> AnimationTools::getCATransition(double duration, platform::TransitionType type,
                                                                      platform::TransitionDirection subtype,
                                                                      std::weak_ptr<AnimationToolsDelegate> delegate) {
    auto transition = platform::make<platform::Transition>();
    transition->duration = duration;
    transition->type = type;
    transition->direction = subtype;
    transition->fillForwards = true;
    transition->removedOnCompletion = true;
    tellDelegate(*transition, std::move(delegate));
    return transition;
}

std::shared_ptr<platform::BasicAnimation> AnimationTools::animationOpen(std::string keyPath,
                                                                        std::weak_ptr<AnimationToolsDelegate> delegate,
                                                                        long fromValue, long toValue) {
    auto animation = platform::make<platform::BasicAnimation>(std::move(keyPath));
    animation->from = static_cast<double>(fromValue);
    animation->to = static_cast<double>(toValue);
    animation->duration = 0.3;
    animation->curve = platform::TimingCurve::easeOut();
    animation->autoreverses = false;
    animation->fillForwards = true;
    animation->removedOnCompletion = false;
    tellDelegate(*animation, std::move(delegate));
    return animation;
}

ShadowPath AnimationTools::bezierPathWithCurvedShadowForRect(const platform::Rect& rect) {
    using Kind = ShadowPath::Kind;
    const double w = rect.width(), h = rect.height();
    // For a 100 by 50 rect at zero, the lower corners lie at y 60 and the control point at (50,
    // 45), so the lower edge bends in to y 52.5 halfway along.
    return ShadowPath{{{Kind::Move, rect.origin, {}},
                       {Kind::Line, {0, h + 10}, {}},
                       {Kind::Quad, {w, h + 10}, {w / 2, h - 5}},
                       {Kind::Line, {w, 0}, {}},
                       {Kind::Line, rect.origin, {}},
                       {Kind::Close, {}, {}}}};
}

std::shared_ptr<AnimationGroup> AnimationTools::getCAAnimationGroupForPoint(Point point, double, double) {
    auto shrink = platform::make<platform::BasicAnimation>("bounds");
    shrink->to = platform::Rect();
    shrink->duration = 0.5;
    shrink->removedOnCompletion = true;
    auto move = platform::make<platform::BasicAnimation>("position");
    move->to = point;
    move->duration = 0.5;
    move->curve = platform::TimingCurve::easeIn();
    auto group = platform::make<AnimationGroup>();
    group->animations = {shrink, move};
    // Both children finish at progress 0.1 of the group and hold the empty bounds and the point
    // for the remaining 4.5 seconds.
    group->duration = 5.0;
    group->repeatCount = 0;
    return group;
}

}  // namespace tavo
