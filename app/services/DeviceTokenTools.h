#pragma once
// Registers this installation's push device token with the site's push service (one GET
// with the token, the build and the advertising identifier) and tells a target object the
// outcome by calling one of two of its operations on the main run loop. An answer that
// does not read as a JSON object is a failure; one whose "error"."code" is not 0 tells
// neither operation. Nothing is retried. A later registration replaces the target and
// the operations, which then hear of both outcomes. The caller keeps the registrar; the
// registrar holds the target weakly, and a target gone by the answer hears nothing.
// Main thread; the transfer runs on the request queue's network thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"

namespace platform {
class HttpRequest;
class RequestQueue;
}  // namespace platform

namespace tavo {

class DeviceTokenTools : public platform::Object {
    TAVO_OBJECT(DeviceTokenTools, platform::Object)
public:
    // An operation of the target that takes no argument.
    using Operation = std::function<void(platform::Object& target)>;

    static std::shared_ptr<DeviceTokenTools> sharedDeviceTokenTools();

    template <typename Target>
    void uploadDeviceTokenWithTarget(std::shared_ptr<Target> target, void (Target::*successSel)(),
                                     void (Target::*failSel)(), const std::string& deviceToken) {
        uploadDeviceTokenWithTarget(std::static_pointer_cast<platform::Object>(std::move(target)),
                                    operationOf(successSel), operationOf(failSel), deviceToken);
    }
    void uploadDeviceTokenWithTarget(std::shared_ptr<platform::Object> target, Operation successSel, Operation failSel,
                                     const std::string& deviceToken);

    // The registration address for a token, every query value percent-encoded.
    static std::string registrationUrl(const std::string& deviceToken);

    void requestFinished(const std::shared_ptr<platform::HttpRequest>& request);
    void requestFailed(const std::shared_ptr<platform::HttpRequest>& request);

    const std::shared_ptr<platform::RequestQueue>& requestQueue();
    std::shared_ptr<platform::Object> target() const { return target_.lock(); }

private:
    template <typename Target>
    static Operation operationOf(void (Target::*selector)()) {
        if (!selector) return {};
        return [selector](platform::Object& target) { (static_cast<Target&>(target).*selector)(); };
    }
    void tell(const Operation& operation) const;

    std::shared_ptr<platform::RequestQueue> requestQueue_;  // owned; made on first use; main thread
    // Not owned: the target usually owns this registrar (the application delegate does),
    // and a held target would keep both alive. Main thread.
    std::weak_ptr<platform::Object> target_;
    Operation successSel_;  // main thread
    Operation failSel_;     // main thread
};

}  // namespace tavo
