// The topic list of the topics tab against the stand-in server: paging (the next page
// starts after what the server sent, whatever validation kept), the footer rule, the empty
// and failed states.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/topics/TopicViewController.h"
#include "server/Fault.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// A list entry: a topic of kind `type` ("3" is no kind the client shows).
Value entry(int index, const std::string& type) {
    // The id encodes the index, 9000 + index, so the ids on screen tell which entries of the
    // served list they came from: entry 5 is topic 9005.
    return Value(Dictionary{{"topic_id", std::to_string(9000 + index)},
                            {"title", "话题" + std::to_string(index)},
                            {"cooperate", std::to_string(index)},
                            {"topic_type", type}});
}

// `count` entries; those whose index is listed in `invalid` have kind 3.
Array entries(int count, const std::vector<int>& invalid = {}) {
    // Invalid entries keep their place and their index, so they count towards the server's pages
    // although the client drops them.
    Array list;
    for (int i = 0; i < count; ++i)
        list.push_back(entry(i, std::find(invalid.begin(), invalid.end(), i) != invalid.end() ? "3" : "1"));
    return list;
}

class TopicListTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        // The table exists only once the view is loaded, so view() has to come before
        // topicTableView(). If there is no table, the ASSERT ends the setup and the test body does
        // not run.
        tab = platform::make<TopicViewController>();
        tab->view();  // loads it: the list is made
        list = tab->topicTableView();
        ASSERT_TRUE(list);
    }
    void TearDown() override {
        // Takes back the list set by serve() while the server is still there, hence before the
        // base class tears down.
        server_->site().topicApi().setTopicList(std::nullopt);
        StandInServerTest::TearDown();
    }
    void serve(Array topics) { server_->site().topicApi().setTopicList(std::move(topics)); }
    // True means that the reload has ended, not that it succeeded: a failed load ends it too, and
    // the tests with faults rely on that. False means only that the time limit ran out.
    bool refreshed() {
        tab->getNetworkData();
        return platform::RunLoop::main().runUntil([&] { return !list->refreshReloading(); }, kRealTimeFailSafe);
    }
    // Pulls up once; done when the answer is in (the footer is free again, or gone at the end).
    bool loadedMore() {
        EXPECT_TRUE(list->showsFooter());
        list->loadMoreData();
        return platform::RunLoop::main().runUntil([&] { return !list->moreReloading() || !list->showsFooter(); },
                                                  kRealTimeFailSafe);
    }
    // The start of every list request since the log was last cleared, as the text that was sent,
    // in the order of the log.
    std::vector<std::string> askedStarts() {
        std::vector<std::string> asked;
        for (const auto& request : server_->requestLog().entriesOfType("get_topics_list"))
            asked.push_back(request.params.get("start").stringValue());
        return asked;
    }
    std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        for (const auto& topic : list->dataSource()->videoList()) ids.push_back(topic->topic_id().value_or(""));
        return ids;
    }
    bool showsNoContent() { return list->tableView()->viewWithTag(VQErrorView::kTag) != nullptr; }

    std::shared_ptr<TopicViewController> tab;
    std::shared_ptr<VQTopicTableView> list;
};

