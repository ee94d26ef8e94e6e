// The topics tab inside the launched client: when it reloads (every appearance, but not on
// the way back from a screen opened from it), and what its rows and join buttons open.

#include <gtest/gtest.h>

#include "app/discovery/search/VQSearchViewController.h"
#include "app/services/CacheTools.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/topics/TopicViewController.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "app/topics/VQTopicPointViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "server/Fault.h"
#include "tests/app/topics/TopicScreenTest.h"

namespace tavo::testing {
namespace {

class TopicsTabTest : public TopicScreenTest {
protected:
    void SetUp() override {
        TopicScreenTest::SetUp();
        mainScreen()->setSelectedIndex(1);
        tab = std::dynamic_pointer_cast<TopicViewController>(mainScreen()->selectedViewController());
        ASSERT_TRUE(tab);
        ASSERT_TRUE(loaded());
    }
    bool loaded() {
        return waitFor([&] {
            return !tab->topicTableView()->refreshReloading() &&
                   !tab->topicTableView()->dataSource()->videoList().empty();
        });
    }
    std::size_t listRequests() { return requestsOf("get_topics_list"); }
    std::shared_ptr<platform::NavigationController> navigation() { return mainScreen()->navigationController(); }
    // The join button of row `row`, on screen.
    std::shared_ptr<platform::Button> joinButton(std::size_t row) {
        auto cell =
            std::dynamic_pointer_cast<VQTopicCell>(tab->topicTableView()->tableView()->cellForRowAtIndexPath({0, row}));
        return cell ? cell->gotoPBButton() : nullptr;
    }
    // Back to the tab from a pushed screen, and whether it asked for the list again.
    bool reloadsOnReturn() {
        const std::size_t before = listRequests();
        navigation()->popToRootViewController(false);
        settle(0.6);
        waitFor([&] { return !tab->topicTableView()->refreshReloading(); });
        return listRequests() > before;
    }

    std::shared_ptr<TopicViewController> tab;
};

TEST_F(TopicsTabTest, EveryAppearanceReloadsTheListFromItsFirstPageAndScrollsToTheTop) {
    auto table = tab->topicTableView()->tableView();
    table->setContentOffset({0, 600});
    mainScreen()->setSelectedIndex(0);
    settle();
    const std::size_t before = listRequests();
    mainScreen()->setSelectedIndex(1);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(listRequests(), before + 1);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TopicsTabTest, EveryRowKeepsItsOwnLayoutAsCellsAreReused) {
    auto table = tab->topicTableView()->tableView();
    auto layoutsRight = [&] {
        for (const auto& path : table->indexPathsForVisibleRows()) {
            auto cell = std::dynamic_pointer_cast<VQTopicCell>(table->cellForRowAtIndexPath(path));
            if (!cell || (cell->topicHeaderTypeIV() != nullptr) != (path.row == 0)) return false;
            if (cell->frame().height() != (path.row == 0 ? 205 : 103)) return false;
        }
        return true;
    };
    for (double y : {0.0, 900.0, 0.0, 1500.0, 100.0, 0.0}) {
        SCOPED_TRACE(y);
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
        EXPECT_TRUE(layoutsRight());
    }
}

// A row shows no placeholder once its picture is in the loader's cache; finding that out
// decodes nothing on the main thread and keeps no picture anywhere but where the loader
// keeps it (its memory cache, decoded for the row's place).
TEST_F(TopicsTabTest, ChoosingARowsPlaceholderOnlyLooksForItsPicture) {
    auto table = tab->topicTableView()->tableView();
    const auto& topics = tab->topicTableView()->dataSource()->videoList();
    ASSERT_GT(topics.size(), 2u);
    auto loader = platform::RemoteImageLoader::sharedInstance();
    ASSERT_TRUE(waitFor([&] { return loader->runningLoadCount() == 0; }));  // the rows' pictures came
    loader->diskCache().waitUntilWritten();
    loader->clearMemory();
    mainScreen()->setSelectedIndex(0);
    settle();
    mainScreen()->setSelectedIndex(1);  // every appearance reloads the rows
    ASSERT_TRUE(loaded());
    table->layoutIfNeeded();
    for (const auto& path : table->indexPathsForVisibleRows()) {
        SCOPED_TRACE(path.row);
        auto cell = std::dynamic_pointer_cast<VQTopicCell>(table->cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell);
        const auto& topic = topics[path.row];
        const std::string address = (path.row == 0 ? topic->img() : topic->img_land()).value_or("");
        ASSERT_TRUE(loader->holdsImage(address));
        EXPECT_FALSE(CacheTools::sharedCacheTools()->imageFromKey(address, false)) << "kept by the app's cache";
        EXPECT_NE(cell->topicImageView()->image(),
                  platform::imageNamed(path.row == 0 ? "bigpic_default@2x" : "midpic_default@2x"));
    }
}

TEST_F(TopicsTabTest, ARowOpensItsTopicAndComingBackKeepsTheList) {
    const auto& topic = tab->topicTableView()->dataSource()->videoList()[1];
    tab->topicTableView()->didSelectRowAtIndexPath(*tab->topicTableView()->tableView(), {0, 1});
    settle(0.6);
    auto detail = std::dynamic_pointer_cast<VQTopicNewDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->topicItem(), topic);
    EXPECT_EQ(detail->topicDetailType(), 0);
    EXPECT_EQ(eventCount("topicPressed", topic->topic_id()), 1u);
    EXPECT_FALSE(reloadsOnReturn());
    EXPECT_EQ(tab->action(), 0) << "the next appearance reloads";
}

// A kind sent as a number out of range, written "1e+308", passed the list's check as a
// collect topic (its integer value is 1) and then left its screen loading with nothing
// asked: the screen tells the kinds by the texts "1" and "2".
TEST_F(TopicsTabTest, ATopicWhoseKindCameAsANumberOutOfRangeOpensAndLoads) {
    server_->faults().setForType("get_topics_list", server::Fault::setField("topic_type", "1e308"));
    mainScreen()->setSelectedIndex(0);
    settle();
    const std::size_t before = listRequests();
    mainScreen()->setSelectedIndex(1);
    ASSERT_TRUE(waitFor([&] { return listRequests() > before && !tab->topicTableView()->refreshReloading(); }));
    server_->faults().clear();
    const auto& topics = tab->topicTableView()->dataSource()->videoList();
    ASSERT_FALSE(topics.empty());
    EXPECT_EQ(topics.front()->topic_type(), "1");

    server_->requestLog().clear();
    tab->topicTableView()->didSelectRowAtIndexPath(*tab->topicTableView()->tableView(), {0, 0});
    settle(0.6);
    auto detail = std::dynamic_pointer_cast<VQTopicNewDetailViewController>(navigation()->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return !detail->topicView()->dataManager()->hasNoDataToShow(); }));
    EXPECT_EQ(requestsOf("get_topic_videolist"), 1u);
}

