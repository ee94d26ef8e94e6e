#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "app/detail/CommentRows.h"
#include "app/detail/TimePeriod.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/TextLayout.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo {
namespace {

using platform::Color;
using platform::Dictionary;
using platform::Rect;
using platform::Value;

// One emoticon code as it stands in a comment. Measuring turns it into a single "哈", drawing into
// one placeholder character with a picture.
const std::string kFace = "[`x_awesome`]";

// Fractions are cut towards zero: 59.9 gives 59 and -0.5 gives 0. The days go by elapsed seconds,
// not by the calendar: "昨天" runs from 86400 to 172799 and "前天" from 172800 to 259199.
TEST(TimePeriodTests, RelativeTimeByRanges) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "- 0秒前"},      {59, "- 59秒前"},      {59.9, "- 59秒前"}, {60, "- 1分钟前"},  {3599, "- 59分钟前"},
        {3600, "- 1小时前"}, {86399, "- 23小时前"}, {86400, "- 昨天"},  {172799, "- 昨天"}, {172800, "- 前天"},
        {259199, "- 前天"},  {-5, "- -5秒前"},      {-0.5, "- 0秒前"},
    };
    const double server = 1700000000;
    for (const auto& c : cases)
        EXPECT_EQ(TimePeriod::getPeriodDescriptionWith(server - c.seconds, server), c.text) << c.seconds;
}

TEST(TimePeriodTests, ThreeDaysOrMoreShowTheCreationDate) {
    platform::CalendarParts parts;
    // At noon, a shift of some hours either way leaves the day the same.
    parts.year = 2014, parts.month = 3, parts.day = 7, parts.hour = 12;
    double created = platform::dateFromParts(parts).timeIntervalSince1970;
    // 259200 is three times 86400, the first second that shows a date. The date has no year, so
    // 400 days later it reads the same.
    EXPECT_EQ(TimePeriod::getPeriodDescriptionWith(created, created + 259200), "- 03月07日");
    EXPECT_EQ(TimePeriod::getPeriodDescriptionWith(created, created + 86400 * 400), "- 03月07日");
    EXPECT_EQ(CommentRows::formateTime(created, created + 30), "- 30秒前");
}

// NaN compares false with every number, so a check for "too small or too large" alone would let it
// through. The huge values must be turned away before a conversion to a whole number, which has no
// defined result for them.
TEST(TimePeriodTests, AHostileCreationTimeShowsNoTimeAtAll) {
    const double server = 1700000000;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (double created : {1e300, -1e300, nan, infinity, -infinity, -1.0, 253402300800.0})
        EXPECT_EQ(TimePeriod::getPeriodDescriptionWith(created, server), "") << created;
}

// The date needs only the creation time, so it can still be shown. The server time has to be
// judged first: measured against -1, a creation time in 2014 would count as far ahead and show
// nothing, as in the test below.
TEST(TimePeriodTests, AHostileServerTimeLeavesTheCreationDate) {
    platform::CalendarParts parts;
    parts.year = 2014, parts.month = 3, parts.day = 7, parts.hour = 12;
    const double created = platform::dateFromParts(parts).timeIntervalSince1970;
    for (double server : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), -1.0})
        EXPECT_EQ(TimePeriod::getPeriodDescriptionWith(created, server), "- 03月07日") << server;
}

TEST(TimePeriodTests, ACreationTimeDaysAheadOfTheServerShowsNoTime) {
    const double server = 1700000000;
    // A creation time exactly one day ahead still shows as negative seconds; one second more and
    // the text is empty.
    EXPECT_EQ(TimePeriod::getPeriodDescriptionWith(server + 86400, server), "- -86400秒前");
    EXPECT_EQ(TimePeriod::getPeriodDescriptionWith(server + 86401, server), "");
    EXPECT_EQ(TimePeriod::getPeriodDescriptionWith(253402300799.0, server), "");
}

