// The composer's rules apart from the views, and how a page of comments changes a list.
#include <gtest/gtest.h>

#include <string>

#include "app/detail/CommentComposerRules.h"
#include "app/detail/CommentPaging.h"
#include "app/detail/Emoticons.h"
#include "app/services/NetworkTools.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {

using Rules = CommentComposerRules;
using platform::Array;
using platform::Dictionary;
using platform::TextRange;
using platform::Value;

// Repeats whole pieces, so a character of several bytes is never cut: 499 times "好" is 499
// characters but 1497 bytes in UTF-8. Zero times gives an empty text.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// The limit is 500 characters as a reader sees them. With 495 letters there is room for five more,
// so an emoticon code put in at position 10 is cut to "[`x_a" and the letters behind the caret all
// stay.
TEST(CommentComposerRules, TheCapCountsWholeCharacters) {
    struct Case {
        const char* name;
        std::string current;
        // Start and length of the selection that the insertion replaces. With 500 letters and two
        // selected, 500 - 2 + 2 is 500 again, so the change fits.
        TextRange range;
        std::string insertion;
        // Accept lets the change through, Replace puts in as much of the insertion as fits, and
        // Refuse takes none of it, though a text that was already too long is still cut to 500.
        Rules::Verdict verdict;
        std::string text;  // of a replacement
        // Counted in UTF-16 units, unlike the limit: after 499 letters, one "😀" takes two units
        // and puts the caret at 501, and an emoji with its skin tone takes four and puts it at
        // 503.
        std::size_t caret;
    } cases[] = {
        {"fits", "ab", {2, 0}, "cd", Rules::Verdict::Accept, "", 0},
        {"500 Chinese characters are not 1500 bytes",
         repeated("好", 499),
         {499, 0},
         "看",
         Rules::Verdict::Accept,
         "",
         0},
        {"an emoticon code cut at the caret, not at the end",
         repeated("a", 495),
         {10, 0},
         Emoticons::codeFor("awesome"),
         Rules::Verdict::Replace,
         repeated("a", 10) + "[`x_a" + repeated("a", 485),
         15},
        {"a character outside the basic plane is never split",
         repeated("a", 499),
         {499, 0},
         "😀😀",
         Rules::Verdict::Replace,
         repeated("a", 499) + "😀",
         501},
        {"an emoji with its skin tone is one character",
         repeated("a", 499),
         {499, 0},
         "👍🏽👍🏽",
         Rules::Verdict::Replace,
         repeated("a", 499) + "👍🏽",
         503},
        {"replacing a selection frees its room", repeated("a", 500), {0, 2}, "xy", Rules::Verdict::Accept, "", 0},
        {"a text already too long is cut",
         repeated("好", 502),
         {0, 0},
         "x",
         Rules::Verdict::Refuse,
         repeated("好", 500),
         500},
    };
    for (const auto& c : cases) {
        const auto check = Rules::checkChange(c.current, c.range, c.insertion);
        EXPECT_EQ(check.verdict, c.verdict) << c.name;
        // An accepted change needs no replacement, so the text and caret of those rows are only
        // fillers.
        if (c.verdict == Rules::Verdict::Accept) continue;
        EXPECT_EQ(check.replacement.text, c.text) << c.name;
        EXPECT_EQ(check.replacement.caret.location, c.caret) << c.name;
        EXPECT_LE(Rules::characterCount(check.replacement.text), 500u) << c.name;
    }
}

TEST(CommentComposerRules, SendNeedsTwoCharactersBeyondBlanksAndThePrefix) {
    // The blank at the end of the name is kept in front of the colon. The rows below need the
    // exact prefix, because it is taken off before the characters are counted.
    const std::string prefix = Rules::replyPrefix("abc ");
    EXPECT_EQ(prefix, "回复 abc ：");
    struct Case {
        std::string text;
        std::string prefix;
        bool enabled;
        // In these rows the opposite of `enabled`: a text that cannot be sent is emptied on
        // leaving. The prefix and "好" leave one character, too few, while the prefix and "好看"
        // leave two.
        bool emptiedOnLeaving;
    } cases[] = {
        {"a", "", false, true},
        {"ab", "", true, false},
        {"  \n ", "", false, true},
        {"好看", "", true, false},
        {prefix, prefix, false, true},
        {prefix + "好", prefix, false, true},
        {prefix + "好看", prefix, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::sendEnabled(c.text, c.prefix), c.enabled) << c.text;
        EXPECT_EQ(Rules::emptiesOnEndEditing(c.text, c.prefix), c.emptiedOnLeaving) << c.text;
    }
    // Three characters long, but only one is left without the blanks at its ends.
    EXPECT_TRUE(Rules::tooShortToSend(" a "));
    EXPECT_FALSE(Rules::tooShortToSend("好看"));
}

