#include <gtest/gtest.h>

#include "platform/graphics/TextLayout.h"

namespace platform {
namespace {

TEST(TextLayoutTests, OneLineWidthGrowsWithTheText) {
    Font font = Font::systemFont(12);
    Size one = TextLayout::measure("视", font);
    Size four = TextLayout::measure("视频推荐", font);
    EXPECT_NEAR(one.width, 12, 0.5);  // CJK glyphs are one em wide
    EXPECT_NEAR(four.width, 48, 1);
    EXPECT_NEAR(one.height, font.lineHeight(), 0.5);
    EXPECT_GT(Font::boldSystemFont(12).lineHeight(), 12);
}

TEST(TextLayoutTests, WrapsLimitsAndTruncates) {
    Font font = Font::systemFont(12);
    const std::string text = "今天推荐的视频是一段很长很长的标题文字需要换行显示";  // 24 glyphs
    const double line = font.lineHeight();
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
    layout.setWidth(word * 1.5);
    EXPECT_EQ(layout.lineCount(), 2);
    EXPECT_NEAR(layout.size().width, word, 1);
}

TEST(TextLayoutTests, PinnedFontHasChineseAndLatinGlyphs) {
    TextLayout layout;
    layout.setFont(Font::boldSystemFont(14));
    layout.setText("推荐视频：网络连接失败，请检查网络 Tavo 2.0!");
    EXPECT_EQ(layout.missingGlyphCount(), 0);
    layout.setText("\xF0\x9F\x98\x80");  // an emoji the font does not draw
    EXPECT_EQ(layout.missingGlyphCount(), 1);
}

TEST(TextLayoutTests, EmptyTextHasNoSize) {
    EXPECT_EQ(TextLayout::measure("", Font::systemFont(14)), (Size{0, 0}));
}

}  // namespace
}  // namespace platform
