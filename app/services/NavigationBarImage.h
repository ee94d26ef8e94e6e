#pragma once
// A named picture as a navigation bar's background, with the title moved to sit in the
// middle of the picture's height. Bars here always take a background picture, so the
// fallback of drawing a process-wide picture over every bar is not needed. Main thread.

#include <string_view>

#include "platform/ui/NavigationBar.h"

namespace tavo {

class NavigationBarImage {
public:
    // Kept for callers to come; nothing in the app calls these yet.
    static void setNavigationBarWithImageKey(platform::NavigationBar& bar, std::string_view name);
    static void clearNavigationBarImage(platform::NavigationBar& bar);
};

}  // namespace tavo
