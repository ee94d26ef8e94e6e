#pragma once
// The chat app's sharing layer: a media message (a video address with a title, a
// description and a thumbnail) goes to a chat (scene 0) or the moments (scene 1); the chat
// app answers later with an error code through an address handed to the application (0
// sent, -2 cancelled by the user, anything else a failure). Main thread.

#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

struct ChatMediaMessage {
    std::string title;
    std::string description;
    Bytes thumbData;
    std::string videoUrl;
};

class ChatApiDelegate {
public:
    virtual ~ChatApiDelegate() = default;
    virtual void onChatResponse(int errCode) {}
};

class ChatApi final : public Object {
    TAVO_OBJECT(ChatApi, Object)
public:
    static constexpr int kSceneSession = 0;
    static constexpr int kSceneTimeline = 1;

    ChatApi() = default;
    // Registers the application with the chat app.
    explicit ChatApi(std::string appId) : appId_(std::move(appId)) {}

    bool isAppInstalled() const;
    // False when the message could not be handed to the chat app.
    bool sendReq(const ChatMediaMessage& message, bool textOnly, int scene) const;
    bool handleOpenURL(const std::string& url, const std::weak_ptr<ChatApiDelegate>& delegate) const;
    std::string returnUrl() const { return appId_ + "://platformId=wechat"; }

private:
    std::string appId_;
};

}  // namespace platform
