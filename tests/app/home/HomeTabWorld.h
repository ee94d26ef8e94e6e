#pragma once
// The whole client launched in the test process (headless, manual clock, the in-process
// stand-in server) and brought to its home tab, with the feed's first answers in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/home/ChannelListManager.h"
#include "app/home/HomeViewController.h"
#include "app/home/RecommendViewController.h"
#include "app/kit/CustomNavigationBar.h"
#include "app/services/ToastPresenter.h"
#include "app/shell/GuideViewController.h"
#include "app/shell/StartPicViewController.h"
#include "platform/services/Analytics.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {

class HomeTabTest : public ShellLaunchTest {
protected:
    void SetUp() override {
        ShellLaunchTest::SetUp();
        ToastPresenter::setSink([](const Toast&) {});
    }
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        ShellLaunchTest::TearDown();
    }

    // Past the launch picture to the home tab; with `untilFed`, until the feed's and the
    // channel list's answers are in.
    std::shared_ptr<HomeViewController> launchToHome(bool untilFed = true) {
        GuideViewController::markAsShow();
        launch();
        for (int i = 0; i < 40 && !mainScreen(); ++i) driver_->advance(StartPicViewController::kShowDuration / 4);
        EXPECT_TRUE(mainScreen());
        if (!mainScreen()) return nullptr;
        home = std::dynamic_pointer_cast<HomeViewController>(mainScreen()->viewControllers().front());
        if (untilFed) {
            // The channel list's answer too: a grid rebuilt in the middle of a test would
            // change what its taps reach.
            EXPECT_TRUE(waitFor([&] {
                return !home->recommendVC()->refreshReloading() &&
                       ChannelListManager::sharedManager()->updateStatus() == 2;
            }));
        }
        settle();
        return home;
    }
    // Lets the slides and their completions run.
    void settle(double seconds = 0.5) { driver_->advance(seconds); }

    // The button rides on the bar, wherever the bar is.
    void tapNavigatorButton() { driver_->tap({44, barY() + 22}); }
    double barY() const { return home->navBar()->frame().y(); }
    bool coverShown() const { return home->maskView() && home->maskView()->superview(); }
    std::size_t eventCount(const std::string& name, const std::optional<std::string>& label = std::nullopt) const {
        auto events = platform::Analytics::sharedInstance()->events();
        return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
            return e.name == name && (!label || e.label == label);
        }));
    }
    std::size_t requestsOf(const std::string& type) const { return server_->requestLog().entriesOfType(type).size(); }

    // The bar's closed and open positions under the status bar.
    static constexpr double kClosed = 20;
    static constexpr double kOpen = 20 + HomeViewController::kNavigatorHeight;

    std::shared_ptr<HomeViewController> home;
};

}  // namespace tavo::testing