// A text that ends in a code gets no further "哈" for its end: "a", code, "b", code measures as
// "a哈b哈". A missing or non-text content gives an empty text, without the closing character.
TEST(CommentRowsTests, MeasuringTextCountsEachEmoticonAndTheEndAsOneCharacter) {
    struct Case {
        const char* name;
        Value content;
        std::string measured;
    } cases[] = {
        {"one line", Value("好看"), "好看哈"},
        {"with codes", Value("a" + kFace + "b" + kFace), "a哈b哈"},
        {"windows line break: the last line feed goes", Value("a\r\nb"), "a\n\nb\n哈"},
        {"missing", Value(), ""},
        {"not a text", Value(42), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CommentRows::contentOfString(c.content), c.measured) << c.name;
}

TEST(CommentRowsTests, RowHeightIsTheMeasuredTextPlus45) {
    const auto bold = platform::Font::boldSystemFont(12);
    const double line = platform::TextLayout::measure("好", bold).height;
    EXPECT_NEAR(CommentRows::heightForRow(Dictionary{{"content", "好看"}}), line + 45, 0.01);
    // "a", CR LF, "b" measures four lines although it draws two.
    EXPECT_NEAR(
        CommentRows::heightForRow(Dictionary{{"content", "a\r\nb"}}),
        platform::TextLayout::measure("a\n\nb\n哈", bold, 284, 0, platform::LineBreakMode::CharWrap).height + 45, 0.01);
    // Four lines plus 45 is expected; the 44 leaves one point of tolerance.
    EXPECT_GT(CommentRows::heightForRow(Dictionary{{"content", "a\r\nb"}}), 4 * line + 44);
    // Without a text height, only the fixed 45 points around the text remain.
    EXPECT_EQ(CommentListCell::heightOfCell(std::nullopt), 45);
}

// A nickname counts only if it is a text and not empty, and gets a blank behind it. Otherwise the
// area is shown in brackets, and a null area is left out instead of being printed.
TEST(CommentRowsTests, NamesAndOriginIcons) {
    struct Case {
        const char* name;
        Dictionary comment;
        std::string shown;
    } names[] = {
        {"nickname", {{"nickname", "小明"}}, "小明 "},
        {"empty nickname", {{"nickname", ""}, {"area", "北京"}}, "[北京网友]"},
        {"null nickname", {{"nickname", Value::null()}, {"area", "上海"}}, "[上海网友]"},
        {"null area", {{"area", Value::null()}}, "[网友]"},
        {"number nickname", {{"nickname", 5}, {"area", "广州"}}, "[广州网友]"},
    };
    for (const auto& c : names) EXPECT_EQ(CommentRows::nameOf(c.comment), c.shown) << c.name;

    struct Icon {
        Value tag;
        const char* icon;
    } icons[] = {{Value("sina"), "ic_sina_comment"},
                 {Value("moxtel"), "ic_moxtel"},
                 {Value("tqq"), "ic_tencent"},
                 {Value("web"), ""},
                 {Value("other"), ""},
                 {Value(), ""},
                 {Value(3), ""}};
    // An empty name means no icon: this holds for "web", unknown tags, a missing tag and a number.
    for (const auto& c : icons) EXPECT_EQ(CommentRows::from(c.tag), c.icon) << c.tag.stringValue();
}

class CommentRowWorld : public platform::testing::UiTestWorld {
protected:
    void SetUp() override {
        // Has to run first, because it provides the window that the table is added to.
        UiTestWorld::SetUp();
        table = platform::make<platform::TableView>(Rect{0, 0, 320, 568}, platform::TableViewStyle::Plain);
        window->addSubview(table);
    }
    // Fills a row through the table, as the list does, and notes the tag of each reply button
    // tapped. The callback holds `this`, so a cell's buttons may be tapped only while the fixture
    // lives.
    std::shared_ptr<CommentListCell> fill(const Dictionary& comment, long row = 0) {
        auto cell = CommentRows::cellForRow(*table, comment, row, 320,
                                            [this](platform::Button& b) { replies.push_back(b.tag()); });
        // An ASSERT cannot stand in a function that returns a value, so callers have to cope with
        // a null cell.
        EXPECT_TRUE(cell);
        return cell;
    }
    std::shared_ptr<platform::TableView> table;
    std::vector<int> replies;
};

TEST_F(CommentRowWorld, FillingLaysTheRowOutForItsHeight) {
    Dictionary comment{{"content", "好看" + kFace}, {"nickname", "一个名字非常非常非常非常长的用户一个名字非常非常长"},
                       {"origin", "web"},           {"type", "sina"},
                       {"create_time", 1000.0},     {"server_time", 1090.0}};
    auto cell = fill(comment, 7);
    const double h = CommentRows::heightForRow(comment);
    // The lower parts are placed from the bottom edge, so the row has to be laid out after its
    // height is known: the name at h - 25, the icon at h - 20, the dividing line at h - 1.
    EXPECT_EQ(cell->frame().height(), h);
    EXPECT_EQ(cell->nickLabel()->frame().width(), 165);  // cut at 165 points
    EXPECT_EQ(cell->nickLabel()->frame().y(), h - 25);
    EXPECT_EQ(cell->fromLabel()->frame().x(), cell->nickLabel()->frame().maxX());
    EXPECT_EQ(cell->fromLabel()->frame().y(), h - 20);
    EXPECT_TRUE(cell->fromLabel()->image());  // origin web, type sina: the microblog icon
    // The three parts follow one another: the time starts 4 points after the icon, which starts
    // where the cut name ends.
    EXPECT_EQ(cell->timeLabel()->frame().x(),
              cell->nickLabel()->frame().maxX() + cell->fromLabel()->frame().width() + 4);
    // 1090 - 1000 is 90 seconds, cut to one whole minute.
    EXPECT_EQ(cell->timeLabel()->text(), "- 1分钟前");
    EXPECT_EQ(cell->replyButton()->frame().y(), h - 35);
    EXPECT_EQ(cell->replyIconButton()->frame().y(), h - 31);
    EXPECT_EQ(cell->lineView()->frame().y(), h - 1);
    EXPECT_EQ(cell->bgView()->frame().height(), h - 15);
    // The label keeps the raw text with its codes but stays hidden; CTView does the drawing.
    EXPECT_TRUE(cell->contentLabel()->isHidden());
    EXPECT_EQ(cell->contentLabel()->text(), "好看" + kFace);
    EXPECT_EQ(cell->ctview()->frame().origin, (platform::Point{18, 10}));
    EXPECT_EQ(cell->ctview()->frame().width(), 284);
    EXPECT_TRUE(cell->ctview()->constrained());
    EXPECT_EQ(cell->ctview()->images().size(), 1u);
    // The last subview lies on top, so no sibling covers the icon.
    EXPECT_EQ(cell->fromLabel()->superview()->subviews().back(), cell->fromLabel());

    cell->replyButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    cell->replyIconButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(replies, (std::vector<int>{7, 7}));
}

TEST_F(CommentRowWorld, AReusedRowShowsNothingOfTheEarlierComment) {
    auto cell = fill(Dictionary{{"content", kFace + kFace},
                                {"nickname", "甲"},
                                {"origin", "sina"},
                                {"create_time", 0.0},
                                {"server_time", 10.0}},
                     1);
    cell->replyButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    Dictionary second{
        {"content", "纯文字"}, {"area", "北京"}, {"origin", "web"}, {"create_time", 0.0}, {"server_time", 7200.0}};
    // Fills the same cell again, as scrolling would. The second comment has no nickname, icon or
    // emoticon, so whatever the first fill left behind would show.
    CommentRows::setContentFor(*cell, second, 2, 320, [this](platform::Button& b) { replies.push_back(b.tag()); });
    EXPECT_EQ(cell->nickLabel()->text(), "[北京网友]");
    EXPECT_FALSE(cell->fromLabel()->image());
    EXPECT_EQ(cell->timeLabel()->text(), "- 2小时前");
    EXPECT_TRUE(cell->ctview()->images().empty());
    cell->replyButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(replies, (std::vector<int>{1, 2}));  // one action per tap, the new row index
}

// Yellow of the emoticon faces.
bool isFace(const Color& c) { return c.red > 0.85 && c.green > 0.6 && c.blue < 0.5; }

TEST_F(CommentRowWorld, ThreeEmoticonsDrawInTheirPlaceholdersOnTheirLinesAtScale2) {
    // Wraps in 150 points: the codes land on the first, second and third lines.
    std::string markup = "开头" + kFace + "一二三四五六七八九十" + kFace + "甲乙丙丁戊己庚辛壬癸" + kFace + "尾";
    auto view = platform::make<CTView>(Rect{20, 40, 150, 200});
    DisplayText display = CommentRows::paraseFace(Value(markup));
    window->addSubview(view);
    view->setAttString(display, true);
    auto frame = this->frame();

    // Lays the text out again at the view's size, so the places worked out here can be compared
    // with what the view has drawn.
    platform::AttributedTextLayout layout(*display.attr, view->bounds().size);
    auto placed = CTView::placePictures(layout, display.imgs);
    ASSERT_EQ(placed.size(), 3u);
    std::set<double> lines;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Rect& r = placed[i].rect;
        EXPECT_NEAR(r.width(), 13, 0.01);
        EXPECT_NEAR(r.height(), 14, 0.01);
        // The line whose runs hold the placeholder, and its baseline 12 below the box's top.
        const platform::AttributedTextLayout::Line* holder = nullptr;
        // Finds the line by character position. The end is exclusive, so a placeholder at the
        // start of a line is not also counted to the line before.
        for (const auto& line : layout.lines())
            if (display.imgs[i].location >= line.location && display.imgs[i].location < line.location + line.length)
                holder = &line;
        ASSERT_NE(holder, nullptr);
        EXPECT_NEAR(r.y(), holder->origin.y - 12, 0.01);
        lines.insert(holder->origin.y);
        // The picture fills the box: most of its pixels are the face's yellow, at scale 2.
        int yellow = 0, all = 0;
        // From the view's points to the frame's pixels: add the view's origin (20, 40), then
        // double. A box 10 points down begins at pixel row (40 + 10) * 2 = 100.
        for (int y = int((40 + r.minY()) * 2); y < int((40 + r.maxY()) * 2); ++y)
            for (int x = int((20 + r.minX()) * 2); x < int((20 + r.maxX()) * 2); ++x, ++all)
                yellow += isFace(frame->pixel(x, y));
        EXPECT_GT(yellow, all / 2) << i;
        // The hit test answers the placeholder's character there.
        EXPECT_EQ(view->characterIndexAt({r.midX(), r.midY()}), display.imgs[i].location) << i;
    }
    // A set keeps equal baselines once, so three entries mean three different lines.
    EXPECT_EQ(lines.size(), 3u);
    // Text is grey ink, and no yellow lies outside the three boxes.
    int strayYellow = 0, ink = 0;
    // The view's whole area in pixels: 200 points down from 40 gives 80 to 480, and 150 points
    // across from 20 gives 40 to 340.
    for (int y = 80; y < 480; ++y)
        for (int x = 40; x < 340; ++x) {
            Color c = frame->pixel(x, y);
            // Back from pixels to the view's own points: pixel column 60 is 60 / 2 - 20 = 10.
            double px = x / 2.0 - 20, py = y / 2.0 - 40;
            bool inBox = false;
            // One point of margin around each box allows for softened picture edges.
            for (const auto& p : placed)
                inBox = inBox || (px >= p.rect.minX() - 1 && px <= p.rect.maxX() + 1 && py >= p.rect.minY() - 1 &&
                                  py <= p.rect.maxY() + 1);
            if (isFace(c) && !inBox) ++strayYellow;
            if (c.red < 0.5 && std::abs(c.red - c.blue) < 0.05) ++ink;
        }
    EXPECT_EQ(strayYellow, 0);
    // Without this, a view that drew its pictures but no text would pass as well.
    EXPECT_GT(ink, 300);
}

