/*
 * Checks how comment markup becomes displayable text: each emoticon code turns into one
 * placeholder character plus a record of its picture file and position. The early tests feed the
 * parser directly and compare text, records and run styles. Later ones follow the picture names to
 * the lookup, which must refuse names that are not plain bundle pictures, and then send extreme
 * texts through the whole path of parsing, row measuring and layout. Positions and length limits
 * count UTF-16 units, so an emoji outside the basic plane takes two.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/detail/CommentRows.h"
#include "app/detail/Emoticons.h"
#include "app/detail/MarkupParser.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {
namespace {

using platform::AttributedText;

const std::string kAwesome = "[`x_awesome`]";

// One parse result in a form that can be compared: text, picture records and the number of
// placeholder runs, which must match the number of records.
struct Parsed {
    std::string text;  // with the placeholder 赢 in place of each code
    std::vector<ImageRecord> images;
    std::size_t placeholders = 0;
};

// Starts with an empty string and a new parser each time, so no records carry over between cases.
Parsed parse(const std::string& markup) {
    AttributedText total;
    MarkupParser parser;
    parser.attrStringFromMarkup(markup, total);
    Parsed out{total.text(), parser.images(), 0};
    for (const auto& run : total.runs()) out.placeholders += run.placeholder ? 1 : 0;
    return out;
}

// A record's position is an index into the resulting text, not the markup: in "a" followed by two
// codes the placeholders sit at 1 and 2, although the second code starts at 14 in the source.
TEST(MarkupParserTests, CodesBecomePlaceholdersWithImageRecords) {
    struct Case {
        const char* name;
        std::string markup;
        std::string text;
        std::vector<ImageRecord> images;
    } cases[] = {
        {"code between text", "ab" + kAwesome + "cd", "ab赢cd", {{"x_awesome.png", 2}}},
        {"two codes in a row", "a" + kAwesome + "[`x_up`]", "a赢赢", {{"x_awesome.png", 1}, {"x_up.png", 2}}},
        {"only a code", kAwesome, "赢", {{"x_awesome.png", 0}}},
        {"capital X names the capital picture", "[`X_awesome`]", "赢", {{"X_awesome.png", 0}}},
        {"other families", "[`mo_a`][`mk_b`][`x,m_c`]", "赢赢赢", {{"mo_a.png", 0}, {"mk_b.png", 1}, {"x,m_c.png", 2}}},
        {"no code", "just words", "just words", {}},
        {"empty", "", "", {}},
        {"final line feed is not shown", "line\n", "line", {}},
        {"inner line feeds stay", "a\nb", "a\nb", {}},
        {"broken code stays text", "[`x_awesome]", "[`x_awesome]", {}},
        {"code ends at the first backtick-bracket", "[`x_a`]b`]", "赢b`]", {{"x_a.png", 0}}},
        {"emoji before a code counts two units",
         "\xF0\x9F\x98\x80" + kAwesome,
         "\xF0\x9F\x98\x80赢",
         {{"x_awesome.png", 2}}},
    };
    for (const auto& c : cases) {
        Parsed p = parse(c.markup);
        EXPECT_EQ(p.text, c.text) << c.name;
        EXPECT_EQ(p.images, c.images) << c.name;
        EXPECT_EQ(p.placeholders, c.images.size()) << c.name;
    }
}

TEST(MarkupParserTests, RunsAreBoldGreyAndPlaceholdersClearWithTheirBox) {
    AttributedText total;
    MarkupParser parser;
    parser.attrStringFromMarkup("ab" + kAwesome + "cd", total);
    // Three runs: "ab", the placeholder and "cd". The placeholder counts as one character, hence
    // the total length of 5.
    ASSERT_EQ(total.runs().size(), 3u);
    const auto& text = total.runs()[0];
    EXPECT_TRUE(text.style.font.isBold());
    EXPECT_EQ(text.style.font.pointSize(), 12);
    EXPECT_NEAR(text.style.color.red, 74 / 255.0, 1e-9);
    EXPECT_EQ(text.style.color.alpha, 1);
    const auto& box = total.runs()[1];
    ASSERT_TRUE(box.placeholder.has_value());
    // The placeholder character stays in the text but is fully transparent, so it does not show
    // where the picture goes.
    EXPECT_EQ(box.style.color.alpha, 0);
    // The box keeps room for the picture: 12 above the baseline and 2 below make 14 high, by 13
    // wide.
    EXPECT_EQ(box.placeholder->ascent, 12);
    EXPECT_EQ(box.placeholder->descent, 2);
    EXPECT_EQ(box.placeholder->width, 13);
    EXPECT_EQ(total.length(), 5u);
}

TEST(MarkupParserTests, AppendsToWhatTheStringAlreadyHolds) {
    AttributedText total;
    total.append(std::string_view("前缀"), MarkupParser::textStyle());
    MarkupParser parser;
    parser.attrStringFromMarkup(kAwesome, total);
    // The position counts from the start of the whole string, so the two characters already there
    // give 2 rather than 0.
    EXPECT_EQ(parser.images(), (std::vector<ImageRecord>{{"x_awesome.png", 2}}));
}

TEST(MarkupParserTests, ACodeNamesABundlePictureNeverAPath) {
    struct Case {
        const char* fileName;
        bool safe;
    } cases[] = {
        {"x_awesome.png", true},
        {"X_up.png", true},
        {"x_sleep2.png", true},
        {"x_../../etc/passwd.png", false},
        {"x_/abs.png", false},
        {"x_a\\b.png", false},
        {"x_a b.png", false},
        {"x_awesome", false},
        {".png", false},
        {"x_%2e%2e.png", false},
        {"x_\xE8\xB5\xA2.png", false},
    };
    // The name check and the lookup are tested separately. A refused name must also yield no
    // picture, but an accepted name does not by itself promise that one exists, so that is checked
    // on its own below.
    for (const auto& c : cases) {
        EXPECT_EQ(Emoticons::isSafePictureName(c.fileName), c.safe) << c.fileName;
        if (!c.safe) {
            EXPECT_EQ(Emoticons::pictureForFileName(c.fileName), nullptr) << c.fileName;
        }
    }
    EXPECT_NE(Emoticons::pictureForFileName("x_awesome.png"), nullptr);
    // Through the parser: the record keeps the name, the lookup refuses it.
    Parsed p = parse("[`x_../../../../etc/passwd`]");
    // Has to stop the test on failure, since the next line reads the first record.
    ASSERT_EQ(p.images.size(), 1u);
    EXPECT_EQ(Emoticons::pictureForFileName(p.images[0].fileName), nullptr);
}

TEST(MarkupParserTests, EveryKeyboardEmoticonHasBothPictures) {
    ASSERT_EQ(Emoticons::entries().size(), 36u);
    for (const auto& entry : Emoticons::entries()) {
        // Cuts the four characters of the extension, leaving the bare name that codeFor() takes.
        std::string name = entry.substr(0, entry.size() - 4);
        // Two files are needed for each emoticon: one under the entry's own name and one with x_
        // in front, which is the name a parsed code leads to.
        EXPECT_NE(platform::BundleImages::shared()->find(entry), nullptr) << entry;
        EXPECT_NE(Emoticons::pictureForFileName("x_" + name + ".png"), nullptr) << name;
        EXPECT_EQ(Emoticons::codeFor(name), "[`x_" + name + "`]");
    }
}

// Texts from other users: none may crash, stall the main thread or reach outside the
// pictures folder. Each is parsed, measured for its row and laid out in a row's width.
TEST(MarkupParserTests, HostileCommentTexts) {
    // Well over any displayable length: 10,000 codes of 13 characters make 130,000.
    std::string manyCodes;
    for (int i = 0; i < 10000; ++i) manyCodes += kAwesome;
    // Each opening has no end, so a parser that searched the rest of the text again for every one
    // would take quadratic time.
    std::string unclosedCodes;
    for (int i = 0; i < 25000; ++i) unclosedCodes += "[`x_";
    // Here a bracket does follow each opening, but without the backtick it does not close the
    // code.
    std::string halfOpen;
    for (int i = 0; i < 20000; ++i) halfOpen += "[`x_a]";
    std::string emoji;
    for (int i = 0; i < 1500; ++i) emoji += "\xF0\x9F\x98\x80";  // 3,000 units: the cut lands between pairs
    std::string oddEmoji = "a" + emoji;                          // ... and here inside one
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"path in a code", "[`x_../../../../etc/passwd`]"},
        {"absolute path in a code", "[`x_/etc/shadow`]"},
        {"unclosed tag", "hello [`x_awesome"},
        {"unclosed tags, 100,000 characters", unclosedCodes},
        {"codes closed by a bracket only", halfOpen},
        {"100,000 characters", std::string(100000, 'a')},
        {"100,000 CJK characters",
         [] {
             std::string s;
             for (int i = 0; i < 100000; ++i) s += "评";
             return s;
         }()},
        {"10,000 codes", manyCodes},
        {"lone high surrogate (CESU)",
         "a\xED\xA0\x80"
         "b" +
             kAwesome},
        {"lone low surrogate (CESU)", "\xED\xB0\x80" + kAwesome + "z"},
        {"invalid UTF-8", "\xFF\xFE\xC0" + kAwesome + "\x80"},
        {"emoji across the cut", emoji},
        {"emoji pair split by the cut", oddEmoji},
        {"line feeds only", std::string(5000, '\n')},
        {"CR LF pairs",
         [] {
             std::string s;
             for (int i = 0; i < 30000; ++i) s += "\r\n";
             return s;
         }()},
        {"NUL characters", std::string("a\0b", 3) + kAwesome},
    };
    for (const auto& c : cases) {
        auto display = CommentRows::paraseFace(platform::Value(c.text));
        ASSERT_TRUE(display.attr) << c.name;
        // The extra unit is the ellipsis that marks a shortened text.
        EXPECT_LE(display.attr->length(), MarkupParser::kMaxMarkupLength + 1) << c.name;
        for (const auto& record : display.imgs) {
            // A record left behind for a placeholder that was cut off would point past the end of
            // the text.
            EXPECT_LT(record.location, display.attr->length()) << c.name;
            if (!Emoticons::isSafePictureName(record.fileName)) {
                EXPECT_EQ(Emoticons::pictureForFileName(record.fileName), nullptr) << c.name;
            }
        }
        // The text pango is given is valid UTF-8 whatever came in.
        EXPECT_EQ(platform::fromUtf16(platform::toUtf16(display.attr->text())), display.attr->text()) << c.name;
        // The row height is measured from this separate text, so it needs its own length limit
        // check.
        std::string measuring = CommentRows::contentOfString(platform::Value(c.text));
        EXPECT_LE(platform::utf16Length(measuring), MarkupParser::kMaxMarkupLength + 3) << c.name;
        double height = CommentListCell::heightOfCell(measuring);
        // A row is never lower than its fixed part, even if the text is nothing but line feeds.
        EXPECT_GE(height, CommentListCell::kChrome) << c.name;
        // The height of the box is a hard bound: however many lines the text has, the layout may
        // not report more than 800.
        platform::AttributedTextLayout layout(*display.attr, {284, 800});
        EXPECT_LE(layout.usedSize().height, 800) << c.name;
    }
}

TEST(MarkupParserTests, ALongCommentIsCutBetweenCharactersAndMarked) {
    std::string pairs;
    for (int i = 0; i < 1500; ++i) pairs += "\xF0\x9F\x98\x80";
    // The leading "a" shifts every pair by one unit, so of the two texts one has a pair lying
    // across any given cut position.
    for (const std::string& text : {pairs, "a" + pairs}) {
        std::u16string readable = MarkupParser::readablePart(text);
        ASSERT_EQ(readable.back(), u'\u2026');
        // The last unit is the ellipsis, so the one before it is the last that was kept. DC00 to
        // DFFF are the second halves of surrogate pairs: this emoji is D83D DE00, and ending on
        // D83D would leave half a character.
        char16_t last = readable[readable.size() - 2];
        EXPECT_TRUE(last >= 0xDC00 && last <= 0xDFFF) << "the last kept unit closes its pair";
        EXPECT_LE(readable.size(), MarkupParser::kMaxMarkupLength + 1);
    }
    // A text within the limit comes back whole and without the mark.
    EXPECT_EQ(MarkupParser::readablePart("short"), u"short");
}

}  // namespace
}  // namespace tavo
