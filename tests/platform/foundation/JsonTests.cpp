#include <gtest/gtest.h>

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
