#pragma once
// A push payload's "aps" part, read before anything routes it. Whatever the server sends
// in it, the user is shown its message: only a payload without an "aps" dictionary is
// refused. The kind "t" is the integer reading of a number (or a short text of digits),
// 0 otherwise; the message is the text form of "alert", cut at kMaxAlertBytes on a
// character boundary. The target "m" is checked strictly before it may be routed: its ids
// ("n", "o", "a", "t") must be short texts of letters, digits, "_" and "-" (or numbers)
// and its address "u" an http or https address of at most kMaxAddressBytes. A payload of
// a kind outside 1 to 5, or whose target fails a check, keeps its dialog and routes
// nothing. The same reading applies to a payload kept in the settings for the next launch.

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
    // One of the five kinds the app knows.
    bool isKnownKind() const { return kind_ >= kText && kind_ <= kAlbum; }
    // A known kind whose target passed the checks; the only pushes that open anything.
    bool isRoutable() const { return isKnownKind() && !targetProblem_; }
    // Why the target may not be routed, for the one log line its caller writes.
    const std::optional<std::string>& targetProblem() const { return targetProblem_; }
    const std::string& alert() const { return alert_; }
    const platform::Dictionary& aps() const { return aps_; }
    // The analytics label of a known kind: "normal", "video", "web", "topic", "album".
    std::string label() const;
    // The dialog's confirm title of the kind, "确定" for a kind the app does not know.
    std::string confirmTitle() const;

private:
    int kind_ = 0;
    std::string alert_;
    std::optional<std::string> targetProblem_;
    platform::Dictionary aps_;
};

}  // namespace tavo
