// The players' progress sliders: scrub speeds by the finger's vertical distance, the pull
// back towards the finger, one value-changed per drag, and the buffered bar.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/playback/CustomSlider.h"
#include "app/playback/VQFullScreenCustomSlider.h"
#include "tests/platform/ui/Finger.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo::testing {
namespace {

using platform::ControlEventTouchDragInside;
using platform::ControlEventValueChanged;
using platform::Point;
using platform::Rect;
using platform::TouchPhase;
using platform::Window;

// A 300-point slider 100 points from the top, value 50 of 0 to 100, so one point of
// finger travel is 1/3 of a unit at speed 1.
class ProgressSliderTests : public platform::testing::UiTestWorld {
protected:
    template <class S>
    std::shared_ptr<S> place(std::shared_ptr<S> slider) {
        slider->setMaximumValue(100);
        slider->setValue(50);
        slider->addTarget(
            nullptr, [this](platform::Control&) { ++valueChanges; }, ControlEventValueChanged);
        window->addSubview(slider);
        slider->layoutIfNeeded();
        return slider;
    }
    std::shared_ptr<CustomSlider> slider() { return place(platform::make<CustomSlider>(Rect{10, 100, 300, 30})); }

    // The thumb's centre in window coordinates.
    static Point thumbCentre(const ScrubbingSlider& s) {
        Rect thumb = s.thumbRectForBounds(s.bounds(), s.trackRectForBounds(s.bounds()), s.value());
        return {s.frame().x() + thumb.midX(), s.frame().y() + thumb.midY()};
    }
    static double unitsPerPoint(const ScrubbingSlider& s) {
        return (s.maximumValue() - s.minimumValue()) / s.trackRectForBounds(s.bounds()).width();
    }

    void down(Point p) { at_ = p, Window::sendScreenTouch(1, TouchPhase::Began, p); }
    void moveBy(double dx, double dy) {
        at_ = {at_.x + dx, at_.y + dy};
        clock->advance(1.0 / 60);
        Window::sendScreenTouch(1, TouchPhase::Moved, at_);
    }
    void up() { Window::sendScreenTouch(1, TouchPhase::Ended, at_); }

    int valueChanges = 0;
    Point at_;
};

TEST_F(ProgressSliderTests, TheFingersVerticalDistanceSetsTheScrubSpeed) {
    struct Case {
        double below;  // points under the thumb's centre
        float speed;
    };
    const Case cases[] = {{0, 1.0f},    {69, 1.0f},   {70, 0.5f},  {139, 0.5f},
                          {140, 0.25f}, {209, 0.25f}, {210, 0.1f}, {400, 0.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.below));
        auto s = slider();
        down(thumbCentre(*s));
        moveBy(0, c.below);  // straight away from the slider: the thumb stays
        EXPECT_DOUBLE_EQ(s->value(), 50);
        moveBy(30, 0);
        EXPECT_FLOAT_EQ(s->scrubbingSpeed(), c.speed);
        EXPECT_NEAR(s->value(), 50 + 30 * unitsPerPoint(*s) * c.speed, 1e-4);
        EXPECT_NEAR(s->realPositionValue(), 50 + 30 * unitsPerPoint(*s), 1e-4);
        up();
        s->removeFromSuperview();
    }
}

