#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/graphics/TextLayout.h"

namespace platform {
namespace {

TEST(TextLayoutTests, OneLineWidthGrowsWithTheText) {
    Font font = Font::systemFont(12);
    Size one = TextLayout::measure("视", font);
    Size four = TextLayout::measure("视频推荐", font);
    EXPECT_NEAR(one.width, 12, 0.5);  // CJK glyphs are one em wide
    EXPECT_NEAR(four.width, 48, 1);
    // The height is the font's line height rather than the ink of the glyphs, which lets the
    // wrapping test below turn a line count into an expected height.
    EXPECT_NEAR(one.height, font.lineHeight(), 0.5);
    EXPECT_GT(Font::boldSystemFont(12).lineHeight(), 12);
}

TEST(TextLayoutTests, WrapsLimitsAndTruncates) {
    Font font = Font::systemFont(12);
    const std::string text = "今天推荐的视频是一段很长很长的标题文字需要换行显示";  // 24 glyphs
    const double line = font.lineHeight();
    // Ten 12-point glyphs of one em fill a width of 120, so the text needs three lines when
    // nothing limits it. A limit of 0 lines means no limit.
    struct Case {
        const char* name;
        double width;
        int lines;
        LineBreakMode mode;
        int expectedLines;
    } cases[] = {
        {"unlimited wrap", 120, 0, LineBreakMode::WordWrap, 3},
        {"char wrap", 120, 0, LineBreakMode::CharWrap, 3},
        {"two-line limit", 120, 2, LineBreakMode::WordWrap, 2},
        {"tail truncation in two lines", 120, 2, LineBreakMode::TruncateTail, 2},
        {"one line truncated", 120, 1, LineBreakMode::TruncateTail, 1},
        {"one line clipped", 120, 1, LineBreakMode::Clip, 1},
        {"one line cut at a word", 120, 1, LineBreakMode::WordWrap, 1},
    };
    for (auto& c : cases) {
        TextLayout layout;
        layout.setText(text);
        layout.setFont(font);
        layout.setWidth(c.width);
        layout.setMaxLines(c.lines);
        layout.setLineBreakMode(c.mode);
        EXPECT_EQ(layout.lineCount(), c.expectedLines) << c.name;
        EXPECT_NEAR(layout.size().height, line * c.expectedLines, 1) << c.name;
        EXPECT_LE(layout.size().width, c.width + 0.01) << c.name;
    }
}

TEST(TextLayoutTests, WordWrapKeepsLatinWordsWhole) {
    Font font = Font::systemFont(12);
    double word = TextLayout::measure("download", font).width;
    TextLayout layout;
    layout.setText("download download");
    layout.setFont(font);
    // Room for one word and half of the next: the second must move down whole, and the space at
    // the break must not widen the first line.
    layout.setWidth(word * 1.5);
    EXPECT_EQ(layout.lineCount(), 2);
    EXPECT_NEAR(layout.size().width, word, 1);
}

TEST(TextLayoutTests, PinnedFontHasChineseAndLatinGlyphs) {
    TextLayout layout;
    layout.setFont(Font::boldSystemFont(14));
    layout.setText("推荐视频：网络连接失败，请检查网络 Tavo 2.0!");
    EXPECT_EQ(layout.missingGlyphCount(), 0);
    // Four bytes of UTF-8 but one character, so the expected count of 1 is per character, not per
    // byte.
    layout.setText("\xF0\x9F\x98\x80");  // an emoji the font does not draw
    EXPECT_EQ(layout.missingGlyphCount(), 1);
}

// The pixels a layout draws on a small canvas.
std::vector<unsigned char> drawn(TextLayout& layout) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 80);
    cairo_t* cr = cairo_create(surface);
    layout.draw(cr, {0, 0}, Color::black());
    cairo_destroy(cr);
    // cairo may still hold pending drawing, so the surface is flushed before its memory is read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The pixels belong to the surface and are copied before it is destroyed. The stride is the
    // length of a row in bytes, times the canvas's 80 rows.
    std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * 80);
    cairo_surface_destroy(surface);
    return pixels;
}