TEST_F(TopicListTest, PagesFollowWhatTheServerSentSoNoTopicIsAskedForTwiceOrSkipped) {
    struct Case {
        const char* name;
        int total;
        std::vector<int> invalid;
        std::vector<std::string> starts;  // of every request, the refresh first
        std::size_t shownAfterFirst;
        std::size_t shownAtEnd;
    };
    // In the second case all four invalid topics are in the first 30, so 26 are shown, yet the
    // next page starts at 30; starting at 26 would fetch topics 26 to 28 again. In the third, the
    // pages of 30, 30 and 15 lose 1, 1 and 2 topics: 29 after the first, 29 + 29 + 13 = 71 at the
    // end.
    const Case cases[] = {
        {"45 valid topics", 45, {}, {"0", "30"}, 30, 45},
        {"4 invalid on the first page", 40, {2, 5, 11, 29}, {"0", "30"}, 26, 36},
        {"invalid on both pages", 75, {0, 31, 62, 74}, {"0", "30", "60"}, 29, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one server and one list, so requests of the case before would otherwise
        // be counted among this one's starts.
        server_->requestLog().clear();
        serve(entries(c.total, c.invalid));
        ASSERT_TRUE(refreshed());
        EXPECT_EQ(list->dataSource()->videoList().size(), c.shownAfterFirst);
        // The longest case needs two pulls; the limit of 5 ends the loop if the footer never goes
        // away, and the checks below then fail instead of the test hanging.
        for (int page = 0; list->showsFooter() && page < 5; ++page) ASSERT_TRUE(loadedMore());
        EXPECT_EQ(askedStarts(), c.starts);
        EXPECT_EQ(list->dataSource()->videoList().size(), c.shownAtEnd);
        EXPECT_FALSE(list->showsFooter()) << "the end of the list";
        // Every valid topic once, in the server's order.
        std::vector<std::string> expected;
        for (int i = 0; i < c.total; ++i)
            if (std::find(c.invalid.begin(), c.invalid.end(), i) == c.invalid.end())
                expected.push_back(std::to_string(9000 + i));
        EXPECT_EQ(shownIds(), expected);
    }
}

TEST_F(TopicListTest, TheFooterShowsOnlyWhileTheSiteHasAnotherPage) {
    struct Case {
        const char* name;
        int total;
        bool footer;
    };
    // The case of 30 is the telling one: a full page alone does not mean that more follow, so the
    // footer must stay away although the page is as long as it can be. With 31 a single topic is
    // left over and the footer shows.
    const Case cases[] = {
        {"12 topics, one short page", 12, false}, {"30 topics, one full page", 30, false}, {"31 topics", 31, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(entries(c.total));
        ASSERT_TRUE(refreshed());
        EXPECT_EQ(list->showsFooter(), c.footer);
        EXPECT_FALSE(showsNoContent());
    }
}

TEST_F(TopicListTest, AListOfTopicsOfNoKnownKindShowsNoContent) {
    serve(entries(5, {0, 1, 2, 3, 4}));
    // The request itself succeeds and brings five entries; what counts for the empty state is that
    // none of them is left to show.
    ASSERT_TRUE(refreshed());
    EXPECT_TRUE(list->dataSource()->videoList().empty());
    EXPECT_TRUE(showsNoContent());
    EXPECT_FALSE(list->showsFooter());
    // The reload began with an empty list: the pull-down header stays out of the table.
    EXPECT_FALSE(list->refreshTableHeaderView()->superview());
}

TEST_F(TopicListTest, ARefreshReplacesTheListAndAFailedOneKeepsIt) {
    serve(entries(45));
    ASSERT_TRUE(refreshed());
    // Both pages are loaded first, so the refresh has to drop the 15 topics of the second page as
    // well as those of the first.
    ASSERT_TRUE(loadedMore());
    ASSERT_EQ(list->dataSource()->videoList().size(), 45u);

    serve(entries(12));
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(list->dataSource()->videoList().size(), 12u);
    EXPECT_EQ(list->refreshTableHeaderView()->superview(), list->tableView()) << "began with topics";

    server_->faults().setForType("get_topics_list", server::Fault::of(server::Fault::Kind::HtmlPage));
    // The page of HTML is no list, but the reload still ends. The 12 topics stay, and the view for
    // a failed load keeps away because there is something to show.
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(list->dataSource()->videoList().size(), 12u);
    EXPECT_FALSE(tab->view()->viewWithTag(VQLoadingFailView::kTag)) << "topics are shown";
}

TEST_F(TopicListTest, AFailedFirstLoadOffersARetryThatLoads) {
    server_->faults().setForType("get_topics_list", server::Fault::of(server::Fault::Kind::DropConnection));
    serve(entries(12));
    ASSERT_TRUE(refreshed());
    auto retry = std::dynamic_pointer_cast<platform::Control>(tab->view()->viewWithTag(VQLoadingFailView::kTag));
    ASSERT_TRUE(retry);
    // The fault has to go before the retry, or the second request would be dropped like the first.
    server_->faults().clear();
    // The view for a failed load is itself the control and reacts to touch down, not to the
    // release.
    retry->sendActionsForControlEvents(platform::ControlEventTouchDown);
    // Waits here instead of calling refreshed(), which would start a load of its own and so hide a
    // retry that does nothing.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !list->refreshReloading(); }, kRealTimeFailSafe));
    EXPECT_EQ(list->dataSource()->videoList().size(), 12u);
    EXPECT_FALSE(tab->view()->viewWithTag(VQLoadingFailView::kTag));
}

}  // namespace
}  // namespace tavo::testing
