#pragma once
// A fresh world for a UI test: a manual clock, an empty run loop, a 320×568 screen and a
// renderer at scale 2 whose pixels the test reads back.

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::testing {

class UiTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<ManualClock>();
        Clock::install(clock);
        RunLoop::main().reset();
        Screen::setHeight(568);
        window = make<Window>();
        window->setBackgroundColor(Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->setHidden(true);
        window.reset();
        RunLoop::main().reset();
        resetWorld();
        Clock::installSystem();
    }

    // Draws the screen and returns the frame (640×1136 pixels).
    std::shared_ptr<Image> frame() {
        renderer.render();
        return renderer.snapshot();
    }
    // The pixel at a point (in screen points) of a fresh frame.
    Color pixelAt(double x, double y) { return pixelAt(*frame(), x, y); }
    // The pixel at a point of a frame already drawn, for reading many from one frame.
    static Color pixelAt(const Image& drawn, double x, double y) { return drawn.pixel(int(x * 2), int(y * 2)); }

    // A full touch at one point: down, up.
    void tap(Point p, int id = 1) {
        Window::sendScreenTouch(id, TouchPhase::Began, p);
        Window::sendScreenTouch(id, TouchPhase::Ended, p);
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<Window> window;
    Renderer renderer{Size{320, 568}, 2};
};

inline bool near(const Color& a, const Color& b, double tolerance = 0.02) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

}  // namespace platform::testing