// A server's 10 MB title in a two-line label once froze the main thread for most of a
// minute: now only what the lines can show is laid out, and it draws as the whole would.
TEST(TextLayoutTests, AHugeTextIsCutToWhatItsLinesCanShowAndDrawsTheSame) {
    std::string huge;
    // The running number makes each repetition different, so laying out the wrong stretch of the
    // text would show in the pixels.
    for (int i = 0; huge.size() < 10'000'000; ++i) huge += "很长的标题 long title " + std::to_string(i) + " ";
    huge += "结尾";
    // Long enough to fill any of the cases' lines, with the huge text's start and end.
    const std::string reference = utf16Prefix(huge, 3000) + utf16SuffixFrom(huge, utf16Length(huge) - 3000);
    struct Case {
        const char* name;
        double width;
        int lines;
        LineBreakMode mode;
        // At a width of 150 the bound is 125 characters a line: 250 for two lines, and one more
        // where tail truncation adds its ellipsis.
        std::size_t mostShown;  // characters laid out at most
    } cases[] = {
        {"two lines, tail truncated", 150, 2, LineBreakMode::TruncateTail, 2 * 125 + 1},
        {"two lines wrapped", 150, 2, LineBreakMode::WordWrap, 2 * 125},
        {"one line, head truncated", 150, 1, LineBreakMode::TruncateHead, 2 * 125},
        {"one line, middle truncated", 150, 1, LineBreakMode::TruncateMiddle, 2 * 125},
        {"one line clipped", 150, 1, LineBreakMode::Clip, 125},
        {"no width", 0, 0, LineBreakMode::WordWrap, TextLayout::kMaxShownCharacters},
        {"no line limit", 150, 0, LineBreakMode::CharWrap, TextLayout::kMaxShownCharacters},
    };
    for (const auto& c : cases) {
        auto configured = [&](const std::string& text) {
            auto layout = std::make_unique<TextLayout>();
            layout->setText(text);
            layout->setFont(Font::systemFont(12));
            layout->setWidth(c.width);
            layout->setMaxLines(c.lines);
            layout->setLineBreakMode(c.mode);
            return layout;
        };
        auto whole = configured(huge), shortened = configured(reference);
        // Only the shown text is cut; the layout still hands back the full text it was given.
        EXPECT_EQ(whole->text().size(), huge.size()) << c.name;
        EXPECT_LE(utf16Length(whole->shownText()), c.mostShown) << c.name;
        EXPECT_TRUE(drawn(*whole) == drawn(*shortened)) << c.name;
        // Without a width or a line limit the two layouts may hold different amounts of text, so
        // only what lands on the canvas is compared.
        if (c.width > 0 && c.lines > 0) {
            EXPECT_EQ(whole->lineCount(), c.lines) << c.name;
            EXPECT_EQ(whole->size(), shortened->size()) << c.name;
        }
    }
}

TEST(TextLayoutTests, ACutThatWouldShowEndsInAnEllipsisAndShortTextsStayWhole) {
    std::string invisible;
    // Characters without width never fill a line, so a cut made by counting characters falls
    // before the visible "end".
    for (int i = 0; i < 100000; ++i) invisible += "\u200b";  // zero-width spaces
    TextLayout layout;
    layout.setFont(Font::systemFont(12));
    layout.setWidth(150);
    layout.setMaxLines(1);
    layout.setLineBreakMode(LineBreakMode::TruncateTail);
    layout.setText(invisible + "end");
    EXPECT_TRUE(layout.shownText().ends_with("\u2026"));
    EXPECT_LT(layout.shownText().size(), 1000u);
    layout.setText("今天推荐的视频");
    EXPECT_EQ(layout.shownText(), "今天推荐的视频");
    // Tail truncation is still set, but with neither a width nor a line limit nothing is cut, and
    // the line break stays.
    layout.setText("line one\nline two");
    layout.setWidth(0);
    layout.setMaxLines(0);
    EXPECT_EQ(layout.shownText(), "line one\nline two");
}

TEST(TextLayoutTests, AOneLineWidthIsExactUpToItsLimitAndAboveItPastIt) {
    const Font font = Font::boldSystemFont(12);
    // Compared for exact equality: below the limit of 400 the result must be the very width that
    // measuring gives.
    for (const char* text : {"视频推荐", "一段刚好放得下的标题", "Tavo样片一 彩条与音调 and a longer tail"})
        EXPECT_EQ(TextLayout::oneLineWidth(text, font, 400), TextLayout::measure(text, font).width) << text;
    const std::string huge(10'000'000, 'x');
    // Past the limit the result only has to exceed it, so callers may use it to tell that a text
    // does not fit, not by how much.
    EXPECT_GT(TextLayout::oneLineWidth(huge, font, 150), 150);
    EXPECT_GT(TextLayout::oneLineWidth("一段放不下的很长很长很长很长很长的标题", font, 150), 150);
}

// A launch loads the pinned font set on a thread of its own; the first text then measures
// with that set exactly as without the early start. The child is a fresh process, where
// nothing has loaded the set yet.
TEST(TextLayoutDeathTest, AFontSetPreparedEarlyIsTheOneTheFirstTextMeasuresWith) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string text = "视频推荐 download";
    const Size unprepared = TextLayout::measure(text, Font::boldSystemFont(15));
    // The child reports through its exit code, since the comparison happens in its own process.
    // Preparing twice checks that a repeated call does no harm.
    EXPECT_EXIT(
        {
            prepareTextContext();
            prepareTextContext();
            const bool same = TextLayout::measure(text, Font::boldSystemFont(15)) == unprepared;
            std::_Exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Exactly zero both ways: an empty text does not keep the height of a line.
TEST(TextLayoutTests, EmptyTextHasNoSize) { EXPECT_EQ(TextLayout::measure("", Font::systemFont(14)), (Size{0, 0})); }

}  // namespace
}  // namespace platform
