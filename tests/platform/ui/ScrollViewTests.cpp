/*
 * Drives a ScrollView with simulated touches, wheel steps and programmatic offsets, then checks
 * where the content stands and what the delegate heard. Touches and animations run on the test's
 * clock and run loop: a drag leaves the finger down, lifting it ends the drag, and advancing the
 * main loop plays out whatever motion follows. Most tests compare the recorded calls as a whole
 * list, so an extra or misplaced call fails as surely as a lacking one.
 */
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/Finger.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

// Writes down every delegate call with the offset at that moment.
class RecordingDelegate : public ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    // Kept apart from calls because scrolling reports many times in one gesture, which would make
    // the exact call lists impossible to write down.
    std::vector<Point> scrolled;
    Point endDragOffset;
    bool willDecelerate = false;

    void scrollViewDidScroll(ScrollView& s) override { scrolled.push_back(s.contentOffset()); }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        calls.push_back("didEndDragging");
        // The offset is taken inside the callback, before any springing back or deceleration can
        // move it.
        endDragOffset = s.contentOffset();
        willDecelerate = decelerate;
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
    void scrollViewDidScrollToTop(ScrollView&) override { calls.push_back("didScrollToTop"); }
};

class ScrollViewTests : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        scroll = make<ScrollView>(Rect{0, 0, 320, 480});
        scroll->setContentSize({320, 2000});
        scroll->setDelegate(delegate);
        window->addSubview(scroll);
    }
    // Down and moves; the tests lift (or hold still first) themselves.
    void drag(Point from, Point to, int steps = 12) {
        // Each step uses a temporary Finger, so nothing is remembered here about where the touch
        // is. Callers pass the drag's end point to holdStill and lift; another point would add
        // movement of its own.
        Finger(*clock).down(from);
        Finger(*clock).move(from, to, steps);
    }
    void lift(Point at) { Finger(*clock).up(at); }
    void holdStill(Point at, double seconds) { Finger(*clock).hold(at, seconds); }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ScrollView> scroll;
};

TEST_F(ScrollViewTests, PullPastTheTopResistsAndSpringsBack) {
    // 130 points of finger: the first 10 start the pan, all of it past the top edge.
    drag({160, 100}, {160, 230});
    // Past the edge the content follows at half the finger's distance: 130 points down give -65.
    EXPECT_NEAR(scroll->contentOffset().y, -65, 1e-6);
    EXPECT_TRUE(scroll->isDragging());
    // Holding still takes the speed out of the release, so the motion that follows comes from the
    // spring alone. It is still reported as deceleration.
    holdStill({160, 230}, 0.2);
    lift({160, 230});
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"willBeginDragging", "didEndDragging", "willBeginDecelerating"}));
    EXPECT_NEAR(delegate->endDragOffset.y, -65, 1e-6);
    EXPECT_TRUE(delegate->willDecelerate);
    EXPECT_TRUE(scroll->isDecelerating());
    RunLoop::main().advance(1.5);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(delegate->calls.back(), "didEndDecelerating");
    // It went back through the offsets in between, never below the top.
    for (auto p : delegate->scrolled) EXPECT_LE(p.y, 0.0);
}

TEST_F(ScrollViewTests, FlickDeceleratesAndStops) {
    // The furthest offset becomes 20000 - 480 = 19520, far enough that the flick can die down by
    // itself rather than be stopped by the end of the content.
    scroll->setContentSize({320, 20000});
    drag({160, 400}, {160, 100}, 6);  // 300 points in 0.1 s
    lift({160, 100});
    ASSERT_TRUE(delegate->willDecelerate);
    double atRelease = scroll->contentOffset().y;
    RunLoop::main().advance(0.5);
    double later = scroll->contentOffset().y;
    EXPECT_GT(later, atRelease + 300);
    RunLoop::main().advance(10);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(delegate->calls.back(), "didEndDecelerating");
    double rest = scroll->contentOffset().y;
    // Another second with no change shows that the motion has really ended, not just been reported
    // as ended.
    RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset().y, rest);
}

TEST_F(ScrollViewTests, SlowReleaseInsideDoesNotDecelerate) {
    drag({160, 400}, {160, 300});
    holdStill({160, 300}, 0.3);
    lift({160, 300});
    EXPECT_FALSE(delegate->willDecelerate);
    // The full 100 points count, including those the finger moved before the drag was recognised.
    EXPECT_NEAR(scroll->contentOffset().y, 100, 1e-6);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willBeginDragging", "didEndDragging"}));
}

