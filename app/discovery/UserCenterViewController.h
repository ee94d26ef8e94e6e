#pragma once
// Interim form until its subsystem lands: a tab root that loads, follows the tab
// container's height and shows its title.

#include "app/shell/InterimTabRoot.h"

namespace tavo {

class UserCenterViewController : public InterimTabRoot {
    TAVO_OBJECT(UserCenterViewController, InterimTabRoot)
public:
    UserCenterViewController();
    void viewDidLoad() override;
    // The interface file of the current screen height.
    static const char* interfaceName();
};

}  // namespace tavo
