/*
 * Fetches the one shared manager through the platform's singleton helper.
 */
#include "app/shell/ChannelListManager.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<ChannelListManager> ChannelListManager::sharedInstance() {
    return platform::sharedInstance<ChannelListManager>();
}

}  // namespace tavo
