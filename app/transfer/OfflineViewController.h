#pragma once
// Interim form until its subsystem lands: a tab root that loads, follows the tab
// container's height and shows its title.

#include "app/shell/InterimTabRoot.h"

namespace tavo {

class OfflineViewController : public InterimTabRoot {
    TAVO_OBJECT(OfflineViewController, InterimTabRoot)
public:
    OfflineViewController();
};

}  // namespace tavo
