/*
 * Sends a push token to the registration address and reports the outcome to a target object. An
 * upload stores the target and its two operations, then queues the request; the queue's handlers
 * lead to requestFinished() or requestFailed(), which pick an operation for tell() to post on the
 * main run loop. The target and operations are single fields, not kept per request, so an answer
 * uses whatever is stored when it arrives.
 */
#include "app/services/DeviceTokenTools.h"

#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"

namespace tavo {
using platform::Dictionary;
using platform::HttpRequest;
using platform::Value;

namespace {

// The answer is {"error":{"code":0}} or an error of a few words: a longer one is no
// answer of the push service, and fails as a transfer does.
constexpr std::size_t kLargestAnswerBytes = 64 << 10;

}  // namespace

std::shared_ptr<DeviceTokenTools> DeviceTokenTools::sharedDeviceTokenTools() {
    // Each call makes a new registrar. The caller has to hold it until the answer arrives, since
    // the queue's handlers refer to it weakly and do nothing once it is gone.
    return platform::make<DeviceTokenTools>();
}

const std::shared_ptr<platform::RequestQueue>& DeviceTokenTools::requestQueue() {
    if (!requestQueue_) {
        requestQueue_ = platform::make<platform::RequestQueue>();
        // The registrar owns the queue and the queue owns its handlers, so a strong reference in
        // them would form a cycle and neither would be freed.
        std::weak_ptr<DeviceTokenTools> weak = weakFromThis<DeviceTokenTools>();
        requestQueue_->setRequestDidFinishHandler([weak](const std::shared_ptr<HttpRequest>& request) {
            if (auto self = weak.lock()) self->requestFinished(request);
        });
        requestQueue_->setRequestDidFailHandler([weak](const std::shared_ptr<HttpRequest>& request) {
            if (auto self = weak.lock()) self->requestFailed(request);
        });
    }
    return requestQueue_;
}

std::string DeviceTokenTools::registrationUrl(const std::string& deviceToken) {
    const auto bundle = platform::Bundle::main();
    return platform::Config::shared().text("hosts.push") + "/api/api.mqtt.php?" +
           platform::buildQuery({
               {"type", std::string(keys::kAddTarget)},
               {"key", platform::Config::shared().text("keys.push")},
               {"target", deviceToken},
               {"mobile_type", "2"},
               {"packagename", bundle->bundleIdentifier()},
               {"version", bundle->version()},
               {"app_source", Tools::getAppSource()},
               {"mac_address", Tools::idfa().value_or("")},
           });
}

void DeviceTokenTools::uploadDeviceTokenWithTarget(std::shared_ptr<platform::Object> target, Operation successSel,
                                                   Operation failSel, const std::string& deviceToken) {
    TAVO_ASSERT_MAIN_THREAD();
    // Stored before the request is queued, so that an answer finds the target and operations it
    // belongs to.
    target_ = std::move(target);
    successSel_ = std::move(successSel);
    failSel_ = std::move(failSel);
    auto request = HttpRequest::withUrl(registrationUrl(deviceToken));
    Dictionary userInfo;
    userInfo.set(keys::kDeviceToken, deviceToken);
    request->setUserInfo(Value(std::move(userInfo)));
    request->setTimeOutSeconds(HttpRequest::kDefaultTimeOutSeconds);
    request->setMaximumResponseBytes(kLargestAnswerBytes);
    requestQueue()->addOperation(request);
}

void DeviceTokenTools::requestFinished(const std::shared_ptr<HttpRequest>& request) {
    const auto answer = platform::json::parse(request->responseString().value_or(""));
    // An error page or any other body that is no JSON object says nothing about the
    // registration: it failed.
    if (!answer || !answer->isDictionary()) {
        tell(failSel_);
        return;
    }
    const Value& error = answer->dictionary().get(keys::kError);
    // A code such as 5 ends here without calling failSel_, so a target that waits for one of its
    // operations must allow for hearing neither.
    if (error.dictionary().get(keys::kCode).integerValue() != 0) return;
    tell(successSel_);
}

void DeviceTokenTools::requestFailed(const std::shared_ptr<HttpRequest>&) { tell(failSel_); }

void DeviceTokenTools::tell(const Operation& operation) const {
    // An empty operation comes from a null member pointer passed to the upload template; calling
    // it would throw, so it is dropped along with calls for a target already gone.
    if (target_.expired() || !operation) return;
    // The operation is captured by copy, so an upload that replaces the stored ones before the
    // loop runs does not change this call. The target is captured weakly and locked again inside,
    // because it may be released while the call waits; the lock then keeps it alive until the
    // operation returns.
    platform::RunLoop::main().post([weak = target_, operation] {
        if (auto target = weak.lock()) operation(*target);
    });
}

}  // namespace tavo
