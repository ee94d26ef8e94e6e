/*
 * Decides, without touching a view, what the comment field may hold and when its text may be sent.
 * Lengths are counted in whole characters, while ranges and carets stay in UTF-16 units, so
 * checkChange converts between the two. The reply prefix is passed in by the caller because it is
 * part of the field's text but must not count as something written.
 */
#include "app/detail/CommentComposerRules.h"

#include "app/detail/DetailTexts.h"
#include "app/services/WholeCharacters.h"
#include "platform/foundation/Text.h"

namespace tavo {

using namespace platform;

// Whole characters as the user sees them (an emoji with its modifiers is one).
std::size_t CommentComposerRules::characterCount(std::string_view text) { return WholeCharacters::count(text); }

std::string CommentComposerRules::characterPrefix(std::string_view text, std::size_t count) {
    return WholeCharacters::prefix(text, count);
}

std::string CommentComposerRules::capped(std::string_view text) { return characterPrefix(text, kMaxCharacters); }

CommentComposerRules::Check CommentComposerRules::checkChange(std::string_view current, TextRange range,
                                                              std::string_view insertion) {
    const std::size_t units = utf16Length(current);
    // Clamping the range keeps both cuts inside the text, even for a range that reaches past its
    // end.
    const std::size_t location = std::min(range.location, units);
    const std::size_t length = std::min(range.length, units - location);
    const std::string before = utf16Prefix(current, location);
    const std::string after = utf16SuffixFrom(current, location + length);
    const std::size_t kept = characterCount(before) + characterCount(after);
    if (kept > kMaxCharacters) {
        // Already too long (a text set from outside): keep the first 500 characters.
        std::string text = capped(current);
        return {Verdict::Refuse, {text, {utf16Length(text), 0}}};
    }
    const std::size_t room = kMaxCharacters - kept;
    if (characterCount(insertion) <= room) return {};
    const std::string fitting = characterPrefix(insertion, room);
    // With 499 characters, one of them selected, 498 are kept and there is room for 2: pasting
    // "abc" puts in "ab" and sets the caret 2 units after the start. An emoji counts as one
    // character but moves the caret by its UTF-16 length.
    const TextRange caret{location + utf16Length(fitting), 0};
    return {Verdict::Replace, {before + fitting + after, caret}};
}

bool CommentComposerRules::longEnough(std::string_view text, std::string_view prefix) {
    const std::size_t length = characterCount(text), prefixLength = characterCount(prefix);
    // With a prefix of 6 characters, lengths 6 and 7 fail and 8 passes; 5 passes too, since the
    // prefix can no longer be whole. An empty prefix leaves just the minimum of 2.
    return length >= kMinCharacters && (length >= prefixLength + kMinCharacters || length < prefixLength);
}

bool CommentComposerRules::sendEnabled(std::string_view text, std::string_view prefix) {
    const std::string t = trimmed(text);
    return longEnough(text, prefix) && !t.empty() && t != prefix;
}

bool CommentComposerRules::emptiesOnEndEditing(std::string_view text, std::string_view prefix) {
    const std::string t = trimmed(text);
    const std::size_t length = characterCount(t), prefixLength = characterCount(prefix);
    // With a prefix of 6, trimmed lengths 6 and 7 are emptied and 5 is kept. With no prefix, a
    // blank text or a single character is emptied.
    const bool tooLittleAfterPrefix = length >= prefixLength && length < prefixLength + kMinCharacters;
    return text == prefix || tooLittleAfterPrefix || t == prefix;
}

bool CommentComposerRules::tooShortToSend(std::string_view text) {
    return characterCount(trimmed(text)) < kMinCharacters;
}

std::string CommentComposerRules::replyPrefix(std::string_view name) {
    return detail::kReplyPrefix + std::string(name) + detail::kReplySuffix;
}

Dictionary CommentComposerRules::sentRecord(const std::string& text, const Value& nickname) {
    Dictionary record{{"content", text}};
    if (nickname.isText() && !nickname.text().empty())
        record.set("nickname", nickname);
    else
        record.set("area", detail::kPhoneCommenterArea);
    return record;
}

}  // namespace tavo
