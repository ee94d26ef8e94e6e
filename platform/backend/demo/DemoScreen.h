#pragma once
// The demo's sample screen: a title bar, a grid of picture tiles with two-line Chinese
// titles, a button-like view that counts taps, a spinner and a text box that takes
// typed text. It exercises drawing, text, touches, gestures and animation together.

#include <memory>

#include "platform/ui/Window.h"

namespace platform::demo {

// Builds the screen into `window`.
void buildDemoScreen(const std::shared_ptr<Window>& window);

}  // namespace platform::demo
