#pragma once
// Interim form until its subsystem lands: a tab root that loads, follows the tab
// container's height and shows its title.

#include "app/shell/InterimTabRoot.h"

namespace tavo {

class HomeViewController : public InterimTabRoot {
    TAVO_OBJECT(HomeViewController, InterimTabRoot)
public:
    HomeViewController();
    // What the home screen lays over its tab button; nothing yet.
    std::shared_ptr<platform::View> customTabBarOverView() const { return nullptr; }
};

}  // namespace tavo
