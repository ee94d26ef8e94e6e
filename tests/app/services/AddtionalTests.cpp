/*
 * Pins the exact results of the text helpers in Addtional: encoding, counting, query strings,
 * trimming and small conversions. The tests share no state, and the edge cases show where helpers
 * that look alike differ.
 */
#include <gtest/gtest.h>

#include "app/services/Addtional.h"

namespace tavo {
namespace {

TEST(Addtional, Md5OfEmptyTextIsTheDigestOfNoBytes) {
    EXPECT_EQ(Addtional::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Addtional, UrlEncodeVariants) {
    // Both encoders escape "-", "/", ":", "+", space and "%". Only encode2 also escapes "~", "_",
    // "=", "&" and the punctuation of the last row, so only its result can serve as a single query
    // value.
    struct Case {
        const char* text;
        const char* encode;
        const char* encode2;
    } cases[] = {
        {"a-b~c_d", "a%2Db~c_d", "a%2Db%7Ec%5Fd"},
        {"k=v&x/y:z+w", "k=v&x%2Fy%3Az%2Bw", "k%3Dv%26x%2Fy%3Az%2Bw"},
        {"a b%", "a%20b%25", "a%20b%25"},
        {"(!*'),$;?@", "(!*'),$;?@", "%28%21%2A%27%29%2C%24%3B%3F%40"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Addtional::urlEncode(c.text), c.encode) << c.text;
        EXPECT_EQ(Addtional::urlEncode2(c.text), c.encode2) << c.text;
        EXPECT_EQ(Addtional::urlDecode(Addtional::urlEncode2(c.text)), c.text) << c.text;
    }
}

TEST(Addtional, CountWordCountsHalfWidthCharactersAsHalves) {
    EXPECT_EQ(Addtional::CountWord("abcd"), 2u);
    // Three halves make 1.5, which is rounded up to 2. Text of nothing but whitespace counts 0,
    // not half of its length.
    EXPECT_EQ(Addtional::CountWord("abc"), 2u);
    EXPECT_EQ(Addtional::CountWord("中文"), 2u);
    EXPECT_EQ(Addtional::CountWord("  \t "), 0u);
    EXPECT_EQ(Addtional::CountWord(""), 0u);
    EXPECT_EQ(Addtional::CountWord("中 a"), 2u);
}

TEST(Addtional, CharLengthCountsNonZeroBytesOfUtf16) {
    // "ab" is 61 00 62 00 in UTF-16, in either byte order two non-zero bytes; U+4E2D has the bytes
    // 4E and 2D, also two.
    EXPECT_EQ(Addtional::getCharLength("ab"), 2u);
    EXPECT_EQ(Addtional::getCharLength("中"), 2u);
}

TEST(Addtional, UrlBySize) {
    // The size goes before the last dot; the earlier one in "a.b" stays untouched.
    EXPECT_EQ(Addtional::getUrlBySize("http://h/a.b/pic.jpg", 120), "http://h/a.b/pic_120.jpg");
    EXPECT_EQ(Addtional::getUrlBySize("", 120), "");
    // No "." to split at: the address has no sized variant.
    EXPECT_EQ(Addtional::getUrlBySize("http://host/picture", 120), "http://host/picture");
}

TEST(Addtional, QueryStringsAndJoins) {
    using platform::Dictionary;
    using platform::Value;
    const Value pairs(Dictionary{{"k", "v w"}, {"n", 3}});
    EXPECT_EQ(Addtional::queryStringFromQueryDictionary(pairs, false), "k=v w&n=3");
    EXPECT_EQ(Addtional::queryStringFromQueryDictionary(pairs, true), "k=v%20w&n=3");
    EXPECT_EQ(Addtional::queryStringFromQueryDictionary(Value(Dictionary{}), true), "");
    // Nil gives no string at all, while an empty dictionary gives an empty one.
    // componentsJoinedByDictionary below differs: it gives nothing for an empty dictionary.
    EXPECT_EQ(Addtional::queryStringFromQueryDictionary(Value(), true), std::nullopt);
    EXPECT_EQ(Addtional::componentsJoinedByDictionary(Value(Dictionary{{"k", "v"}}), "&"), "k=v");
    EXPECT_EQ(Addtional::componentsJoinedByDictionary(Value(Dictionary{}), "&"), std::nullopt);
}

TEST(Addtional, Trimming) {
    EXPECT_EQ(Addtional::trim("\t a b \n"), "a b");
    // Line breaks inside the text are removed too, without a space in their place; the newsfeed
    // variant below turns them into one space.
    EXPECT_EQ(Addtional::trimString(" a\r\nb "), "ab");
    EXPECT_EQ(Addtional::stringTrimAsNewsfeed(" a\r\n\nb    c "), "a b c");
    EXPECT_EQ(Addtional::stringByTrimmingWhitespace("  a   b\nc"), "a bc");
    // C2 AD is the soft hyphen in UTF-8. The literal is split because "a" is a hex digit and would
    // otherwise be read as part of the escape \xAD.
    EXPECT_EQ(Addtional::stringByFilterForStatusFromRest("\xC2\xAD"
                                                         "a&shy;b"
                                                         "\xC2\xAD"),
              "ab");
}

TEST(Addtional, SmallConversions) {
    EXPECT_EQ(Addtional::fillUniqueId("x{UNIQUEID}y{uniqueid}", 7), "x7y7");
    EXPECT_EQ(Addtional::preParseER("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;");
    EXPECT_EQ(Addtional::escapeForPost("a&b"), "a\\&b");
    EXPECT_EQ(Addtional::queryIdentifier("a=b&c"), "abc");
    EXPECT_EQ(Addtional::stringToNumber(" 42 "), platform::Value(42));
    EXPECT_EQ(Addtional::stringToNumber("2.5"), platform::Value(2.5));
    // A trailing letter makes the whole text no number; the leading 4 is not used.
    EXPECT_TRUE(Addtional::stringToNumber("4x").isNil());
    EXPECT_TRUE(Addtional::stringToNumber("").isNil());
}

}  // namespace
}  // namespace tavo
