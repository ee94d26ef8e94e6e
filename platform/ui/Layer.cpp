/*
 * Holds each layer's model, its place in the tree and its running animations, and computes what
 * shows at a given time by applying those animations to a copy of the model. A property change
 * updates the model at once and may add an animation from the value now showing to the new one.
 * Run-loop timers start and finish animations, and their callbacks run after the lists are
 * updated. Changes in any layer raise one shared count.
 */
#include "platform/ui/Layer.h"

#include <algorithm>
#include <iterator>
#include <atomic>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Transaction.h"

namespace platform {
namespace {
std::atomic<std::uint64_t> changes{1};

double now() { return Clock::current().monotonic(); }
}  // namespace

// ---- LayerState ----

Rect LayerState::frame() const {
    // The anchor point is put at the origin so that the transform turns and scales about it.
    // Bounds 100 by 50 with a centred anchor give (-50, -25, 100, 50); a position of (200, 100)
    // then gives the frame (150, 75, 100, 50). The bounds' origin plays no part.
    Rect local{-bounds.width() * anchorPoint.x, -bounds.height() * anchorPoint.y, bounds.width(), bounds.height()};
    Rect mapped = transform.isIdentity() ? local : transform.apply(local);
    return mapped.offsetBy(position.x, position.y);
}

std::optional<AnimatableValue> LayerState::value(std::string_view key) const {
    if (key == "opacity") return opacity;
    if (key == "position") return position;
    if (key == "position.x") return position.x;
    if (key == "position.y") return position.y;
    if (key == "bounds") return bounds;
    if (key == "transform") return transform;
    if (key == "backgroundColor") return backgroundColor;
    // The remaining keys read one part of the transform. The scale is reported from the x axis
    // alone, though setting it writes both axes.
    auto parts = transform.decompose();
    if (key == "transform.rotation.z" || key == "transform.rotation") return parts.rotation;
    if (key == "transform.scale") return parts.scaleX;
    if (key == "transform.translation.x") return parts.translateX;
    if (key == "transform.translation.y") return parts.translateY;
    return std::nullopt;
}

void LayerState::setValue(std::string_view key, const AnimatableValue& v) {
    // For the numeric keys a value of another type counts as 0; the whole-value keys, such as
    // "position", ignore a value of the wrong type.
    auto number = [&] { return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0; };
    if (key == "opacity")
        opacity = number();
    else if (key == "position" && std::holds_alternative<Point>(v))
        position = std::get<Point>(v);
    else if (key == "position.x")
        position.x = number();
    else if (key == "position.y")
        position.y = number();
    else if (key == "bounds" && std::holds_alternative<Rect>(v))
        bounds = std::get<Rect>(v);
    else if (key == "transform" && std::holds_alternative<AffineTransform>(v))
        transform = std::get<AffineTransform>(v);
    else if (key == "backgroundColor" && std::holds_alternative<Color>(v))
        backgroundColor = std::get<Color>(v);
    else if (key.starts_with("transform.")) {
        // The transform is split, one part replaced and the whole rebuilt, so that setting the
        // rotation keeps the scale and translation.
        auto parts = transform.decompose();
        if (key == "transform.rotation.z" || key == "transform.rotation")
            parts.rotation = number();
        else if (key == "transform.scale")
            parts.scaleX = parts.scaleY = number();
        else if (key == "transform.translation.x")
            parts.translateX = number();
        else if (key == "transform.translation.y")
            parts.translateY = number();
        transform = AffineTransform::compose(parts);
    }
}

// ---- Layer ----

std::uint64_t Layer::changeCount() { return changes.load(); }
void Layer::markChanged() { changes.fetch_add(1); }

Layer::~Layer() {
    for (auto& sub : sublayers_) sub->superlayer_.reset();
}

void Layer::changeState(std::string_view key, const std::function<void(LayerState&)>& change) {
    // Read from the presentation before the model changes: a change made halfway through an
    // animation continues from what shows, not from the old model value. With opacity going from 0
    // to 1 and now showing 0.4, a new target of 0 starts at 0.4.
    auto old = presentation().value(key);
    LayerState before = model_;
    change(model_);
    auto updated = model_.value(key);
    // This compares model values, so setting the value the model already holds leaves a running
    // animation towards it untouched.
    if (before.value(key) == updated) return;
    markChanged();
    // The model has its new value by now; leaving here just means that no new animation is added.
    if (Transaction::disableActions() || !old || !updated) return;
    // Nothing to show moving, unless a running animation of the key is to be replaced.
    if (*old == *updated && !animationForKey(key)) return;
    // A delegate's answer is final: when it returns nothing, the implicit animation of a
    // standalone layer is not used instead.
    std::optional<LayerAction> action;
    if (delegate_)
        action = delegate_->actionForLayer(*this, key);
    else if (wasRendered_)
        action = LayerAction{Transaction::animationDuration(), 0, TimingCurve::standard(), nullptr};
    if (!action || action->duration <= 0) return;
    auto animation = make<BasicAnimation>(std::string(key));
    animation->from = old;
    animation->to = updated;
    animation->duration = action->duration;
    animation->delay = action->delay;
    animation->curve = action->curve;
    // The model already holds the end value. Without this fill the layer would show that value
    // during the delay and then jump back to the start.
    animation->fillBackwards = action->delay > 0;
    if (action->onStop) {
        animation->onStop = [stop = action->onStop](Animation&, bool finished) { stop(finished); };
    }
    // Using the property's key replaces the animation that an earlier change of the same property
    // added.
    addAnimation(animation, std::string(key));
}

void Layer::setFrame(const Rect& frame) {
    // The frame sets the untransformed size and places the anchor point inside it.
    Rect b = model_.bounds;
    // Only the size is replaced; the bounds' origin, which scrolls the sublayers, stays.
    b.size = frame.size;
    setBounds(b);
    // With a centred anchor, the frame (10, 20, 100, 50) gives the position (60, 45).
    setPosition({frame.x() + frame.width() * model_.anchorPoint.x, frame.y() + frame.height() * model_.anchorPoint.y});
}
void Layer::setBounds(const Rect& bounds) {
    changeState("bounds", [&](LayerState& s) { s.bounds = bounds; });
}
void Layer::setPosition(Point position) {
    changeState("position", [&](LayerState& s) { s.position = position; });
}
void Layer::setAnchorPoint(Point anchor) {
    // The position stays, so the frame shifts around it, and no action is asked for: the move is
    // not animated.
    model_.anchorPoint = anchor;
    markChanged();
}
void Layer::setTransform(const AffineTransform& transform) {
    changeState("transform", [&](LayerState& s) { s.transform = transform; });
}
void Layer::setOpacity(double opacity) {
    changeState("opacity", [&](LayerState& s) { s.opacity = std::clamp(opacity, 0.0, 1.0); });
}
void Layer::setBackgroundColor(const Color& color) {
    // Counted before the model changes, since the comparison needs the old colour. Setting the
    // same colour again does not count as a new look.
    if (model_.backgroundColor != color) ++lookChangesSinceRendered_;
    changeState("backgroundColor", [&](LayerState& s) { s.backgroundColor = color; });
}

template <typename T>
static void assign(T& field, const T& value) {
    // For the contents this compares pointers: the same picture object is no change, but an equal
    // copy is.
    if (field == value) return;
    field = value;
    Layer::markChanged();
}
void Layer::setHidden(bool hidden) { assign(hidden_, hidden); }
void Layer::setMasksToBounds(bool masks) { assign(masksToBounds_, masks); }
void Layer::setCornerRadius(double radius) { assign(cornerRadius_, radius); }
void Layer::setBorderWidth(double width) { assign(borderWidth_, width); }
void Layer::setBorderColor(const Color& color) { assign(borderColor_, color); }
void Layer::setContents(std::shared_ptr<Image> contents) {
    if (contents_ != contents) ++lookChangesSinceRendered_;
    assign(contents_, contents);
}
void Layer::setContentsGravity(ContentsGravity gravity) { assign(contentsGravity_, gravity); }

Rect Layer::contentsRect(Size size, const Rect& b, ContentsGravity gravity) {
    // An empty picture has no ratio to scale by; returning here also avoids a division by zero
    // below.
    if (size.width <= 0 || size.height <= 0) return b;
    switch (gravity) {
        case ContentsGravity::Resize: return b;
        case ContentsGravity::ResizeAspect:
        case ContentsGravity::ResizeAspectFill: {
            double sx = b.width() / size.width, sy = b.height() / size.height;
            // The smaller scale fits the whole picture in, the larger covers the bounds. A 200 by
            // 100 picture in 100 by 100 bounds has scales 0.5 and 1: aspect gives 100 by 50,
            // aspect fill 200 by 100, reaching 50 past the left and right edges.
            double s = gravity == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
            double w = size.width * s, h = size.height * s;
            return {b.midX() - w / 2, b.midY() - h / 2, w, h};
        }
        default: break;
    }
    // The other gravities keep the picture's own size. It starts out centred; the sides then move
    // one axis and the corners both, while Center changes neither.
    double x = b.midX() - size.width / 2, y = b.midY() - size.height / 2;
    switch (gravity) {
        case ContentsGravity::Top: y = b.minY(); break;
        case ContentsGravity::Bottom: y = b.maxY() - size.height; break;
        case ContentsGravity::Left: x = b.minX(); break;
        case ContentsGravity::Right: x = b.maxX() - size.width; break;
        case ContentsGravity::TopLeft:
            x = b.minX();
            y = b.minY();
            break;
        case ContentsGravity::TopRight:
            x = b.maxX() - size.width;
            y = b.minY();
            break;
        case ContentsGravity::BottomLeft:
            x = b.minX();
            y = b.maxY() - size.height;
            break;
        case ContentsGravity::BottomRight:
            x = b.maxX() - size.width;
            y = b.maxY() - size.height;
            break;
        default: break;
    }
    return {x, y, size.width, size.height};
}

LayerState Layer::presentation() const { return presentationAt(now()); }

LayerState Layer::presentationAt(double time) const {
    LayerState state = model_;
    // Animations apply in adding order, so when two set the same property the later one wins. One
    // that has no progress at this time leaves the state alone.
    for (auto& [key, animation] : animations_) {
        auto progress = animation->progressAt(time);
        if (progress) animation->apply(state, *progress);
    }
    return state;
}

// ---- tree ----

void Layer::addSublayer(std::shared_ptr<Layer> layer) { insertSublayer(std::move(layer), sublayers_.size()); }

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    auto keep = layer;  // removal from an old superlayer may drop the last reference
    if (auto old = layer->superlayer()) {
        auto& siblings = old->sublayers_;
        auto it = std::find(siblings.begin(), siblings.end(), layer);
        if (it != siblings.end()) {
            // Moving a layer forward within the same parent shifts the places after it down by
            // one. In A, B, C, moving A to index 2 becomes index 1 after the removal, giving B, A,
            // C: A still lands just before C.
            if (old.get() == this && std::size_t(it - siblings.begin()) < index) --index;
            siblings.erase(it);
        }
    }
    // An index past the end puts the layer on top.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + std::ptrdiff_t(index), keep);
    // This layer must be owned by a shared_ptr, or shared_from_this() throws.
    keep->superlayer_ = std::static_pointer_cast<Layer>(shared_from_this());
    markChanged();
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    // An unknown sibling puts the layer on top of all the others.
    std::size_t index = it == sublayers_.end() ? sublayers_.size() : std::size_t(it - sublayers_.begin()) + 1;
    insertSublayer(std::move(layer), index);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    // An unknown sibling puts the layer at the very back.
    std::size_t index = it == sublayers_.end() ? 0 : std::size_t(it - sublayers_.begin());
    insertSublayer(std::move(layer), index);
}