TEST_F(ProgressSliderTests, MovingBackTowardsTheSliderPullsTheThumbUnderTheFinger) {
    auto s = slider();
    down(thumbCentre(*s));
    moveBy(0, 100);  // half speed
    moveBy(60, 0);   // the finger is worth 20 units, the thumb moved 10
    double gap = s->realPositionValue() - s->value();
    ASSERT_NEAR(gap, 10, 1e-4);

    double before = s->value();
    moveBy(0, -10);  // straight back up: 90 points away now
    EXPECT_NEAR(s->value(), before + gap / 91, 1e-4);

    // Further away the same move closes a smaller share of the gap.
    auto far = slider();
    far->setValue(50);
    up();
    far->layoutIfNeeded();
    down(thumbCentre(*far));
    moveBy(0, 200);
    moveBy(60, 0);  // quarter speed: 15 units behind
    double farGap = far->realPositionValue() - far->value();
    ASSERT_NEAR(farGap, 15, 1e-4);
    double farBefore = far->value();
    moveBy(0, -10);
    EXPECT_NEAR(far->value(), farBefore + farGap / 191, 1e-4);

    // Moving away again pulls nothing.
    double held = far->value();
    moveBy(0, 5);
    EXPECT_DOUBLE_EQ(far->value(), held);
    up();
}

TEST_F(ProgressSliderTests, ValueChangedComesOncePerDragAndTheNextDragStartsAtFullSpeed) {
    auto s = slider();
    int drags = 0;
    s->addTarget(
        nullptr, [&](platform::Control&) { ++drags; },
        ControlEventTouchDragInside | platform::ControlEventTouchDragOutside);
    down(thumbCentre(*s));
    moveBy(0, 150);
    for (int i = 0; i < 5; ++i) moveBy(4, 0);
    EXPECT_EQ(valueChanges, 0);
    EXPECT_FLOAT_EQ(s->scrubbingSpeed(), 0.25f);
    up();
    EXPECT_EQ(valueChanges, 1);
    EXPECT_EQ(drags, 6);  // every move is a drag event; only the end is a value change
    EXPECT_FLOAT_EQ(s->scrubbingSpeed(), 1.0f);

    double start = s->value();
    down(thumbCentre(*s));
    moveBy(30, 0);
    EXPECT_NEAR(s->value(), start + 30 * unitsPerPoint(*s), 1e-4);
    up();
    EXPECT_EQ(valueChanges, 2);
}

TEST_F(ProgressSliderTests, ATouchOffTheThumbIsNoDrag) {
    auto s = slider();
    down({s->frame().x() + 5, s->frame().midY()});
    moveBy(100, 0);
    up();
    EXPECT_DOUBLE_EQ(s->value(), 50);
    EXPECT_EQ(valueChanges, 0);
}

TEST_F(ProgressSliderTests, ChangePositionsDecideTheZones) {
    struct Case {
        std::vector<float> numbers;
        float offset;
        std::size_t index;
    };
    const auto defaults = ScrubbingSlider::defaultScrubbingSpeedChangePositions();
    const Case cases[] = {
        {defaults, 0, 1},
        {defaults, 69.9f, 1},
        {defaults, 70, 2},
        {defaults, 209, 3},
        {defaults, 210, ScrubbingSlider::kNotFound},
        {{}, 0, ScrubbingSlider::kNotFound},
        {{5, 3}, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrubbingSlider::indexOfLowerScrubbingSpeed(c.numbers, c.offset), c.index) << c.offset;
    EXPECT_EQ(ScrubbingSlider::kNotFound, 2147483647u);
    EXPECT_EQ(ScrubbingSlider::defaultScrubbingSpeeds(), (std::vector<float>{1.0f, 0.5f, 0.25f, 0.1f}));
}

TEST_F(ProgressSliderTests, OddZoneListsPickTheNearestSpeedInsteadOfReadingPastTheList) {
    struct Case {
        std::vector<float> positions;
        std::vector<float> speeds;
        float expected;
    };
    const Case cases[] = {
        {{}, ScrubbingSlider::defaultScrubbingSpeeds(), 0.1f},                // every offset not found: the last speed
        {{10, 70}, ScrubbingSlider::defaultScrubbingSpeeds(), 1.0f},          // before the first position
        {{0, 1, 2, 3, 4, 5, 6}, {1.0f, 0.5f}, 0.5f},                          // more zones than speeds
        {ScrubbingSlider::defaultScrubbingSpeedChangePositions(), {}, 1.0f},  // no speeds at all
    };
    for (const auto& c : cases) {
        auto s = slider();
        s->setScrubbingSpeedChangePositions(c.positions);
        s->setScrubbingSpeeds(c.speeds);
        down(thumbCentre(*s));
        moveBy(0, 5);
        moveBy(30, 0);
        EXPECT_FLOAT_EQ(s->scrubbingSpeed(), c.expected);
        EXPECT_NEAR(s->value(), 50 + 30 * unitsPerPoint(*s) * c.expected, 1e-4);
        up();
        s->removeFromSuperview();
    }
}

TEST_F(ProgressSliderTests, TheBufferedBarFollowsTheSlidersWidthUnderTheThumb) {
    EXPECT_EQ(platform::make<CustomSlider>(Rect{10, 100, 300, 30})->cacheView()->frame(), (Rect{0, 3, 0, 4}));
    auto s = slider();
    s->setCacheValue(0.5f);
    Rect thumb = s->thumbRectForBounds(s->bounds(), s->trackRectForBounds(s->bounds()), s->value());
    EXPECT_EQ(s->cacheView()->frame(), (Rect{1, thumb.midY() - 2, 150, 4}));
    const auto& views = s->subviews();
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[2], s->cacheView());  // above the tracks, under the thumb
    EXPECT_EQ(views[3]->frame(), thumb);
    s->setCacheValue(0.25f);
    EXPECT_EQ(s->subviews()[2], s->cacheView());
    EXPECT_DOUBLE_EQ(s->cacheView()->frame().width(), 75);
    s->setFrame({10, 100, 200, 30});
    s->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(s->cacheView()->frame().width(), 50);
}

