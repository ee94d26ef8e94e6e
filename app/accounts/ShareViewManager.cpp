#include "app/accounts/ShareViewManager.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<ShareViewManager> ShareViewManager::sharedInstance() {
    return platform::sharedInstance<ShareViewManager>();
}

}  // namespace tavo
