#pragma once
// Interim form until the share flow lands: the single instance the launch creates. It
// registers nothing and shares nothing yet.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class ShareViewManager : public platform::Object {
    TAVO_OBJECT(ShareViewManager, platform::Object)
public:
    static std::shared_ptr<ShareViewManager> sharedInstance();
};

}  // namespace tavo
