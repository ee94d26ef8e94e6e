#include "app/transfer/DataManager.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<DataManager> DataManager::sharedInstance() { return platform::sharedInstance<DataManager>(); }

}  // namespace tavo
