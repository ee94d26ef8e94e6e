#pragma once
// The world of the navigator and banner tests: the services world over the shared
// in-process stand-in server (fresh home, manual clock, Wi-Fi), plus a 320×568 window and
// a renderer at scale 2. The server answers its own channel list again after each test.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"

namespace tavo::testing {

class ChannelTestWorld : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        platform::RunLoop::main().reset();
        platform::Screen::setHeight(568);
        window = platform::make<platform::Window>();
        window->setBackgroundColor(platform::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        server_->site().homeApi().setChannelList(std::nullopt);
        window->setHidden(true);
        window.reset();
        StandInServerTest::TearDown();
    }

    // Lets loopback answers reach the app (real time, briefly).
    bool waitFor(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 10); }
    std::size_t channelRequests() const { return server_->requestLog().entriesOfType("get_channels").size(); }
    // Settles the app's own time: animations, timers and posted calls.
    void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    void tap(platform::Point point) {
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Began, point);
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Ended, point);
    }

    // Writes the screen to <TAVO_HOME_SHOTS>/<name>.png, or to the test's home when unset.
    std::filesystem::path shoot(const std::string& name) {
        const char* folder = std::getenv("TAVO_HOME_SHOTS");
        std::filesystem::path target = folder && *folder ? std::filesystem::path(folder) : home_;
        std::filesystem::create_directories(target);
        renderer.render();
        auto path = target / (name + ".png");
        EXPECT_TRUE(renderer.snapshot()->writePng(path));
        return path;
    }

    std::shared_ptr<platform::Window> window;
    platform::Renderer renderer{platform::Size{320, 568}, 2};
};

}  // namespace tavo::testing
