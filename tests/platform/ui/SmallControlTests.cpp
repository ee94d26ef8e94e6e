/*
 * Drives a slider, a switch, a page control and a spinner inside a test window and checks their
 * state, geometry and value-changed reports. A test builds its control, adds it to the window and,
 * for the touch controls, plays a finger through the fixture's drag or tap. The action from
 * count() feeds the tally in changes, which shows how often the gestures reported. The switch's
 * colour is read after an explicit run-loop advance, so that the fade has ended by then.
 */
#include <string>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "tests/platform/ui/Finger.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

// A slider that follows the finger at half speed, as scrubbing sliders do.
class HalfSpeedSlider : public Slider {
public:
    using Slider::Slider;
    std::vector<std::string> hooks;
    bool beginTracking(const Touch& t, const Event& e) override {
        bool took = Slider::beginTracking(t, e);
        hooks.push_back(took ? "begin" : "refused");
        return took;
    }
    bool continueTracking(const Touch& t, const Event&) override {
        hooks.push_back("continue");
        // Adds just the movement since the previous touch position. Measuring from the start of
        // the drag would count the earlier movement again at each step, because value() already
        // contains it.
        double dx = t.locationInView(this).x - t.previousLocationInView(this).x;
        setValue(value() + dx / trackRectForBounds(bounds()).width() * 0.5 * (maximumValue() - minimumValue()));
        return isTracking();
    }
    void endTracking(const Touch* t, const Event* e) override {
        // Read before the base call, so the entry records the state in which the hook was entered.
        hooks.push_back(isTracking() ? "end while tracking" : "end");
        Slider::endTracking(t, e);
    }
};

class SmallControlTests : public UiTestWorld {
protected:
    void drag(Point from, Point to, int steps = 10) { Finger(*clock).drag(from, to, steps); }
    int changes = 0;
    // The action reads changes through the fixture when it fires, so a test can reset the tally
    // between gestures without adding the target again.
    Control::Action count() {
        return [this](Control&) { ++changes; };
    }
};

TEST_F(SmallControlTests, SliderFollowsAThumbDragAndReportsByContinuity) {
    auto slider = make<Slider>(Rect{10, 100, 300, 30});  // thumb 28: travel 272 from x 24
    slider->addTarget(nullptr, count(), ControlEventValueChanged);
    window->addSubview(slider);
    // 136 is half of the 272 points of travel, hence 0.5. The ten steps of the drag give ten
    // reports while the slider is continuous.
    drag({24, 115}, {24 + 136, 115});
    EXPECT_NEAR(slider->value(), 0.5, 1e-9);
    EXPECT_EQ(changes, 10);

    changes = 0;
    slider->setContinuous(false);
    drag({160, 115}, {400, 115});  // past the end: clamped
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(changes, 1);

    changes = 0;
    // At value 1 the thumb's centre is at 24 + 272 = 296, so a touch at x 30 misses it.
    drag({30, 115}, {100, 115});  // not on the thumb: nothing moves
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(SmallControlTests, SliderSubclassReplacesTheTrackingHooks) {
    auto slider = make<HalfSpeedSlider>(Rect{10, 100, 300, 30});
    slider->setContinuous(false);
    slider->addTarget(nullptr, count(), ControlEventValueChanged);
    window->addSubview(slider);
    drag({24, 115}, {24 + 150, 115}, 3);
    // 150 points over the 300-point track is 0.5, and half speed makes it 0.25.
    EXPECT_NEAR(slider->value(), 0.25, 1e-9);
    EXPECT_EQ(slider->hooks,
              (std::vector<std::string>{"begin", "continue", "continue", "continue", "end while tracking"}));
    EXPECT_EQ(changes, 1);
    slider->layoutIfNeeded();
    ASSERT_GE(slider->subviews().size(), 3u);  // tracks below the thumb
    EXPECT_EQ(slider->subviews()[2]->frame(),
              slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()), 0.25));
}

TEST_F(SmallControlTests, SliderTrackPicturesSetTheTrackHeight) {
    auto slider = make<Slider>(Rect{0, 0, 200, 30});
    slider->setMaximumTrackImage(Image::filled({10, 4}, 2, Color::white(0.5)));
    slider->setThumbImage(Image::filled({16, 16}, 2, Color::whiteColor()));
    // The 4-point picture is centred in the height of 30: (30 - 4) / 2 = 13. At value 1 the
    // 16-point thumb ends flush with the track, so its x is 200 - 16 = 184.
    EXPECT_EQ(slider->trackRectForBounds(slider->bounds()), (Rect{0, 13, 200, 4}));
    EXPECT_EQ(slider->thumbRectForBounds(slider->bounds(), {0, 13, 200, 4}, 1), (Rect{184, 7, 16, 16}));
}

TEST_F(SmallControlTests, SwitchFlipsOnATap) {
    auto toggle = make<Switch>(Rect{100, 100, 0, 0});
    toggle->addTarget(nullptr, count(), ControlEventValueChanged);
    window->addSubview(toggle);
    EXPECT_EQ(toggle->frame().size, Switch::kSize);
    tap({120, 115});
    EXPECT_TRUE(toggle->isOn());
    RunLoop::main().advance(0.3);  // past the cross-fade
    EXPECT_TRUE(near(pixelAt(104, 115), Color::rgb255(76, 217, 100), 0.05));
    tap({120, 115});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 2);
}

TEST_F(SmallControlTests, PageControlStepsTowardTheTappedSide) {
    auto pages = make<PageControl>(Rect{0, 100, 320, 37});
    pages->setNumberOfPages(3);
    pages->addTarget(nullptr, count(), ControlEventValueChanged);
    window->addSubview(pages);
    tap({250, 118});
    tap({250, 118});
    tap({250, 118});  // already the last page
    EXPECT_EQ(pages->currentPage(), 2);
    tap({50, 118});
    EXPECT_EQ(pages->currentPage(), 1);
    // Two steps forward and one back are reported; the tap on the last page adds nothing.
    EXPECT_EQ(changes, 3);
    // Page 1 no longer exists once a single page is left, so the current page falls back to 0.
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(SmallControlTests, SpinnerTurnsAndComesBackAfterTheBackground) {
    auto spinner = make<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
    window->addSubview(spinner);
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_TRUE(spinner->layer()->animationForKey("spin"));
    Application::shared().enterBackground();
    // The animation must still be on the layer after the move to the background, without a second
    // startAnimating().
    EXPECT_TRUE(spinner->layer()->animationForKey("spin"));
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_FALSE(spinner->layer()->animationForKey("spin"));
}

}  // namespace
}  // namespace platform::testing
