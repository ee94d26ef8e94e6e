/*
 * Turns pan reports, timer ticks and direct calls into changes of the bounds origin. They all go
 * through moveTo() to setBounds(), which notifies the subclass, places the indicators and then
 * tells the delegate. At most one kind of motion is current: animateTo() interpolates between two
 * offsets by the clock, while deceleration integrates velocity_ frame by frame in tick().
 * stopMotion() drops a motion silently, whereas endMotion() also reports its end. Both clear
 * velocity_ and scrollingToTop_, so these must be set after such a call.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/ui/TimingCurve.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kSpring = 12;           // per second: the bounce-back spring's rate
constexpr double kRestSpeed = 8;         // points per second below which a flick stops
constexpr double kPageFlickSpeed = 250;  // points per second that turn the page
constexpr double kIndicatorWidth = 2.5;
constexpr double kIndicatorInset = 2.5;

double scrollClockNow() { return Clock::current().monotonic(); }

// Offsets past an edge move at half the finger's rate; "free" space is where the finger
// would be, so adding a finger delta there and mapping back gives the resisted offset.
double toFree(double o, double lo, double hi) {
    // With lo at 0, an offset of -10 is -20 in free space; 10 more points of finger travel give
    // -30, which fromFree() maps back to -15.
    if (o < lo) return lo - 2 * (lo - o);
    if (o > hi) return hi + 2 * (o - hi);
    return o;
}
double fromFree(double u, double lo, double hi) {
    if (u < lo) return lo - (lo - u) / 2;
    if (u > hi) return hi + (u - hi) / 2;
    return u;
}

}  // namespace

// Lets the pan begin only along an axis this scroll view can move on, so a vertical drag
// on a horizontal banner inside a table scrolls the table; a touch on a moving content
// stops it.
class ScrollView::PanGate : public GestureRecognizerDelegate {
public:
    explicit PanGate(ScrollView* owner) : owner_(owner) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
        if (!owner_->scrollEnabled_) return false;
        Point t = owner_->pan_->translationInView(owner_);
        // The longer component picks the axis, and a tie counts as vertical.
        bool horizontal = std::abs(t.x) > std::abs(t.y);
        return horizontal ? owner_->canScrollHorizontally() : owner_->canScrollVertically();
    }
    bool shouldReceiveTouch(GestureRecognizer&, const Touch&) override {
        // Worked out anew for each touch offered to the pan. An animated offset change does not
        // count and runs on until a pan begins.
        owner_->stoppedByTouch_ = owner_->motion_ == Motion::Decelerating || owner_->motion_ == Motion::Paging;
        if (owner_->stoppedByTouch_) owner_->stopMotion();
        return owner_->scrollEnabled_;
    }

private:
    ScrollView* owner_;  // owns this gate
};

ScrollView::ScrollView() : ScrollView(Rect{}) {}

// Only builds the pan and the indicators; assembleSubviews() attaches them to the view.
ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    gate_ = std::make_shared<PanGate>(this);
    pan_ = make<PanGestureRecognizer>();
    pan_->maximumNumberOfTouches = 1;
    pan_->setDelegate(gate_);
    pan_->addTarget([this](GestureRecognizer&) { handlePan(); });
    for (auto* indicator : {&verticalIndicator_, &horizontalIndicator_}) {
        *indicator = make<View>();
        (*indicator)->setUserInteractionEnabled(false);
        (*indicator)->setAlpha(0);
        (*indicator)->setCornerRadius(kIndicatorWidth / 2);
    }
}

void ScrollView::assembleSubviews() {
    addGestureRecognizer(pan_);
    addSubview(verticalIndicator_);
    addSubview(horizontalIndicator_);
}

ScrollView::~ScrollView() {
    if (timer_) timer_->invalidate();
}

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
    updateIndicators();
}

Point ScrollView::minimumContentOffset() const { return {-inset_.left, -inset_.top}; }

// The maximum never drops below the minimum. With a height of 568, a top inset of 64 and 100
// points of content, 100 - 568 gives -468, which is raised to -64: the range shrinks to one point
// and std::clamp keeps valid limits.
Point ScrollView::maximumContentOffset() const {
    Point lo = minimumContentOffset();
    return {std::max(lo.x, contentSize_.width + inset_.right - bounds().width()),
            std::max(lo.y, contentSize_.height + inset_.bottom - bounds().height())};
}

Point ScrollView::clamped(Point o) const {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ || contentSize_.height + inset_.top + inset_.bottom > bounds().height();
}
bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ || contentSize_.width + inset_.left + inset_.right > bounds().width();
}

// A change of size alone notifies nobody here; only a moved origin does. The delegate comes last,
// so it finds the subclass and the indicators already up to date.
void ScrollView::setBounds(const Rect& b) {
    bool moved = b.origin != bounds().origin;
    View::setBounds(b);
    if (moved) {
        didScroll();
        updateIndicators();
        if (auto d = delegate()) d->scrollViewDidScroll(*this);
    }
}

void ScrollView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    updateIndicators();
}

void ScrollView::moveTo(Point offset) {
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
}

// A running motion is stopped first, or its next tick would overwrite the offset. The offset is
// not clamped to the range.
void ScrollView::setContentOffset(Point offset) {
    stopMotion();
    moveTo(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) return setContentOffset(offset);
    animateTo(offset, Motion::Animating);
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    inset_ = inset;
    // A drag or a deceleration reads the range afresh at each step and so picks up the new inset
    // by itself; moving the content here would make it jump.
    if (!dragging_ && motion_ == Motion::None) {
        Point c = clamped(contentOffset());
        if (c != contentOffset()) moveTo(c);
    }
    updateIndicators();
}

void ScrollView::setScrollIndicatorInsets(const EdgeInsets& insets) {
    indicatorInsets_ = insets;
    updateIndicators();
}

// At offset 100 in a view 400 tall, a rect from 450 to 550 moves the offset to 150. One from 450
// to 1000 does not fit, so the smaller value, 450, wins and its top edge shows.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point o = contentOffset();
    Size s = bounds().size;
    if (rect.minY() < o.y)
        o.y = rect.minY();
    else if (rect.maxY() > o.y + s.height)
        o.y = std::min(rect.minY(), rect.maxY() - s.height);
    if (rect.minX() < o.x)
        o.x = rect.minX();
    else if (rect.maxX() > o.x + s.width)
        o.x = std::min(rect.minX(), rect.maxX() - s.width);
    o = clamped(o);
    if (o != contentOffset()) setContentOffset(o, animated);
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

bool ScrollView::scrollToTop() {
    if (!scrollsToTop_) return false;
    auto d = delegate();
    if (d && !d->scrollViewShouldScrollToTop(*this)) return false;
    Point top{contentOffset().x, minimumContentOffset().y};
    // Already at the top there is nothing to animate, but endMotion() still runs so that the
    // delegate hears scrollViewDidScrollToTop.
    if (top == contentOffset()) {
        stopMotion();
        scrollingToTop_ = true;
        endMotion();
    } else {
        animateTo(top, Motion::Animating);
        // Set after animateTo(), whose stopMotion() call clears the flag.
        scrollingToTop_ = true;
    }
    return true;
}

void ScrollView::handlePan() {
    auto self = sharedFromThis<ScrollView>();  // the delegate may drop this view
    Point t = pan_->translationInView(this);
    switch (pan_->state()) {
        case GestureState::Began: {
            stopMotion();
            tracking_ = dragging_ = true;
            // Zero here makes the fall-through step apply the whole translation made so far, after
            // the delegate has heard that dragging begins.
            lastTranslation_ = {};
            flashIndicators(true);
            if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
            [[fallthrough]];
        }
        case GestureState::Changed: {
            // Each report adds only its own increment to the current offset, so an offset changed
            // by other code during the drag is kept.
            Point delta = t - lastTranslation_;
            lastTranslation_ = t;
            Point lo = minimumContentOffset(), hi = maximumContentOffset();
            Point o = contentOffset();
            // The offset moves against the finger, hence the minus. Without bounces it stops at
            // the edge; with them the step is taken in free space.
            auto follow = [&](double value, double d, double l, double h) {
                if (!bounces_) return std::clamp(value - d, l, h);
                return fromFree(toFree(value, l, h) - d, l, h);
            };
            if (canScrollHorizontally()) o.x = follow(o.x, delta.x, lo.x, hi.x);
            if (canScrollVertically()) o.y = follow(o.y, delta.y, lo.y, hi.y);
            moveTo(o);
            break;
        }
        case GestureState::Ended:
        case GestureState::Cancelled: {
            Point v = pan_->velocityInView(this);
            // The content's velocity is the finger's reversed, and zero on an axis that cannot
            // scroll. A cancelled pan gets no flick, yet still settles on a page or springs back
            // from an edge.
            velocity_ = {canScrollHorizontally() ? -v.x : 0, canScrollVertically() ? -v.y : 0};
            if (pan_->state() == GestureState::Cancelled) velocity_ = {};
            tracking_ = dragging_ = false;
            Motion next = Motion::None;
            Point pageAt;
            if (pagingEnabled_) {
                pageAt = pageTarget(velocity_);
                if (pageAt != contentOffset()) next = Motion::Paging;
            } else if (clamped(contentOffset()) != contentOffset() ||
                       std::hypot(velocity_.x, velocity_.y) > kRestSpeed) {
                next = Motion::Decelerating;
            }
            // The next motion is chosen before this call so the delegate can be told whether one
            // follows; the drag flags are already down by then.
            if (auto d = delegate()) d->scrollViewDidEndDragging(*this, next != Motion::None);
            if (next == Motion::None) {
                flashIndicators(false);
                break;
            }
            if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
            // Deceleration starts directly because animateTo() goes through stopMotion(), which
            // would zero the velocity just measured.
            if (next == Motion::Paging)
                animateTo(pageAt, Motion::Paging);
            else
                startMotion(Motion::Decelerating);
            break;
        }
        default: break;
    }
}

// Picks the page to settle on. With pages of 320 from 0, offset 400 is 1.25 pages: a slow release
// rounds to page 1 (320), a flick at 300 points per second goes up to page 2 (640), and one at
// -300 goes down to page 1.
Point ScrollView::pageTarget(Point velocity) const {
    Point o = contentOffset();
    auto axis = [](double offset, double page, double speed, double start) {
        if (page <= 0) return offset;
        double current = (start - offset) / -page;  // pages from the start, fractional
        double base = std::floor(current);
        double frac = current - base;
        double target = base + (frac >= 0.5 ? 1 : 0);
        // The tiny margin keeps rounding error from turning a page: 1.0000000001 still counts as
        // page 1, not 2. The next line mirrors it for the other direction.
        if (speed > kPageFlickSpeed) target = std::ceil(current - 1e-9);
        if (speed < -kPageFlickSpeed) target = std::floor(current + 1e-9);
        return start + target * page;
    };
    // The custom width applies to the horizontal axis only; vertical pages are as tall as the
    // view.
    double pw = pagingWidth_ > 0 ? pagingWidth_ : bounds().width();
    Point lo = minimumContentOffset();
    Point target = {canScrollHorizontally() ? axis(o.x, pw, velocity.x, lo.x) : o.x,
                    canScrollVertically() ? axis(o.y, bounds().height(), velocity.y, lo.y) : o.y};
    // A last page that is only partly filled ends at the range's edge: 700 points of content in a
    // view 320 wide turn a target of 640 into 380.
    return clamped(target);
}

// The start point and time are taken after the old motion stops, so a new animation continues from
// wherever the content is now. The target is used unclamped.
void ScrollView::animateTo(Point target, Motion motion) {
    stopMotion();
    animationFrom_ = contentOffset();
    animationTo_ = target;
    animationStart_ = scrollClockNow();
    flashIndicators(true);
    startMotion(motion);
}

void ScrollView::startMotion(Motion motion) {
    motion_ = motion;
    lastTick_ = scrollClockNow();
    // The view holds the timer, so a strong pointer in the timer's callback would keep the view
    // alive while it scrolls.
    std::weak_ptr<ScrollView> weak = sharedFromThis<ScrollView>();
    timer_ = RunLoop::main().scheduleTimer(kFrame, true, [weak](Timer&) {
        if (auto self = weak.lock()) self->tick();
    });
}

void ScrollView::stopMotion() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    motion_ = Motion::None;
    velocity_ = {};
    scrollingToTop_ = false;
}

void ScrollView::tick() {
    // Holds the view through the tick, since a delegate called from moveTo() or endMotion() may
    // release it.
    auto self = sharedFromThis<ScrollView>();
    double t = scrollClockNow();
    // The cap keeps a stalled run loop from causing one huge deceleration or spring step. Animated
    // moves ignore dt and use the time since their start, so they still end on time.
    double dt = std::min(t - lastTick_, 0.05);
    lastTick_ = t;
    if (motion_ == Motion::Animating || motion_ == Motion::Paging) {
        double share = std::min(1.0, (t - animationStart_) / kAnimationDuration);
        double eased = TimingCurve::easeOut().value(share);
        moveTo({animationFrom_.x + (animationTo_.x - animationFrom_.x) * eased,
                animationFrom_.y + (animationTo_.y - animationFrom_.y) * eased});
        if (share >= 1) endMotion();
        return;
    }
    if (motion_ != Motion::Decelerating || dt <= 0) return;
    // Inside the range the velocity decays; past an edge a critically damped spring pulls
    // the content back to the edge.
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    Point o = contentOffset();
    bool moving = false;
    // Advances one axis by one frame and sets `moving` if that axis needs another; the two axes
    // are independent.
    auto step = [&](double& pos, double& v, double l, double h) {
        double edge = std::clamp(pos, l, h);
        double x = pos - edge;
        // Content can lie past an edge with bounces off, for instance after the range shrank; it
        // then snaps back at once.
        if (x != 0 && !bounces_) {
            pos = edge;
            v = 0;
            return;
        }
        if (x == 0) {
            // Over 1/60 second the factor is 0.998 to the power 16.7, about 0.967: a speed of 1000
            // falls to 967 and the content moves about 16 points.
            v *= std::pow(kDecelerationRate, dt * 1000);
            pos += v * dt;
            if (!bounces_) {
                double c = std::clamp(pos, l, h);
                if (c != pos) v = 0;
                pos = c;
            }
            if (std::abs(v) > kRestSpeed)
                moving = true;
            else
                v = 0;
            return;
        }
        // The damping term 2 * kSpring matches the stiffness kSpring squared, which is critical
        // damping. From rest 30 points before the edge, the pull is 4320, so after 1/60 second the
        // speed is 72 and the content has moved 1.2 points.
        double a = -kSpring * kSpring * x - 2 * kSpring * v;
        v += a * dt;
        pos += v * dt;
        // A negative product means the position changed sides of the edge. Stopping there, or
        // within half a point at low speed, prevents overshoot and an endless creep.
        if ((pos - edge) * x < 0 || (std::abs(pos - edge) < 0.5 && std::abs(v) < 20)) {
            pos = edge;  // arrived (or crossed) the edge
            v = 0;
        } else {
            moving = true;
        }
    };
    step(o.x, velocity_.x, lo.x, hi.x);
    step(o.y, velocity_.y, lo.y, hi.y);
    moveTo(o);
    if (!moving) endMotion();
}

// The motion's kind and the top flag are copied and all state is cleared before the delegate is
// called, so a callback can start a new motion without having it wiped here. A scroll to the top
// reports only that, not the end of an animation.
void ScrollView::endMotion() {
    Motion finished = motion_;
    bool toTop = scrollingToTop_;
    if (timer_) timer_->invalidate();
    timer_.reset();
    motion_ = Motion::None;
    scrollingToTop_ = false;
    velocity_ = {};
    flashIndicators(false);
    auto d = delegate();
    if (!d) return;
    if (toTop)
        d->scrollViewDidScrollToTop(*this);
    else if (finished == Motion::Animating)
        d->scrollViewDidEndScrollingAnimation(*this);
    else if (finished == Motion::Decelerating || finished == Motion::Paging)
        d->scrollViewDidEndDecelerating(*this);
}

void ScrollView::updateIndicators() {
    if (!verticalIndicator_) return;  // still being built
    Rect b = bounds();
    bringSubviewToFront(horizontalIndicator_.get());
    bringSubviewToFront(verticalIndicator_.get());
    Color c = indicatorStyle_ == ScrollIndicatorStyle::White ? Color::white(1, 0.5) : Color::white(0, 0.35);
    verticalIndicator_->setBackgroundColor(c);
    horizontalIndicator_->setBackgroundColor(c);
    // Returns the bar's start and length along its track. For a track of 400 and content of 1600
    // the length is 100, and halfway through the range it starts at 150. Pulled 30 past the top it
    // shrinks to 70 and stays at 0. It is never shorter than 7.
    auto bar = [](double offset, double viewLength, double contentLength, double lo, double hi) {
        // Length in proportion to the share shown, shortened while pulled past an edge.
        double length = std::max(7.0, viewLength * viewLength / std::max(contentLength, viewLength));
        double over = offset < lo ? lo - offset : offset > hi ? offset - hi : 0;
        length = std::max(7.0, length - over);
        double span = viewLength - length;
        double share = hi > lo ? std::clamp((offset - lo) / (hi - lo), 0.0, 1.0) : 0;
        return std::pair{span * share, length};
    };
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    double vLength = b.height() - indicatorInsets_.top - indicatorInsets_.bottom - 2 * kIndicatorInset;
    auto [vy, vh] = bar(b.y(), vLength, contentSize_.height + inset_.top + inset_.bottom, lo.y, hi.y);
    // The indicators are subviews and would scroll with the content, so the bounds origin is added
    // to hold them still on screen.
    verticalIndicator_->setFrame({b.maxX() - indicatorInsets_.right - kIndicatorInset - kIndicatorWidth,
                                  b.y() + indicatorInsets_.top + kIndicatorInset + vy, kIndicatorWidth, vh});
    // The extra 6 keeps the bars apart: without insets the horizontal one ends at least 8.5 points
    // from the right edge, and the vertical one takes up the last 5.
    double hLength = b.width() - indicatorInsets_.left - indicatorInsets_.right - 2 * kIndicatorInset - 6;
    auto [hx, hw] = bar(b.x(), hLength, contentSize_.width + inset_.left + inset_.right, lo.x, hi.x);
    horizontalIndicator_->setFrame({b.x() + indicatorInsets_.left + kIndicatorInset + hx,
                                    b.maxY() - indicatorInsets_.bottom - kIndicatorInset - kIndicatorWidth, hw,
                                    kIndicatorWidth});
}

// Showing is immediate and limited to axes that are enabled and can scroll; hiding fades both
// bars.
void ScrollView::flashIndicators(bool visible) {
    double v = visible && showsVertical_ && canScrollVertically() ? 1 : 0;
    double h = visible && showsHorizontal_ && canScrollHorizontally() ? 1 : 0;
    if (visible) {
        verticalIndicator_->setAlpha(v);
        horizontalIndicator_->setAlpha(h);
        return;
    }
    View::animate(0.3, 0.2, {}, [&] {
        verticalIndicator_->setAlpha(0);
        horizontalIndicator_->setAlpha(0);
    });
}

// Walks up from the view under the pointer. A scroll view already at its limit in that direction
// is passed over, so the wheel then moves an enclosing one. Targets are clamped, so the wheel
// never pulls content past an edge.
bool ScrollView::scrollWheel(Window& window, Point windowPoint, Point delta) {
    for (auto v = window.hitTest(windowPoint, nullptr); v; v = v->superview()) {
        auto scroll = objectCast<ScrollView>(v);
        if (!scroll || !scroll->scrollEnabled_) continue;
        Point o = scroll->contentOffset();
        Point target = scroll->clamped({o.x + (scroll->canScrollHorizontally() ? delta.x : 0),
                                        o.y + (scroll->canScrollVertically() ? delta.y : 0)});
        if (target == o) continue;
        scroll->setContentOffset(target);
        return true;
    }
    return false;
}

}  // namespace platform