TEST_F(TopicsTabTest, SearchDoesNotReloadOnTheWayBack) {
    tab->goToSearchVC();
    settle(0.6);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQSearchViewController>(navigation()->topViewController()));
    EXPECT_FALSE(reloadsOnReturn());
}

TEST_F(TopicsTabTest, JoinButtonsOpenTheCameraOrThePointsAndTheTabReloadsAfter) {
    // The first row is the running collect topic, the second a discussion topic.
    const auto& list = tab->topicTableView()->dataSource()->videoList();
    ASSERT_EQ(list[0]->topic_type(), "1");
    ASSERT_EQ(list[1]->topic_type(), "2");

    joinButton(1)->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle(0.6);
    auto points = std::dynamic_pointer_cast<VQTopicPointViewController>(navigation()->topViewController());
    ASSERT_TRUE(points);
    EXPECT_EQ(points->topicId(), list[1]->topic_id());
    EXPECT_EQ(points->cooperate(), list[1]->cooperate());
    EXPECT_EQ(eventCount("topicShellPublishButtonPressed"), 1u);
    EXPECT_TRUE(reloadsOnReturn());

    joinButton(0)->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle(0.6);
    auto camera = std::dynamic_pointer_cast<VQCameraViewController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->topicId(), list[0]->topic_id());
    EXPECT_EQ(eventCount("addVideoToTopicButtonPressed"), 1u);
}

TEST_F(TopicsTabTest, WithoutANetworkADiscussionsJoinButtonOpensNothingButTheTabStillReloads) {
    setReachability(0);
    joinButton(1)->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle(0.6);
    EXPECT_EQ(navigation()->topViewController(), mainScreen());
    EXPECT_FALSE(toasts.empty());
    setReachability(2);
    mainScreen()->setSelectedIndex(0);
    settle();
    const std::size_t before = listRequests();
    mainScreen()->setSelectedIndex(1);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(listRequests(), before + 1);
}

}  // namespace
}  // namespace tavo::testing
