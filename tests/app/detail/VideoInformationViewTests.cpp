/*
 * Exercises the information page: which fields it draws for each kind of play list, how it lays
 * them out, and how it cuts, expands and escapes the introduction. The fixture sets the list kind
 * on the shared play list, hands the page an answer wrapped under "data", and the tests read back
 * the labels from the scroll view. Keys and values are told apart by text and position: a key ends
 * in a full-width colon and its value is the next subview. The closing tests call static helpers
 * and need no window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/detail/VideoDetailView.h"
#include "app/detail/VideoInformationView.h"
#include "app/player/PlayListManager.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo {
namespace {

using platform::Dictionary;
using platform::Value;

// Texts of the key labels the page drew, in drawing order.
std::vector<std::string> keyLabels(const VideoInformationView& page) {
    std::vector<std::string> keys;
    for (const auto& view : page.detailScrollView()->subviews()) {
        auto label = std::dynamic_pointer_cast<platform::Label>(view);
        if (label && label->text().ends_with("：")) keys.push_back(label->text());
    }
    return keys;
}

// Relies on the page adding each value right after its key. Gives null when the key is absent, is
// the last subview, or is followed by something other than a label, so callers check it before use
// where a field may be missing.
std::shared_ptr<platform::Label> valueAfter(const VideoInformationView& page, const std::string& key) {
    const auto& views = page.detailScrollView()->subviews();
    for (std::size_t i = 0; i + 1 < views.size(); ++i) {
        auto label = std::dynamic_pointer_cast<platform::Label>(views[i]);
        if (label && label->text() == key) return std::dynamic_pointer_cast<platform::Label>(views[i + 1]);
    }
    return nullptr;
}

class InformationPageTest : public platform::testing::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        page_ = platform::make<VideoInformationView>(platform::Rect{0, 0, 320, 284});
        window->addSubview(page_);
        page_->layoutIfNeeded();
        page_->layoutMySelfView();
    }
    void TearDown() override {
        // The play list outlives the test, so a kind set by show() would otherwise decide the
        // fields of the next test.
        PlayListManager::sharedInstance()->setVideoType(0);
        page_.reset();
        UiTestWorld::TearDown();
    }
    // The kind goes in first because the page chooses its fields by it while drawing the answer.
    void show(int listKind, Dictionary data) {
        PlayListManager::sharedInstance()->setVideoType(listKind);
        page_->showDetailView(Dictionary{{"data", Value(std::move(data))}});
    }
    // A box that was never made and one taken off the page both count as nothing shown and give an
    // empty string.
    std::string shownIntroduction() const {
        auto box = page_->fullScreenCoreTextView();
        return box && box->superview() ? box->richLabel()->plainText() : std::string();
    }

    std::shared_ptr<VideoInformationView> page_;
};

// Holds a value for each field of all the kinds, so a key missing from a page is due to the kind
// and not to the data. "num" is a number on purpose; the others are strings.
const Dictionary kEveryField{{"times", "999"},   {"topic", "青春"},      {"platform", "Tavo"},     {"tname", "剧情"},
                             {"actors", "林晓"}, {"director", "陈一鸣"}, {"area", "中国大陆"},     {"lname", "普通话"},
                             {"num", 12},        {"nickname", "小周"},   {"introduce", "一段简介"}};

// Only kinds 2 and 3 have layouts of their own; 0, 10 and -1 share one. The same "actors" value is
// headed 主演, 主持 or 演员 by kind, and "num" 集数 or 期数. The page is reused from case to case, so the
// exact lists also show that the labels of the previous case are gone.
TEST_F(InformationPageTest, FieldsFollowTheKindOfList) {
    struct Case {
        const char* name;
        int listKind;
        std::vector<std::string> keys;
    } cases[] = {
        {"TV play", 2, {"播放次数：", "主题：", "平台：", "类型：", "主演：", "导演：", "地区：", "语言：", "集数："}},
        {"variety show", 3, {"播放次数：", "主题：", "平台：", "类型：", "主持：", "地区：", "语言：", "期数："}},
        {"single video", 0, {"播放次数：", "上传自：", "演员：", "导演：", "类型：", "地区：", "语言："}},
        {"album", 10, {"播放次数：", "上传自：", "演员：", "导演：", "类型：", "地区：", "语言："}},
        {"offline", -1, {"播放次数：", "上传自：", "演员：", "导演：", "类型：", "地区：", "语言："}},
    };
    for (const auto& c : cases) {
        show(c.listKind, kEveryField);
        EXPECT_EQ(keyLabels(*page_), c.keys) << c.name;
        EXPECT_EQ(shownIntroduction(), "简介：一段简介") << c.name;
    }
}

// An empty string, a null and an array all drop the key along with the value, and the remaining
// fields close up. The number 12 is drawn as "12".
TEST_F(InformationPageTest, MissingAndEmptyValuesAreSkippedAndNumbersShownAsText) {
    show(2,
         {{"times", "5"}, {"topic", ""}, {"platform", Value::null()}, {"num", 12}, {"area", Value(platform::Array{})}});
    EXPECT_EQ(keyLabels(*page_), (std::vector<std::string>{"播放次数：", "集数："}));
    EXPECT_EQ(valueAfter(*page_, "集数：")->text(), "12");
}

// Fields run two to a row. The ninth has index 8, so row 8 / 2 = 4 and the left column: x is 25
// and y is 11 + 4 * 27 = 119. If the key were not found, the rectangle would stay at its default
// and the check would fail.
TEST_F(InformationPageTest, NinthFieldStartsTheFifthRowOnTheLeft) {
    show(2, kEveryField);
    auto num = valueAfter(*page_, "语言：");
    ASSERT_TRUE(num);
    const auto& views = page_->detailScrollView()->subviews();
    platform::Rect ninth;
    for (const auto& view : views) {
        if (auto label = std::dynamic_pointer_cast<platform::Label>(view); label && label->text() == "集数：")
            ninth = label->frame();
    }
    EXPECT_EQ(ninth.x(), 25);
    EXPECT_EQ(ninth.y(), 11 + 4 * 27);
}

// One field fills row 0 at y 11, so the introduction starts at 38, where row 1 would have been.
TEST_F(InformationPageTest, IntroductionSitsOneRowPitchBelowTheOnlyRow) {
    show(0, {{"times", "10"}, {"introduce", "简介文字"}});
    ASSERT_EQ(keyLabels(*page_).size(), 1u);
    EXPECT_EQ(page_->fullScreenCoreTextView()->frame().y(), 11 + 27);
}

// Whitespace alone counts as empty: not even the 简介 heading may appear.
TEST_F(InformationPageTest, BlankIntroductionShowsNothing) {
    show(0, {{"times", "10"}, {"introduce", "  \n\t "}});
    EXPECT_EQ(shownIntroduction(), "");
}

// A full page is drawn first, so that the emptiness afterwards proves the old fields and
// introduction were removed.
TEST_F(InformationPageTest, AnswerWithoutDataDictionaryLeavesThePageEmpty) {
    show(0, kEveryField);
    page_->showDetailView(Dictionary{{"data", Value(platform::Array{})}});
    EXPECT_TRUE(keyLabels(*page_).empty());
    EXPECT_EQ(shownIntroduction(), "");
}

// The limit of 90 applies to the server's text alone; the heading comes on top. It counts
// characters, not bytes or UTF-16 units: an emoji is two units in UTF-16, and counting those would
// cut in the wrong place or through the middle of it.
TEST_F(InformationPageTest, IntroductionIsCutAfterNinetyWholeCharactersWithTheLink) {
    std::string ninety;
    for (int i = 0; i < 90; ++i) ninety += "字";
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"90 characters: whole, no link", ninety, "简介：" + ninety},
        {"91 characters: cut with the link", ninety + "尾", "简介：" + ninety + "...[展开全部]"},
        {"a character outside the basic plane is never split", ninety + "😀", "简介：" + ninety + "...[展开全部]"},
    };
    for (const auto& c : cases) {
        show(0, {{"introduce", c.text}});
        EXPECT_EQ(shownIntroduction(), c.shown) << c.name;
    }
    // Each 字 is three bytes in UTF-8, so 89 * 3 bytes hold exactly 89 of them. The emoji is then
    // the 90th character and must survive whole, while 尾, the 91st, is cut.
    std::string eightyNineAndEmoji = ninety.substr(0, 89 * 3) + "😀" + "尾";
    show(0, {{"introduce", eightyNineAndEmoji}});
    EXPECT_EQ(shownIntroduction(), "简介：" + ninety.substr(0, 89 * 3) + "😀...[展开全部]");
}

TEST_F(InformationPageTest, ExpandingShowsTheWholeIntroductionAndLetsThePageScroll) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "长";
    show(0, {{"times", "10"}, {"introduce", text}});
    EXPECT_TRUE(page_->isContentEnoughBig(0));  // nothing to scroll before expanding
    auto label = page_->fullScreenCoreTextView()->richLabel();
    label->touchAt({1, 1});  // the first characters are no link
    EXPECT_NE(label->plainText().find("[展开全部]"), std::string::npos);
    // Called directly instead of by touching the link, so the test does not depend on where the
    // link is laid out.
    page_->richLabelFinish();
    EXPECT_EQ(label->plainText(), "简介：" + text);
    EXPECT_GT(page_->fullScreenCoreTextView()->frame().height(), page_->introduceH());
    // After expanding, the same question is answered false for an offset of introduceH: there is
    // now something to scroll.
    EXPECT_FALSE(page_->isContentEnoughBig(page_->introduceH()));
}

// Tags in the text must be escaped before it is placed in the page's own markup. A ready-made
// "&lt;" must stay those four characters and not turn into "<".
TEST_F(InformationPageTest, ServerTextsReachTheMarkupAsText) {
    show(0, {{"introduce", "<font size=40 color='#ff0000'>大</font> & <b>粗</b> &lt;"}});
    EXPECT_EQ(shownIntroduction(), "简介：<font size=40 color='#ff0000'>大</font> & <b>粗</b> &lt;");
    auto text = page_->fullScreenCoreTextView()->richLabel()->attString();
    // Had the font tag been obeyed, some run would have size 40.
    for (const auto& run : text->runs()) EXPECT_LE(run.style.font.pointSize(), 11);
}

// The full-screen panel's light field colours need the panel's dark picture under them;
// the page under the player keeps its white.
TEST_F(InformationPageTest, InTheFullScreenPanelTheFieldsLieOnThePanelsPicture) {
    auto pictures = [](const VideoInformationView& page) {
        std::vector<std::shared_ptr<platform::ImageView>> found;
        for (const auto& view : page.subviews())
            if (auto picture = std::dynamic_pointer_cast<platform::ImageView>(view)) found.push_back(picture);
        return found;
    };
    EXPECT_TRUE(pictures(*page_).empty());
    for (int type : {1, 2}) {
        auto panel = platform::make<VideoInformationView>(platform::Rect{95, 0, 473, 320});
        panel->setType(type);
        window->addSubview(panel);
        panel->layoutMySelfView();
        // The second layout must reuse the picture; adding another would stack them and the count
        // below would be 2.
        panel->layoutMySelfView();  // every showing lays the page out again
        const auto found = pictures(*panel);
        ASSERT_EQ(found.size(), 1u) << type;
        // Subviews are drawn in order, so the first one lies beneath all the others.
        EXPECT_EQ(found.front(), panel->subviews().front()) << "under the fields, type " << type;
        EXPECT_EQ(found.front()->image(), platform::imageNamed("right_related_bg@2x")) << type;
        panel->removeFromSuperview();
    }
}

// Up to 100000 the count is grouped by thousands; above that it is given in units of 10000 with
// one decimal, rounded up. 123456 is 12.3456 and becomes 12.4万, and even 100001 becomes 10.1万. A
// zero decimal is dropped, as in 12万. Text that is no number passes unchanged.
TEST(InformationPageRules, PlayCounts) {
    struct Case {
        const char* value;
        const char* shown;
    } cases[] = {
        {"999", "999"},         {"1000", "1,000"},    {"100000", "100,000"}, {"100001", "10.1万"},
        {"123456", "12.4万"},   {"5000000", "500万"}, {"120000", "12万"},    {"123000", "12.3万"},
        {"5000001", "500.1万"}, {"0", "0"},           {"abc", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(VideoInformationView::getPlayerTimes(c.value), c.shown) << c.value;
}

// No value at all marks a field to be skipped, so callers need not tell empty text, null and
// containers apart.
TEST(InformationPageRules, CheckData) {
    EXPECT_EQ(VideoInformationView::checkData(Value("a")), "a");
    EXPECT_EQ(VideoInformationView::checkData(Value(12)), "12");
    EXPECT_EQ(VideoInformationView::checkData(Value("")), std::nullopt);
    EXPECT_EQ(VideoInformationView::checkData(Value()), std::nullopt);
    EXPECT_EQ(VideoInformationView::checkData(Value(platform::Array{})), std::nullopt);
}

TEST(InformationPageRules, MarkupEscapesEveryTagCharacter) {
    EXPECT_EQ(RichLabel::escapedText("<a href='x'>&\""), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;");
    // The font tag is consumed and the entity turned back into "<", but a tag the parser does not
    // know, here <i>, stays in the text as written.
    auto text = RichLabel::attributedTextOfMarkup("<font size=12 color='#9D9DA8'>a&lt;b</font>c<i>");
    EXPECT_EQ(text->text(), "a<bc<i>");
}

}  // namespace
}  // namespace tavo
