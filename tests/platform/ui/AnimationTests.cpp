#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Transaction.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

class AnimationTests : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        Application::shared().resetForTesting();
        view = make<View>(Rect{0, 0, 100, 100});
        view->setBackgroundColor(Color::rgb(1, 0, 0));
        window->addSubview(view);
        renderer.render();  // the view has been on screen
    }
    std::shared_ptr<View> view;
};

TEST_F(AnimationTests, ModelChangesAtOncePresentationOverTime) {
    std::vector<bool> done;
    View::animate(
        1.0, 0, {AnimationCurve::Linear},
        [&] {
            view->setFrame({100, 0, 100, 100});
            view->setAlpha(0);
        },
        [&](bool finished) { done.push_back(finished); });
    EXPECT_EQ(view->frame().x(), 100);  // the model at once
    EXPECT_EQ(view->alpha(), 0);

    clock->advance(0.5);
    auto mid = view->layer()->presentation();
    EXPECT_NEAR(mid.frame().x(), 50, 1e-9);
    EXPECT_NEAR(mid.opacity, 0.5, 1e-9);
    EXPECT_TRUE(near(pixelAt(75, 50), Color::rgb(1, 0.5, 0.5)));  // half red over white
    EXPECT_TRUE(done.empty());

    RunLoop::main().advance(0.5);
    EXPECT_EQ(done, (std::vector<bool>{true}));
    EXPECT_TRUE(view->layer()->animations().empty());
    EXPECT_TRUE(near(pixelAt(150, 50), Color::whiteColor()));  // fully faded
}

TEST_F(AnimationTests, CurveDelayAndInterruption) {
    View::animate(1.0, 0.5, {AnimationCurve::EaseInOut}, [&] { view->setCenter({250, 50}); });
    clock->advance(0.25);  // still in the delay: shows the old place
    EXPECT_NEAR(view->layer()->presentation().position.x, 50, 1e-9);
    clock->advance(0.5);  // a quarter in: the ease is slower than linear
    double x = view->layer()->presentation().position.x;
    EXPECT_GT(x, 50);
    EXPECT_LT(x, 100);

    std::vector<bool> first;
    View::animate(
        1.0, [&] { view->setAlpha(0.2); }, [&](bool f) { first.push_back(f); });
    View::animate(1.0, [&] { view->setAlpha(1); });  // replaces the first before its end
    RunLoop::main().advance(1.0);
    EXPECT_EQ(first, (std::vector<bool>{false}));
}

TEST_F(AnimationTests, NoAnimationOutsideABlockOrWhenPerformedWithout) {
    view->setAlpha(0.3);
    EXPECT_TRUE(view->layer()->animations().empty());
    View::animate(1.0, [&] { View::performWithoutAnimation([&] { view->setAlpha(0.6); }); });
    EXPECT_TRUE(view->layer()->animations().empty());
}

TEST_F(AnimationTests, CompletionWithoutChangesRunsOnTheNextTurn) {
    bool ran = false;
    View::animate(
        0.3, [] {}, [&](bool finished) { ran = finished; });
    EXPECT_FALSE(ran);
    RunLoop::main().advance(0.3);
    EXPECT_TRUE(ran);
}

TEST_F(AnimationTests, StandaloneLayerFlipsImplicitlyInATransaction) {
    // The refresh header's arrow: a sublayer turned by a half turn over 0.18 s.
    auto arrow = make<Layer>();
    arrow->setFrame({10, 10, 20, 40});
    arrow->setBackgroundColor(Color::rgb(0, 0, 1));
    view->layer()->addSublayer(arrow);
    renderer.render();

    Transaction::begin();
    Transaction::setAnimationDuration(0.18);
    arrow->setTransform(AffineTransform::rotation(M_PI));
    Transaction::commit();
    EXPECT_EQ(arrow->transform(), AffineTransform::rotation(M_PI));
    clock->advance(0.09);
    double halfway = arrow->presentation().transform.decompose().rotation;
    EXPECT_GT(halfway, 0.3);
    EXPECT_LT(halfway, M_PI - 0.3);
    RunLoop::main().advance(0.09);
    EXPECT_TRUE(arrow->animations().empty());

    Transaction::begin();
    Transaction::setDisableActions(true);
    arrow->setTransform(AffineTransform::identity());
    arrow->setHidden(true);
    Transaction::commit();
    EXPECT_TRUE(arrow->animations().empty());
}

TEST_F(AnimationTests, FreshLayersDoNotAnimateTheirSetup) {
    auto layer = make<Layer>();
    view->layer()->addSublayer(layer);
    layer->setFrame({0, 0, 10, 10});
    layer->setOpacity(0.5);
    EXPECT_TRUE(layer->animations().empty());
}