void Layer::removeFromSuperlayer() {
    auto parent = superlayer();
    if (!parent) return;
    // The superlayer may hold the last other reference, and the members are still used after the
    // erase.
    auto keep = sharedFromThis<Layer>();
    // From the end: a view that takes its subviews away last first pays a constant each.
    auto& siblings = parent->sublayers_;
    // A reverse iterator's base() points one element further on, so stepping once before taking it
    // gives the element that was found.
    if (auto it = std::find(siblings.rbegin(), siblings.rend(), keep); it != siblings.rend())
        siblings.erase(std::next(it).base());
    superlayer_.reset();
    markChanged();
}

// ---- animations ----

void Layer::addAnimation(std::shared_ptr<Animation> animation, const std::string& key) {
    if (!animation) return;
    // The start value of a `from`-less animation is what shows now, before it replaces
    // anything under its key.
    if (auto* basic = dynamic_cast<BasicAnimation*>(animation.get()); basic && !basic->from)
        basic->capturedFrom_ = presentation().value(basic->keyPath);
    // Pixels from an older frame than the newest show whatever is there now, not this layer.
    if (auto* transition = dynamic_cast<Transition*>(animation.get());
        transition && wasRendered_ && renderedFrame_ == Renderer::frameNumber() && lookChangesSinceRendered_ <= 1) {
        // One look change is allowed because the new contents may be set before the transition
        // that shows them is added.
        transition->oldLook_ = Renderer::lastFramePixels(shownPixels_);
        transition->oldLookRect_ = shownPixels_;
        transition->oldPlace_ = renderedPixels_;
    }
    // Replaced animations are held until the new one is in place, and told they stopped at the
    // very end. An empty key replaces nothing, so unnamed animations can run side by side.
    std::vector<std::shared_ptr<Animation>> replaced;
    if (!key.empty()) {
        for (auto it = animations_.begin(); it != animations_.end();) {
            if (it->first == key) {
                replaced.push_back(it->second);
                it = animations_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The delay is part of the begin time. Clearing both flags lets an animation object that has
    // finished be added again.
    animation->beginTime_ = now() + animation->delay;
    animation->started_ = false;
    animation->finished_ = false;
    animations_.emplace_back(key, animation);
    markChanged();

    // The timers hold weak references, so a waiting animation keeps neither itself nor its layer
    // alive.
    std::weak_ptr<Layer> weakLayer = sharedFromThis<Layer>();
    std::weak_ptr<Animation> weakAnimation = animation;
    RunLoop::main().after(animation->delay, [weakLayer, weakAnimation] {
        auto layer = weakLayer.lock();
        auto a = weakAnimation.lock();
        if (!layer || !a || a->started_ || a->finished_) return;
        a->started_ = true;
        if (a->onStart) a->onStart(*a);
    });
    // An endless animation gets no end timer and stays until it is replaced or removed. For a
    // finite one, a delay of 0.1 and an active duration of 0.25 put the end at 0.35 seconds from
    // now.
    if (animation->isFinite()) {
        double end = animation->delay + animation->activeDuration();
        Transaction::noteAnimation(end);
        RunLoop::main().after(end, [weakLayer, weakAnimation] {
            auto layer = weakLayer.lock();
            auto a = weakAnimation.lock();
            if (layer && a) layer->finish(a);
        });
    }
    stopRemoved(std::move(replaced));
}

void Layer::finish(const std::shared_ptr<Animation>& animation) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](auto& e) { return e.second == animation; });
    // The end timer is not cancelled on removal, so it may find its animation gone from the list
    // or already finished; then nothing is called.
    if (it == animations_.end() || animation->finished_) return;
    animation->finished_ = true;
    // One that stays in the list goes on being applied to the presentation, but no longer counts
    // as animating.
    if (animation->removedOnCompletion) animations_.erase(it);
    markChanged();
    // Should the end come before the start timer has run, the start callback is made up here, so
    // it still precedes the stop callback.
    if (!animation->started_) {
        animation->started_ = true;
        if (animation->onStart) animation->onStart(*animation);
    }
    if (animation->onStop) animation->onStop(*animation, true);
}

