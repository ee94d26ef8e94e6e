#pragma once
// The outside profile (nickname and picture address) of a sign-in whose binding is under
// way. It stays in memory only: it is stored, with the site account's own values, when the
// binding succeeds, and dropped when the sign-in ends any other way.

#include "platform/foundation/Value.h"

namespace tavo {

class PendingProfile {
public:
    void hold(platform::Value nickname, platform::Value faceUrl);
    const platform::Value& nickname() const { return nickname_; }
    // On a successful binding answer (code 1) stores the outside sign-in, the profile and then
    // the account values the answer names; forgets the profile whatever the answer.
    void storeIfBound(const platform::Value& answer);
    void forget();

private:
    platform::Value nickname_;
    platform::Value faceUrl_;
};

}  // namespace tavo
