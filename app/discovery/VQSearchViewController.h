#pragma once
// Interim form until its subsystem lands: the search screen, with its title and a way back.

#include "app/kit/InterimScreen.h"

namespace tavo {

class VQSearchViewController : public InterimScreen {
    TAVO_OBJECT(VQSearchViewController, InterimScreen)
public:
    VQSearchViewController() : InterimScreen("VQSearchViewController", "搜索") {}
};

}  // namespace tavo
