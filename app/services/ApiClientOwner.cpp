#include "app/services/ApiClientOwner.h"

#include "app/services/ServiceKeys.h"

namespace tavo {

platform::Dictionary ApiClientOwner::userInfoNamed(std::string_view protocol) {
    platform::Dictionary userInfo;
    userInfo.set(keys::kProtocol, platform::Value(protocol));
    return userInfo;
}

const std::shared_ptr<ProtocolTools>& ApiClientOwner::protocolTools() {
    if (!protocolTools_) {
        protocolTools_ = ProtocolTools::sharedProtocolTools();
        protocolTools_->setDelegate(std::weak_ptr<ProtocolToolsDelegate>(sharedFromThis<ApiClientOwner>()));
    }
    return protocolTools_;
}

}  // namespace tavo
