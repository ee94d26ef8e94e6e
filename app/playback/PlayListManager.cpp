/*
 * Reaches the process-wide play list through the platform's singleton helper.
 */
#include "app/playback/PlayListManager.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<PlayListManager> PlayListManager::sharedInstance() { return platform::sharedInstance<PlayListManager>(); }

}  // namespace tavo
