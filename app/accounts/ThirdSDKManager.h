#pragma once
// Interim form until the outside services' bridge lands: the one place their callback
// addresses are handed to. Each hand-off is recorded (service and address, in order) so
// that the routing can be seen working; nothing is signed in or shared yet.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

namespace tavo {

class ThirdSDKManager : public platform::Object {
    TAVO_OBJECT(ThirdSDKManager, platform::Object)
public:
    // The outside services, in the order an incoming address is handed to them.
    static constexpr const char* kQQApi = "qqApi";
    static constexpr const char* kQQSignIn = "qqSignIn";
    static constexpr const char* kWeibo = "weibo";
    static constexpr const char* kWeChat = "wechat";
    static constexpr const char* kMoxtel = "moxtel";

    struct HandOff {
        std::string service;
        std::string url;
    };

    static std::shared_ptr<ThirdSDKManager> sharedInstance();

    // What a service's SDK does with an address handed to it; false: not its own.
    bool handleOpenURL(const std::string& service, const std::string& url);
    // The Moxtel sign-in screen was closed from the Moxtel client.
    void moxtLoginCancelded() { ++loginCancels_; }

    const std::vector<HandOff>& handOffs() const { return handOffs_; }
    int loginCancels() const { return loginCancels_; }

private:
    std::vector<HandOff> handOffs_;  // main thread
    int loginCancels_ = 0;
};

}  // namespace tavo
