#include "app/transfer/UploadManager.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<UploadManager> UploadManager::sharedUploadManager() {
    return platform::sharedInstance<UploadManager>();
}

}  // namespace tavo
