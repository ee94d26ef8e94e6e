#pragma once
// A view whose bounds origin (the content offset) moves over a larger content.
//
// Scrolling by finger goes through a pan recogniser on the scroll view: it begins after
// 10 points of movement, so a plain tap still reaches a control inside, while a drag that
// starts on one cancels the control's touch. Past the edges the content follows the finger
// at half rate (when bounces is on). On release the content keeps its pan velocity and
// slows down exponentially (0.998 per millisecond); beyond an edge a critically damped
// spring brings it back. Paging settles on a multiple of the page width (pagingWidth, or
// the view's width). Animated offset changes, deceleration and the spring run on a
// 60-per-second RunLoop timer and read Clock::current(), so a ManualClock with
// RunLoop::advance drives them in tests.
//
// The range of the offset is [-inset.top, contentHeight + inset.bottom - height] (and the
// same for x); a content shorter than the view cannot scroll unless alwaysBounce is set.
// Every offset change calls didScroll() (for subclasses) then the delegate's
// scrollViewDidScroll. Main thread only.

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"

namespace platform {

class ScrollView;

// Scroll view delegate operations keep their first keyword (it names the event); all are
// optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView& scrollView) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView& scrollView) {}
};

enum class ScrollIndicatorStyle { Default, Black, White };

class ScrollView : public View {
    TAVO_OBJECT(ScrollView, View)
public:
    static constexpr double kDecelerationRate = 0.998;  // velocity kept per millisecond
    static constexpr double kAnimationDuration = 0.3;   // animated offset changes, paging

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    // Animated: moves over kAnimationDuration, calling did-scroll on the way and
    // did-end-scrolling-animation at the end.
    void setContentOffset(Point offset, bool animated);
    const EdgeInsets& contentInset() const { return inset_; }
    // Brings the offset back into the new range when nothing moves it; inside
    // View::animate the move animates.
    void setContentInset(const EdgeInsets& inset);
    const EdgeInsets& scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets);
    // Scrolls the least needed to show `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
    // Page width when paging; 0 (the default) uses the view's width.
    double pagingWidth() const { return pagingWidth_; }
    void setPagingWidth(double width) { pagingWidth_ = width; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    ScrollIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(ScrollIndicatorStyle style) { indicatorStyle_ = style; }

    bool isTracking() const { return tracking_; }
    // True for the touch that stopped a moving content: it only stops it (a table does not
    // select the row under it).
    bool touchStoppedScrolling() const { return stoppedByTouch_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return motion_ == Motion::Decelerating || motion_ == Motion::Paging; }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // Smallest and largest offsets the content rests at.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    // Status-bar tap: asks the delegate, then scrolls to the top, animated.
    bool scrollToTop();
    // A mouse wheel over the window at a window point: the nearest scroll view under it
    // that can move that way scrolls by the delta (points). False when none did.
    static bool scrollWheel(Window& window, Point windowPoint, Point delta);

    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;

protected:
    // After every offset change, before the delegate hears of it.
    virtual void didScroll() {}
    void assembleSubviews() override;
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;

private:
    enum class Motion { None, Animating, Decelerating, Paging };
    class PanGate;

    void handlePan();
    void moveTo(Point offset);
    void startMotion(Motion motion);
    void stopMotion();
    void tick();
    void endMotion();
    void animateTo(Point target, Motion motion);
    Point clamped(Point offset) const;
    Point pageTarget(Point velocity) const;
    void updateIndicators();
    void flashIndicators(bool visible);

    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;  // owned by the view too; kept for callers
    std::shared_ptr<PanGate> gate_;              // the pan's delegate
    std::shared_ptr<View> verticalIndicator_;    // owned subviews kept on top
    std::shared_ptr<View> horizontalIndicator_;
    std::shared_ptr<Timer> timer_;  // the running motion's frames
    Size contentSize_;
    EdgeInsets inset_, indicatorInsets_;
    Motion motion_ = Motion::None;
    double lastTick_ = 0;  // monotonic time of the last frame
    Point velocity_;       // content points per second while decelerating
    Point animationFrom_, animationTo_;
    double animationStart_ = 0;
    Point lastTranslation_;  // the pan's, at its last report
    double pagingWidth_ = 0;
    ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::Default;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool pagingEnabled_ = false;
    bool scrollsToTop_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool scrollingToTop_ = false;
    bool stoppedByTouch_ = false;  // the current touch began on a moving content
};

}  // namespace platform
