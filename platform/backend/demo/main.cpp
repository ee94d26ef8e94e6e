// ui-demo: shows the sample screen in a window, or headless, and runs driver scripts.
//   ui-demo [--headless] [--scale 1|2] [--drive FILE] [--screenshot PATH] [--exit]
// Headless runs use a manual clock, so a script's waits and animations take no real time.
// --screenshot saves the screen after the script (from the window's own pixels when a
// window is open); --exit quits instead of showing the window until it is closed.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/demo/DemoScreen.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Driver.h"

using namespace platform;

int main(int argc, char** argv) {
    bool headless = false, exitAfter = false;
    double scale = 2;
    std::string drive, shot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--headless")
            headless = true;
        else if (a == "--exit")
            exitAfter = true;
        else if (a == "--scale")
            scale = next() == "1" ? 1 : 2;
        else if (a == "--drive")
            drive = next();
        else if (a == "--screenshot")
            shot = next();
        else {
            std::fprintf(stderr,
                         "usage: ui-demo [--headless] [--scale 1|2] [--drive FILE] [--screenshot PATH] [--exit]\n");
            return 2;
        }
    }
    if (headless) Clock::install(std::make_shared<ManualClock>());

    auto window = make<Window>();
    demo::buildDemoScreen(window);
    window->makeKeyAndVisible();

    std::unique_ptr<HeadlessBackend> quiet;
    std::unique_ptr<SdlBackend> shown;
    Renderer* renderer = nullptr;
    if (headless) {
        quiet = std::make_unique<HeadlessBackend>(scale);
        quiet->open();
        renderer = &quiet->renderer();
    } else {
        shown = std::make_unique<SdlBackend>(scale);
        if (auto opened = shown->open("Tavo UI demo"); !opened) {
            std::fprintf(stderr, "ui-demo: %s\n", opened.error().message.c_str());
            return 1;
        }
        renderer = &shown->renderer();
    }

    Driver driver(*renderer);
    if (shown) driver.setPump([&] { shown->pumpOnce(0); });
    if (!drive.empty()) {
        DriverResult result = driver.runFile(drive);
        if (!result.ok) {
            std::fprintf(stderr, "ui-demo: %s line %d: %s\n", drive.c_str(), result.line, result.message.c_str());
            return 1;
        }
    }
    if (!shot.empty()) {
        bool saved = false;
        if (shown) {
            for (int i = 0; i < 3; ++i) shown->pumpOnce(0.02);
            auto image = shown->windowScreenshot();
            saved = image && image->writePng(shot);
        } else {
            saved = driver.screenshot(shot);
        }
        if (!saved) {
            std::fprintf(stderr, "ui-demo: cannot write %s\n", shot.c_str());
            return 1;
        }
    }
    if (shown && !exitAfter) shown->run();
    return 0;
}