void Layer::stopRemoved(std::vector<std::shared_ptr<Animation>> removed) {
    for (auto& a : removed) {
        if (a->finished_) continue;
        // Set before the callback, so that a start or end timer still waiting does nothing more
        // with this animation.
        a->finished_ = true;
        if (a->onStop) a->onStop(*a, false);
    }
}

bool Layer::isAnimating() const {
    for (auto& [key, animation] : animations_)
        if (!animation->finished_) return true;
    return false;
}

std::shared_ptr<Animation> Layer::animationForKey(std::string_view key) const {
    for (auto& [k, a] : animations_)
        if (k == key) return a;
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    // Unnamed animations are left out, so an empty result does not mean that nothing is running.
    for (auto& [k, a] : animations_)
        if (!k.empty()) keys.push_back(k);
    return keys;
}

void Layer::removeAnimation(std::string_view key) {
    std::vector<std::shared_ptr<Animation>> removed;
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (it->first == key) {
            removed.push_back(it->second);
            it = animations_.erase(it);
        } else {
            ++it;
        }
    }
    if (!removed.empty()) markChanged();
    // Callbacks run once the list is settled, since they may add or remove animations themselves.
    // An empty key removes all the unnamed ones.
    stopRemoved(std::move(removed));
}

void Layer::removeAllAnimations() {
    std::vector<std::shared_ptr<Animation>> removed;
    for (auto& entry : animations_) removed.push_back(entry.second);
    animations_.clear();
    if (!removed.empty()) markChanged();
    stopRemoved(std::move(removed));
}

void Layer::removeAllAnimationsInTree() {
    auto children = sublayers_;  // a stop callback may change the tree
    removeAllAnimations();
    for (auto& child : children) child->removeAllAnimationsInTree();
}

std::pair<const Transition*, double> Layer::transitionAt(double time) const {
    for (auto& [key, animation] : animations_) {
        auto* transition = dynamic_cast<const Transition*>(animation.get());
        if (!transition) continue;
        // The first transition in adding order that has progress at this time is the one shown;
        // with none, the result is null and a progress of 1.
        if (auto progress = transition->progressAt(time)) return {transition, *progress};
    }
    return {nullptr, 1};
}

void Layer::setRendered(const Rect& framePixels, const Rect& shownPixels) {
    wasRendered_ = true;
    renderedPixels_ = framePixels;
    shownPixels_ = shownPixels;
    // Recording the frame number lets a later transition tell whether these pixels come from the
    // newest frame.
    renderedFrame_ = Renderer::frameNumber();
    lookChangesSinceRendered_ = 0;
}

void Layer::drawInContext(GraphicsContext& context) {
    if (delegate_) delegate_->drawLayer(*this, context);
}

}  // namespace platform
