/*
 * Hands out the process-wide instance, which the platform's singleton helper looks after.
 */
#include "app/playback/LocalPlayRecordManager.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<LocalPlayRecordManager> LocalPlayRecordManager::sharedInstance() {
    return platform::sharedInstance<LocalPlayRecordManager>();
}

}  // namespace tavo
