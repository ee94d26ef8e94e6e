/*
 * Keeps a device token for this installation and passes payloads to one receiver. The token comes
 * from memory, then the state file, then fresh random bytes, and registration posts it to its
 * handler. Payloads from the channel go through deliver like those of a direct call, and are
 * dropped until a receive handler is set.
 */
#include "platform/services/PushService.h"

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/IconBadge.h"
#include "platform/services/LocalMessageChannel.h"
#include "platform/services/StateFile.h"

namespace platform {
namespace {

// Two digits make a byte: "a7" gives 10 * 16 + 7 = 167. An odd length or any other character,
// capitals included, gives nothing; an empty text gives zero bytes, which the length check in
// deviceToken turns down.
std::optional<Bytes> bytesOfHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

}  // namespace

std::shared_ptr<PushService> PushService::sharedInstance() { return platform::sharedInstance<PushService>(); }

Bytes PushService::deviceToken() {
    if (token_) return *token_;
    StateFile file = StateFile::named("push");
    if (auto stored = file.read()) {
        auto bytes = bytesOfHex((*stored)["deviceToken"].text());
        if (bytes && bytes->size() == kDeviceTokenBytes) token_ = std::move(bytes);
    }
    // A stored token that is absent, garbled or of another length is replaced by a new one.
    if (!token_) {
        token_ = randomBytes(kDeviceTokenBytes);
        // A failed write is logged by the state file; the token holds for this run.
        (void)file.write(Value(Dictionary{{"deviceToken", hexText(*token_)}}));
    }
    return *token_;
}

void PushService::registerForRemoteNotifications(int types) {
    types_ = types;
    // The handler is read when the turn comes, so one set just after registering still gets the
    // token.
    RunLoop::main().post([weak = weakFromThis<PushService>()] {
        auto self = weak.lock();
        if (!self) return;
        Bytes token = self->deviceToken();
        if (self->registrationHandler_) self->registrationHandler_(token);
    });
}

bool PushService::deliver(const Value& payload) {
    if (!payload.isDictionary()) {
        logWarning("push", "dropped a payload that is not a dictionary");
        return false;
    }
    // Checked before the badge, so a dropped payload leaves the icon untouched.
    if (!receiveHandler_) {
        logWarning("push", "dropped a payload: nobody receives them yet");
        return false;
    }
    const Value& badge = payload["aps"]["badge"];
    if (badge.isNumber()) IconBadge::sharedInstance()->setNumber(badge.integerValue());
    receiveHandler_(payload.dictionary());
    return true;
}

void PushService::listenOn(LocalMessageChannel& channel) {
    channel.setHandler(kLocalMessagePush, [weak = weakFromThis<PushService>()](const Value& body) {
        if (auto self = weak.lock()) self->deliver(body);
    });
}

// Four bytes to a group: 32 bytes give 64 digits in 8 groups, 73 characters with the 7 spaces and
// 2 brackets.
std::string PushService::tokenDescription(const Bytes& token) {
    std::string hex = hexText(token);
    std::string text = "<";
    for (std::size_t i = 0; i < hex.size(); i += 8) {
        if (i) text += ' ';
        text += hex.substr(i, 8);
    }
    return text + ">";
}

}  // namespace platform
