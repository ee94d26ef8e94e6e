#include "platform/net/CharsetDecoder.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CharsetDecoder, FindsTheCharsetOfAContentType) {
    const std::pair<const char*, const char*> cases[] = {
        {"text/html; charset=GBK", "gbk"},
        {"text/html;charset=\"UTF-8\"", "utf-8"},
        {"application/json; boundary=x; Charset=big5", "big5"},
        {"text/plain", ""},
        {"", ""},
    };
    for (const auto& [type, charset] : cases) EXPECT_EQ(charsetOfContentType(type), charset) << type;
}

TEST(CharsetDecoder, DecodesOrGivesNothing) {
    EXPECT_EQ(decodeText(Bytes{0x41, 0xFF}, ""), "A\xC3\xBF");
    EXPECT_EQ(decodeText(Bytes{0xA4, 0xA4}, "big5"), "中");
    EXPECT_EQ(decodeText(Bytes{0xD6}, "gbk"), std::nullopt);  // cut in the middle of a character
    // An answer is not a page: a damaged body is no answer.
    EXPECT_EQ(decodeText(Bytes{0x7B, 0xFF, 0x7D}, "utf-8"), std::nullopt);
    EXPECT_EQ(decodeText(Bytes{0x41}, "no-such-charset"), std::nullopt);
    EXPECT_EQ(decodeText(Bytes(), "utf-8"), "");
}
