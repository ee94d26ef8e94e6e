#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/foundation/Json.h"

using namespace platform;

TEST(Json, NotJsonYieldsNothing) {
    const char* bodies[] = {"", "<html><body>502</body></html>", "{\"a\":1", "{\"a\":1} trailing",
                            "{'a':1}", "[1,]", "GIF89a\x01\x00", "\xff\xfe"};
    for (const char* body : bodies) EXPECT_FALSE(json::parse(std::string_view(body))) << body;
}

TEST(Json, KeepsKindsOfNumbersBoolsAndNulls) {
    auto v = json::parse(R"({"i":7,"big":9223372036854775807,"huge":18446744073709551615,
                          "r":1.25,"t":true,"n":null,"s":"视频\u00e9"})");
    ASSERT_TRUE(v);
    EXPECT_TRUE((*v)["i"].isInteger());
    EXPECT_EQ((*v)["big"].integerValue(), 9223372036854775807LL);
    EXPECT_TRUE((*v)["huge"].isReal());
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
    const Case cases[] = {
        {"-9223372036854775808", Value::Type::Integer, -9223372036854775808.0},
        {"9223372036854775808", Value::Type::Real, 9223372036854775808.0},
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
                                 Value::Type::Text, Value::Type::Null, Value::Type::Bool, Value::Type::Integer};
    ASSERT_EQ(v->count(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(v->at(i).type(), kinds[i]) << i;
    EXPECT_EQ(json::write(*v), R"([true,1,1.0,"1","true",null,false,0])");
}

TEST(Json, TextsInUtf8) {
    auto v = json::parse(R"(["\u89c6\u9891", "\ud83d\ude00", "a\"b\\c\/d\n", "直接的中文"])");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->at(0).text(), "视频");
    EXPECT_EQ(v->at(1).text(), "😀");
    EXPECT_EQ(v->at(2).text(), "a\"b\\c/d\n");
    EXPECT_EQ(v->at(3).count(), 5u);
    EXPECT_EQ(json::write(*v), R"(["视频","😀","a\"b\\c/d\n","直接的中文"])");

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
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(json::parse(nested(100)));
    EXPECT_FALSE(json::parse(nested(1000)));
    EXPECT_FALSE(json::parse(nested(1'000'000)));  // would exhaust the stack
}

TEST(Json, WritesWhatJsonCanHold) {
    Value v(Dictionary{{"nan", std::nan("")}, {"inf", -INFINITY}, {"data", Bytes{'h', 'i'}}, {"date", Date{1.5}},
                       {"min", Value(static_cast<long long>(std::numeric_limits<std::int64_t>::min()))}});
    v.mutableDictionary()["nil"];
    std::string text = json::write(v);
    EXPECT_EQ(text, R"({"nan":null,"inf":null,"data":"aGk=","date":1.5,"min":-9223372036854775808,"nil":null})");
    EXPECT_TRUE(json::parse(text));
}
