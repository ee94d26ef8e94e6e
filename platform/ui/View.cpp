/*
 * Implements the view tree on top of layers: each view owns a layer, acts as its delegate and
 * keeps the order of subviews and sublayers in step. Points travel between views by climbing
 * through the layer geometry to a common root and down again. Layout is only marked when something
 * changes and is done later by layoutIfNeeded(). Animation blocks push a context on a stack, and a
 * layer that changes meanwhile gets its timing from actionForLayer().
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <iterator>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

// The innermost View::animate block being run (main thread only).
struct AnimationContext {
    double duration;
    double delay;
    TimingCurve curve;
    // Shared by the block's layer actions and its completion; becomes true once an action ends
    // unfinished.
    std::shared_ptr<bool> interrupted;
};
// A stack, so a nested block uses its own timing and the outer timing applies again after it.
std::vector<AnimationContext>& contexts() {
    static std::vector<AnimationContext> stack;
    return stack;
}
// A depth and not a flag, so the end of an inner performWithoutAnimation() does not switch
// animations back on for the outer one.
int& disabledDepth() {
    static int depth = 0;
    return depth;
}
bool& animationsEnabled() {
    static bool enabled = true;
    return enabled;
}

TimingCurve curveFor(AnimationCurve curve) {
    switch (curve) {
        case AnimationCurve::EaseIn: return TimingCurve::easeIn();
        case AnimationCurve::EaseOut: return TimingCurve::easeOut();
        case AnimationCurve::Linear: return TimingCurve::linear();
        default: return TimingCurve::easeInEaseOut();
    }
}

ContentsGravity gravityFor(ContentMode mode) {
    switch (mode) {
        case ContentMode::ScaleAspectFit: return ContentsGravity::ResizeAspect;
        case ContentMode::ScaleAspectFill: return ContentsGravity::ResizeAspectFill;
        case ContentMode::Center: return ContentsGravity::Center;
        case ContentMode::Top: return ContentsGravity::Top;
        case ContentMode::Bottom: return ContentsGravity::Bottom;
        case ContentMode::Left: return ContentsGravity::Left;
        case ContentMode::Right: return ContentsGravity::Right;
        case ContentMode::TopLeft: return ContentsGravity::TopLeft;
        case ContentMode::TopRight: return ContentsGravity::TopRight;
        case ContentMode::BottomLeft: return ContentsGravity::BottomLeft;
        case ContentMode::BottomRight: return ContentsGravity::BottomRight;
        // Modes without a case of their own stretch the contents.
        default: return ContentsGravity::Resize;
    }
}

}  // namespace

View::View() : View(Rect{}) {}

View::View(const Rect& frame) : layer_(make<Layer>()) {
    layer_->setDelegate(this);
    layer_->setFrame(frame);
}

View::~View() {
    // The layer is shared and may outlive the view, so its raw pointer back to the view has to be
    // cleared.
    layer_->setDelegate(nullptr);
    for (auto& sub : subviews_) sub->superview_.reset();
}

void View::setFrame(const Rect& frame) {
    // The old size is read before the layer changes. A move without a new size leaves the subviews
    // alone.
    Size old = bounds().size;
    layer_->setFrame(frame);
    if (old != bounds().size) resizeSubviews(old);
}

void View::setBounds(const Rect& b) {
    Size old = bounds().size;
    layer_->setBounds(b);
    if (old != bounds().size) resizeSubviews(old);
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    layer_->setContentsGravity(gravityFor(mode));
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Depth first, with this view before its subviews and back subviews before front ones; the
    // first match wins.
    if (tag_ == tag) return sharedFromThis<View>();
    for (auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

std::shared_ptr<Window> View::window() const {
    // Starts at the view itself, so a window is its own window.
    for (const View* v = this; v; v = v->superview().get())
        if (dynamic_cast<const Window*>(v))
            return std::static_pointer_cast<Window>(const_cast<View*>(v)->shared_from_this());
    return nullptr;
}

// ---- hierarchy ----

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    TAVO_ASSERT_MAIN_THREAD();
    // A view may not go into itself or into something below it, which would make a cycle.
    // isDescendantOf() also counts the view itself.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    auto self = sharedFromThis<View>();
    assembleIfNeeded();
    view->assembleIfNeeded();
    // Remembered before the tree changes, to tell afterwards which hooks are due.
    auto oldSuper = view->superview();
    auto oldWindow = view->window();
    if (oldSuper.get() == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        // Taking the view out shifts the later ones down. In [A, B, C], moving A to index 3 makes
        // the index 2, and inserting into [B, C] gives [B, C, A].
        if (std::size_t(it - subviews_.begin()) < index) --index;
        subviews_.erase(it);
    } else {
        view->willMoveToSuperview(self);
        // Detached without the "did move" hooks, so a move between parents reports once, on
        // arrival, and not also for the moment without a parent.
        if (oldSuper) view->detachFromSuperview(false);
    }
    // Clamped here because the hooks above may have changed the list and the caller may pass too
    // large an index.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
    view->superview_ = self;
    // The layer goes just below the next subview's layer, or on top of everything.
    if (index + 1 < subviews_.size())
        layer_->insertSublayerBelow(view->layer_, subviews_[index + 1]->layer_.get());
    else
        layer_->addSublayer(view->layer_);
    // A change of order within the same parent runs no hooks. For a new parent they run once the
    // view list and the layers are both in place.
    if (oldSuper.get() != this) {
        view->didMoveToSuperview();
        didAddSubview(view);
        // A move within one window is not reported as a window change.
        if (view->window() != oldWindow) view->notifyMovedToWindow();
    }
    setNeedsLayout();
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
    // Goes on top when the sibling is not a subview. The index counts a view that is already here;
    // insertSubview() corrects for that.
    insertSubview(std::move(view), it == subviews_.end() ? subviews_.size() : std::size_t(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
    // Goes to the back when the sibling is not a subview.
    insertSubview(std::move(view), it == subviews_.end() ? 0 : std::size_t(it - subviews_.begin()));
}

void View::bringSubviewToFront(const View* view) {
    for (auto& sub : subviews_)
        if (sub.get() == view) {
            // The pointer is copied into the call, so the reordering cannot disturb it. The return
            // is needed because the loop's iterators are no longer valid.
            insertSubview(sub, subviews_.size());
            return;
        }
}

void View::sendSubviewToBack(const View* view) {
    for (auto& sub : subviews_)
        if (sub.get() == view) {
            insertSubview(sub, 0);
            return;
        }
}

void View::detachFromSuperview(bool notify) {
    auto parent = superview();
    if (!parent) return;
    // The parent may hold the last reference, and erasing it would destroy this view in the middle
    // of the method.
    auto keep = sharedFromThis<View>();
    // Read while the view is still linked; after the reset below it would have no window to find.
    bool hadWindow = window() != nullptr;
    parent->willRemoveSubview(keep);
    auto& siblings = parent->subviews_;
    // Searched from the top. next(it).base() turns the reverse iterator into a forward one for the
    // same element.
    if (auto it = std::find(siblings.rbegin(), siblings.rend(), keep); it != siblings.rend())
        siblings.erase(std::next(it).base());
    superview_.reset();
    layer_->removeFromSuperlayer();
    if (notify) {
        didMoveToSuperview();
        if (hadWindow) notifyMovedToWindow();
    }
}

void View::removeFromSuperview() {
    TAVO_ASSERT_MAIN_THREAD();
    if (!superview()) return;
    auto keep = sharedFromThis<View>();
    willMoveToSuperview(nullptr);
    // A first responder leaving the screen gives up the keyboard.
    if (auto first = Responder::firstResponder()) {
        // Covers this view and what lies below it, and runs while the view is still attached to
        // its parent.
        if (auto v = std::dynamic_pointer_cast<View>(first); v && (v == keep || v->isDescendantOf(this)))
            v->resignFirstResponder();
    }
    // If a hook above has already removed the view, this finds no parent and returns.
    detachFromSuperview(true);
}

void View::removeSubviews(const std::function<bool(const View&)>& which) {
    auto children = subviews_;  // the hooks may change the tree
    // Goes from the topmost down. The superview is checked again because an earlier removal's
    // hooks may have moved a child elsewhere; an empty filter matches every child.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->superview_.lock().get() == this && (!which || which(**it))) (*it)->removeFromSuperview();
}

bool View::isDescendantOf(const View* view) const {
    for (auto v = superview(); v; v = v->superview())
        if (v.get() == view) return true;
    // A view counts as its own descendant.
    return view == this;
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    // A copy, since the hooks may add or remove subviews; the parent is told before its children.
    auto children = subviews_;
    for (auto& sub : children) sub->notifyMovedToWindow();
}

// ---- touches ----

bool View::pointInside(Point point, const Event*) const { return bounds().contains(point); }

void View::assembleIfNeeded() {
    if (assembled_) return;
    // Set before the call, because assembleSubviews() adds subviews and insertSubview() comes back
    // here.
    assembled_ = true;
    assembleSubviews();
}

std::shared_ptr<View> View::hitTest(Point point, const Event* event) {
    assembleIfNeeded();
    // Hidden, nearly transparent or non-interactive views are skipped together with their
    // subviews.
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    // Front to back, so the topmost subview wins and the deepest hit is returned. Subviews are
    // tried only for points inside this view; with none hit, the view itself is the answer.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        if (auto hit = (*it)->hitTest((*it)->convertFromSuperview(point), event)) return hit;
    }
    return sharedFromThis<View>();
}

std::shared_ptr<Responder> View::nextResponder() const {
    // The override is held weakly; once it is gone, the chain runs through the superview again.
    if (auto override = nextResponderOverride_.lock()) return override;
    return superview();
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // A recognizer serves one view at a time, so it is first taken from its former one.
    if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer.get());
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) == recognizers_.end())
        recognizers_.push_back(recognizer);
    recognizer->attach(sharedFromThis<View>());
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    for (auto it = recognizers_.begin(); it != recognizers_.end(); ++it)
        if (it->get() == recognizer) {
            (*it)->attach(nullptr);
            // Erasing invalidates the iterator, hence the return straight after. The recognizer is
            // detached first because the list may hold its last reference.
            recognizers_.erase(it);
            return;
        }
}

// ---- coordinates ----

Point View::convertToSuperview(Point p) const {
    // Measures the point from the anchor, applies the transform and adds the position. With bounds
    // of 100 by 50, the anchor at 0.5, 0.5, position (200, 100) and no transform, (10, 10) becomes
    // (-40, -15) and then (160, 85).
    const LayerState& s = layer_->model();
    Point local{p.x - s.bounds.x() - s.bounds.width() * s.anchorPoint.x,
                p.y - s.bounds.y() - s.bounds.height() * s.anchorPoint.y};
    Point mapped = s.transform.apply(local);
    return {mapped.x + s.position.x, mapped.y + s.position.y};
}

Point View::convertFromSuperview(Point p) const {
    const LayerState& s = layer_->model();
    // Undoes convertToSuperview() in reverse order: position, transform, then anchor and bounds
    // origin. Both have to change together.
    Point local = s.transform.inverted().apply(Point{p.x - s.position.x, p.y - s.position.y});
    return {local.x + s.bounds.x() + s.bounds.width() * s.anchorPoint.x,
            local.y + s.bounds.y() + s.bounds.height() * s.anchorPoint.y};
}

Point View::convertPointToView(Point point, const View* view) const {
    // Up to the root, then down to the target.
    Point p = point;
    for (const View* v = this; v; v = v->superview().get()) {
        // Stops early when the target is this view or one of its ancestors.
        if (v == view) return p;
        // The root's own geometry is not applied, so p ends in root coordinates, which is also the
        // result for a null target.
        if (!v->superview()) break;
        p = v->convertToSuperview(p);
    }
    if (!view) return p;
    std::vector<const View*> chain;
    // Collects the target's ancestors up to, but without, the root. They are walked in reverse,
    // since each step needs the point in the parent's coordinates. This relies on both views
    // sharing a root.
    for (const View* v = view; v && v->superview(); v = v->superview().get()) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->convertFromSuperview(p);
    return p;
}

Point View::convertPointFromView(Point point, const View* view) const {
    if (view) return view->convertPointToView(point, this);
    // A null source means root coordinates, so only the way down is needed; for the root itself
    // the point stays as it is.
    std::vector<const View*> chain;
    for (const View* v = this; v && v->superview(); v = v->superview().get()) chain.push_back(v);
    Point p = point;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->convertFromSuperview(p);
    return p;
}

Rect View::convertRectToView(const Rect& r, const View* view) const {
    // All four corners are converted because a transform can turn the rectangle; the result is the
    // upright box around them. A 100 by 50 rectangle turned by 90 degrees gives 50 by 100.
    Point corners[4] = {convertPointToView({r.minX(), r.minY()}, view), convertPointToView({r.maxX(), r.minY()}, view),
                        convertPointToView({r.minX(), r.maxY()}, view), convertPointToView({r.maxX(), r.maxY()}, view)};
    return Rect::bounding(corners);
}

Rect View::convertRectFromView(const Rect& r, const View* view) const {
    if (view) return view->convertRectToView(r, this);
    Point corners[4] = {
        convertPointFromView({r.minX(), r.minY()}, nullptr), convertPointFromView({r.maxX(), r.minY()}, nullptr),
        convertPointFromView({r.minX(), r.maxY()}, nullptr), convertPointFromView({r.maxX(), r.maxY()}, nullptr)};
    return Rect::bounding(corners);
}

// ---- layout ----

void View::setNeedsLayout() {
    needsLayout_ = true;
    Layer::markChanged();
}

void View::layoutIfNeeded() {
    assembleIfNeeded();
    if (needsLayout_) {
        // Cleared before the call, so a setNeedsLayout() made during layout stays set for the next
        // pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Subviews are visited even when this view needed no layout, since one deeper down may. The
    // copy allows for layout code that changes the tree.
    auto children = subviews_;
    for (auto& sub : children) sub->layoutIfNeeded();
}

void View::sizeToFit() {
    Size fit = sizeThatFits(bounds().size);
    Rect f = frame();
    setFrame({f.origin, fit});
}

void View::resizeSubviews(Size oldSize) {
    // Marked even when autoresizing is off, because layoutSubviews() may still depend on the size.
    setNeedsLayout();
    if (!autoresizesSubviews_) return;
    auto children = subviews_;
    for (auto& sub : children) sub->applyAutoresizing(oldSize, bounds().size);
}

namespace {
// Shares `delta` among the flexible parts of one axis in proportion to their sizes.
void distribute(double delta, bool flexLead, bool flexSize, bool flexTrail, double lead, double size, double trail,
                double& outLead, double& outSize) {
    outLead = lead;
    outSize = size;
    // With lead 10, size 60, trail 40 and a delta of 50, a flexible size and trail share by 60 to
    // 40: the size grows by 30 to 90, and the trail gets the other 20 without being returned.
    double total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    int count = int(flexLead) + int(flexSize) + int(flexTrail);
    // Nothing flexible on this axis: offset and size stay as they were.
    if (count == 0) return;
    // Flexible parts that add up to nothing share the delta equally, which avoids dividing by
    // zero.
    auto share = [&](double part) { return total > 0 ? delta * part / total : delta / count; };
    if (flexLead) outLead += share(lead);
    if (flexSize) outSize += share(size);
}
}  // namespace

void View::applyAutoresizing(Size oldSuper, Size newSuper) {
    if (autoresizingMask_ == AutoresizingNone) return;
    Rect f = frame();
    double x, w, y, h;
    distribute(newSuper.width - oldSuper.width, autoresizingMask_ & AutoresizingFlexibleLeftMargin,
               autoresizingMask_ & AutoresizingFlexibleWidth, autoresizingMask_ & AutoresizingFlexibleRightMargin,
               f.x(), f.width(), oldSuper.width - f.maxX(), x, w);
    distribute(newSuper.height - oldSuper.height, autoresizingMask_ & AutoresizingFlexibleTopMargin,
               autoresizingMask_ & AutoresizingFlexibleHeight, autoresizingMask_ & AutoresizingFlexibleBottomMargin,
               f.y(), f.height(), oldSuper.height - f.maxY(), y, h);
    // A superview that shrinks a lot could push a size below zero, so both are clamped.
    setFrame({x, y, std::max(0.0, w), std::max(0.0, h)});
}

// ---- drawing and animation ----

void View::drawLayer(Layer&, GraphicsContext& context) { draw(context, bounds()); }

std::optional<LayerAction> View::actionForLayer(Layer&, std::string_view) {
    // Without a running block, or with animations switched off in either way, the view offers no
    // action.
    if (contexts().empty() || disabledDepth() > 0 || !animationsEnabled()) return std::nullopt;
    const AnimationContext& c = contexts().back();
    // The flag is captured by shared pointer because the action ends long after animate() has
    // returned. It is only ever set to true, so one unfinished action is enough.
    return LayerAction{c.duration, c.delay, c.curve, [flag = c.interrupted](bool finished) {
                           if (!finished) *flag = true;
                       }};
}

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
    animate(duration, 0, {}, animations, std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    auto interrupted = std::make_shared<bool>(false);
    contexts().push_back({duration, delay, curveFor(options.curve), interrupted});
    if (animations) animations();
    // Popped before the completion is scheduled, so changes made in the completion are not
    // animated by this block.
    contexts().pop_back();
    if (!completion) return;
    // A delay of 0.2 and a duration of 0.3 wait 0.5 s. With animations off the wait is 0, but the
    // completion still goes through the run loop.
    double wait = animationsEnabled() && disabledDepth() == 0 ? delay + duration : 0;
    // The flag is read when the completion runs, not now, so it includes interruptions up to then.
    RunLoop::main().after(wait, [completion = std::move(completion), interrupted] { completion(!*interrupted); });
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    ++disabledDepth();
    changes();
    --disabledDepth();
}

// One switch for all views, read when a layer asks for its action; animations already handed out
// keep running.
void View::setAnimationsEnabled(bool enabled) { animationsEnabled() = enabled; }
bool View::areAnimationsEnabled() { return animationsEnabled(); }

}  // namespace platform
