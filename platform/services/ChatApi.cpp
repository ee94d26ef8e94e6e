#include "platform/services/ChatApi.h"

#include "platform/services/OutsideServiceStandIn.h"

namespace platform {

namespace {

constexpr const char* kChatService = "wechat";

}  // namespace

bool ChatApi::isAppInstalled() const { return OutsideServiceStandIn::isInstalled(kChatService); }

bool ChatApi::sendReq(const ChatMediaMessage& message, bool textOnly, int scene) const {
    // A default-constructed object has an empty id and can send nothing.
    if (appId_.empty() || !isAppInstalled()) return false;
    // Of the thumbnail only its size in bytes is passed on, not the picture itself.
    return OutsideServiceStandIn::handToApp(kChatService,
                                            Dictionary{{"scene", scene},
                                                       {"textOnly", textOnly},
                                                       {"title", message.title},
                                                       {"description", message.description},
                                                       {"videoUrl", message.videoUrl},
                                                       {"thumbnailBytes", message.thumbData.size()}},
                                            returnUrl(), "errCode", "com.tencent.xin");
}

bool ChatApi::handleOpenURL(const std::string& url, const std::weak_ptr<ChatApiDelegate>& delegate) const {
    auto answer = OutsideServiceStandIn::answerOf(url, returnUrl());
    if (!answer) return false;
    // An answer without a readable code is reported as -1, which is neither sent (0) nor cancelled
    // (-2). The address counts as handled even when the delegate is gone.
    if (auto receiver = delegate.lock())
        receiver->onChatResponse(OutsideServiceStandIn::codeOf(*answer, "errCode").value_or(-1));
    return true;
}

}  // namespace platform
