/*
 * Hands out one shared board of player flags through the platform's singleton helper.
 */
#include "app/playback/VQFullScreenActionManager.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<VQFullScreenActionManager> VQFullScreenActionManager::sharedInstance() {
    return platform::sharedInstance<VQFullScreenActionManager>();
}

}  // namespace tavo
