#include "app/transfer/DownloadNetTools.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<DownloadNetTools> DownloadNetTools::sharedInstance() {
    return platform::sharedInstance<DownloadNetTools>();
}

void DownloadNetTools::networkChange() {
    if (reachability_) return;
    reachability_ = platform::Reachability::reachabilityForInternetConnection();
    reachability_->startNotifier();
}

}  // namespace tavo
