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
};

}  // namespace platform
