#pragma once
// A short text over a view or the key window that goes away by itself: a text-only
// progress overlay, 10 points of margin, 80 points below the centre by default, letting
// touches through unless asked to catch them, fading in and out. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/ProgressOverlay.h"

namespace platform {

struct ToastOptions {
    double duration = 2.5;        // seconds shown; 0 or less: until hidden
    double yOffset = 80;          // from the view's centre
    bool catchesTouches = false;  // true: the view under it takes no touches meanwhile
};

class Toast {
public:
    // Null when there is no view (or no key window) or the text is empty.
    static std::shared_ptr<ProgressOverlay> show(const std::string& text, const std::shared_ptr<View>& view,
                                                 ToastOptions options = {});
    static std::shared_ptr<ProgressOverlay> showInKeyWindow(const std::string& text, ToastOptions options = {});
};

}  // namespace platform
