/*
 * Checks a share message and records it in the outbox as handed to the client app. sendMessage()
 * depends on an earlier registerApp(), whose outcome lives in one flag for the whole process.
 */
#include "platform/services/MoxtelShareComponent.h"

#include "platform/services/OutsideServiceStandIn.h"

namespace platform {

namespace {

constexpr const char* kMoxtelShareService = "moxtel";

bool& registered() {
    static bool flag = false;  // main thread
    return flag;
}

}  // namespace

void MoxtelShareComponent::registerApp(const std::string& appId, const std::string& apiKey,
                                       const std::string& secretKey) {
    // Registering again with any value empty takes the registration back.
    registered() = !appId.empty() && !apiKey.empty() && !secretKey.empty();
}

int MoxtelShareComponent::checkMessage(const Message& message, int) {
    // The limit itself passes: 32768 bytes are accepted, 32769 are not.
    return message.thumbnail.size() > kMaxThumbnailBytes ? kThumbnailTooLarge : kCheckPassed;
}

int MoxtelShareComponent::sendMessage(const Message& message, int target) {
    // The order decides the code: an unregistered application gets kNotRegistered even when the
    // client app is absent too.
    if (!registered()) return kNotRegistered;
    if (!OutsideServiceStandIn::isInstalled(kMoxtelShareService)) return kNotInstalled;
    if (checkMessage(message, target) != kCheckPassed) return kThumbnailTooLarge;
    auto written = OutsideServiceStandIn::writeToOutbox(
        kMoxtelShareService, Dictionary{{"kind", message.kind == Kind::Video ? "video" : "imageText"},
                                        {"target", target},
                                        {"title", message.title},
                                        {"description", message.description},
                                        {"url", message.url},
                                        {"thumbnailBytes", message.thumbnail.size()}});
    if (!written) return kSendFailed;
    // The message is already in the outbox here, whatever code the setting gives back.
    return OutsideServiceStandIn::configuredShareResult(kMoxtelShareService).intValue();
}

}  // namespace platform
