#pragma once
// What every home-feed screen test stands on: the services' world over the shared
// in-process stand-in server (own home folder, manual clock, fixed device), a 320 × 568 key
// window with a renderer at scale 2, a finger, the toasts the screens show, and
// screenshots (to TAVO_SCREENSHOT_DIR when set, else the test's home).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/ToastPresenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class HomeScreenTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        platform::Screen::setHeight(568);
        window = platform::make<platform::Window>();
        window->setBackgroundColor(platform::Color::whiteColor());
        window->makeKeyAndVisible();
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast); });
    }
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        window->setHidden(true);
        window.reset();
        platform::Application::shared().resetForTesting();
        StandInServerTest::TearDown();
    }

    // Lets loopback answers reach the app (real time, briefly).
    bool waitFor(const std::function<bool()>& done) { return waitForEvent(done); }
    void tap(platform::Point point) {
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Began, point);
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Ended, point);
    }
    bool toasted(const std::string& text) const {
        for (const auto& toast : toasts)
            if (toast.text == text) return true;
        return false;
    }
    // Whether screenshots are asked for (TAVO_SCREENSHOT_DIR names a folder).
    static bool screenshotsWanted() {
        const char* folder = std::getenv("TAVO_SCREENSHOT_DIR");
        return folder && *folder;
    }
    // Writes the screen as <folder>/<name>.png.
    std::filesystem::path shoot(const std::string& name) {
        std::filesystem::path target =
            screenshotsWanted() ? std::filesystem::path(std::getenv("TAVO_SCREENSHOT_DIR")) : home_;
        std::filesystem::create_directories(target);
        renderer.render();
        auto path = target / (name + ".png");
        EXPECT_TRUE(renderer.snapshot()->writePng(path));
        return path;
    }

    std::shared_ptr<platform::Window> window;
    platform::Renderer renderer{platform::Size{320, 568}, 2};
    std::vector<Toast> toasts;
};

}  // namespace tavo::testing
