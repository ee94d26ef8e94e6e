#include "app/accounts/ThirdSDKManager.h"

#include "platform/foundation/Singleton.h"

namespace tavo {

namespace {
// A stored address is for reading the hand-offs back, not for keeping whole pages.
constexpr std::size_t kMaxKeptHandOffs = 64;
}  // namespace

std::shared_ptr<ThirdSDKManager> ThirdSDKManager::sharedInstance() { return platform::sharedInstance<ThirdSDKManager>(); }

bool ThirdSDKManager::handleOpenURL(const std::string& service, const std::string& url) {
    if (handOffs_.size() >= kMaxKeptHandOffs) handOffs_.erase(handOffs_.begin());
    handOffs_.push_back({service, url});
    return false;
}

}  // namespace tavo