TEST_F(AnimationTests, TransactionCompletionWaitsForItsAnimations) {
    auto layer = make<Layer>();
    view->layer()->addSublayer(layer);
    renderer.render();
    bool done = false;
    Transaction::begin();
    Transaction::setAnimationDuration(0.4);
    Transaction::setCompletionBlock([&] { done = true; });
    layer->setOpacity(0);
    Transaction::commit();
    RunLoop::main().advance(0.39);
    EXPECT_FALSE(done);
    RunLoop::main().advance(0.02);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTests, KeyedRotationRepeatsReplacesAndReportsStops) {
    std::vector<std::string> events;
    auto turn = [&](const char* name) {
        auto a = make<BasicAnimation>("transform.rotation.z");
        a->to = 2 * M_PI;
        a->duration = 0.8;
        a->repeatCount = Animation::kForever;
        a->curve = TimingCurve::linear();
        a->onStart = [&events, name](Animation&) { events.push_back(std::string(name) + " start"); };
        a->onStop = [&events, name](Animation&, bool finished) {
            events.push_back(std::string(name) + (finished ? " finished" : " stopped"));
        };
        return a;
    };
    view->layer()->addAnimation(turn("first"), "rotation");
    RunLoop::main().advance(0.2);
    EXPECT_NEAR(view->layer()->presentation().transform.decompose().rotation, M_PI / 2, 1e-6);
    RunLoop::main().advance(10);  // still turning
    renderer.render();
    EXPECT_TRUE(renderer.isAnimating());
    view->layer()->addAnimation(turn("second"), "rotation");
    RunLoop::main().drain();
    EXPECT_EQ(events, (std::vector<std::string>{"first start", "first stopped", "second start"}));
    EXPECT_EQ(view->layer()->animationKeys(), (std::vector<std::string>{"rotation"}));
}

TEST_F(AnimationTests, FillForwardsKeepsTheEndWhenNotRemoved) {
    auto a = make<BasicAnimation>("opacity");
    a->from = 1.0;
    a->to = 0.25;
    a->duration = 0.5;
    a->fillForwards = true;
    a->removedOnCompletion = false;
    view->layer()->addAnimation(a, "fade");
    RunLoop::main().advance(2);
    EXPECT_NEAR(view->layer()->presentation().opacity, 0.25, 1e-9);
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_TRUE(view->layer()->animationForKey("fade"));
    renderer.render();  // a kept, finished animation needs no more frames
    EXPECT_FALSE(renderer.needsFrame());
}

TEST_F(AnimationTests, AutoreverseAndRepeatCount) {
    auto a = make<BasicAnimation>("position.x");
    a->to = 150.0;
    a->duration = 1;
    a->autoreverses = true;
    a->repeatCount = 2;
    a->curve = TimingCurve::linear();
    bool finished = false;
    a->onStop = [&](Animation&, bool f) { finished = f; };
    view->layer()->addAnimation(a, "bounce");
    RunLoop::main().advance(1.5);  // on the way back
    EXPECT_NEAR(view->layer()->presentation().position.x, 100, 1e-9);
    RunLoop::main().advance(2.4);
    EXPECT_FALSE(finished);
    RunLoop::main().advance(0.2);
    EXPECT_TRUE(finished);
}

TEST_F(AnimationTests, EnteringTheBackgroundRemovesAnimationsAndTellsOwners) {
    auto child = make<View>(Rect{0, 0, 10, 10});
    view->addSubview(child);
    bool stopped = false, told = false;
    auto spin = make<BasicAnimation>("transform.rotation.z");
    spin->to = 2 * M_PI;
    spin->repeatCount = Animation::kForever;
    spin->onStop = [&](Animation&, bool finished) { stopped = !finished; };
    child->layer()->addAnimation(spin, "rotation");
    auto subscription = NotificationCenter::defaultCenter().addObserver(
        nullptr, kLayerAnimationsRemovedNotification, nullptr, [&](const Notification&) { told = true; });
    Application::shared().becomeActive();
    Application::shared().enterBackground();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(told);
    EXPECT_TRUE(child->layer()->animations().empty());
}

TEST_F(AnimationTests, TransitionsGoFromTheLastFramesLook) {
    // The view was drawn red; it turns blue and a transition shows the change.
    struct Case {
        TransitionType type;
        Color at25, at75;  // halfway through, at x 25 and x 75 of the 100-point view
    } cases[] = {
        {TransitionType::Fade, Color::rgb(0.5, 0, 0.5), Color::rgb(0.5, 0, 0.5)},
        {TransitionType::MoveIn, Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)},  // blue comes over from the right
        {TransitionType::Push, Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)},    // red leaves to the left
        {TransitionType::Reveal, Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)},  // red slides off the blue
    };
    for (auto& c : cases) {
        view->setBackgroundColor(Color::rgb(1, 0, 0));
        renderer.render();
        view->setBackgroundColor(Color::rgb(0, 0, 1));
        auto t = make<Transition>();
        t->type = c.type;
        t->direction = TransitionDirection::FromRight;
        t->duration = 1.3;
        t->curve = TimingCurve::linear();
        view->layer()->addAnimation(t, "transition");
        clock->advance(0.65);
        auto image = frame();
        EXPECT_TRUE(near(image->pixel(50, 100), c.at25, 0.03)) << int(c.type);
        EXPECT_TRUE(near(image->pixel(150, 100), c.at75, 0.03)) << int(c.type);
        RunLoop::main().advance(0.7);
        EXPECT_TRUE(near(pixelAt(25, 50), Color::rgb(0, 0, 1))) << int(c.type);
        EXPECT_TRUE(view->layer()->animations().empty());
    }
}

