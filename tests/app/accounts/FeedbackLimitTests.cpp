// The feedback form's length limits count UTF-16 units, as the site's limits do, and cut
// only between whole characters: an emoji with a skin tone, a joined family or a flag is
// never cut in half.

#include <gtest/gtest.h>

#include <string>

#include "app/accounts/VQFeedbackTextLimit.h"
#include "app/services/WholeCharacters.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {

// The second argument counts pieces, not units: five flags make 20 UTF-16 units.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// A thumb and a skin tone, each a surrogate pair: 2 + 2 units.
const std::string kThumbTone = "👍🏽";         // 4 UTF-16 units, one character
// Three emoji of two units each, held together by two joiners of one unit each: 6 + 2 = 8.
const std::string kFamily = "👨‍👩‍👧";  // 8 UTF-16 units, one character
// Two regional letters, each a surrogate pair. A cut between them would leave a lone letter
// instead of a flag.
const std::string kFlag = "🇨🇳";                    // 4 UTF-16 units, one character
const std::string kAccented = "e\u0301";           // a letter and its mark, 2 units

// The mixed text adds up as 1 + 8 + 1 + 4 = 14, and 75 plain emoji of two units each come to
// exactly 150.
TEST(FeedbackTextLimit, CountsUtf16Units) {
    struct Case {
        std::string text;
        std::size_t units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"反馈", 2},
        {kThumbTone, 4},
        {kFamily, 8},
        {kFlag, 4},
        {kAccented, 2},
        {"a" + kFamily + "b" + kFlag, 14},
        {repeated("😀", 75), 150},
    };
    for (const auto& c : cases) EXPECT_EQ(VQFeedbackTextLimit::length(c.text), c.units) << c.text;
}

// The replacement goes in first and the whole result is then cut at 150 units, so what is lost
// comes from the end: 140 old units with 20 pasted at position 10 make 160, and the last ten old
// ones go. After 142 letters two flags of four units fit exactly. After 140 units two toned thumbs
// reach 148, and a third would need 152, so two units stay free.
TEST(FeedbackTextLimit, ChangesPastTheLimitAreCutOnWholeCharacters) {
    const std::string old140 = repeated("字", 140);
    struct Case {
        const char* what;
        std::string text;
        // Start and length: {10, 0} is a bare insertion point after ten units, {0, 10} a selection
        // of the first ten.
        platform::TextRange range;
        std::string replacement;
        std::string expected;
    } cases[] = {
        {"a paste in the middle keeps the old text after it up to the limit",
         old140,
         {10, 0},
         repeated("新", 20),
         repeated("字", 10) + repeated("新", 20) + repeated("字", 120)},
        {"an emoji that ends at the limit goes in whole",
         repeated("a", 146),
         {146, 0},
         kThumbTone,
         repeated("a", 146) + kThumbTone},
        {"an emoji that would pass the limit stays out whole",
         repeated("a", 147),
         {147, 0},
         kThumbTone,
         repeated("a", 147)},
        {"emoji pasted past the limit are cut between emoji",
         repeated("a", 142),
         {142, 0},
         repeated(kFlag, 5),
         repeated("a", 142) + kFlag + kFlag},
        {"a paste at the limit's edge keeps only what fits of it",
         old140,
         {140, 0},
         repeated(kThumbTone, 20),
         old140 + repeated(kThumbTone, 2)},
        {"a replaced selection frees its units",
         repeated("a", 150),
         {0, 10},
         repeated("b", 10),
         repeated("b", 10) + repeated("a", 140)},
        {"a letter keeps its mark", repeated("a", 148), {148, 0}, kAccented + "x", repeated("a", 148) + kAccented},
        {"a letter without room for its mark stays out", repeated("a", 149), {149, 0}, kAccented, repeated("a", 149)},
    };
    for (const auto& c : cases) {
        const std::string result =
            VQFeedbackTextLimit::replacedWithin(c.text, c.range, c.replacement, VQFeedbackTextLimit::kTextLimit);
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_LE(VQFeedbackTextLimit::length(result), VQFeedbackTextLimit::kTextLimit) << c.what;
        // The units of a real conversion must agree with the counting function, which the limit
        // depends on.
        EXPECT_EQ(platform::toUtf16(result).size(), platform::utf16Length(result)) << c.what;
    }
}

// A limit inside a character falls back to the end of the one before: 9 units stop at "ab" because
// the family would end at 10. A limit beyond the text, such as 40, returns all of it.
TEST(FeedbackTextLimit, APrefixOfSomeUnitsNeverEndsInsideACharacter) {
    const std::string text = "ab" + kFamily + kThumbTone + kFlag + "c";  // ends at 2, 10, 14, 18, 19 units
    const std::pair<std::size_t, std::string> cases[] = {
        {0, ""},
        {1, "a"},
        {2, "ab"},
        {9, "ab"},
        {10, "ab" + kFamily},
        {13, "ab" + kFamily},
        {14, "ab" + kFamily + kThumbTone},
        {18, "ab" + kFamily + kThumbTone + kFlag},
        {19, text},
        {40, text},
    };
    for (const auto& [units, expected] : cases) EXPECT_EQ(VQFeedbackTextLimit::prefix(text, units), expected) << units;
}

// The same samples count differently here than in units: the family is one character instead of
// eight units, so the two helpers cannot stand in for each other.
TEST(WholeCharactersTest, CountsAndCutsWholeCharacters) {
    struct Case {
        std::string text;
        std::size_t characters;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"反馈", 2},
        {kThumbTone, 1},
        {kFamily, 1},
        {kFlag, 1},
        {kAccented, 1},
        {"a" + kFamily + "b" + kFlag, 4},
        {repeated("😀", 150), 150},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeCharacters::count(c.text), c.characters) << c.text;
    const std::string text = "ab" + kFamily + kThumbTone + kFlag + "c";
    // The index is the number of characters asked for. The text has six, so the entry at 7 checks
    // that asking for too many returns the whole text.
    const std::string expected[] = {
        "", "a", "ab", "ab" + kFamily, "ab" + kFamily + kThumbTone, "ab" + kFamily + kThumbTone + kFlag, text, text};
    for (std::size_t count = 0; count < std::size(expected); ++count)
        EXPECT_EQ(WholeCharacters::prefix(text, count), expected[count]) << count;
}

TEST(WholeCharactersTest, BytesThatAreNotUtf8CountOneEach) {
    // The bytes 0xff and 0xfe never occur in UTF-8. Each still counts as one, and a cut may fall
    // between them, so broken input is neither dropped nor refused.
    const std::string broken = "ab\xff\xfe";
    EXPECT_EQ(WholeCharacters::count(broken), 4u);
    EXPECT_EQ(WholeCharacters::prefix(broken, 3), "ab\xff");
}

}  // namespace
}  // namespace tavo
