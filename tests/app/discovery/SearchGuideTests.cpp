// The search guide against the stand-in server: the recommended tags ticked on every
// reload, subscribing the ticked ones and moving the unticked to the end, the report to
// the search screen, and history taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/search/VQSearchGuideView.h"
#include "app/discovery/search/VQSearchHistory.h"
#include "platform/ui/Screen.h"
#include "server/Fault.h"
#include "tests/app/discovery/DiscoveryTest.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Value;

// Stands in for the search screen and records what the guide tells it. Searches and reports pile
// up in order; the hot words are replaced each time.
class ScreenSide : public SearchGuideViewDelegate {
public:
    void searchByWord(const std::string& word) override { searched.push_back(word); }
    void reportDataResult(bool ok) override { reports.push_back(ok); }
    void getHotWords(const Array& words) override { hotWords = words; }
    std::vector<std::string> searched;
    std::vector<bool> reports;
    Array hotWords;
};

class SearchGuideTest : public DiscoveryTest {
protected:
    void TearDown() override {
        // A test that stops before building its guide leaves the pointer null.
        if (guide) guide->removeFromSuperview();
        // The history is kept in storage and would show up in the next test's guide.
        StorageTools::removeValueForKey(VQSearchHistory::kKey);
        DiscoveryTest::TearDown();
    }
    // A guide on screen, loaded.
    bool shown() {
        screen = std::make_shared<ScreenSide>();
        guide = VQSearchGuideView::fromInterface();
        guide->setDelegate(screen);
        window_->addSubview(guide);
        guide->initUI(20);
        return waitFor([&] { return !screen->hotWords.empty() && !guide->dataSource()->searchRecomentTag().empty(); });
    }
    std::vector<std::string> tagIds() {
        std::vector<std::string> ids;
        for (const Value& tag : guide->dataSource()->searchRecomentTag()) ids.push_back(tag["id"].stringValue());
        return ids;
    }
    // Runs the table's pending layout now, so that tests can read what it produces without waiting
    // for the next pass.
    void layOut() { guide->guideTV()->layoutIfNeeded(); }

    std::shared_ptr<ScreenSide> screen;
    std::shared_ptr<VQSearchGuideView> guide;
};