TEST_F(CommentRowWorld, HitTestAnswersTheCharacterOfTheText) {
    auto view = platform::make<CTView>(Rect{0, 0, 100, 100});
    DisplayText display = CommentRows::paraseFace(Value("甲乙丙丁戊己庚辛壬癸子丑"));
    view->setAttString(display, true);
    platform::AttributedTextLayout layout(*display.attr, view->bounds().size);
    // The second line is read below, so the text has to wrap.
    ASSERT_GE(layout.lines().size(), 2u);
    const auto& second = layout.lines()[1];
    // The characters are about 12 points wide, so x = 6 is the middle of the first and x = 18 the
    // middle of the second.
    EXPECT_EQ(view->characterIndexAt({6, 6}), 0u);
    EXPECT_EQ(view->characterIndexAt({18, 6}), 1u);
    EXPECT_EQ(view->characterIndexAt({6, second.origin.y - 4}), second.location);
    // A point below the last line belongs to no character, even though it is inside the view.
    EXPECT_EQ(view->characterIndexAt({6, 99}), std::nullopt);
}

TEST_F(CommentRowWorld, AnUnconstrainedViewSizesToOneLinePlusRoomForItsPictures) {
    auto view = platform::make<CTView>(Rect{0, 0, 10, 10});
    EXPECT_EQ(view->sizeThatFits({100, 100}), (platform::Size{0, 0}));  // no text
    DisplayText display = CommentRows::paraseFace(Value("好看" + kFace + kFace));
    view->setAttString(display, true);
    // The second argument of setAttString decides: true keeps the frame and makes sizeThatFits
    // return the size it is given, false fits the frame to the text at once.
    EXPECT_EQ(view->frame().size, (platform::Size{10, 10}));  // constrained: keeps its size
    EXPECT_EQ(view->sizeThatFits({77, 33}), (platform::Size{77, 33}));
    view->setAttString(display, false);
    const double line = platform::TextLayout::measure(display.attr->text(), platform::Font::boldSystemFont(12)).width;
    // The width of the text on one line, 15 points for each of the two pictures, and 30 more.
    EXPECT_NEAR(view->frame().width(), line + 2 * 15 + 30, 1e-9);
    EXPECT_EQ(view->frame().height(), 40);
}

