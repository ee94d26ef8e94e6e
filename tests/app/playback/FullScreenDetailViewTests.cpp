// The older full-screen details page: what it asks for, how it lays out the fields it gets
// and how its introduction opens whole.

#include <gtest/gtest.h>

#include <string>

#include "app/player/PlayListManager.h"
#include "app/playback/FullScreenTopBar.h"
#include "app/playback/VQFullScreenDetailView.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;

TEST(FullScreenDetailView, CollectsTextAndNumberFieldsInTableOrderAndShowsThemAsTheGridDoes) {
    // The empty text, the null and the nested dictionary must drop out, while numbers become text.
    // The introduction is written first here but must come out last.
    const Value data =
        Dictionary{{"introduce", "简介文字"},   {"area", "北京"}, {"times", 123456},       {"actors", ""},
                   {"director", Value::null()}, {"num", 12},      {"totaltime", "125000"}, {"user_id", Dictionary{}}};
    const std::vector<std::pair<std::string, std::string>> expected{
        {"times", "123456"}, {"totaltime", "125000"}, {"area", "北京"}, {"num", "12"}, {"introduce", "简介文字"}};
    EXPECT_EQ(VQFullScreenDetailView::checkData(data), expected);
    // A value that is no dictionary gives no rows.
    EXPECT_TRUE(VQFullScreenDetailView::checkData(Value("data")).empty());

    // Only the play count is reshaped: thousands are grouped up to and including 100,000, and
    // above that it counts in ten thousands with one decimal, rounded up. So 100001 is 10.0001 and
    // shows 10.1W, and 123456 shows 12.4W. The same kind of digits under another field stay as
    // they are.
    const struct {
        const char* field;
        const char* value;
        const char* shown;
    } cases[] = {
        {"times", "999", "999"},      {"times", "1000", "1,000"},   {"times", "100000", "100,000"},
        {"times", "100001", "10.1W"}, {"times", "123456", "12.4W"}, {"area", "1234", "1234"},
    };
    for (const auto& c : cases) EXPECT_EQ(VQFullScreenDetailView::shownValue(c.field, c.value), c.shown) << c.value;
    EXPECT_EQ(VQFullScreenDetailView::shownValue("totaltime", "125000"), Tools::formatTime(125));
}

TEST(FullScreenDetailView, ALongIntroductionIsCutAtNinetyCharactersUntilOpened) {
    std::string text;
    // Each of these characters takes three bytes in UTF-8, so 90 characters are the first 270
    // bytes. 91 is the shortest length that gets cut.
    for (int i = 0; i < 91; ++i) text += "字";
    const std::string cut = VQFullScreenDetailView::introduceMarkup(text, false);
    EXPECT_NE(cut.find("[展开全部]"), std::string::npos);
    EXPECT_EQ(cut.find(text), std::string::npos);
    EXPECT_NE(cut.find(text.substr(0, 90 * 3) + "..."), std::string::npos);
    EXPECT_EQ(VQFullScreenDetailView::introduceMarkup(text, true).find("[展开全部]"), std::string::npos);
    // Exactly 90 characters still fit, so no link to open the rest is offered.
    EXPECT_EQ(VQFullScreenDetailView::introduceMarkup(text.substr(0, 90 * 3), false).find("[展开全部]"),
              std::string::npos);
}

TEST(FullScreenDetailView, TheTopBarIsAPlainViewOfItsFrame) {
    auto bar = platform::make<FullScreenTopBar>(platform::Rect{0, 0, 568, 40});
    EXPECT_EQ(bar->frame(), (platform::Rect{0, 0, 568, 40}));
    EXPECT_TRUE(bar->subviews().empty());
}

class FullScreenDetailViewTest : public StandInServerTest {
protected:
    void TearDown() override {
        // The play list is a shared instance that outlives the test, so its video type is put back
        // to 0 for whichever test runs next.
        PlayListManager::sharedInstance()->setVideoType(0);
        StandInServerTest::TearDown();
    }
};

TEST_F(FullScreenDetailViewTest, AsksForThePlayingVideoAndOpensTheIntroductionOnTheNotification) {
    PlayListManager::sharedInstance()->setStartVideo(Video::videoWithDictionary(Dictionary{{"flvid", "100001"}}), 0);
    auto page = platform::make<VQFullScreenDetailView>(platform::Rect{0, 0, 295, 320});
    page->getDetailData();
    // The labels exist only once the server's answer has arrived, so the wait is on them and not
    // on the request.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !page->labels().empty(); }, kRealTimeFailSafe));
    auto asked = server_->requestLog().entriesOfType("get_video_detail");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().params.get("flvid").stringValue(), "100001");
    // Pairs of two columns 151 points apart, 27 points a row.
    const auto& labels = page->labels();
    // Labels alternate between a field's name and its value, so index 2 is the name in the second
    // column, at 12 + 151 = 163. The value starts where its name ends, and the two share 120
    // points, which leaves 31 free before the next column.
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(labels[0]->frame().origin, (platform::Point{12, 20}));
    EXPECT_EQ(labels[2]->frame().origin, (platform::Point{163, 20}));
    EXPECT_DOUBLE_EQ(labels[1]->frame().x(), labels[0]->frame().maxX());
    EXPECT_DOUBLE_EQ(labels[0]->frame().width() + labels[1]->frame().width(), 120);
    for (const auto& label : labels) EXPECT_EQ(label->superview().get(), page.get());

    ASSERT_FALSE(page->introduce().empty());
    ASSERT_TRUE(page->coreTextView());
    // Taken before the notification is posted, so the checks after it require this same label to
    // be changed in place, not replaced by a new one.
    const auto label = page->coreTextView()->rtLabel();
    EXPECT_EQ(page->coreTextView()->contentSize().height, label->frame().height());
    // The notification is handled while it is being posted: the text is checked straight after,
    // without running the loop.
    platform::NotificationCenter::defaultCenter().post(VQFullScreenDetailView::kExpandDetailsNotification);
    EXPECT_EQ(label->plainText().find("[展开全部]"), std::string::npos);
    // Twelve bytes are enough to recognise the introduction and, at three bytes a character, end
    // on a whole one.
    EXPECT_NE(label->plainText().find(page->introduce().substr(0, 12)), std::string::npos);
    EXPECT_GE(page->coreTextView()->contentSize().height, label->frame().height());
}

}  // namespace
}  // namespace tavo::testing
