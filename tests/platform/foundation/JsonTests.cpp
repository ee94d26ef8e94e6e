/*
 * Checks the JSON reader and writer, mostly through tables of texts with the value or refusal
 * expected. Parsing gives an optional value, empty for anything that is not exactly one JSON
 * value, and many tests write that value and parse it again to show that nothing is lost. The main
 * concerns are the kind and exactness of numbers, strict UTF-8, the order of keys, and fast paths
 * for plain text and repeated records that must agree with the ordinary reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

using namespace platform;

TEST(Json, NotJsonYieldsNothing) {
    const char* bodies[] = {"",
                            "<html><body>502</body></html>",
                            "{\"a\":1",
                            "{\"a\":1} trailing",
                            "{'a':1}",
                            "[1,]",
                            "GIF89a\x01\x00",
                            "\xff\xfe"};
    // The view is made from a plain C string and ends at the first NUL, so the GIF row is tried
    // without its last byte. NULs inside the text have a test of their own below.
    for (const char* body : bodies) EXPECT_FALSE(json::parse(std::string_view(body))) << body;
}

TEST(Json, KeepsKindsOfNumbersBoolsAndNulls) {
    auto v = json::parse(R"({"i":7,"big":9223372036854775807,"huge":18446744073709551615,
                          "r":1.25,"t":true,"n":null,"s":"视频\u00e9"})");
    ASSERT_TRUE(v);
    EXPECT_TRUE((*v)["i"].isInteger());
    EXPECT_EQ((*v)["big"].integerValue(), 9223372036854775807LL);
    EXPECT_TRUE((*v)["huge"].isInteger());
    // This is the largest unsigned 64-bit number. It is beyond the signed range, yet stays an
    // integer and is read through unsignedValue().
    EXPECT_EQ((*v)["huge"].unsignedValue(), 18446744073709551615ULL);
    EXPECT_TRUE((*v)["r"].isReal());
    EXPECT_TRUE((*v)["t"].isBool());
    EXPECT_TRUE((*v)["n"].isNull());
    EXPECT_EQ((*v)["s"].text(), "视频é");
}

TEST(Json, AnyTopLevelValue) {
    EXPECT_EQ(json::parse("3")->integerValue(), 3);
    EXPECT_EQ(json::parse("\"x\"")->text(), "x");
    EXPECT_TRUE(json::parse("[]")->isArray());
    EXPECT_TRUE(json::parse("null")->isNull());
}

TEST(Json, WritesCompactRoundTrip) {
    // The key b is put before a on purpose: the writer must keep the order of insertion and not
    // sort.
    Value v(Dictionary{{"b", 2}, {"a", Array{1, "x\"y", Value::null(), true}}, {"r", 0.5}});
    std::string text = json::write(v);
    EXPECT_EQ(text, R"({"b":2,"a":[1,"x\"y",null,true],"r":0.5})");
    EXPECT_EQ(*json::parse(text), v);
}

TEST(Json, BigNumbersKeepTheirKind) {
    struct Case {
        const char* text;
        Value::Type type;
        double value;
    };
    // Whole numbers from the signed minimum to the unsigned maximum are integers, and one step
    // outside either end turns them into reals. A decimal point or an exponent also makes a real,
    // even where the value is whole, as in 1.0 and 1e2.
    const Case cases[] = {
        {"-9223372036854775808", Value::Type::Integer, -9223372036854775808.0},
        {"9223372036854775808", Value::Type::Integer, 9223372036854775808.0},
        {"18446744073709551616", Value::Type::Real, 18446744073709551616.0},
        {"-9223372036854775809", Value::Type::Real, -9223372036854775809.0},
        {"1.0", Value::Type::Real, 1},
        {"1e2", Value::Type::Real, 100},
        {"0.1", Value::Type::Real, 0.1},
        {"-0", Value::Type::Integer, 0},
        {"4294967296", Value::Type::Integer, 4294967296.0},
    };
    for (const Case& c : cases) {
        auto v = json::parse(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(v->type(), c.type) << c.text;
        EXPECT_DOUBLE_EQ(v->doubleValue(), c.value) << c.text;
    }
    EXPECT_EQ(json::parse("-9223372036854775808")->integerValue(), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(json::parse("1e400"));  // out of range is not a number JSON can hold
}

TEST(Json, NumberBoolAndTextStayApart) {
    auto v = json::parse(R"([true, 1, 1.0, "1", "true", null, false, 0])");
    ASSERT_TRUE(v);
    const Value::Type kinds[] = {Value::Type::Bool, Value::Type::Integer, Value::Type::Real, Value::Type::Text,
                                 Value::Type::Text, Value::Type::Null,    Value::Type::Bool, Value::Type::Integer};
    ASSERT_EQ(v->count(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(v->at(i).type(), kinds[i]) << i;
    // The real 1.0 is written with its point, since a bare 1 would be read back as an integer.
    EXPECT_EQ(json::write(*v), R"([true,1,1.0,"1","true",null,false,0])");
}

TEST(Json, TextsInUtf8) {
    // The second text is a surrogate pair, two escapes that together make one character.
    auto v = json::parse(R"(["\u89c6\u9891", "\ud83d\ude00", "a\"b\\c\/d\n", "直接的中文"])");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->at(0).text(), "视频");
    EXPECT_EQ(v->at(1).text(), "😀");
    EXPECT_EQ(v->at(2).text(), "a\"b\\c/d\n");
    // A text counts characters, here 5, and not its 15 bytes of UTF-8.
    EXPECT_EQ(v->at(3).count(), 5u);
    // The writer escapes just what it must: the slash and the non-ASCII characters come out plain.
    EXPECT_EQ(json::write(*v), R"(["视频","😀","a\"b\\c/d\n","直接的中文"])");

    // In order: a high surrogate alone, a raw control character, a lead byte without its
    // continuation byte, a three-byte sequence cut short, and a text without its closing quote.
    const std::string_view invalid[] = {"\"\\ud800\"", "\"a\x01\"", "\"\xc3\x28\"", "\"\xe8\xa7\"", "\"abc"};
    for (auto text : invalid) EXPECT_FALSE(json::parse(text)) << text;
}

TEST(Json, RepeatedKeysKeepTheLastValueInTheFirstPlace) {
    auto v = json::parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->dictionary().keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ((*v)["a"].integerValue(), 3);
}

TEST(Json, HostileNestingIsNotJson) {
    // Gives as many opening as closing brackets, so the text is well formed and depth is the sole
    // reason to refuse it. The reader's limit lies somewhere between 100 and 1000 levels.
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(json::parse(nested(100)));
    EXPECT_FALSE(json::parse(nested(1000)));
    EXPECT_FALSE(json::parse(nested(1'000'000)));  // would exhaust the stack
}

TEST(Json, WritesWhatJsonCanHold) {
    Value v(Dictionary{{"nan", std::nan("")},
                       {"inf", -INFINITY},
                       {"data", Bytes{'h', 'i'}},
                       {"date", Date{1.5}},
                       {"min", Value(static_cast<long long>(std::numeric_limits<std::int64_t>::min()))}});
    // Looking up a missing key in the mutable dictionary adds it with a nil value, which the
    // writer then has to put out as null.
    v.mutableDictionary()["nil"];
    std::string text = json::write(v);
    // NaN and infinity have no JSON form and become null, bytes become Base64 ("hi" is aGk=), and
    // a date becomes its seconds.
    EXPECT_EQ(text, R"({"nan":null,"inf":null,"data":"aGk=","date":1.5,"min":-9223372036854775808,"nil":null})");
    EXPECT_TRUE(json::parse(text));
}

TEST(Json, NumbersAreExactAndCorrectlyRounded) {
    struct Case {
        std::string_view text;
        double value;
    };
    // Numbers too small to hold round to zero and are accepted, unlike those too large. 1e-324 is
    // less than half the smallest subnormal, about 4.94e-324, and becomes 0, while 5e-324 rounds
    // to that subnormal. A zero stays zero whatever its exponent, and the long row cancels out to
    // exactly 1.
    const Case cases[] = {
        {"0.7972008000002960914e-334", 0},  // past the smallest subnormal: rounds to zero
        {"[0.7972008000002960914e-334]", 0},
        {"0e100", 0},
        {"0e40", 0},
        {"-0e400", 0},
        {"1e-324", 0},
        {"5e-324", 4.9406564584124654e-324},
        {"2.2250738585072011e-308", 2.225073858507201e-308},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740993.0},
        {"89255.0e-22", 8.9255e-18},
        {"1000000000000000000000000000000000000000000000000000000000000e-60", 1},
    };
    for (const Case& c : cases) {
        auto v = json::parse(c.text);
        ASSERT_TRUE(v) << c.text;
        // One row wraps its number in an array, so that the same number is also tried inside a
        // container.
        const Value& number = v->isArray() ? v->at(0) : *v;
        EXPECT_TRUE(number.isNumber()) << c.text;
        // An exact comparison on purpose: a result one rounding step off would pass a tolerance
        // but is wrong here.
        EXPECT_EQ(number.doubleValue(), c.value) << c.text;
        EXPECT_EQ(*json::parse(json::write(*v)), *v) << c.text;
    }
    EXPECT_FALSE(json::parse("1.8e308"));
    // The exponent itself is too large for a 64-bit integer, so it must not wrap round to a small
    // one.
    EXPECT_FALSE(json::parse("-1e99999999999999999999"));
}

TEST(Json, SixtyFourBitIntegersKeepTheirValue) {
    // The last three lie above the signed maximum and must keep all their digits, which a double
    // could not do.
    const std::string_view texts[] = {"9223372036854775807", "-9223372036854775808", "9223372036854775808",
                                      "18446744073709551615", "12345678901234567890"};
    for (auto text : texts) {
        auto v = json::parse(text);
        ASSERT_TRUE(v && v->isInteger()) << text;
        EXPECT_EQ(v->stringValue(), text);
        EXPECT_EQ(json::write(*v), text);
    }
    auto big = json::parse("[18446744073709551615, 18446744073709551614]");
    // As doubles both would round to 2^64 and compare equal, so this holds only if the integers
    // are compared as such.
    EXPECT_NE(big->at(0), big->at(1));
    EXPECT_EQ(big->at(0).integerValue(), std::numeric_limits<std::int64_t>::max());  // clamped
}

TEST(Json, NothingMayFollowTheValueNotEvenANul) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the literal. Through a plain C string the text would end
    // at the NUL, and "[1]" alone would pass.
    const std::string_view bodies[] = {"[1]\0garbage"sv, "[1]\0"sv, "1\0"sv, "{\"a\":1}\0 "sv};
    for (auto body : bodies) EXPECT_FALSE(json::parse(body)) << body.size();
    // White space after the value is allowed, as it is before it.
    EXPECT_TRUE(json::parse(" [1] \r\n\t"sv));
}

TEST(Json, WhatTheReaderTakesTheWriterWritesBack) {
    using namespace std::string_view_literals;
    // Picks values that are easily lost on the way: NULs in keys and texts, control characters,
    // negative zero, very large and small reals, and an empty key.
    const std::string_view texts[] = {
        R"({"a\u0000x":1,"a\u0000y":2})"sv, R"(["\u0000","\u001f\u007f","\ud83d\ude00"])"sv,
        R"([1.0,-0.0,1e21,1.5e-7,123456789012345680000])"sv, R"({"k":{"k":{"k":[]}},"":""})"sv};
    for (auto text : texts) {
        auto v = json::parse(text);
        ASSERT_TRUE(v) << text;
        auto back = json::parse(json::write(*v));
        ASSERT_TRUE(back) << json::write(*v);
        EXPECT_EQ(*back, *v) << text;
    }
    auto keys = json::parse(R"({"a\u0000x":1,"a\u0000y":2})"sv);
    // Were keys cut at the NUL, both would be "a" and the second would replace the first, leaving
    // a count of 1.
    EXPECT_EQ(keys->count(), 2u);
    EXPECT_EQ((*keys)["a\0y"sv].integerValue(), 2);
}

TEST(Json, LoneSurrogatesAreNotText) {
    // A low surrogate alone, a high one before a plain letter, a high one before an escape that is
    // no low surrogate, a pair in the wrong order, and last the raw bytes of an encoded surrogate,
    // which UTF-8 forbids.
    const std::string_view texts[] = {R"(["\udc00"])", R"(["\ud800x"])", R"(["\ud800\u0041"])", R"(["\ude00\ud83d"])",
                                      "[\"\xed\xa0\x80\"]"};
    for (auto text : texts) EXPECT_FALSE(json::parse(text)) << text;
}

TEST(Json, WritesValidJsonForAnyValue) {
    using namespace std::string_view_literals;
    // A value built in code can hold what the parser would refuse, so the writer has to mend it
    // instead of relying on its input.
    Value v(Array{Value(Date{std::nan("")}), Value(Date{INFINITY}), Value("bad \xff\xfe utf-8 \xed\xa0\x80"sv),
                  Value("nul \0 inside"sv)});
    std::string text = json::write(v);
    auto back = json::parse(text);
    ASSERT_TRUE(back) << text;
    EXPECT_TRUE(back->at(0).isNull());
    EXPECT_TRUE(back->at(1).isNull());
    // Each offending byte becomes one replacement character (EF BF BD): two for FF FE, and three
    // for the encoded surrogate ED A0 80.
    EXPECT_EQ(back->at(2).text(), "bad \xEF\xBF\xBD\xEF\xBF\xBD utf-8 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(back->at(3).text(), "nul \0 inside"sv);
}

// Records of one list share their keys, so a record takes the index of the one read before
// it at its depth; a repeated key of the parent may drop that one from the document first.
TEST(Json, RecordsOfAListFindTheirKeysWhateverTheirSiblingsBecame) {
    std::string record = "{";
    // Builds twenty keys, each holding its own number, so that a mix-up of positions shows as a
    // wrong value. The comma goes before each key but the first.
    for (int i = 0; i < 20; ++i) record += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
    record += "}";
    const std::string text =
        "[{\"x\":" + record + ",\"x\":0},{\"x\":" + record + "},{\"x\":{\"key1\":1,\"key0\":0}}," + record + "]";
    auto v = json::parse(text);
    ASSERT_TRUE(v);
    // The first record was read in full and then replaced by the 0 of the repeated key, so the
    // records after it cannot rely on it still being there.
    EXPECT_EQ(v->at(0)["x"].integerValue(), 0);
    // One of these records is nested under x and the other stands directly in the list, so the two
    // are read at different depths.
    for (const Value* read : {&v->at(1)["x"], &v->at(3)}) {
        ASSERT_EQ(read->count(), 20u);
        for (int i = 0; i < 20; ++i) EXPECT_EQ((*read)["key" + std::to_string(i)].integerValue(), i);
        EXPECT_TRUE((*read)["key20"].isNil());
    }
    // The short record shares two key names with the others but has them in reverse, and must keep
    // its own order and values.
    EXPECT_EQ(v->at(2)["x"].dictionary().keys(), (std::vector<std::string>{"key1", "key0"}));
    EXPECT_EQ(v->at(2)["x"]["key0"].integerValue(), 0);
}

// A record's key is copied from its sibling's when the text writes it the same way; a key
// that only looks the same byte for byte (an escape, a quote, a control character, a longer
// or shorter key, the end of the text) must read exactly as it reads on its own.
TEST(Json, ARecordsKeyReadsTheSameWithOrWithoutASiblingBeforeIt) {
    // Carries on after the first value and closes the object, so that plenty of text follows the
    // key being compared. The last two cases leave it out to bring the key close to the end.
    const std::string padding = R"(,"padding":"0123456789abcdef"})";
    struct Case {
        const char* name;
        std::string sibling;  // the record before, setting the keys to compare with
        std::string record;   // read after it and alone
        bool json;
    };
    // In the quote row the record's bytes a"b equal the sibling's decoded key, but the quote ends
    // the key there and the text is not JSON. In the backslash row the bytes a\b match too, yet
    // the record spells a followed by a backspace, a different key.
    const std::vector<Case> cases = {
        {"the same key", R"({"title":1)" + padding, R"({"title":2)" + padding, true},
        {"an escaped letter", R"({"title":1)" + padding, R"({"titl\u0065":2)" + padding, true},
        {"a sibling key holding a quote", R"({"a\"b":1)" + padding, R"({"a"b":2)" + padding, false},
        {"a sibling key holding a backslash", R"({"a\\b":1)" + padding, R"({"a\b":2)" + padding, true},
        {"a sibling key holding a control character", R"({"a\tb":1)" + padding, "{\"a\tb\":2" + padding, false},
        {"a longer key", R"({"title":1)" + padding, R"({"titles":2)" + padding, true},
        {"a shorter key", R"({"title":1)" + padding, R"({"titl":2)" + padding, true},
        {"a key of sixteen letters", R"({"abcdefghijklmnop":1)" + padding, R"({"abcdefghijklmnop":2)" + padding, true},
        {"a Chinese key", R"({"标题":1)" + padding, R"({"标题":2)" + padding, true},
        {"a key at the end of the text", R"({"padding":1,"title":1})", R"({"padding":2,"title":2})", true},
        {"a key cut by the end", R"({"title":1})", R"({"title)", false},
    };
    for (const Case& c : cases) {
        const auto alone = json::parse(c.record);
        // Each sibling is valid by itself, so whether the pair parses rests on the record alone.
        const auto both = json::parse("[" + c.sibling + "," + c.record + "]");
        EXPECT_EQ(alone.has_value(), c.json) << c.name;
        ASSERT_EQ(both.has_value(), c.json) << c.name;
        if (c.json) {
            // Comparing the written forms covers the keys, their order and the values in one step.
            EXPECT_EQ(json::write(both->at(1)), json::write(*alone)) << c.name;
        }
    }
}

TEST(Json, ObjectsOfManyKeysKeepOrderAndLastValues) {
    constexpr int kKeys = 200'000;  // quadratic look-ups made this take most of a minute
    std::string text = "{";
    for (int i = 0; i < kKeys; ++i) text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Each entry above ends in a comma, so one more has to follow. Repeating key7 changes its
    // value but adds no entry, which is why the count below is still kKeys.
    text += "\"key7\":-7}";
    auto v = json::parse(text);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->count(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(v->dictionary().begin()->first, "key0");
    EXPECT_EQ((*v)["key199999"].integerValue(), 199999);
    EXPECT_EQ((*v)["key7"].integerValue(), -7);
    EXPECT_EQ(json::write(*json::parse(json::write(*v))), json::write(*v));
}

// Plain text is scanned several bytes at a time: a byte that needs a look (a quote, an
// escape, a control character, a non-ASCII or invalid byte) is caught at every offset.
TEST(Json, BytesThatNeedALookAreCaughtAtEveryOffset) {
    struct Case {
        // A std::string can hold the NUL of one row, which is built by length because a literal
        // "\0" would convert to an empty string.
        std::string inside;    // as written between the quotes
        std::string expected;  // as read, or nothing when the text is refused
        bool valid;
    };
    // The byte 7F is valid, as JSON bars raw control characters only below 20 hex. Among the
    // refused sequences, ED A0 80 encodes a surrogate, E0 80 80 is longer than its character
    // needs, and E8 41 86 has a letter where a continuation byte belongs.
    const Case cases[] = {
        {"\\\"", "\"", true},
        {"\\\\", "\\", true},
        {"\\n", "\n", true},
        {"\\u00e9", "\xC3\xA9", true},
        {"\xC3\xA9", "\xC3\xA9", true},
        {"\xE8\xA7\x86", "\xE8\xA7\x86", true},
        {"\x7F", "\x7F", true},
        {" ", " ", true},
        {"~", "~", true},
        {"\x01", "", false},
        {"\x1F", "", false},
        {std::string(1, '\0'), "", false},
        {"\xFF", "", false},
        {"\xC3", "", false},
        {"\"", "", false},
        // Three-byte sequences, which runs of Chinese text take without the general checks.
        {"\xE8\xA7\x86\xE9\xA2\x91", "\xE8\xA7\x86\xE9\xA2\x91", true},
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD", true},
        {"\xE8\xA7", "", false},
        {"\xE8\xA7\x86\xE9", "", false},
        {"\xED\xA0\x80", "", false},
        {"\xE0\x80\x80", "", false},
        {"\xE8\x41\x86", "", false},
    };
    for (const Case& c : cases)
        for (std::size_t offset = 0; offset < 40; ++offset) {
            // The letters around the tested bytes number 39 in all, so those bytes move from the
            // very start of the text to right before the closing quote. Different letters on the
            // two sides would show a shifted or dropped piece.
            const std::string before(offset, 'a'), after(39 - offset, 'b');
            auto v = json::parse("[\"" + before + c.inside + after + "\"]");
            ASSERT_EQ(static_cast<bool>(v), c.valid) << offset << " " << c.inside;
            if (v) {
                EXPECT_EQ(v->at(0).text(), before + c.expected + after) << offset;
            }
        }
}
