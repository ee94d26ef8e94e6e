#pragma once
// Reports this installation to the site: the activation request is sent at every
// activation of the application until one has succeeded ("has_active" = "yes" in the
// settings store), and never again after that. Failures are left for the next
// activation. Main thread.

#include "app/services/ApiClientOwner.h"

namespace tavo {

class ActiveClientTool : public ApiClientOwner {
    TAVO_OBJECT(ActiveClientTool, ApiClientOwner)
public:
    void activeClient();

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
};

}  // namespace tavo
