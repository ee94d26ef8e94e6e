/*
 * Exercises the two share panels on their own, without sending anything: how the text panel
 * limits, counts and fills its text, and how both panels lay themselves out. The panels come from
 * the shared ShareViewManager, which builds them when one is first shown. Tests set a frame and
 * call freshUI to lay out, call freshPanelUI to fill, and then edit through the text view. Lengths
 * and ranges are in UTF-16 units, not bytes, so an emoji such as 😀 takes two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/accounts/ShareContentView.h"
#include "app/accounts/ShareView.h"
#include "app/accounts/ShareViewManager.h"
#include "app/records/VQTopicItem.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "platform/foundation/Text.h"
#include "tests/app/services/ServicesTestWorld.h"

namespace tavo {
namespace {

using platform::Dictionary;
using platform::Rect;
using platform::TextRange;
using platform::Value;

// Counts pieces, not bytes: 133 times "字" is 133 units but 399 bytes. Zero or fewer times gives an
// empty string.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The panels belong to the shared manager, so each test first brings them to the frame and text it
// needs.
class SharePanelTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        manager_ = ShareViewManager::sharedInstance();
        manager_->addShareViewForExit();  // the panels are built when one is first shown
        // A fatal failure here keeps the test body from running, so the helpers below can
        // dereference both panels.
        ASSERT_TRUE(manager_->shareView());
        ASSERT_TRUE(manager_->shareContentView());
    }
    ShareContentView& textPanel() { return *manager_->shareContentView(); }
    platform::TextView& textView() { return *textPanel().contentTextView(); }
    std::string counter() { return textPanel().numberLabel()->text(); }
    // The panel filled for a video of this title, in portrait.
    void fillWithTitle(const std::string& title) {
        // The layout is worked out from the current frame, so the frame has to be set before
        // freshUI.
        textPanel().setFrame({0, 0, 320, 568});
        textPanel().freshUI();
        // Filling replaces the text of an earlier row. The title goes in whole, even beyond the
        // limit.
        textPanel().freshPanelUI(ShareContentView::kSinaWeibo,
                                 *Video::videoWithDictionary(Dictionary{{"title", title}, {"web_url", "http://v/1"}}));
    }
    // Puts the caret (or a selection) and pastes, as the user would.
    void pasteAt(TextRange range, const std::string& text) {
        // Moving the selection already cuts a text that is over the limit, so the starting text
        // should be at most 140 units for the paste alone to be tested.
        textView().setSelectedRange(range);
        textView().paste(text);
    }

    std::shared_ptr<ShareViewManager> manager_;
};

// --- the 140-unit limit

TEST_F(SharePanelTest, TypingAndPastingStopAtTheLimit) {
    struct Row {
        const char* name;
        std::string start;
        TextRange where;
        std::string pasted;
        std::string expected;
        std::string counter;
    };
    const std::string a120 = repeated("a", 120);
    const std::string a140 = repeated("a", 140);
    // Ranges are {start, length}. Replacing {0, 5} of 140 with "xyz" gives 140 - 5 + 3 = 138. At
    // 139 a two-unit emoji would reach 141, so it is left out. The family emoji is three emoji and
    // two joiners, 8 units; 136 + 8 is too long, and the "b" behind it is dropped too although it
    // would fit, since what is kept is the beginning of the paste. From 135, two emoji make 139
    // and a third would make 141.
    const std::vector<Row> rows{
        {"the 141st character changes nothing", a140, {140, 0}, "b", a140, "140/140字"},
        {"30 pasted into 120 keeps the first 20",
         a120,
         {120, 0},
         repeated("b", 30),
         a120 + repeated("b", 20),
         "140/140字"},
        {"what fits goes where the caret is",
         a120,
         {10, 0},
         repeated("b", 30),
         repeated("a", 10) + repeated("b", 20) + repeated("a", 110),
         "140/140字"},
        {"a selection makes room for what replaces it", a140, {0, 5}, "xyz", "xyz" + repeated("a", 135), "138/140字"},
        {"a text that fits is taken whole", "短", {1, 0}, "文字", "短文字", "3/140字"},
        {"an emoji that would straddle the limit is left out whole",
         repeated("a", 139),
         {139, 0},
         "😀",
         repeated("a", 139),
         "139/140字"},
        {"a joined emoji is never split",
         repeated("a", 136),
         {136, 0},
         "👨‍👩‍👧b",
         repeated("a", 136),
         "136/140字"},
        {"pasted emoji fill up to the last whole one",
         repeated("a", 135),
         {135, 0},
         "😀😀😀",
         repeated("a", 135) + "😀😀",
         "139/140字"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fillWithTitle(row.start);
        pasteAt(row.where, row.pasted);
        EXPECT_EQ(textView().text(), row.expected);
        EXPECT_EQ(counter(), row.counter);
        // Measured in UTF-16 units because the string's own size is in bytes: "短文字" is 3 units but
        // 9 bytes.
        EXPECT_LE(platform::utf16Length(textView().text()), ShareContentView::kTextLimit);
    }
}

TEST_F(SharePanelTest, TheCaretFollowsWhatWasInserted) {
    fillWithTitle(repeated("a", 130));
    // Only 10 of the 20 fit after 130, so the caret must end at 5 + 10 = 15, not at 25.
    pasteAt({5, 0}, repeated("b", 20));
    EXPECT_EQ(textView().selectedRange(), (TextRange{15, 0}));
}

TEST_F(SharePanelTest, TheReturnKeyInsertsNothing) {
    fillWithTitle("标题");
    // A lone line break is what the return key would insert, so a paste of it stands for the key
    // press.
    pasteAt({2, 0}, "\n");
    EXPECT_EQ(textView().text(), "标题");
}

TEST_F(SharePanelTest, ALongTopicTitleIsCutOnWholeCharactersAtTheFirstSelectionChange) {
    // "我正在参与#" is 6 units: an emoji starting at unit 139 would be cut in half at 140.
    auto topic = std::make_shared<VQTopicItem>();
    // The filled text is 6 + 133 + 2 + 1 units plus the 3 of "#话题", 145 in all.
    topic->setTitle(repeated("字", 133) + "😀" + "尾");
    topic->setWeb_url("http://t/1");
    textPanel().setFrame({0, 0, 320, 568});
    textPanel().freshPanelUI(ShareContentView::kQQZone, *topic);
    EXPECT_GT(platform::utf16Length(textView().text()), ShareContentView::kTextLimit);  // filled whole

    // Nothing is typed here; the selection change alone cuts the text. The cut is made at the end,
    // not at the caret, and stops at 139 because the emoji needs units 139 and 140, counted from
    // 0.
    textView().setSelectedRange({3, 0});
    const std::string& cut = textView().text();
    EXPECT_EQ(cut, "我正在参与#" + repeated("字", 133));
    EXPECT_EQ(counter(), "139/140字");

    // A key press on an over-long text cuts it too and inserts nothing.
    textPanel().freshPanelUI(ShareContentView::kQQZone, *topic);
    // The handler is called directly because pasteAt would move the selection first, and that
    // alone already cuts the text.
    textPanel().shouldChangeTextInRange(textView(), {0, 0}, "x");
    EXPECT_EQ(textView().text(), "我正在参与#" + repeated("字", 133));
}

// --- filling

TEST_F(SharePanelTest, FillsForAVideoAndATopic) {
    // Stored before any panel is filled. It is the last choice for a video, after mimg and img;
    // the topic without a picture below keeps an empty image_url instead.
    StorageTools::saveValueWithKey(keys::kShareDefaultImageSetting, Value("http://pic/default.jpg"));
    struct Row {
        const char* name;
        std::function<void(ShareContentView&)> fill;
        std::string heading, text, webUrl, imageUrl;
    };
    auto topic = std::make_shared<VQTopicItem>();
    topic->setTitle("跑步");
    topic->setWeb_url("http://t/77");
    topic->setImg("http://pic/t.jpg");
    auto bare = std::make_shared<VQTopicItem>();
    // The first argument of freshPanelUI picks the heading: 0 for 新浪微博, 1 for QQ空间 and 2 for
    // Moxtel网. A missing title or address turns into empty text, so the bare topic still reads
    // "我正在参与##话题".
    const std::vector<Row> rows{
        {"a video's medium picture",
         [](ShareContentView& panel) {
             panel.freshPanelUI(0, *Video::videoWithDictionary(Dictionary{
                                       {"title", "好看"}, {"web_url", "http://v/1"}, {"mimg", "m"}, {"img", "i"}}));
         },
         "分享至新浪微博", "好看", "http://v/1", "m"},
        {"a video without mimg takes img",
         [](ShareContentView& panel) {
             panel.freshPanelUI(1, *Video::videoWithDictionary(Dictionary{{"title", "好看"}, {"img", "i"}}));
         },
         "分享至QQ空间", "好看", "", "i"},
        {"a video without pictures takes the server's default picture",
         [](ShareContentView& panel) {
             panel.freshPanelUI(2, *Video::videoWithDictionary(Dictionary{{"title", "好看"}}));
         },
         "分享至Moxtel网", "好看", "", "http://pic/default.jpg"},
        {"a topic", [&](ShareContentView& panel) { panel.freshPanelUI(1, *topic); }, "分享至QQ空间",
         "我正在参与#跑步#话题", "http://t/77", "http://pic/t.jpg"},
        {"a topic without anything", [&](ShareContentView& panel) { panel.freshPanelUI(0, *bare); }, "分享至新浪微博",
         "我正在参与##话题", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.fill(textPanel());
        EXPECT_EQ(textPanel().titleLabel()->text(), row.heading);
        EXPECT_EQ(textView().text(), row.text);
        EXPECT_EQ(textPanel().webUrlLabel()->text(), row.webUrl);
        // The counter is up to date right after filling, with no edit needed: the 跑步 topic has 6 +
        // 2 + 3 = 11 units and shows "11/140字".
        EXPECT_EQ(counter(), std::to_string(platform::utf16Length(row.text)) + "/140字");
        const Dictionary& params = textPanel().getParamsDictionary();
        EXPECT_EQ(params.get("web_url"), Value(row.webUrl));
        EXPECT_EQ(params.get("image_url"), Value(row.imageUrl));
        EXPECT_EQ(params.get("introduce"), Value(""));
        // The text travels under "pretitle", while "introduce" is empty and "type" is not filled
        // in, for videos and topics alike.
        EXPECT_EQ(params.get("pretitle"), Value(row.text));
        EXPECT_TRUE(params.get("type").isNil());
    }
}

// --- layout

TEST_F(SharePanelTest, TargetPanelLayoutPerWidth) {
    struct Row {
        double width;
        Rect panel;
        Rect qq, moxtelFriend;
        Rect smallClose;
    };
    // The strip touches the bottom edge in both orientations: 205 + 115 = 320 and 318 + 250 = 568.
    // In portrait the targets take two lines, y 60 and y 160; in landscape they share y 33. At
    // width 480 they are 50 wide instead of 56.
    const std::vector<Row> rows{
        {568, {0, 205, 568, 115}, {50, 33, 56, 80}, {462, 33, 56, 80}, {525, 0, 39, 39}},
        {480, {0, 205, 480, 115}, {42, 33, 50, 80}, {379, 33, 50, 80}, {437, 0, 39, 39}},
        {320, {0, 318, 320, 250}, {35, 60, 56, 80}, {229, 160, 56, 80}, {272, 9, 39, 39}},
    };
    ShareView& panel = *manager_->shareView();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        // Width 320 is the portrait case, 568 high; the other two widths are landscape, 320 high.
        const double height = row.width == 320 ? 568 : 320;
        panel.setFrame({0, 0, row.width, height});
        panel.freshUI();
        EXPECT_EQ(panel.shareViewPanel()->frame(), row.panel);
        EXPECT_EQ(panel.qqBackView()->frame(), row.qq);
        EXPECT_EQ(panel.moxtelFriendBackView()->frame(), row.moxtelFriend);
        EXPECT_EQ(panel.smallCloseButton()->frame(), row.smallClose);
        EXPECT_EQ(panel.closeButton()->frame(), (Rect{0, 0, row.width, height}));
    }
    // Any other width keeps what was there.
    const Rect before = panel.shareViewPanel()->frame();
    // The kept layout is that of the last row, width 320, so the order of the rows matters here.
    // Widths outside the table are not scaled from a neighbour.
    panel.setFrame({0, 0, 400, 300});
    panel.freshUI();
    EXPECT_EQ(panel.shareViewPanel()->frame(), before);
}

TEST_F(SharePanelTest, TextPanelFollowsTheKeyboard) {
    ShareContentView& panel = textPanel();
    panel.setFrame({0, 0, 320, 568});
    panel.freshUI();
    EXPECT_EQ(panel.shareContentViewPanel()->frame(), (Rect{0, 354, 320, 214}));
    panel.adjustPanelsWithKeyBordHeight(216);
    // The bottom edge goes from 354 + 214 = 568 to 352. The panel moves as a whole, and height 0
    // must bring it back exactly.
    EXPECT_EQ(panel.shareContentViewPanel()->frame().maxY(), 568 - 216);  // on the keyboard's top edge
    panel.adjustPanelsWithKeyBordHeight(0);
    EXPECT_EQ(panel.shareContentViewPanel()->frame(), (Rect{0, 354, 320, 214}));

    panel.setFrame({0, 0, 568, 320});
    panel.freshUI();
    // Reads the frame anew on each call, so it follows the panel through the moves below.
    const auto centre = [&] { return panel.shareContentViewPanel()->frame().center(); };
    EXPECT_EQ(centre(), (platform::Point{284, 160}));
    panel.adjustPanelsWithKeyBordHeight(162);
    // In landscape the panel is centred and rises by 60 for a keyboard of 162, so it does not sit
    // on the keyboard's edge as it does in portrait.
    EXPECT_EQ(centre(), (platform::Point{284, 100}));
    panel.adjustPanelsWithKeyBordHeight(0);
    EXPECT_EQ(centre(), (platform::Point{284, 160}));
}

}  // namespace
}  // namespace tavo