TEST_F(SearchGuideTest, UntickedTagsGoToTheEndAndTheTickedAreSubscribed) {
    signIn();
    const auto& all = server_->site().catalogue().tags();
    ASSERT_GT(all.size(), 7u);
    // Subscribes all but the last seven tags, so that exactly those are offered. Adding 7 to the
    // index avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 7 < all.size(); ++i)
        server_->site().userLists().subscribeTag(demo(), all[i]["tag_id"].stringValue());
    ASSERT_TRUE(shown());
    const std::vector<std::string> offered = tagIds();
    ASSERT_EQ(offered.size(), 7u);
    layOut();
    // Six of the seven offered tags start ticked; the one at index 6 does not.
    EXPECT_EQ(guide->dataSource()->searchRecommendTagsSlected(),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(screen->reports.front(), true);

    // The path is section, then row. Section 2 holds the tags, two to a row, so the left button of
    // row 1 is index 2.
    guide->dataSource()->didClickLeftBtn({2, 1});  // the third tag: unticked
    EXPECT_EQ(guide->dataSource()->searchRecommendTagsSlected(), (std::vector<std::string>{"0", "1", "3", "4", "5"}));
    UserCenterFreshManager::sharedInstance()->isNeedFresh();
    guide->didClickSubmitBtn();
    EXPECT_TRUE(UserCenterFreshManager::sharedInstance()->isNeedFresh());
    // Tags 0, 1, 3, 4 and 5 were subscribed and leave the list. Tag 6 moves up, and tag 2,
    // unticked by hand, goes behind it.
    EXPECT_EQ(tagIds(), (std::vector<std::string>{offered[6], offered[2]}));
    EXPECT_EQ(guide->dataSource()->searchRecommendTagsSlected(), (std::vector<std::string>{"0", "1"}))
        << "ticked again";
    // Waits for at least five so that a surplus does not hang the test; the next line then insists
    // on exactly five.
    ASSERT_TRUE(waitFor([&] { return server_->requestLog().entriesOfType("subscribe_tag").size() >= 5; }));
    EXPECT_EQ(server_->requestLog().entriesOfType("subscribe_tag").size(), 5u);
    // The first seven-short subscriptions plus these five make all but two. This is awaited
    // separately, since a logged request need not have been carried out yet.
    ASSERT_TRUE(waitFor([&] { return server_->site().userLists().subscribedTags(demo()).size() == all.size() - 2; }));
}

TEST_F(SearchGuideTest, SignedOutSubscribingStillRaisesTheFlagAndSendsNothing) {
    ASSERT_TRUE(shown());
    layOut();
    UserCenterFreshManager::sharedInstance()->isNeedFresh();
    guide->didClickSubmitBtn();
    EXPECT_TRUE(UserCenterFreshManager::sharedInstance()->isNeedFresh());
    // That nothing is sent cannot be waited for, so the loop is given a moment in which a request
    // would have shown up.
    platform::RunLoop::main().advance(1);
    EXPECT_TRUE(server_->requestLog().entriesOfType("subscribe_tag").empty());
    EXPECT_EQ(tagIds().size(), server_->site().catalogue().tags().size()) << "the list stays";
}

TEST_F(SearchGuideTest, AHistoryEntryOrAHotWordSearchesAndFiveEntriesTakeThreeRows) {
    // The last word saved is listed first, giving a, b, c, d, e. Two to a row, they take three
    // rows, the last half full.
    for (const char* word : {"e", "d", "c", "b", "a"}) VQSearchHistory::save(word);
    ASSERT_TRUE(shown());
    layOut();
    EXPECT_EQ(guide->guideTV()->numberOfRowsInSection(0), 3u);
    // Section 0 is the history and its first row holds a and b, so the right button searches b.
    // Section 1 holds the hot words.
    guide->dataSource()->didClickRightBtn({0, 0});
    guide->dataSource()->didClickLeftBtn({1, 0});
    EXPECT_EQ(screen->searched, (std::vector<std::string>{"b", screen->hotWords[0]["keyword"].stringValue()}));
    setReachability(0);
    guide->dataSource()->didClickLeftBtn({0, 0});
    EXPECT_EQ(screen->searched.size(), 2u) << "taps need a network";
    EXPECT_TRUE(toasted("网络连接失败，请检查网络"));
}

TEST_F(SearchGuideTest, ALongGuideScrollsItsSubscribeButtonIntoTheScreen) {
    // Set before the guide is shown, because showing it sends the request.
    server_->faults().setForType("get_recommend_keywords", server::Fault::manyItems(40));
    ASSERT_TRUE(shown());
    ASSERT_EQ(screen->hotWords.size(), 40u);
    const auto table = guide->guideTV();
    layOut();
    ASSERT_GT(table->contentSize().height, table->bounds().height()) << "more than one screen of guide";
    // Content height less visible height is the furthest the table scrolls. The layout after it is
    // needed for the rows that have just come into view, the button's among them.
    table->setContentOffset({0, table->contentSize().height - table->bounds().height()});
    layOut();
    ASSERT_TRUE(guide->submitBtn());
    // A null target view means window coordinates, which can be compared with the screen's height
    // of 568.
    const platform::Rect button = guide->submitBtn()->convertRectToView(guide->submitBtn()->bounds(), nullptr);
    EXPECT_LE(button.maxY(), platform::Screen::bounds().height()) << "the guide ends at the screen's bottom";
    EXPECT_GE(button.minY(), guide->frame().minY());
}

TEST_F(SearchGuideTest, FailedHotWordsAndTagsReportNothingToShow) {
    server_->faults().setForType("get_recommend_keywords", server::Fault::htmlPage(502));
    server_->faults().setForType("get_recommend_tags", server::Fault::htmlPage(502));
    // Builds the guide by hand, because shown() waits for hot words and tags that will not come
    // here.
    screen = std::make_shared<ScreenSide>();
    guide = VQSearchGuideView::fromInterface();
    guide->setDelegate(screen);
    window_->addSubview(guide);
    guide->initUI(20);
    ASSERT_TRUE(waitFor([&] { return !screen->reports.empty() && !screen->reports.back(); }));
    EXPECT_EQ(guide->dataSource()->errorViewOfSection(1)->loadingType(), VQLoadingCellView::kFailed);
    EXPECT_EQ(guide->dataSource()->errorViewOfSection(2)->loadingType(), VQLoadingCellView::kFailed);
    server_->faults().clear();
    // Retries the hot words alone. With the faults cleared they arrive, and the last report turns
    // true.
    guide->dataSource()->didClickHotErrorBtn();
    ASSERT_TRUE(waitFor([&] { return !screen->hotWords.empty(); }));
    EXPECT_TRUE(screen->reports.back());
}

}  // namespace
}  // namespace tavo::testing
