#pragma once
// The QQ service's sharing layer: a message (a video or a news item) goes to the QQ app,
// which answers later with a result text through an address handed to the application
// ("0" sent, "-4" cancelled by the user, anything else a failure). Main thread.

#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

class QQMessageApiDelegate {
public:
    virtual ~QQMessageApiDelegate() = default;
    virtual void onQQSendAnswer(const std::string& result) {}
};

class QQMessageApi final : public Object {
    TAVO_OBJECT(QQMessageApi, Object)
public:
    enum SendCode { kSent = 0, kNotInstalled = 1, kMessageInvalid = 2, kSendFailed = 3 };

    QQMessageApi() = default;
    explicit QQMessageApi(std::string appId) : appId_(std::move(appId)) {}

    // `item`: "kind" ("video" or "news"), "url", "title", "description", "previewImageUrl".
    int sendMessage(const Dictionary& item) const;
    bool handleOpenURL(const std::string& url, const std::weak_ptr<QQMessageApiDelegate>& delegate) const;
    std::string returnUrl() const { return "QQ" + appId_ + "://response_from_qq"; }

private:
    std::string appId_;
};

}  // namespace platform
