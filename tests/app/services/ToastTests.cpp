/*
 * Follows toasts from the Tools calls to the place where they show. With a sink set in
 * ToastPresenter, the fixture receives each toast and each hide request as data, so texts,
 * durations and offsets can be compared without a screen. One test removes the sink, which lets
 * real overlays appear on a window or on the view in front, and then moves the run loop to let
 * them end. The last test measures text and needs neither.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ServicesTestWorld.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Tools.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace tavo {
namespace {

class ToastTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Both callbacks capture this fixture, so TearDown has to remove them before it is
        // destroyed; a later toast would otherwise write into dead vectors.
        ToastPresenter::setSink([this](const Toast& toast) { shown_.push_back(toast); },
                                [this](const std::shared_ptr<platform::View>& view) { hidden_.push_back(view); });
    }
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        ServicesTest::TearDown();
    }
    std::vector<Toast> shown_;
    std::vector<std::shared_ptr<platform::View>> hidden_;
};

TEST_F(ToastTest, EachKindOfToast) {
    auto view = platform::make<platform::View>();
    Tools::showToastInWindow("窗口");
    Tools::showToast("视图", view);
    Tools::showToast("久", view, 5);
    Tools::showToastForExit("再按一次退出", view);
    Tools::showToastYOffset("偏", view, 40);
    Tools::showToastInWindowForVoidClick("等");
    // One row per call above, in the same order. The vertical offset is 80 unless the caller
    // passes one, as the 40 does. The exit toast and the void-click toast are the two that do not
    // let touches through, and the exit toast has a duration of 0.
    struct Expected {
        const char* text;
        bool onView;
        double duration;
        bool passThrough;
        double yOffset;
    } expected[] = {
        {"窗口", false, 2.5, true, 80},       {"视图", true, 2.5, true, 80}, {"久", true, 5, true, 80},
        {"再按一次退出", true, 0, false, 80}, {"偏", true, 3, true, 40},     {"等", false, 2, false, 80},
    };
    // The loop indexes both lists with one counter, so unequal lengths must end the test here.
    ASSERT_EQ(shown_.size(), std::size(expected));
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        EXPECT_EQ(shown_[i].text, expected[i].text);
        // The toast holds its view weakly, so lock is needed to compare it; a window toast must
        // not name this view.
        EXPECT_EQ(shown_[i].view.lock() == view, expected[i].onView) << expected[i].text;
        EXPECT_EQ(shown_[i].duration, expected[i].duration) << expected[i].text;
        EXPECT_EQ(shown_[i].touchesPassThrough, expected[i].passThrough) << expected[i].text;
        EXPECT_EQ(shown_[i].yOffset, expected[i].yOffset) << expected[i].text;
    }
    Tools::hiddenToastWithView(view);
    ASSERT_EQ(hidden_.size(), 1u);
    EXPECT_EQ(hidden_[0], view);
}

// A text of one space counts as empty, and a view toast without a view is dropped as well,
// whatever its text.
TEST_F(ToastTest, NothingToShowShowsNothing) {
    auto view = platform::make<platform::View>();
    Tools::showToastInWindow("");
    Tools::showToastInWindow(" ");
    Tools::showToast("text", nullptr);
    Tools::showToast("", view);
    Tools::showToastForExit(" ", view);
    EXPECT_TRUE(shown_.empty());
    setReachability(0);
    EXPECT_FALSE(Tools::isNetworkAvailableAndShowToast());
    // The network check shows its own toast when it answers false. Exactly one entry also means
    // that none of the calls above arrived late.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "网络连接失败，请检查网络");
}

// A window toast goes over the screen in front when that screen is turned (the full-screen
// player), so it reads the way the screen does; over an upright screen it stays on the window.
TEST_F(ToastTest, AWindowToastTurnsWithTheScreenInFront) {
    // Without a sink the toasts become real ProgressOverlay views, which forView can find.
    ToastPresenter::setSink(nullptr);
    // acos(0) is half of pi, so the turns are 0, +90 and -90 degrees. Both directions count as
    // turned.
    struct Case {
        const char* name;
        double turn;
        bool overTheScreen;
    } cases[] = {
        {"upright", 0, false}, {"turned a quarter", std::acos(0.0), true}, {"turned back", -std::acos(0.0), true}};
    for (const auto& c : cases) {
        auto window = platform::make<platform::Window>();
        window->makeKeyAndVisible();
        auto screen = platform::make<platform::View>(platform::Rect{0, 0, 568, 320});
        screen->setTransform(platform::AffineTransform::rotation(c.turn));
        window->addSubview(screen);
        Tools::showToastInWindow("网络连接失败，请检查网络");
        EXPECT_EQ(platform::ProgressOverlay::forView(*screen) != nullptr, c.overTheScreen) << c.name;
        EXPECT_EQ(platform::ProgressOverlay::forView(*window) != nullptr, !c.overTheScreen) << c.name;
        Tools::hiddenToastWithView(nullptr);  // wherever it went
        // Hiding needs the run loop to move before the overlay is gone from its parent.
        platform::RunLoop::main().advance(1);
        EXPECT_EQ(platform::ProgressOverlay::forView(*screen), nullptr) << c.name;
        EXPECT_EQ(platform::ProgressOverlay::forView(*window), nullptr) << c.name;
        // A toast on the window does not hide the screen from the next one.
        Tools::showToastInWindow("加载失败，请重试");
        // The first toast is still up at this point, so the second has to choose the same target
        // with an overlay already in front.
        Tools::showToastInWindow("加载失败，请重试");
        EXPECT_EQ(platform::ProgressOverlay::forView(*window) != nullptr, !c.overTheScreen) << c.name;
        // Three seconds outlast the 2.5 of a window toast, so nothing is left showing for the next
        // case.
        platform::RunLoop::main().advance(3);
        window->setHidden(true);
    }
}

TEST_F(ToastTest, TextSizeStaysInsideItsBox) {
    EXPECT_EQ(Tools::getStringSize(std::nullopt), platform::Size{});
    const platform::Size one = Tools::getStringSize(std::string("标签"));
    EXPECT_GT(one.width, 0);
    EXPECT_LE(one.height, 30);
    // Two hundred wide letters are far more than the box holds, so the limits of 148 and 30 decide
    // the size here, not the text.
    const platform::Size many = Tools::getStringSize(std::string(200, 'w') + " 很长很长的标签文字");
    EXPECT_LE(many.width, 148);
    EXPECT_LE(many.height, 30);
}

}  // namespace
}  // namespace tavo