TEST(CommentComposerRules, ASentCommentShowsTheNicknameOrThePhoneArea) {
    EXPECT_EQ(Rules::sentRecord("好", Value("小明")), (Dictionary{{"content", "好"}, {"nickname", "小明"}}));
    // No value, empty text and null count alike as no nickname. The whole record is compared, so
    // it must not carry a nickname key in these cases.
    for (const Value& none : {Value(), Value(""), Value::null()})
        EXPECT_EQ(Rules::sentRecord("好", none), (Dictionary{{"content", "好"}, {"area", "Tavo手机"}}));
}

// The ids start at "0" on each call, so the rows of a later page repeat ids already in the list.
// The second page below still grows it from 30 to 31, so rows are not matched by id.
Array comments(int count) {
    Array list;
    for (int i = 0; i < count; ++i) list.emplace_back(Dictionary{{"id", std::to_string(i)}});
    return list;
}

// Page 1 replaces the 4 old rows, and offers more only if the total exceeds what it brought: 31
// against 30, but not 30 against 30. A later page that brings rows keeps the offer even when the
// total is reached. The end shows only when a later page brings none.
TEST(CommentPaging, PagesReplaceAppendAndEnd) {
    struct Case {
        const char* name;
        int page;
        Value data;
        int total;
        std::size_t rowsBefore, rowsAfter;
        bool addLoadMore, noMore, empty;
    } cases[] = {
        {"page 1 of 31", 1, comments(30), 31, 4, 30, true, false, false},
        {"page 1 of 30", 1, comments(30), 30, 4, 30, false, false, false},
        {"page 2 brings the last", 2, comments(1), 31, 30, 31, true, false, false},
        {"page 3 brings nothing", 3, Array{}, 31, 31, 31, false, true, false},
        {"a later page without a list", 2, Value(), 31, 30, 30, false, true, false},
        {"page 1 empty", 1, Array{}, 0, 4, 0, false, false, true},
        {"page 1 without a list", 1, Value::null(), 0, 4, 0, false, false, true},
    };
    for (const auto& c : cases) {
        Array rows = comments(static_cast<int>(c.rowsBefore));
        // Changes `rows` in place, and the outcome tells only what to show, so the size is read
        // from `rows` afterwards.
        const auto outcome = CommentPaging::apply(rows, c.page, Dictionary{{"data", c.data}, {"num", c.total}});
        EXPECT_EQ(rows.size(), c.rowsAfter) << c.name;
        EXPECT_EQ(outcome.addLoadMore, c.addLoadMore) << c.name;
        EXPECT_EQ(outcome.noMore, c.noMore) << c.name;
        EXPECT_EQ(outcome.empty, c.empty) << c.name;
    }
}

// A failed first page clears the list, while a failed later page keeps the rows and only shows a
// toast. On page 1, a result without usable rows counts as an empty list, not as a network
// failure.
TEST(CommentPaging, AFailedPageShowsWhatItsCauseCalls) {
    struct Case {
        const char* name;
        int page;
        Value result;
        bool toast, clears, empty, noNetwork;
    } cases[] = {
        {"a later page", 2, Dictionary{{"NetworkResultType", std::int64_t{NetworkTools::kErrorPage}}}, true, false,
         false, false},
        {"no usable rows", 1, Dictionary{{"NetworkResultType", std::int64_t{NetworkTools::kNoUsableNum}}}, false, true,
         true, false},
        {"no network", 1, Dictionary{{"NetworkResultType", std::int64_t{NetworkTools::kNoNetwork}}}, true, true, false,
         true},
        {"timed out", 1, Dictionary{{"NetworkResultType", std::int64_t{NetworkTools::kTimedOut}}}, true, true, false,
         true},
        {"a dropped connection", 1, Dictionary{{"NetworkResultType", std::int64_t{NetworkTools::kTransportFailure}}},
         false, true, false, true},
        {"an error page", 1, Dictionary{{"NetworkResultType", std::int64_t{NetworkTools::kErrorPage}}}, false, true,
         false, true},
        {"no result at all", 1, Value(), true, true, false, true},
    };
    for (const auto& c : cases) {
        // A missing result is treated like no network: toast, cleared list and network notice. A
        // dropped connection and an error page on page 1 give the same without the toast.
        const auto failure = CommentPaging::failure(c.page, c.result);
        EXPECT_EQ(failure.toast, c.toast) << c.name;
        EXPECT_EQ(failure.clears, c.clears) << c.name;
        EXPECT_EQ(failure.empty, c.empty) << c.name;
        EXPECT_EQ(failure.noNetwork, c.noNetwork) << c.name;
    }
}

}  // namespace
}  // namespace tavo
