#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>

#include "platform/graphics/AttributedTextLayout.h"
#include "platform/graphics/Image.h"

namespace platform {
namespace {

const TextStyle kGrey{Font::boldSystemFont(12), Color::rgb(0.29, 0.29, 0.29)};
const InlinePlaceholder kBox{12, 2, 13};

TextStyle clear() {
    TextStyle style = kGrey;
    style.color = Color::clear();
    return style;
}

TEST(AttributedTextTests, IndexMapsCountUtf16UnitsAndKeepPairsWhole) {
    AttributedText text;
    text.append(std::u16string_view(u"a\u8D62\U0001F600b"), kGrey);  // 1 + 3 + 4 + 1 bytes
    ASSERT_EQ(text.length(), 5u);
    struct Case {
        std::size_t utf16, utf8;
    } cases[] = {{0, 0}, {1, 1}, {2, 4}, {3, 4} /* inside the pair: its start */, {4, 8}, {5, 9}, {9, 9}};
    for (auto& c : cases) EXPECT_EQ(text.utf8Offset(c.utf16), c.utf8) << c.utf16;
    struct Back {
        std::size_t utf8, utf16;
    } backs[] = {{0, 0}, {1, 1}, {2, 1} /* inside 赢 */, {4, 2}, {6, 2}, {8, 4}, {9, 5}, {40, 5}};
    for (auto& b : backs) EXPECT_EQ(text.utf16Index(b.utf8), b.utf16) << b.utf8;
}

TEST(AttributedTextTests, LoneSurrogatesBecomeOneReplacementUnitEach) {
    AttributedText text;
    const char16_t broken[] = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00), 0};
    text.append(std::u16string_view(broken), kGrey);
    EXPECT_EQ(text.length(), 4u);
    EXPECT_EQ(text.text(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    AttributedTextLayout layout(text, {200, 0});  // pango takes it without complaint
    EXPECT_EQ(layout.lines().size(), 1u);
}

TEST(AttributedTextTests, APlaceholderTakesItsOwnBoxOnTheBaseline) {
    AttributedText text;
    text.append(std::u16string_view(u"ab"), kGrey);
    text.appendPlaceholder(u"\u8D62", clear(), kBox);
    text.append(std::u16string_view(u"cd"), kGrey);
    AttributedTextLayout layout(text, {300, 0});
    ASSERT_EQ(layout.lines().size(), 1u);
    const auto& line = layout.lines()[0];
    const AttributedTextLayout::RunBox* box = nullptr;
    for (const auto& run : line.runs)
        if (run.placeholder) box = &run;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->location, 2u);
    EXPECT_EQ(box->length, 1u);
    EXPECT_NEAR(box->rect.width(), 13, 0.01);
    EXPECT_NEAR(box->rect.height(), 14, 0.01);
    EXPECT_NEAR(box->rect.y(), line.origin.y - 12, 0.01);  // 12 above the baseline, 2 below
    EXPECT_GT(box->rect.x(), 0);
    // The text after it starts right after its box.
    EXPECT_NEAR(layout.characterIndexAt({box->rect.maxX() + 1, line.origin.y - 4}).value_or(99), 3u, 0);
}

TEST(AttributedTextTests, SuggestedSizeIsFloorPlusOneAndOnlyWholeLinesFit) {
    AttributedText text;
    for (int i = 0; i < 30; ++i) text.append(std::u16string_view(u"评"), kGrey);  // 30 em of 12 points
    Size one = AttributedTextLayout::suggestedSize(text, {0, 0});
    AttributedTextLayout unbounded(text, {0, 0});
    EXPECT_EQ(one.width, std::floor(unbounded.usedSize().width + 1));
    EXPECT_EQ(one.height, std::floor(unbounded.usedSize().height + 1));

    Size wrapped = AttributedTextLayout::suggestedSize(text, {120, 0});  // 10 per line
    AttributedTextLayout three(text, {120, 0});
    ASSERT_EQ(three.lines().size(), 3u);
    EXPECT_LE(wrapped.width, 121);
    const double lineHeight = three.lines()[0].bottom;
    EXPECT_NEAR(wrapped.height, std::floor(3 * lineHeight + 1), 1);
    AttributedTextLayout cut(text, {120, lineHeight * 2 + 1});
    EXPECT_EQ(cut.lines().size(), 2u);
    EXPECT_EQ(cut.visibleLength(), 20u);
    EXPECT_EQ(AttributedTextLayout::suggestedSize(AttributedText(), {120, 0}), Size{});
}

TEST(AttributedTextTests, HitTestAnswersTheCharacterUnderThePoint) {
    AttributedText text;
    text.append(std::u16string_view(u"\U0001F600评论评论评论评论评论评论"), kGrey);  // a pair, then 12
    AttributedTextLayout layout(text, {60, 0});                                      // about 5 ems per line
    ASSERT_GE(layout.lines().size(), 2u);
    const auto& second = layout.lines()[1];
    struct Case {
        const char* name;
        Point point;
        std::optional<std::size_t> index;
    } cases[] = {
        {"first character is the pair's first unit", {1, 5}, 0},
        {"start of the second line", {1, second.origin.y - 3}, second.location},
        {"above the text", {5, -3}, std::nullopt},
        {"below the last line", {5, layout.usedSize().height + 2}, std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(layout.characterIndexAt(c.point), c.index) << c.name;
}

TEST(AttributedTextTests, DrawsRunsInTheirColoursAndPlaceholdersNotAtAll) {
    // Scale 2: the pixels of a phone screen.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 60);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, 2, 2);
    AttributedText text;
    text.append(std::u16string_view(u"■"), TextStyle{Font::boldSystemFont(20), Color::rgb(1, 0, 0)});
    text.appendPlaceholder(u"■", TextStyle{Font::boldSystemFont(20), Color::clear()}, {20, 4, 24});
    text.append(std::u16string_view(u"■"), TextStyle{Font::boldSystemFont(20), Color::rgb(0, 0, 1)});
    AttributedTextLayout layout(text, {200, 30});
    layout.draw(cr, {0, 0});
    cairo_destroy(cr);
    auto image = Image::fromSurface(surface, 2);
    cairo_surface_destroy(surface);
    const auto& runs = layout.lines().at(0).runs;
    ASSERT_EQ(runs.size(), 3u);
    auto middle = [&](const Rect& r) {
        return image->pixel(int(r.midX() * 2), int((layout.lines()[0].origin.y - 7) * 2));
    };
    Color red = middle(runs[0].rect), hole = middle(runs[1].rect), blue = middle(runs[2].rect);
    EXPECT_GT(red.red, 0.8);
    EXPECT_LT(red.blue, 0.2);
    EXPECT_GT(hole.red, 0.95);  // the page shows through the placeholder
    EXPECT_GT(hole.blue, 0.95);
    EXPECT_GT(blue.blue, 0.8);
    EXPECT_LT(blue.red, 0.2);
}

}  // namespace
}  // namespace platform
