#pragma once
// Remote notifications as the phone's push service delivers them.
//
// Registration gives this installation a device token: 32 random bytes made once and kept
// in the services' state file "push", handed to the registration handler on the main run
// loop (the application delegate's did-register callback hooks in there). A payload (a
// JSON dictionary with its "aps" part) reaches the running app through deliver(): from
// the local message channel ("push" messages, sent by `tavo --push JSON`), from the
// scripted driver or from tests. A payload that arrives while the app is not running comes
// through the launch options instead (LaunchOptions). As the phone does, an "aps"."badge"
// number sets the icon badge before the app sees the payload. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

class LocalMessageChannel;

// Notification types of a registration (a mask).
enum RemoteNotificationType : int {
    kRemoteNotificationBadge = 1,
    kRemoteNotificationSound = 2,
    kRemoteNotificationAlert = 4,
};

class PushService final : public Object {
    TAVO_OBJECT(PushService, Object)
public:
    using RegistrationHandler = std::function<void(const Bytes& deviceToken)>;
    using PayloadHandler = std::function<void(const Dictionary& payload)>;

    static std::shared_ptr<PushService> sharedInstance();
    static constexpr std::size_t kDeviceTokenBytes = 32;

    // The handler gets the token on a later turn of the main run loop.
    void registerForRemoteNotifications(int types);
    int registeredTypes() const { return types_; }
    void setRegistrationHandler(RegistrationHandler handler) { registrationHandler_ = std::move(handler); }

    void setReceiveHandler(PayloadHandler handler) { receiveHandler_ = std::move(handler); }
    // Hands a payload to the running app. False (with a log line) when it is not a
    // dictionary or nobody receives payloads yet.
    bool deliver(const Value& payload);
    // Takes "push" messages of the channel.
    void listenOn(LocalMessageChannel& channel);

    // The stored token, made on first use.
    Bytes deviceToken();
    // The platform's printed form of token data: "<" groups of 8 hex digits ">".
    static std::string tokenDescription(const Bytes& token);

private:
    int types_ = 0;                            // main thread
    std::optional<Bytes> token_;               // cache of the stored token; main thread
    RegistrationHandler registrationHandler_;  // main thread
    PayloadHandler receiveHandler_;            // main thread
};

}  // namespace platform
