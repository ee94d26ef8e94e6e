#pragma once
// How the history page hears the play history's server answers. Both operations are
// optional: the empty defaults stand for "not implemented".

#include "platform/foundation/Value.h"

namespace tavo {

class LocalPlayRecordManagerDelegate {
public:
    virtual ~LocalPlayRecordManagerDelegate() = default;
    // A deletion finished: at once when signed out, after the server's answer otherwise.
    virtual void deletePlayRecordsComplete(bool success, const platform::Dictionary& userInfo) {}
    // A page of server records arrived (the answer) or failed (the failure dictionary).
    virtual void getPlayRecordsComplete(bool success, const platform::Value& result,
                                        const platform::Dictionary& userInfo) {}
};

}  // namespace tavo
