/*
 * Compiles patterns and searches UTF-16 text with them. Compiling gives a result that holds either
 * a rule or an error, so the tests assert ok() before using the rule. A search returns its matches
 * together with a flag telling whether the work limit cut it short.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RegularExpression.h"

namespace platform {
namespace {

TEST(RegularExpressionTests, GroupsCountUtf16UnitsAndAbsentGroupsHaveNoRange) {
    auto rule = RegularExpression::compile(u"(a)|(\U0001F600)(b)");
    ASSERT_TRUE(rule.ok());
    std::u16string text = u"x\U0001F600b a";
    TextMatches found = rule->matches(text);
    ASSERT_EQ(found.matches.size(), 2u);
    const TextMatch& pair = found.matches[0];
    // The x is unit 0, the emoji 1 and 2, b 3, the space 4 and a 5, so this match starts at 1 and
    // spans 3.
    EXPECT_EQ(pair.range(), (TextMatchRange{1, 3}));  // the emoji is two units
    EXPECT_FALSE(pair.groups[1].has_value());
    EXPECT_EQ(pair.group(text, 2), u"\U0001F600");
    EXPECT_EQ(pair.group(text, 3), u"b");
    EXPECT_EQ(found.matches[1].range(), (TextMatchRange{5, 1}));
    // Group 2 took no part in this match; its text reads as empty.
    EXPECT_EQ(found.matches[1].group(text, 2), u"");
    EXPECT_FALSE(found.stoppedByLimit);
}

TEST(RegularExpressionTests, OptionsCaseAndDotAcrossLines) {
    struct Case {
        const char* name;
        unsigned options;
        std::size_t matches;
    } cases[] = {
        {"plain", 0, 0},
        {"case only", RegularExpressionCaseInsensitive, 0},
        {"dot only", RegularExpressionDotMatchesLineSeparators, 0},
        {"both", RegularExpressionCaseInsensitive | RegularExpressionDotMatchesLineSeparators, 1},
    };
    // The text differs from the pattern in case and has a line feed where the dot stands, so
    // either option alone finds nothing.
    for (const auto& c : cases) {
        auto rule = RegularExpression::compile(u"a.b", c.options);
        ASSERT_TRUE(rule.ok()) << c.name;
        EXPECT_EQ(rule->matches(u"A\nB").matches.size(), c.matches) << c.name;
    }
}

TEST(RegularExpressionTests, EmptyMatchesMoveOnAndEndOfTextMatchesBeforeAFinalLineFeed) {
    auto rule = RegularExpression::compile(u"(.*?)(x|\\Z)", RegularExpressionDotMatchesLineSeparators);
    ASSERT_TRUE(rule.ok());
    std::u16string text = u"ab\n";
    TextMatches found = rule->matches(text);
    ASSERT_FALSE(found.matches.empty());
    EXPECT_EQ(found.matches[0].group(text, 1), u"ab");  // \Z stops before the last line feed
    for (std::size_t i = 1; i < found.matches.size(); ++i) EXPECT_EQ(found.matches[i].range().length, 0u);
}

TEST(RegularExpressionTests, ABrokenPatternIsAnErrorNotACrash) {
    auto rule = RegularExpression::compile(u"(unclosed");
    ASSERT_FALSE(rule.ok());
    EXPECT_EQ(rule.error().domain, "regex");
}

TEST(RegularExpressionTests, AWorkLimitStopsABacktrackingSearchWithWhatItFound) {
    auto rule = RegularExpression::compile(u"(a+)+$");
    ASSERT_TRUE(rule.ok());
    // The final ! keeps $ from matching, while 40 letters can be split between the two pluses in
    // 2^39 ways for backtracking to try.
    std::u16string text(40, u'a');
    text += u'!';
    TextMatches found = rule->matches(text, 1);
    EXPECT_TRUE(found.stoppedByLimit);
    EXPECT_TRUE(found.matches.empty());
}

}  // namespace
}  // namespace platform
