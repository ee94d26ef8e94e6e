/*
 * Feeds fixed inputs to the text, number and file helpers of Tools and compares exact results,
 * mostly at the values where the output changes form. Most tests are tables or single calls that
 * share nothing. The last one uses the fixture's own home folder and its settable clock, since the
 * copied file's name is made from the time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/services/Tools.h"
#include "ServicesTestWorld.h"

namespace tavo {
namespace {
using platform::Value;

class ToolsTextTest : public testing::ServicesTest {};

TEST_F(ToolsTextTest, SizeTexts) {
    // The next unit starts above 1024, not at it: 1024 bytes still print as 1024.0, while 2048
    // become 2.0. Up to that limit the first helper already adds K and the second adds no unit.
    // The LL on the last size keeps the product in 64 bits, as 6442450944 does not fit in 32.
    struct Case {
        std::int64_t bytes;
        const char* used;  // usedDiskSpaceWithSize
        const char* file;  // fileSizeStringValue
    } cases[] = {
        {512, "512.0 K", "512.0"},
        {1024, "1024.0 K", "1024.0"},
        {2048, "2.0 K", "2.0 KB"},
        {5 * 1024 * 1024 + 1, "5.0 M", "5.0 MB"},
        {3LL * 1024 * 1024 * 1024 * 2, "6.0 G", "6.0 GB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tools::usedDiskSpaceWithSize(c.bytes), c.used) << c.bytes;
        EXPECT_EQ(Tools::fileSizeStringValue(static_cast<double>(c.bytes)), c.file) << c.bytes;
    }
}

TEST_F(ToolsTextTest, PlayCounts) {
    // Counts up to and including 100000 get thousands separators; above that they are given in
    // units of ten thousand. 123456 is 12.3456 units and shows as 12.4, so the decimal is rounded
    // up, where the nearest would be 12.3. A count may also arrive as text.
    for (auto [count, text] : {std::pair{Value(1234), "1,234"},
                               {Value(99999), "99,999"},
                               {Value(100000), "100,000"},
                               {Value(123456), "12.4万"},
                               {Value("12"), "12"},
                               {Value(0), "0"}})
        EXPECT_EQ(Tools::getPlayerTimes(count), text) << text;
}

TEST_F(ToolsTextTest, TimesAndRounding) {
    // Minutes are not folded into hours: 3725 seconds are 62 times 60 plus 5.
    EXPECT_EQ(Tools::formatTime(3725), "62:05");
    EXPECT_EQ(Tools::formatTime(5), "00:05");
    // A length below zero (a server's "totaltime" of -2147483648 ms) is no time to show.
    EXPECT_EQ(Tools::formatTime(-2147483), "00:00");
    EXPECT_EQ(Tools::formatTime(-1), "00:00");
    EXPECT_EQ(Tools::notRounding(3.149, 2), "3.14");
    // Digits are cut toward minus infinity, not toward zero: -1.25 gives -1.3, while 3.149 gives
    // 3.14.
    EXPECT_EQ(Tools::notRounding(-1.25, 1), "-1.3");
}

TEST_F(ToolsTextTest, SizeLimitInSinglePrecision) {
    EXPECT_FALSE(Tools::checkSize(0));
    EXPECT_FALSE(Tools::checkSize(314572800));
    // The limit is 300 times 1024 times 1024, or 314572800. Floats of this size lie 32 apart, so
    // 314572816 is halfway and rounds to the even neighbour, the limit itself. One byte more
    // rounds up to 314572832 and is over. A comparison in double or in integers would change this
    // result.
    EXPECT_FALSE(Tools::checkSize(314572816));
    EXPECT_TRUE(Tools::checkSize(314572817));
}

TEST_F(ToolsTextTest, SmallTexts) {
    EXPECT_FALSE(Tools::isMacthString("abcde"));
    // Twenty letters and digits pass; five or twenty-one characters fail, and so does an
    // underscore.
    EXPECT_TRUE(Tools::isMacthString("abcdefghij0123456789"));
    EXPECT_FALSE(Tools::isMacthString("abc_def"));
    EXPECT_FALSE(Tools::isMacthString("abcdefghij01234567890"));
    EXPECT_EQ(Tools::getDevicetoken("<a1b2 c3d4>"), "a1b2c3d4");
    EXPECT_EQ(Tools::changeWorld("unknown.example"), "其它");
    EXPECT_EQ(Tools::changeWorld("youku.com"), "优酷");
    EXPECT_EQ(Tools::weburlWithID(std::string("")), std::nullopt);
    EXPECT_EQ(Tools::weburlWithID(std::nullopt), std::nullopt);
    EXPECT_EQ(Tools::getCurrentFromName(), "APPSTORE官方");
    // A null stored under the key reads as nil, the same as no value.
    EXPECT_TRUE(Tools::praseDataWithDic(platform::Dictionary{{"k", Value::null()}}, "k").isNil());
}

TEST_F(ToolsTextTest, Emoji) {
    // The keycap and the accented letter both start with a plain ASCII character, so the mark that
    // follows has to decide: U+20E3 makes an emoji, U+0301 does not.
    struct Case {
        const char* text;
        bool emoji;
    } cases[] = {
        {"plain 中文", false},       {"\xF0\x9F\x98\x80", true},  // U+1F600
        {"1\xE2\x83\xA3", true},                                  // keycap
        {"\xE2\x98\x80", true},                                   // U+2600
        {"\xC2\xA9", true},                                       // ©
        {"e\xCC\x81", false},                                     // e + combining acute
        {"\xF0\xA0\x80\x80", false},                              // U+20000, outside the range
    };
    for (const auto& c : cases) EXPECT_EQ(Tools::stringContainsEmoji(c.text), c.emoji) << c.text;
}

TEST_F(ToolsTextTest, UpdateCheckComparesThreePositions) {
    EXPECT_TRUE(Tools::goToUpdateWithVersion("2.2.0"));
    EXPECT_FALSE(Tools::goToUpdateWithVersion("2.1.0"));
    // A version with fewer than three positions is accepted as input and asks for no update.
    EXPECT_FALSE(Tools::goToUpdateWithVersion("1"));
}

TEST_F(ToolsTextTest, FoldersAndCopies) {
    namespace fs = std::filesystem;
    EXPECT_TRUE(fs::is_directory(Tools::downloadTmpPath()));
    EXPECT_TRUE(Tools::downloadFinishedPath().ends_with("/Documents/DownloadFinished"));
    EXPECT_TRUE(Tools::localVideoPath().ends_with("/Library/localViode"));

    const fs::path source = home_ / "clip.MOV";
    std::ofstream(source) << "movie";
    // 2014-03-01 09:05:07 in local time.
    clock_->setWallTime(platform::dateFromParts({2014, 3, 1, 9, 5, 7}).timeIntervalSince1970);
    // The clock gives both copies the same second, so the second copy must find another name and
    // not overwrite the first.
    const auto first = Tools::copyVideoToCache(source.string());
    const auto second = Tools::copyVideoToCache(source.string());
    ASSERT_TRUE(first && second);
    // The extension keeps the capitals of the source.
    EXPECT_EQ(*first, Tools::localVideoPath() + "/20140301090507.MOV");
    EXPECT_NE(*first, *second);
    EXPECT_EQ(Tools::fileSizeAtPath(*second), 5);
    EXPECT_EQ(Tools::copyVideoToCache((home_ / "missing.mov").string()), std::nullopt);
    // The two five-byte copies just made do not move this figure.
    EXPECT_EQ(Tools::usedDiskSpaceInApp(), "0.0");
}

}  // namespace
}  // namespace tavo
