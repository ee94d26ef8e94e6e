#pragma once
// A window above everything for a dialog or a sheet: the screen under it dims (black at
// 40 %) while it shows, and it takes every touch, so nothing below can be pressed. It
// fades in and out over 0.2 s and never takes the key status, so toasts and screens keep
// their window. Main thread only.

#include <functional>
#include <memory>

#include "platform/ui/Window.h"

namespace platform {

class OverlayWindow : public Window {
    TAVO_OBJECT(OverlayWindow, Window)
public:
    static constexpr double kFadeDuration = 0.2;

    OverlayWindow();
    // Shows it, the dimming fading in when animated.
    void open(bool animated);
    // Fades the dimming out, hides the window, then runs `done`.
    void close(bool animated, std::function<void()> done);
    // What "back" does while it shows: `back` when set, else nothing. Either way the screens
    // under it never get it, as they get no touch.
    void setBackHandler(std::function<void()> back) { back_ = std::move(back); }
    bool handleBack() override;

private:
    std::function<void()> back_;
};

}  // namespace platform
