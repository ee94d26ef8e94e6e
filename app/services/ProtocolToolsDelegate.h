#pragma once
// How a screen or manager hears the answers of its API client. Both operations are
// optional; a delegate that leaves one out says so through the matching responds-to test,
// which the cache policy consults (an answer found in the cache is only delivered, and a
// cache-only request only stops there, when the finish operation is implemented).

#include "platform/foundation/Value.h"

namespace tavo {

class ProtocolToolsDelegate {
public:
    virtual ~ProtocolToolsDelegate() = default;
    // An answer, from the network or the response cache; the user-info names the request.
    virtual void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) {}
    // A failure dictionary with "NetworkResultType", or nil when a cached request type found
    // no network.
    virtual void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) {}

    virtual bool respondsToProtocolFinish() const { return true; }
    virtual bool respondsToProtocolError() const { return true; }
};

}  // namespace tavo
