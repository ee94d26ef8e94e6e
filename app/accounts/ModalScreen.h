#pragma once
// Closing a screen that was put on the application's modal stack when it was presented.

#include "platform/ui/ViewController.h"

namespace tavo {

// Pops the screen from the modal stack when it is the top one, then dismisses it.
void dismissFromModalStack(platform::ViewController& screen, bool animated);

}  // namespace tavo
