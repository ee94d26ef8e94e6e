#pragma once
// What the login and registration screens hear of the passport requests. Every operation
// is optional: the defaults drop the answer.

#include <string>

#include "platform/foundation/Value.h"

namespace tavo {

class AccountToolsDelegate {
public:
    virtual ~AccountToolsDelegate() = default;
    // The captcha picture's bytes; nil without a network.
    virtual void fetchedIcode(const platform::Value& picture) {}
    // The registration answer, or {"code": -1140, "message": "网络异常"} after a transport failure.
    virtual void registerResult(const platform::Value& answer) {}
    // The raw answer text of the user-name check.
    virtual void registerNameAvailable(const std::string& answer) {}
    // The raw answer text of the captcha-needed check.
    virtual void isShowAuthCode(const std::string& answer) {}
    // The sign-in answer, {"code": "-1"} after a transport failure, nil when it was not JSON.
    virtual void loginSuccess(const platform::Value& answer) {}
    // Kept for callers to come; nothing in the app calls it yet.
    virtual void thirdLibraryCheckOK(const platform::Value& answer) {}
};

}  // namespace tavo
