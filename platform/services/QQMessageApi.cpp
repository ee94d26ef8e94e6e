/*
 * Checks a message, hands it over through OutsideServiceStandIn and later passes the returned
 * result text to the delegate.
 */
#include "platform/services/QQMessageApi.h"

#include "platform/services/OutsideServiceStandIn.h"

namespace platform {

namespace {
constexpr const char* kQQMessageService = "qq";
}

int QQMessageApi::sendMessage(const Dictionary& item) const {
    // Comes before the installed check, so a message without an address or title is reported as
    // invalid either way.
    if (item.get("url").stringValue().empty() || item.get("title").stringValue().empty()) return kMessageInvalid;
    if (!OutsideServiceStandIn::isInstalled(kQQMessageService)) return kNotInstalled;
    Dictionary message;
    for (const char* key : {"kind", "url", "title", "description", "previewImageUrl"})
        message.set(key, item.get(key).stringValue());
    // kSent means the message was taken; the final outcome comes later through handleOpenURL.
    return OutsideServiceStandIn::handToApp(kQQMessageService, std::move(message), returnUrl(), "result",
                                            "com.tencent.mqq")
               ? kSent
               : kSendFailed;
}

bool QQMessageApi::handleOpenURL(const std::string& url, const std::weak_ptr<QQMessageApiDelegate>& delegate) const {
    auto answer = OutsideServiceStandIn::answerOf(url, returnUrl());
    if (!answer) return false;
    // The address counts as handled even when the receiver is gone.
    if (auto receiver = delegate.lock()) receiver->onQQSendAnswer(answer->get("result").stringValue());
    return true;
}

}  // namespace platform
