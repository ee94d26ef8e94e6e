#pragma once
// The Moxtel network's share component: one message (a video, or an image and text) built
// by the application and handed to the Moxtel client app for one of two targets (the
// network, 1, or a friend, 0). The check answers kThumbnailTooLarge when the thumbnail is
// over 32 KB, the most the client app takes; the send answers kNotInstalled without the
// client app, kSent once the app has the message (it shares on its own afterwards), and
// other codes when it refuses (kNotRegistered before registration). The client app's answer
// is the setting "outside.moxtel.shareResult". Main thread.

#include <string>

#include "platform/foundation/Value.h"

namespace platform {

class MoxtelShareComponent {
public:
    enum Code {
        kSent = 1,
        kNotInstalled = 1000,
        kSendFailed = 1001,
        kNotRegistered = 1002,
        kThumbnailTooLarge = 1032,
        kCheckPassed = 0
    };
    enum class Kind { Video, ImageText };
    struct Message {
        Kind kind = Kind::Video;
        std::string title;
        std::string description;
        std::string url;
        Bytes thumbnail;
    };
    static constexpr std::size_t kMaxThumbnailBytes = 32 * 1024;

    static void registerApp(const std::string& appId, const std::string& apiKey, const std::string& secretKey);
    static int checkMessage(const Message& message, int target);
    static int sendMessage(const Message& message, int target);
};

}  // namespace platform