TEST_F(ProgressSliderTests, ASliderWithNoWidthNeverTurnsItsValueIntoNaN) {
    auto s = place(platform::make<CustomSlider>(Rect{10, 100, 0, 30}));
    down(thumbCentre(*s));
    moveBy(20, 80);
    moveBy(0, -10);
    up();
    EXPECT_TRUE(std::isfinite(s->value()));
    EXPECT_TRUE(std::isfinite(s->realPositionValue()));
}

class Listener : public VQFullScreenCustomSliderDelete {
public:
    void sliderTouchBegin(const void* sender) override { calls.push_back(sender ? "begin with sender" : "begin"); }
    void sliderValueChanged(const void* sender) override { calls.push_back(sender ? "move with sender" : "move"); }
    void sliderTouchEnd(const void* sender) override { calls.push_back(sender ? "end with sender" : "end"); }
    std::vector<std::string> calls;
};

TEST_F(ProgressSliderTests, TheFullScreenTwinTellsItsDelegateAfterItsOwnWork) {
    auto s = platform::make<VQFullScreenCustomSlider>(Rect{10, 100, 300, 30});
    EXPECT_DOUBLE_EQ(s->value(), 0);
    EXPECT_EQ(s->cacheView()->frame(), (Rect{0, 3, 0, 11}));
    auto listener = std::make_shared<Listener>();
    s->setDelegate(listener);
    place(s);

    down(thumbCentre(*s));
    moveBy(0, 80);
    moveBy(30, 0);
    EXPECT_FLOAT_EQ(s->scrubbingSpeed(), 0.5f);
    EXPECT_NEAR(s->value(), 50 + 5, 1e-4);
    up();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"begin", "move", "move", "end"}));
    EXPECT_EQ(valueChanges, 1);

    s->setCacheValue(0.5f);
    const auto& views = s->subviews();
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[2], s->cacheView());
    EXPECT_EQ(s->cacheView()->frame(), (Rect{0, views[3]->frame().y(), 150, 2}));

    listener.reset();  // held weakly: a gone bar is simply not told
    down(thumbCentre(*s));
    moveBy(10, 0);
    up();
    EXPECT_EQ(valueChanges, 2);
}

}  // namespace
}  // namespace tavo::testing
