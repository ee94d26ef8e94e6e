#pragma once
// The user centre's no-network toast: the localised "nonetwork" text over the window for
// the default time.

#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"

namespace tavo::usercenter {

inline void toastNoNetwork() { Tools::showToastInWindow(platform::Bundle::main()->localizedString(kNoNetworkKey)); }

}  // namespace tavo::usercenter
