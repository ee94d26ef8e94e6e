#pragma once
// What each outside service is sent for a share, built from a share parameter dictionary
// (ShareParams, or the text panel's own): the QQ message item, the QQ Zone share, the chat
// app's media message, the microblog app's message, the microblog's web post and the
// Moxtel comment. The texts are cut the way ShareText tells.

#include <string>

#include "platform/foundation/Value.h"
#include "platform/services/ChatApi.h"

namespace tavo {

class ShareMessages {
public:
    // The microblog app's message: its text and picture (JPEG).
    struct MicroblogMessage {
        std::string text;
        platform::Bytes imageData;
    };

    // The app-download address several share texts end with.
    static std::string appDownloadLink();

    // A video item for a video, a news item otherwise.
    static platform::Dictionary qqItem(const platform::Dictionary& params);
    static platform::Dictionary qqZoneShare(const platform::Dictionary& params);
    static platform::ChatMediaMessage chatMessage(const platform::Dictionary& params);
    // The picture is the cached share picture, or the application icon when none is cached.
    static MicroblogMessage microblogMessage(const platform::Dictionary& params);
    static std::string microblogStatus(const platform::Dictionary& params);
    static std::string moxtelComment(const platform::Dictionary& params);
};

}  // namespace tavo
