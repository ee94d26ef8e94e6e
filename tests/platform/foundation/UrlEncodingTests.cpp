/*
 * Pins down three ways of percent-encoding UTF-8 text, the decoder and the query functions. The
 * strict form escapes all but unreserved characters, the platform form leaves URL punctuation
 * alone but escapes each percent sign, and the third keeps percent signs that already begin a
 * valid escape.
 */
#include <gtest/gtest.h>

#include "platform/foundation/UrlEncoding.h"

using namespace platform;

TEST(UrlEncoding, StrictEncodingKeepsOnlyUnreserved) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {"a b", "a%20b"},
        {"视频", "%E8%A7%86%E9%A2%91"},
        {"😀", "%F0%9F%98%80"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"line\nend\t", "line%0Aend%09"},
        {"{\"type\":\"get_top_recommend\"}", "%7B%22type%22%3A%22get_top_recommend%22%7D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percentEncode(c.text), c.encoded) << c.text;
        EXPECT_EQ(percentDecode(c.encoded), c.text) << c.encoded;
    }
}

TEST(UrlEncoding, PlatformEscapingKeepsUrlCharactersButNotPercent) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"http://h/a?b=c&d=e#f", "http://h/a?b=c&d=e#f"},
        {"!*'();:@&=+$,/?#[]", "!*'();:@&=+$,/?#[]"},
        {"100%", "100%25"},
        {"%20", "%2520"},  // not idempotent: escaping twice escapes the escapes
        {"a b\"<>", "a%20b%22%3C%3E"},
        {"视频", "%E8%A7%86%E9%A2%91"},
    };
    for (const Case& c : cases) EXPECT_EQ(urlEscape(c.text), c.escaped) << c.text;
}

TEST(UrlEncoding, EscapingAnEscapedAddressKeepsItsEscapes) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // A percent sign counts as an escape only with two hex digits after it. In %%41 the first is
    // followed by %4 and becomes %25, while the second stays as %41.
    const Case cases[] = {
        {"http://h/a?t=ab%2Bcd%2Fef%3D%3D", "http://h/a?t=ab%2Bcd%2Fef%3D%3D"},
        {"a%20b c", "a%20b%20c"},
        {"100%", "100%25"},
        {"%4", "%254"},
        {"%g1%41", "%25g1%41"},
        {"%%41", "%25%41"},
        {"视%E8", "%E8%A7%86%E8"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(urlEscapeKeepingEscapes(c.text), c.escaped) << c.text;
}

TEST(UrlEncoding, DecodingLeavesMalformedEscapes) {
    EXPECT_EQ(percentDecode("%"), "%");
    EXPECT_EQ(percentDecode("%4"), "%4");
    EXPECT_EQ(percentDecode("%41"), "A");
    EXPECT_EQ(percentDecode("a%2"), "a%2");
    // A malformed escape is passed over from its percent sign on, and the valid %41 after it still
    // becomes A.
    EXPECT_EQ(percentDecode("%g1%41"), "%g1A");
    EXPECT_EQ(percentDecode("%e8%a7%86"), "视");
}

TEST(UrlEncoding, QueriesRoundTrip) {
    std::vector<std::pair<std::string, std::string>> pairs{
        {"type", "camera_topic"}, {"topic_id", "12"}, {"q", "a&b=c 视"}};
    std::string query = buildQuery(pairs);
    // The ampersand and equals sign inside the value must be escaped, or parsing would split the
    // pair there.
    EXPECT_EQ(query, "type=camera_topic&topic_id=12&q=a%26b%3Dc%20%E8%A7%86");
    EXPECT_EQ(parseQuery(query), pairs);
    // The leading question mark and the empty piece between two ampersands are skipped; a name
    // without an equals sign gets an empty value.
    EXPECT_EQ(parseQuery("?a=1&&b"), (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", ""}}));
    // A repeated name keeps its last value, and a plus reads as a space.
    Dictionary d = queryDictionary("a=1&a=2&b=x+y");
    EXPECT_EQ(d.get("a").text(), "2");
    EXPECT_EQ(d.get("b").text(), "x y");
}

TEST(UrlEncoding, QueriesOfManyNamesReadInLinearTime) {
    constexpr int kNames = 200'000;  // a linear look-up per name took most of a minute
    std::string query;
    for (int i = 0; i < kNames; ++i) query += "n" + std::to_string(i) + "=" + std::to_string(i) + "&";
    // Repeats a name already present, so the size stays 200,000 while the value of n5 goes from 5
    // to last.
    query += "n5=last";
    Dictionary d = queryDictionary(query);
    ASSERT_EQ(d.size(), static_cast<std::size_t>(kNames));
    EXPECT_EQ(d.get("n5").text(), "last");
    EXPECT_EQ(d.get("n199999").text(), "199999");
    EXPECT_EQ(d.begin()->first, "n0");
}
