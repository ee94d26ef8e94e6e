#pragma once
// The microblog's SDK layer: registration, authorisation (in the microblog app or its web
// page) and a message sent to the microblog app. Both answer later through an address
// handed to the application, with the microblog's statuses: 0 success, -1 cancelled by the
// user, -2 failed to send, -3 authorisation denied, -4 the user declined to install the app,
// -99 unsupported, -100 unknown. The authorisation answer carries the user id, the access
// token and its expiry; the layer keeps none of them. Main thread.

#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

struct MicroblogAuthResponse {
    int status = -100;
    std::string userId;
    std::string accessToken;    // never logged
    double expirationDate = 0;  // seconds since 1970
};

class MicroblogSdkDelegate {
public:
    virtual ~MicroblogSdkDelegate() = default;
    virtual void didReceiveAuthorizeResponse(const MicroblogAuthResponse& response) {}
    virtual void didReceiveSendResponse(int status) {}
};

class MicroblogSdk final : public Object {
    TAVO_OBJECT(MicroblogSdk, Object)
public:
    enum Status {
        kSuccess = 0,
        kUserCancel = -1,
        kSentFail = -2,
        kAuthDeny = -3,
        kUserCancelInstall = -4,
        kUnsupport = -99,
        kUnknown = -100,
    };

    MicroblogSdk() = default;
    // Registers the application with the microblog.
    explicit MicroblogSdk(std::string appKey) : appKey_(std::move(appKey)) {}
    void setDebugMode(bool on) { debug_ = on; }

    bool isAppInstalled() const;
    void authorize(const std::string& redirectUri, const std::string& scope) const;
    // A text and a picture to the microblog app; false when it could not be handed over.
    bool sendMessage(const std::string& text, const Bytes& imageData) const;
    bool handleOpenURL(const std::string& url, const std::weak_ptr<MicroblogSdkDelegate>& delegate) const;
    std::string authorizeReturnUrl() const { return "wb" + appKey_ + "://response/auth"; }
    std::string sendReturnUrl() const { return "wb" + appKey_ + "://response/send"; }

private:
    std::string appKey_;
    bool debug_ = false;  // the SDK's own log lines; none of ours names a token either way
};

}  // namespace platform
