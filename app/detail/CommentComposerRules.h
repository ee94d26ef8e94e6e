#pragma once
// The input and sending rules of the comment composer that both comment lists share,
// apart from the views: the 500-character cap (counted in whole characters, so a cut
// never splits one), when the send button is enabled, when leaving the field empties it,
// the reply prefix, and the row a sent comment becomes. Texts are UTF-8; ranges come from
// the text views in UTF-16 units.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/ui/TextBuffer.h"

namespace tavo {

class CommentComposerRules {
public:
    static constexpr std::size_t kMaxCharacters = 500;
    static constexpr std::size_t kMinCharacters = 2;

    // Whole characters of a UTF-8 text.
    static std::size_t characterCount(std::string_view text);
    // The first `count` characters.
    static std::string characterPrefix(std::string_view text, std::size_t count);
    // The text cut to its first 500 characters.
    static std::string capped(std::string_view text);

    // The video page's check of a proposed change, for a change it does not accept as it
    // is: the field's new text and where the caret goes. A change that would pass 500
    // characters puts in as many whole characters of the insertion as fit, at the caret.
    struct Replacement {
        std::string text;
        platform::TextRange caret;
    };
    enum class Verdict { Accept, Refuse, Replace };
    struct Check {
        Verdict verdict = Verdict::Accept;
        Replacement replacement;
    };
    static Check checkChange(std::string_view current, platform::TextRange range, std::string_view insertion);

    // At least 2 characters, and at least 2 more than the reply prefix (or shorter than it).
    static bool longEnough(std::string_view text, std::string_view prefix);
    // The video page also wants something beyond blanks and the prefix itself.
    static bool sendEnabled(std::string_view text, std::string_view prefix);
    // Whether leaving the video page's field empties it (and the prefix).
    static bool emptiesOnEndEditing(std::string_view text, std::string_view prefix);
    // The trimmed text is too short to send.
    static bool tooShortToSend(std::string_view text);

    // "回复 name：".
    static std::string replyPrefix(std::string_view name);
    // The row a sent comment shows: "content", and "nickname" when the user has one, else
    // "area" "Tavo手机".
    static platform::Dictionary sentRecord(const std::string& text, const platform::Value& nickname);
};

}  // namespace tavo