// A row of a clipped list under a green bar, drawn red, turns blue with a fade. The fade's
// old look is the red that the last frame showed of the row.
class FadeInAListTests : public AnimationTests {
protected:
    void SetUp() override {
        AnimationTests::SetUp();
        auto bar = make<View>(Rect{0, 0, 320, 100});
        bar->setBackgroundColor(Color::rgb(0, 1, 0));
        window->addSubview(bar);
        list = make<View>(Rect{0, 100, 320, 300});
        list->setBackgroundColor(Color::whiteColor());
        list->setClipsToBounds(true);
        window->addSubview(list);
        row = make<View>(Rect{0, 0, 100, 100});
        row->setBackgroundColor(Color::rgb(1, 0, 0));
        list->addSubview(row);
    }
    // Turns the row blue with a linear fade of 1.3 s.
    void fadeToBlue() {
        row->setBackgroundColor(Color::rgb(0, 0, 1));
        auto fade = make<Transition>();
        fade->type = TransitionType::Fade;
        fade->duration = 1.3;
        fade->curve = TimingCurve::linear();
        row->layer()->addAnimation(fade, "fade");
    }
    std::shared_ptr<View> list, row;
};

const Color kHalfway = Color::rgb(0.5, 0, 0.5);       // half blue over the old red
const Color kFreshHalfway = Color::rgb(0.5, 0.5, 1);  // half blue over the list's white

TEST_F(FadeInAListTests, OldLookMovesWithTheLayer) {
    struct Spot {
        Point at;  // in screen points
        Color color;
    };
    const Rect unscrolled{0, 0, 320, 300};
    struct Case {
        const char* name;
        Rect start;              // the row's frame in the list when last drawn
        Rect moved, listBounds;  // the row's frame and the list's bounds from 0.2 s in
        std::vector<Spot> halfway;
    } cases[] = {
        {"moved",
         {0, 0, 100, 100},
         {0, 150, 100, 100},
         unscrolled,
         {{{50, 300}, kHalfway}, {{50, 150}, Color::whiteColor()}}},
        {"list scrolled",
         {0, 0, 100, 100},
         {0, 0, 100, 100},
         {0, -150, 320, 300},
         {{{50, 300}, kHalfway}, {{50, 150}, Color::whiteColor()}}},
        // Half the row was under the bar, outside the list's clip: the bar is no part of its look.
        {"partly clipped",
         {0, -50, 100, 100},
         {0, 150, 100, 100},
         unscrolled,
         {{{50, 270}, kFreshHalfway}, {{50, 330}, kHalfway}, {{50, 130}, Color::whiteColor()}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->setBounds(unscrolled);
        row->setFrame(c.start);
        row->setBackgroundColor(Color::rgb(1, 0, 0));
        renderer.render();
        fadeToBlue();
        clock->advance(0.2);
        row->setFrame(c.moved);
        list->setBounds(c.listBounds);
        clock->advance(0.45);
        auto image = frame();
        for (auto& spot : c.halfway) {
            Color shown = image->pixel(int(spot.at.x * 2), int(spot.at.y * 2));
            EXPECT_TRUE(near(shown, spot.color, 0.03)) << spot.at.x << "," << spot.at.y;
        }
        RunLoop::main().advance(0.7);
    }
}

TEST_F(FadeInAListTests, ReusedRowFadesFromNothingNotFromItsLastPlace) {
    // The row leaves the list and another row takes its place; before any frame shows it
    // again, it is put back lower down and its picture arrives.
    renderer.render();
    row->removeFromSuperview();
    auto other = make<View>(Rect{0, 0, 100, 100});
    other->setBackgroundColor(Color::rgb(0, 1, 0));
    list->addSubview(other);
    renderer.render();
    row->setFrame({0, 150, 100, 100});
    list->addSubview(row);
    fadeToBlue();
    clock->advance(0.65);
    EXPECT_TRUE(near(pixelAt(50, 300), kFreshHalfway, 0.03));  // no ghost of the green row
    EXPECT_TRUE(near(pixelAt(50, 150), Color::rgb(0, 1, 0)));
}

TEST_F(FadeInAListTests, ARowWhoseLookChangedTwiceSinceTheFrameFadesFromNothing) {
    // The frame showed the row red (its last picture). Reused, it takes the green placeholder
    // and then, before any frame shows that, its blue picture with a fade.
    renderer.render();
    row->setBackgroundColor(Color::rgb(0, 1, 0));
    fadeToBlue();
    clock->advance(0.65);
    EXPECT_TRUE(near(pixelAt(50, 150), kFreshHalfway, 0.03)) << "no ghost of the last picture";

    // One change after a frame: the fade starts from what that frame showed.
    RunLoop::main().advance(0.7);
    row->setBackgroundColor(Color::rgb(1, 0, 0));
    renderer.render();
    fadeToBlue();
    clock->advance(0.65);
    EXPECT_TRUE(near(pixelAt(50, 150), kHalfway, 0.03));
}

}  // namespace
}  // namespace platform::testing
