#pragma once
// A push payload's "aps" part, read strictly before anything routes it: "aps" must be a
// dictionary; its kind "t" a number (or a text of digits) from 1 to 5; "alert", when
// present, a text of at most kMaxAlertBytes; "m", when present, a dictionary whose ids
// ("n", "o", "a", "t") are short texts of letters, digits, "_" and "-" (or numbers) and
// whose address "u" is an http or https address of at most kMaxAddressBytes. Anything
// else is refused as a whole, with the reason for the one log line its caller writes.
// The same reading applies to a payload kept in the settings for the next launch.

#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace tavo {

class PushPayload {
public:
    enum Kind : int { kText = 1, kVideo = 2, kWebPage = 3, kTopic = 4, kAlbum = 5 };

    static constexpr std::size_t kMaxAlertBytes = 1024;
    static constexpr std::size_t kMaxIdBytes = 64;
    static constexpr std::size_t kMaxAddressBytes = 2048;

    // From the payload the platform hands over (with its "aps" part).
    static platform::Result<PushPayload> fromPayload(const platform::Dictionary& payload);
    // From an "aps" dictionary as kept in the settings.
    static platform::Result<PushPayload> fromAps(const platform::Value& aps);

    int kind() const { return kind_; }
    const std::string& alert() const { return alert_; }
    const platform::Dictionary& aps() const { return aps_; }
    // The analytics label of the kind: "normal", "video", "web", "topic", "album".
    std::string label() const;
    // The dialog's confirm title of the kind.
    std::string confirmTitle() const;

private:
    int kind_ = 0;
    std::string alert_;
    platform::Dictionary aps_;
};

}  // namespace tavo