TEST_F(ScrollViewTests, PagingWithACustomPageWidth) {
    // A banner: three 300-point pages shown in a 320-point view (the last page shows 20
    // points of margin after it).
    scroll->setFrame({0, 0, 320, 150});
    // The furthest offset is 920 - 320 = 600, exactly where the third page starts, so that page
    // can be reached although the view is wider than a page.
    scroll->setContentSize({920, 150});
    scroll->setPagingEnabled(true);
    scroll->setPagingWidth(300);
    struct Case {
        Point from, to;
        double hold;
        double page;
    } cases[] = {
        {{250, 75}, {100, 75}, 0.3, 300},  // past half a page: next page
        {{200, 75}, {150, 75}, 0.3, 300},  // a small slow move: stays
        {{200, 75}, {170, 75}, 0, 600},    // a quick flick: next page
        {{100, 75}, {140, 75}, 0, 300},    // a quick flick back
    };
    // The rows build on each other and their order matters: the offset goes from 0 to 300, stays
    // at 300, moves to 600 and returns to 300. The second row drags to about 350 and settles on
    // the nearer page, while the third moves only 30 points but is released at speed and so turns
    // the page.
    for (auto& c : cases) {
        // Only the call list is cleared; willDecelerate is written again whenever a drag ends, and
        // is read only if this row produced calls.
        delegate->calls.clear();
        drag(c.from, c.to, 4);
        if (c.hold > 0) holdStill(c.to, c.hold);
        lift(c.to);
        RunLoop::main().advance(1);
        EXPECT_EQ(scroll->contentOffset().x, c.page) << c.from.x << "→" << c.to.x;
        if (!delegate->calls.empty() && delegate->willDecelerate) {
            EXPECT_EQ(delegate->calls.back(), "didEndDecelerating");
        }
    }
}

TEST_F(ScrollViewTests, AnimatedOffsetReportsOnTheWayAndAtTheEnd) {
    scroll->setContentOffset({0, 300}, true);
    // An animated change doesn't move the content at the call itself; the first movement needs the
    // loop to advance.
    EXPECT_EQ(scroll->contentOffset().y, 0);
    RunLoop::main().advance(0.1);
    double midway = scroll->contentOffset().y;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 300);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(scroll->contentOffset().y, 300);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"didEndScrollingAnimation"}));
    // The intermediate offsets are reported as well, not just the final one.
    EXPECT_GT(delegate->scrolled.size(), 5u);
}

TEST_F(ScrollViewTests, InsetWidensTheRangeAndPullsTheOffsetBack) {
    scroll->setContentInset({60, 0, 0, 0});
    // The top inset lowers the minimum from 0 to -60, which makes the offset set next a valid
    // resting place. Once the inset is gone, -60 lies outside the range and is brought back to 0
    // without a touch or a turn of the loop.
    EXPECT_EQ(scroll->minimumContentOffset().y, -60);
    scroll->setContentOffset({0, -60});
    scroll->setContentInset({});
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTests, ScrollToTopAsksTheDelegate) {
    scroll->setContentOffset({0, 500});
    EXPECT_TRUE(scroll->scrollToTop());
    RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    // The whole list is compared, so the trip to the top must not also report
    // didEndScrollingAnimation.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"didScrollToTop"}));
}

TEST_F(ScrollViewTests, DragStartingOnAButtonScrollsAndCancelsIt) {
    auto button = make<Button>(Rect{20, 200, 280, 60});
    button->setTitle("Open");
    std::vector<std::string> events;
    button->addTarget(
        nullptr, [&](Control&) { events.push_back("upInside"); }, ControlEventTouchUpInside);
    button->addTarget(
        nullptr, [&](Control&) { events.push_back("cancel"); }, ControlEventTouchCancel);
    scroll->addSubview(button);

    // The plain tap comes first to show that the button works inside the scroll view; the drag
    // then starts from the same point, so only the movement makes the difference.
    tap({160, 230});
    EXPECT_EQ(events, (std::vector<std::string>{"upInside"}));
    events.clear();
    drag({160, 230}, {160, 150});
    lift({160, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
    EXPECT_GT(scroll->contentOffset().y, 60);
}

TEST_F(ScrollViewTests, HorizontalPagerInsideAVerticalListLetsVerticalDragsThrough) {
    auto pager = make<ScrollView>(Rect{0, 0, 320, 150});
    pager->setContentSize({960, 150});
    scroll->addSubview(pager);
    // Starts at y = 140, inside the 150-point pager, so both scroll views could claim the touch;
    // the direction decides for the outer one.
    drag({160, 140}, {160, 40});
    lift({160, 40});
    EXPECT_EQ(pager->contentOffset().x, 0);
    EXPECT_GT(scroll->contentOffset().y, 50);
    // Lets the outer view's motion run out before its offset is reset. The reset also brings the
    // pager back to the top, where the next drag, at y = 75, has to find it.
    RunLoop::main().advance(3);
    scroll->setContentOffset({});
    drag({260, 75}, {60, 75});
    lift({60, 75});
    EXPECT_GT(pager->contentOffset().x, 100);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTests, WheelScrollsTheViewUnderThePointerWithinItsRange) {
    EXPECT_TRUE(ScrollView::scrollWheel(*window, {160, 200}, {0, 120}));
    EXPECT_EQ(scroll->contentOffset().y, 120);
    // Asks for 120 - 500 = -380 and is held at 0. It still counts as handled because the content
    // moved, whereas the next step up from 0 moves nothing and returns false.
    EXPECT_TRUE(ScrollView::scrollWheel(*window, {160, 200}, {0, -500}));
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_FALSE(ScrollView::scrollWheel(*window, {160, 200}, {0, -10}));
    EXPECT_FALSE(ScrollView::scrollWheel(*window, {160, 520}, {0, 10}));  // below it
}

}  // namespace
}  // namespace platform::testing
