#pragma once
// What the request rows read of the signed-in user in the settings store.

#include "platform/foundation/Value.h"

namespace tavo {

struct SignedInUser {
    platform::Value userHex;    // "user_hex" as stored; nil when nobody is signed in
    platform::Value userId;     // "userid"
    platform::Value loginTime;  // "login_time"

    static SignedInUser current();
};

}  // namespace tavo
