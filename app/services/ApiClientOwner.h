#pragma once
// Base of the background services that own their API request object and hear its answers
// as its delegate (switches, activation, version check, play-count beacon). The request
// object is made on first use, when the owner already lives in a shared_ptr and can hand
// itself out as a weak delegate; it goes away with the owner, cancelling what is left.

#include <memory>

#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/foundation/Object.h"

namespace tavo {

class ApiClientOwner : public platform::Object, public ProtocolToolsDelegate {
    TAVO_OBJECT(ApiClientOwner, platform::Object)
public:
    const std::shared_ptr<ProtocolTools>& protocolTools();
    // The user-info that names a request.
    static platform::Dictionary userInfoNamed(std::string_view protocol);

private:
    std::shared_ptr<ProtocolTools> protocolTools_;  // owned; main thread
};

}  // namespace tavo
