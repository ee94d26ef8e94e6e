/*
 * Feeds raw screen touches to the window and checks where they land and what the gesture
 * recognizers make of them. A touch goes to the view found by hit testing, and a recognizer on
 * that view may then claim it, which the view sees as a cancelled touch. RecordingView logs the
 * view's side, while recordState gathers the recognizer's side in the fixture's states. Time is
 * manual: drag moves the clock between its steps, and tests that wait for something to fire or
 * expire advance the main run loop.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

// Records the touches it gets, with locations in its own coordinates.
class RecordingView : public View {
public:
    using View::View;
    std::vector<std::string> log;
    Point lastLocation, lastPrevious;

    void touchesBegan(const TouchSet& t, const Event&) override { record("began", t); }
    void touchesMoved(const TouchSet& t, const Event&) override { record("moved", t); }
    void touchesEnded(const TouchSet& t, const Event&) override { record("ended", t); }
    void touchesCancelled(const TouchSet& t, const Event&) override { record("cancelled", t); }

private:
    // One entry is logged per callback, not per touch, and the locations come from the first touch
    // of the set, so tests that check locations use a single finger.
    void record(const char* what, const TouchSet& t) {
        log.push_back(what);
        lastLocation = t.front()->locationInView(this);
        lastPrevious = t.front()->previousLocationInView(this);
    }
};

class TouchTests : public UiTestWorld {
protected:
    // Sends evenly spaced moves and advances the clock before each one, so speed is distance over
    // seconds. From 100 to 200 in 10 steps gives 10 points a move. The finger lifts at the point
    // and the moment of the last move.
    void drag(Point from, Point to, int steps = 10, double seconds = 0.1, int id = 1) {
        Window::sendScreenTouch(id, TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            clock->advance(seconds / steps);
            Point p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
            Window::sendScreenTouch(id, TouchPhase::Moved, p);
        }
        Window::sendScreenTouch(id, TouchPhase::Ended, to);
    }
    // Filled by the actions from recordState in the order they fire. A test that swaps recognizers
    // or starts a second scenario clears it first when it wants a fresh list.
    std::vector<GestureState> states;
    GestureRecognizer::Action recordState() {
        // The action captures the fixture by pointer, so it must not be called after the test
        // object is gone.
        return [this](GestureRecognizer& r) { states.push_back(r.state()); };
    }
};

TEST_F(TouchTests, HitTestFollowsARotatedView) {
    // A 100×20 bar at (110, 190) turned a quarter: it now covers x 150–170, y 150–250.
    auto bar = make<RecordingView>(Rect{110, 190, 100, 20});
    // The turn is about the view's centre, (160, 200), which stays put while width and height
    // change places.
    bar->setTransform(AffineTransform::rotation(M_PI / 2));
    window->addSubview(bar);
    // The last two points lie inside the bar's frame before the turn, x 110–210 and y 190–210, so
    // a hit test that ignored the transform would wrongly accept them.
    struct Case {
        Point p;
        bool hits;
    } cases[] = {{{160, 160}, true}, {{160, 245}, true}, {{120, 200}, false}, {{200, 200}, false}};
    for (auto& c : cases) EXPECT_EQ(window->hitTest(c.p, nullptr) == bar, c.hits) << c.p.x << "," << c.p.y;

    // Near the top of the turned bar is near the bar's own left end.
    Window::sendScreenTouch(1, TouchPhase::Began, {160, 155});
    // The touch is 45 points above the centre. Undoing the quarter turn makes that 45 points to
    // the left, so in the bar's own space it is at 50 - 45 = 5 across and 10 down, the middle of
    // its height.
    EXPECT_NEAR(bar->lastLocation.x, 5, 1e-6);
    EXPECT_NEAR(bar->lastLocation.y, 10, 1e-6);
    Window::sendScreenTouch(1, TouchPhase::Ended, {160, 155});
}

TEST_F(TouchTests, HiddenFadedAndInertViewsAreSkipped) {
    auto under = make<RecordingView>(Rect{0, 0, 100, 100});
    window->addSubview(under);
    auto top = make<RecordingView>(Rect{0, 0, 100, 100});
    window->addSubview(top);
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool topGetsIt;
    } cases[] = {
        {"visible", [&] {}, true},
        {"hidden", [&] { top->setHidden(true); }, false},
        {"nearly transparent", [&] { top->setAlpha(0.005); }, false},
        {"no interaction", [&] { top->setUserInteractionEnabled(false); }, false},
    };
    // The cases share one view and each setup changes a single property, so all three are put back
    // first. Otherwise the view would still be hidden when the alpha case runs.
    for (auto& c : cases) {
        top->setHidden(false);
        top->setAlpha(1);
        top->setUserInteractionEnabled(true);
        c.setup();
        EXPECT_EQ(window->hitTest({50, 50}, nullptr) == top, c.topGetsIt) << c.name;
    }
}

TEST_F(TouchTests, TouchPhasesCarryThePreviousLocation) {
    auto view = make<RecordingView>(Rect{10, 10, 200, 200});
    window->addSubview(view);
    Window::sendScreenTouch(1, TouchPhase::Began, {20, 20});
    Window::sendScreenTouch(1, TouchPhase::Moved, {30, 25});
    // The view's origin is (10, 10): the move to (30, 25) reads as (20, 15), and the touch-down at
    // (20, 20) reads as (10, 10).
    EXPECT_EQ(view->lastLocation, (Point{20, 15}));
    EXPECT_EQ(view->lastPrevious, (Point{10, 10}));
    Window::sendScreenTouch(1, TouchPhase::Ended, {30, 25});
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(TouchTests, LabelLikeChildPassesTouchesUpTheChain) {
    auto parent = make<RecordingView>(Rect{0, 0, 200, 200});
    auto child = make<View>(Rect{10, 10, 50, 50});  // handles nothing itself
    parent->addSubview(child);
    window->addSubview(parent);
    // The point hits the child, a plain View with no touch handlers of its own, so the parent's
    // log shows that the touch travelled up from it.
    tap({20, 20});
    EXPECT_EQ(parent->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(TouchTests, TapCountsTapsAndCancelsTheViewsTouch) {
    auto view = make<RecordingView>(Rect{0, 0, 200, 200});
    window->addSubview(view);
    auto single = make<TapGestureRecognizer>(recordState());
    view->addGestureRecognizer(single);
    tap({50, 50});
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Ended}));
    // The recognizer fires as the finger lifts, and the view gets "cancelled" in place of "ended",
    // so a view must not count on seeing an end.
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "cancelled"}));

    // With the single-tap recognizer still attached, each tap below would add its own state and
    // the count for the double tap would be wrong.
    view->removeGestureRecognizer(single.get());
    states.clear();
    auto twice = make<TapGestureRecognizer>(recordState());
    twice->numberOfTapsRequired = 2;
    view->addGestureRecognizer(twice);
    tap({50, 50});
    // The second tap comes 0.2 s later and 2 points away and still pairs with the first. The pair
    // yields one Ended, not one per tap.
    clock->advance(0.2);
    tap({52, 50});
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Ended}));
    // Two taps too far apart in time do not count.
    tap({50, 50});
    RunLoop::main().advance(0.5);
    tap({50, 50});
    // Still the one entry from the first pair: with 0.5 s between them, these two taps add
    // nothing.
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(TouchTests, TapFailsWhenTheFingerMoves) {
    auto view = make<View>(Rect{0, 0, 200, 200});
    window->addSubview(view);
    view->addGestureRecognizer(make<TapGestureRecognizer>(recordState()));
    // The finger ends 40 points from where it went down, too far for a tap even though it is
    // lifted after 0.1 s.
    drag({50, 50}, {90, 50});
    EXPECT_TRUE(states.empty());
    tap({50, 50});  // and works again for the next touch
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(TouchTests, PanReportsTranslationVelocityAndStates) {
    auto view = make<View>(Rect{0, 0, 320, 400});
    window->addSubview(view);
    std::vector<Point> translations;
    Point endVelocity;
    auto pan = make<PanGestureRecognizer>();
    pan->addTarget([&](GestureRecognizer& r) {
        // The cast is sound because this action is attached to a pan recognizer and to nothing
        // else.
        auto& p = static_cast<PanGestureRecognizer&>(r);
        states.push_back(p.state());
        translations.push_back(p.translationInView(view.get()));
        // Velocity is read while the Ended callback runs, since the recognizer is back to Possible
        // once the drag is over.
        if (p.state() == GestureState::Ended) endVelocity = p.velocityInView(view.get());
    });
    view->addGestureRecognizer(pan);
    drag({100, 100}, {100, 200}, 10, 0.2);  // 100 points down in 0.2 s
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), GestureState::Began);
    EXPECT_EQ(states[1], GestureState::Changed);
    EXPECT_EQ(states.back(), GestureState::Ended);
    // Translation counts from the touch-down point, so it covers the whole 100 points, including
    // the stretch before the pan was recognised.
    EXPECT_EQ(translations.back(), (Point{0, 100}));
    // 100 points in 0.2 s is 500 points per second.
    EXPECT_NEAR(endVelocity.y, 500, 1);
    EXPECT_NEAR(endVelocity.x, 0, 1e-9);
    EXPECT_EQ(pan->state(), GestureState::Possible);  // ready for the next drag
}

TEST_F(TouchTests, PanSetTranslationRestartsTheMeasure) {
    auto view = make<View>(Rect{0, 0, 320, 400});
    window->addSubview(view);
    auto pan = make<PanGestureRecognizer>();
    std::vector<double> seen;
    pan->addTarget([&](GestureRecognizer& r) {
        auto& p = static_cast<PanGestureRecognizer&>(r);
        seen.push_back(p.translationInView(view.get()).x);
        // Zeroing the translation inside the callback makes the next one report just the movement
        // since then, 10 points a step here, instead of a growing total.
        p.setTranslation({0, 0}, view.get());
    });
    view->addGestureRecognizer(pan);
    drag({100, 100}, {200, 100}, 10, 0.1);
    ASSERT_GE(seen.size(), 3u);
    // The ends are left out: the first value can cover several steps made before the pan began,
    // and the last comes with the lift, which adds no movement. The size check above keeps size()
    // - 1 from wrapping round on an empty list.
    for (std::size_t i = 1; i < seen.size() - 1; ++i) EXPECT_NEAR(seen[i], 10, 1e-9);  // one step each
}

TEST_F(TouchTests, SmallMovementIsNoPan) {
    auto view = make<View>(Rect{0, 0, 320, 400});
    window->addSubview(view);
    view->addGestureRecognizer(make<PanGestureRecognizer>(recordState()));
    // 5 across and 3 down is just under 6 points, too little to start a pan.
    drag({100, 100}, {105, 103});
    EXPECT_TRUE(states.empty());
}

TEST_F(TouchTests, SwipeRecognisesItsDirectionOnly) {
    auto view = make<View>(Rect{0, 0, 320, 400});
    window->addSubview(view);
    auto swipe = make<SwipeGestureRecognizer>(recordState());
    swipe->direction = SwipeDirectionLeft;
    view->addGestureRecognizer(swipe);
    drag({200, 100}, {260, 100});  // right: not ours
    EXPECT_TRUE(states.empty());
    // A drift of 10 points down over 100 to the left still counts as left.
    drag({200, 100}, {100, 110});  // left
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Ended}));
    // Same distance and direction, but spread over 2 s instead of 0.1 s, so the count stays at
    // one.
    drag({200, 100}, {100, 100}, 10, 2.0);  // too slow
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(TouchTests, LongPressBeginsAfterHalfASecond) {
    auto view = make<RecordingView>(Rect{0, 0, 320, 400});
    window->addSubview(view);
    view->addGestureRecognizer(make<LongPressGestureRecognizer>(recordState()));
    Window::sendScreenTouch(1, TouchPhase::Began, {50, 50});
    // The press is recognised by time passing with no new touch event, so the run loop is advanced
    // here. 0.49 s stays just short of the half second, and 0.02 s more crosses it.
    RunLoop::main().advance(0.49);
    EXPECT_TRUE(states.empty());
    RunLoop::main().advance(0.02);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began}));
    EXPECT_EQ(view->log.back(), "cancelled");
    // Once the press has begun, a 10-point move no longer ends it but is reported as Changed.
    Window::sendScreenTouch(1, TouchPhase::Moved, {60, 50});
    Window::sendScreenTouch(1, TouchPhase::Ended, {60, 50});
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));

    // A press that is let go early, or moves away, never begins.
    states.clear();
    Window::sendScreenTouch(1, TouchPhase::Began, {50, 50});
    RunLoop::main().advance(0.3);
    Window::sendScreenTouch(1, TouchPhase::Ended, {50, 50});
    Window::sendScreenTouch(1, TouchPhase::Began, {50, 50});
    // Moving 30 points before the half second gives the press up for good: the full second that
    // follows does not start it, though the finger is still down.
    Window::sendScreenTouch(1, TouchPhase::Moved, {80, 50});
    RunLoop::main().advance(1);
    Window::sendScreenTouch(1, TouchPhase::Ended, {80, 50});
    EXPECT_TRUE(states.empty());
}

TEST_F(TouchTests, PinchScalesWithTwoTouches) {
    auto view = make<View>(Rect{0, 0, 320, 400});
    window->addSubview(view);
    auto pinch = make<PinchGestureRecognizer>();
    double lastScale = 0;
    pinch->addTarget([&](GestureRecognizer& r) {
        states.push_back(r.state());
        lastScale = static_cast<PinchGestureRecognizer&>(r).scale();
    });
    view->addGestureRecognizer(pinch);
    Window::sendScreenTouch(1, TouchPhase::Began, {150, 200});
    Window::sendScreenTouch(2, TouchPhase::Began, {170, 200});  // 20 apart
    // Each round moves both fingers 2 points outwards, so after five they stand at 140 and 180.
    // That is 40 apart against 20 at the start, a scale of 2.
    for (int i = 1; i <= 5; ++i) {
        clock->advance(0.02);
        Window::sendScreenTouch(1, TouchPhase::Moved, {150.0 - 2 * i, 200});
        Window::sendScreenTouch(2, TouchPhase::Moved, {170.0 + 2 * i, 200});
    }
    // The first finger to lift leaves one touch, too few for a pinch, yet the last scale reported
    // must still be 2.
    Window::sendScreenTouch(1, TouchPhase::Ended, {140, 200});
    Window::sendScreenTouch(2, TouchPhase::Ended, {180, 200});
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), GestureState::Began);
    EXPECT_EQ(states.back(), GestureState::Ended);
    EXPECT_NEAR(lastScale, 2, 1e-9);  // 40 apart now
}

TEST_F(TouchTests, FirstRecogniserToBeginFailsTheOthers) {
    auto view = make<View>(Rect{0, 0, 320, 400});
    window->addSubview(view);
    std::vector<std::string> seen;
    view->addGestureRecognizer(make<PanGestureRecognizer>([&](GestureRecognizer&) { seen.push_back("pan"); }));
    auto swipe = make<SwipeGestureRecognizer>([&](GestureRecognizer&) { seen.push_back("swipe"); });
    view->addGestureRecognizer(swipe);
    drag({100, 100}, {200, 100});
    // The loop below would pass on an empty list, so this makes sure that something was recognised
    // at all.
    ASSERT_FALSE(seen.empty());
    for (auto& s : seen) EXPECT_EQ(s, "pan");
}

TEST_F(TouchTests, SecondFingerReachesTheViewOnlyWithMultipleTouch) {
    auto view = make<RecordingView>(Rect{0, 0, 320, 400});
    window->addSubview(view);
    // Both passes use the same view and the same touches. With one touch allowed, the first finger
    // logs "began" and "ended"; with several allowed, the second finger adds its own two entries,
    // making four.
    for (bool multiple : {false, true}) {
        view->log.clear();
        view->setMultipleTouchEnabled(multiple);
        Window::sendScreenTouch(1, TouchPhase::Began, {50, 50});
        Window::sendScreenTouch(2, TouchPhase::Began, {150, 50});
        Window::sendScreenTouch(2, TouchPhase::Ended, {150, 50});
        Window::sendScreenTouch(1, TouchPhase::Ended, {50, 50});
        EXPECT_EQ(view->log.size(), multiple ? 4u : 2u) << multiple;
    }
}

TEST_F(TouchTests, ExclusiveTouchViewBlocksASecondTouch) {
    auto button = make<RecordingView>(Rect{0, 0, 100, 100});
    button->setExclusiveTouch(true);
    auto other = make<RecordingView>(Rect{150, 0, 100, 100});
    window->addSubview(button);
    window->addSubview(other);
    Window::sendScreenTouch(1, TouchPhase::Began, {50, 50});
    // The second finger lands on a different view while the exclusive one holds its touch, and
    // must not be delivered there.
    Window::sendScreenTouch(2, TouchPhase::Began, {200, 50});
    EXPECT_TRUE(other->log.empty());
    // Both fingers are lifted so that neither touch id is still down when the test ends.
    Window::sendScreenTouch(1, TouchPhase::Ended, {50, 50});
    Window::sendScreenTouch(2, TouchPhase::Ended, {200, 50});
}

}  // namespace
}  // namespace platform::testing
