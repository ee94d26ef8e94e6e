/*
 * Wraps ICU's C interface for regular expressions. compile() yields an object that owns the
 * compiled pattern, and matches() searches with a clone of it, because text, position and limit
 * are state of the matcher. Matches hold offsets only, which TextMatch::group() turns into text
 * when given the searched string again. ICU calls do nothing once their status holds a failure, so
 * one check can cover several calls in a row.
 */
#include "platform/foundation/RegularExpression.h"

#include <unicode/uregex.h>

#include <climits>

namespace platform {
namespace {

Error icuError(const char* what, UErrorCode status) {
    return Error{"regex", std::int64_t(status), std::string(what) + ": " + u_errorName(status)};
}

// Closes a matcher on every path out of a search.
struct MatcherCloser {
    void operator()(URegularExpression* matcher) const { uregex_close(matcher); }
};

}  // namespace

// `text` must be the string that was searched, since only offsets are stored. The location is
// tested because substr() throws when it starts past the end; a length that is too long is merely
// clipped.
std::u16string_view TextMatch::group(std::u16string_view text, std::size_t index) const {
    if (index >= groups.size() || !groups[index]) return {};
    const TextMatchRange& r = *groups[index];
    return r.location > text.size() ? std::u16string_view{} : text.substr(r.location, r.length);
}

RegularExpression::RegularExpression(URegularExpression* compiled) : compiled_(compiled) {}

RegularExpression::RegularExpression(RegularExpression&& other) noexcept : compiled_(other.compiled_) {
    // The moved-from object keeps null, so its destructor closes nothing and its matches() finds
    // nothing.
    other.compiled_ = nullptr;
}

RegularExpression& RegularExpression::operator=(RegularExpression&& other) noexcept {
    if (this != &other) {
        if (compiled_) uregex_close(compiled_);
        compiled_ = other.compiled_;
        other.compiled_ = nullptr;
    }
    return *this;
}

RegularExpression::~RegularExpression() {
    if (compiled_) uregex_close(compiled_);
}

Result<RegularExpression> RegularExpression::compile(std::u16string_view pattern, unsigned options) {
    // ICU takes lengths as int32_t, where -1 means null-terminated, so a larger size must not
    // reach the cast below.
    if (pattern.size() > std::size_t(INT32_MAX)) return Error{"regex", 0, "pattern too long"};
    uint32_t flags = 0;
    if (options & RegularExpressionCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & RegularExpressionDotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    URegularExpression* compiled = uregex_open(pattern.data(), int32_t(pattern.size()), flags, &where, &status);
    if (U_FAILURE(status)) {
        if (compiled) uregex_close(compiled);
        return icuError("pattern", status);
    }
    return RegularExpression(compiled);
}

TextMatches RegularExpression::matches(std::u16string_view text, long workLimit) const {
    TextMatches out;
    if (!compiled_ || text.size() > std::size_t(INT32_MAX)) return out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<URegularExpression, MatcherCloser> matcher(uregex_clone(compiled_, &status));
    if (U_FAILURE(status)) return out;
    // ICU keeps a pointer to the text instead of copying it; the matcher ends with this call,
    // while the caller's text is still there.
    uregex_setText(matcher.get(), text.data(), int32_t(text.size()), &status);
    if (workLimit > 0) uregex_setTimeLimit(matcher.get(), int32_t(std::min<long>(workLimit, INT32_MAX)), &status);
    const int32_t groupCount = uregex_groupCount(matcher.get(), &status);
    if (U_FAILURE(status)) return out;
    while (uregex_findNext(matcher.get(), &status)) {
        TextMatch match;
        // ICU's group count leaves out group 0, the whole match.
        match.groups.reserve(std::size_t(groupCount) + 1);
        for (int32_t g = 0; g <= groupCount; ++g) {
            int32_t start = uregex_start(matcher.get(), g, &status);
            int32_t end = uregex_end(matcher.get(), g, &status);
            // ICU reports -1 for a group that took no part: (a)|(b) on "b" gives group 1 no range
            // and group 2 the range {0, 1}.
            if (start < 0 || end < start)
                match.groups.emplace_back();
            else
                match.groups.emplace_back(TextMatchRange{std::size_t(start), std::size_t(end - start)});
        }
        out.matches.push_back(std::move(match));
    }
    // Running out of the limit makes uregex_findNext() return false, which ends the loop with the
    // earlier matches kept; only the status tells this from a normal end.
    out.stoppedByLimit = status == U_REGEX_TIME_OUT;
    return out;
}

}  // namespace platform
