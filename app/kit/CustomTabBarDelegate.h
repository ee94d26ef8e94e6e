#pragma once

namespace tavo {

class CustomTabBar;

// Hears which tab button the user pressed.
class CustomTabBarDelegate {
public:
    virtual ~CustomTabBarDelegate() = default;
    virtual void didSelectIndex(CustomTabBar& tabBar, unsigned index) {}
};

}  // namespace tavo
