#pragma once
// Interim form until its subsystem lands: a tab root that loads, follows the tab
// container's height and shows its title.

#include "app/shell/InterimTabRoot.h"

namespace tavo {

class TopicViewController : public InterimTabRoot {
    TAVO_OBJECT(TopicViewController, InterimTabRoot)
public:
    TopicViewController();
    // Reloads the list from its first page; the interim tab has no list yet.
    void getNetworkData() {}
};

}  // namespace tavo