TEST_F(CommentRowWorld, APictureCutOffByTheHeightIsNotDrawnNorAreThoseAfterIt) {
    // The first code stands on the first line. The twelve characters after it do not fit into 100
    // points, so the other two codes fall on lines that the height cuts off.
    std::string markup = kFace + "一二三四五六七八九十一二" + kFace + kFace;
    DisplayText display = CommentRows::paraseFace(Value(markup));
    auto view = platform::make<CTView>(Rect{0, 0, 100, 18});  // one line high
    view->setAttString(display, true);
    platform::AttributedTextLayout layout(*display.attr, view->bounds().size);
    ASSERT_EQ(layout.lines().size(), 1u);
    EXPECT_EQ(CTView::placePictures(layout, display.imgs).size(), 1u);
}

TEST_F(CommentRowWorld, TheRowHeightHoldsWhatIsDrawn) {
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"one line", "好看"},
        {"three lines with codes",
         "这个视频真的非常好看" + kFace + "我已经看了好几遍了每一遍都很感动" + kFace + "推荐给大家" + kFace},
        {"windows line breaks", "第一行\r\n第二行"},
    };
    for (const auto& c : cases) {
        // Goes through a copy, because removing a view changes the list being walked. The row of
        // the previous case has to go, or its ink would be counted too.
        for (auto& sub : std::vector(window->subviews())) sub->removeFromSuperview();
        Dictionary comment{{"content", c.content},
                           {"nickname", "看客"},
                           {"origin", "sina"},
                           {"create_time", 0.0},
                           {"server_time", 1.0}};
        auto cell = fill(comment);
        // Ends the test before a null cell is used.
        ASSERT_TRUE(cell);
        window->addSubview(cell);
        const double h = cell->frame().height();
        const Rect text = cell->ctview()->frame();
        // The text may reach the top of the name but not run into it.
        EXPECT_LE(text.maxY(), cell->nickLabel()->frame().y()) << c.name;
        auto frame = this->frame();
        // The comment's grey ink lies between the text's top and the name's line.
        int lowest = -1;
        for (int y = 0; y < int(h * 2); ++y)
            for (int x = 36; x < 36 + 284 * 2; ++x) {
                Color px = frame->pixel(x, y);
                // Dark, with red, green and blue nearly equal, which leaves out the yellow faces.
                // Rows from h - 25 down are skipped, because the name's own ink starts there.
                if (px.red < 0.45 && std::abs(px.red - px.green) < 0.05 && std::abs(px.red - px.blue) < 0.05 &&
                    y < (h - 25) * 2)
                    lowest = std::max(lowest, y);
            }
        // Also fails if no ink was found, since `lowest` is then still -1.
        EXPECT_GT(lowest, int(text.y() * 2)) << c.name;
        EXPECT_LE(lowest / 2.0, text.maxY()) << c.name;
        EXPECT_GE(h, text.maxY() + 25) << c.name;
    }
}

}  // namespace
}  // namespace tavo
