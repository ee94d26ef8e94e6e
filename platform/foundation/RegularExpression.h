#pragma once
// A compiled regular expression over UTF-16 texts (ICU's syntax), for the places where the
// app matched texts with the phone's regular expressions: positions and ranges are UTF-16
// units, as the app counts them. The pattern is compiled once; each search works on its own
// matcher, so one expression may be searched from any thread.
//
// A search may be given a work limit (ICU's match steps, counted the same on every
// machine): a pattern that backtracks on hostile text then stops with what it found so far
// and says so, instead of holding its thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"

struct URegularExpression;

namespace platform {

enum RegularExpressionOptions : unsigned {
    RegularExpressionCaseInsensitive = 1 << 0,
    RegularExpressionDotMatchesLineSeparators = 1 << 3,
};

// One group's place in the text; a group that took no part in the match has no range.
struct TextMatchRange {
    std::size_t location = 0;  // UTF-16 units
    std::size_t length = 0;
    bool operator==(const TextMatchRange&) const = default;
};

struct TextMatch {
    // Index 0 is the whole match, then one entry per capture group.
    std::vector<std::optional<TextMatchRange>> groups;
    const TextMatchRange& range() const { return *groups[0]; }
    // The group's text, empty when it took no part.
    std::u16string_view group(std::u16string_view text, std::size_t index) const;
};

struct TextMatches {
    std::vector<TextMatch> matches;
    bool stoppedByLimit = false;  // the search ran out of its work limit; matches holds the earlier ones
};

class RegularExpression {
public:
    static Result<RegularExpression> compile(std::u16string_view pattern, unsigned options = 0);

    RegularExpression(RegularExpression&&) noexcept;
    RegularExpression& operator=(RegularExpression&&) noexcept;
    ~RegularExpression();

    // Every match, in order, each search starting where the last ended (an empty match
    // moves on by one). `workLimit` counts ICU match steps; 0 for none.
    TextMatches matches(std::u16string_view text, long workLimit = 0) const;

private:
    explicit RegularExpression(URegularExpression* compiled);
    URegularExpression* compiled_ = nullptr;  // owned; only cloned after compiling
};

}  // namespace platform
