/*
 * Checks the window that reports memory use and the builders of layer animations. The window tests
 * compare formatted byte counts with fixed texts and let a second pass for the label to fill. The
 * builder tests read back the fields of what they get, and the group test plays its animation on a
 * layer, comparing the presentation with the unmoved model as time goes on.
 */
#include <gtest/gtest.h>

#include "app/kit/AnimationTools.h"
#include "app/kit/DevicePerformance.h"
#include "app/kit/MonitorWindow.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "tests/app/kit/ShellTest.h"

namespace tavo {
namespace {
using platform::Point;
using platform::Rect;

class MonitorWindowTest : public testing::ShellTest {};

TEST(MonitorWindowTextTest, ByteCounts) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {-5, "0"},
        {0, "0"},
        {1023, "1023"},
        {1024, "1.00K"},
        {1536, "1.50K"},
        {1048575, "1024.00K"},
        {1048576, "1.00M"},
        {1073741823, "1024.00M"},
        {1073741824, "1.00G"},
        {5368709120, "5.00G"},
    };
    // The cases sit on both sides of each power of 1024, where the unit changes. 1,048,575 bytes
    // are still counted in K and round up to 1024.00K; one byte more gives 1.00M. A negative count
    // reads as 0.
    for (const auto& c : cases) EXPECT_EQ(MonitorWindow::stringByFormattingBytes(c.bytes), c.text) << c.bytes;
}

TEST_F(MonitorWindowTest, SitsAtTheBottomAtStatusBarLevelAndRefreshesEverySecond) {
    auto window = MonitorWindow::create();
    EXPECT_EQ(window->frame(), Rect(0, platform::Screen::bounds().height() - 14, 1204, 14));
    EXPECT_EQ(window->windowLevel(), platform::kWindowLevelStatusBar);
    EXPECT_FALSE(window->isUserInteractionEnabled());
    // The flexible top margin lets the strip keep its place at the lower edge when the height
    // around it changes.
    EXPECT_EQ(window->autoresizingMask(), platform::AutoresizingFlexibleTopMargin);
    EXPECT_EQ(window->infoLabel()->frame(), window->bounds());
    EXPECT_TRUE(window->infoLabel()->text().empty());

    // The label stays empty until the first refresh. The figures come from the running machine, so
    // the checks look at the wording and at bounds, not at exact numbers.
    advance(1.0);
    const std::string text = window->infoLabel()->text();
    EXPECT_TRUE(platform::hasPrefix(text, "Total:")) << text;
    EXPECT_TRUE(platform::contains(text, "   Used:")) << text;
    EXPECT_GT(DevicePerformance::residentMemory(), 0u);
    EXPECT_GT(DevicePerformance::totalMemory(), DevicePerformance::freeMemory());
    EXPECT_GE(DevicePerformance::CPUUsed(), 0.0f);
}

TEST(AnimationToolsTest, BuildersSetWhatTheyPromise) {
    auto transition = AnimationTools::getCATransition(0.25, platform::TransitionType::Push,
                                                      platform::TransitionDirection::FromTop, {});
    EXPECT_EQ(transition->duration, 0.25);
    EXPECT_EQ(transition->type, platform::TransitionType::Push);
    EXPECT_EQ(transition->direction, platform::TransitionDirection::FromTop);
    EXPECT_TRUE(transition->fillForwards);
    EXPECT_TRUE(transition->removedOnCompletion);

    auto open = AnimationTools::animationOpen("opacity", {}, 0, 1);
    EXPECT_EQ(open->keyPath, "opacity");
    // Reading the end values as double also proves their type: std::get throws if the variant
    // holds something else.
    EXPECT_EQ(std::get<double>(*open->from), 0);
    EXPECT_EQ(std::get<double>(*open->to), 1);
    EXPECT_EQ(open->duration, 0.3);
    // Kept after its end and filled forwards, the animation holds the opacity at 1 once its 0.3
    // seconds are over.
    EXPECT_FALSE(open->removedOnCompletion);
    EXPECT_TRUE(open->fillForwards);
    EXPECT_NEAR(open->curve.value(0.5), platform::TimingCurve::easeOut().value(0.5), 1e-9);
}

TEST(AnimationToolsTest, CurvedShadowOutline) {
    using Kind = ShadowPath::Kind;
    // The sides run to y = 50, ten below the rectangle, and the lower edge bends up towards its
    // control point: halfway along it is at 0.25 * 50 + 0.5 * 35 + 0.25 * 50 = 42.5.
    const auto path = AnimationTools::bezierPathWithCurvedShadowForRect(Rect(0, 0, 100, 40));
    const std::vector<ShadowPath::Element> expected{
        {Kind::Move, {0, 0}, {}},   {Kind::Line, {0, 50}, {}}, {Kind::Quad, {100, 50}, {50, 35}},
        {Kind::Line, {100, 0}, {}}, {Kind::Line, {0, 0}, {}},  {Kind::Close, {}, {}},
    };
    EXPECT_EQ(path.elements, expected);
}

class AnimationGroupTest : public testing::ShellTest {};

TEST_F(AnimationGroupTest, ShrinksAndMovesWithinHalfASecondThenHolds) {
    auto layer = platform::make<platform::Layer>();
    layer->setFrame(Rect(0, 0, 40, 40));
    auto group = AnimationTools::getCAAnimationGroupForPoint({200, 300}, 99, 99);
    EXPECT_EQ(group->duration, 5.0);
    layer->addAnimation(group, "fly");

    advance(0.25);
    const auto halfway = layer->presentation();
    EXPECT_GT(halfway.bounds.width(), 0);
    EXPECT_LT(halfway.bounds.width(), 40);
    // This makes 0.75 seconds in all, past the half second of movement but well inside the group's
    // five, so the end state is held.
    advance(0.5);
    const auto after = layer->presentation();
    EXPECT_EQ(after.bounds.size.width, 0);
    EXPECT_NEAR(after.position.x, 200, 1e-6);
    EXPECT_NEAR(after.position.y, 300, 1e-6);
    EXPECT_EQ(layer->model().position, (Point{20, 20})) << "the model never moves";
    // At 5.75 seconds the group has ended and the presentation falls back to the model, the centre
    // of the 40 by 40 frame.
    advance(5);
    EXPECT_EQ(layer->presentation().position, (Point{20, 20})) << "the group is over";
}

}  // namespace
}  // namespace tavo
