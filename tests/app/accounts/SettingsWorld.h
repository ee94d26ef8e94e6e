#pragma once
// The whole client launched in the test process (headless, manual clock, the in-process
// stand-in server) for the settings pages: launched to its main screen, a screen pushed on
// the root navigation controller, and every toast written down instead of shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/ToastPresenter.h"
#include "app/shell/GuideViewController.h"
#include "app/shell/StartPicViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {

class SettingsTest : public ShellLaunchTest {
protected:
    void SetUp() override {
        ShellLaunchTest::SetUp();
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast.text); });
    }
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        ShellLaunchTest::TearDown();
    }

    // Past the launch picture to the main screen.
    void launchToMain() {
        GuideViewController::markAsShow();
        launch();
        for (int i = 0; i < 40 && !mainScreen(); ++i) driver_->advance(StartPicViewController::kShowDuration / 4);
        ASSERT_TRUE(mainScreen());
        driver_->advance(0.5);
    }
    // Pushes the screen on the root navigation controller and lets the slide end.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        delegate_->rootNavigationController()->pushViewController(screen, true);
        driver_->advance(0.6);
        return screen;
    }
    std::shared_ptr<platform::ViewController> topScreen() const {
        return delegate_->rootNavigationController()->topViewController();
    }
    bool toasted(const std::string& text) const {
        return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
    }

    std::vector<std::string> toasts;
};

}  // namespace tavo::testing
