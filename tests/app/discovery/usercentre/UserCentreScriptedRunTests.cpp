// The user centre's scripted run (docs/screenshots/user-centre/uc-run.txt) through the
// driver against the in-process stand-in server. TAVO_SCREENSHOT_DIR=
// docs/screenshots/user-centre refreshes the screenshots; otherwise they go to the test's
// home.
#include <gtest/gtest.h>

#include "app/discovery/usercentre/UserCenterViewController.h"
#include "app/services/AccountTools.h"
#include "app/services/StorageTools.h"
#include "app/transfer/upload/UploadManagerVideo.h"
#include "server/Site.h"
#include "tests/app/shell/ShellLaunchWorld.h"
#include "tests/app/uploads/PublishOnSite.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

// Runs a whole script against one launched app. The helpers find the user-centre tab, and put a
// video on the site before the run and take it away after it, each under the account that owns it.
class UserCentreScriptedRunTest : public ShellLaunchTest {
protected:
    // Searches the tabs by type, so their order does not matter. The result is null without a main
    // screen or such a tab, which callers must check.
    std::shared_ptr<UserCenterViewController> centre() const {
        auto main = mainScreen();
        if (!main) return nullptr;
        for (const auto& tab : main->viewControllers())
            if (auto found = std::dynamic_pointer_cast<UserCenterViewController>(tab)) return found;
        return nullptr;
    }
    // A video of the demo user's own, saved on the site before the run (which starts signed out).
    std::string publishAsDemo(const std::string& title) {
        const std::string demo = server::StandInServer::demoAccount();
        // The publishing step runs with the demo user stored as signed in. The key is removed
        // again below, or the app would launch signed in and the signed-out part of the script
        // would not be seen.
        StorageTools::saveValueWithKey("user_hex", server_->site().accounts().userHexOf(demo));
        const std::string vid = publishOnSite(title, demo, "md5-uc-run-" + title);
        StorageTools::removeValueForKey("user_hex");
        return vid;
    }
    // The site forgets the video again, asked by the account signed in at the end of the run.
    static void unpublish(const std::string& vid) {
        // Success and failure both set the flag, so a refused deletion ends the wait too; only a
        // missing answer fails the check.
        bool answered = false;
        UploadManagerVideo::deleteWithVideo(
            Video::videoWithDictionary(platform::Dictionary{{"flvid", vid}}), [&](const auto&) { answered = true; },
            [&](const auto&, const auto&) { answered = true; });
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return answered; }, kRealTimeFailSafe));
    }
};

TEST_F(UserCentreScriptedRunTest, SignedOutThenSignedInSubscribedFeedPlayedScrolledAndBadge) {
    const std::string demo = server::StandInServer::demoAccount();
    auto& lists = server_->site().userLists();
    // Copies of the demo user's lists, taken before they are emptied and put back at the end of
    // the test.
    const auto keptCollections = lists.collections(demo);
    const auto keptTags = lists.subscribedTags(demo);
    lists.deleteCollections(demo, keptCollections);
    for (const auto& id : keptTags) lists.unsubscribeTag(demo, id);
    const auto& ids = server_->site().catalogue().videoIds();
    // Exactly three collected videos, which the favourites counter has to show as 3 after the run.
    lists.addCollections(demo, {ids[10], ids[11], ids[12]});
    const std::string own = publishAsDemo("我的第一个视频");
    ASSERT_FALSE(own.empty());

    launch();
    // Starts as true, so the check below also fails when the script step that reads the badge
    // never ran.
    bool badgeBeforeReview = true;
    runDriverScript(
        readScript("user-centre", "uc-run.txt"),
        [&](const std::string& line) -> std::function<void()> {
            // The line is compared whole, so the script and this text must change together. Other
            // lines get no step of their own.
            if (line != "# server: the site's review fails the demo user's video") return nullptr;
            return [&] {
                auto shown = centre();
                ASSERT_TRUE(shown);
                // Read before the state changes: at this point the video is still in review.
                badgeBeforeReview = !shown->userCenterSectionView()->failedStatusImage()->isHidden();
                ASSERT_TRUE(server_->site().uploadApi().setReviewState(own, 30));
            };
        },
        "uc-run-failed.png");

    auto shown = centre();
    EXPECT_TRUE(AccountTools::isLogin());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->userCenterUIType(), UserCenterViewController::kFeed);
    // The run began without tags, so this one was subscribed by the script.
    EXPECT_EQ(lists.subscribedTags(demo).size(), 1u);
    EXPECT_GT(shown->tableView()->contentOffset().y, 0) << "the feed scrolled under the counters";
    EXPECT_EQ(shown->userCenterSectionView()->favButton()->numberLabel()->text(), "3");
    EXPECT_EQ(shown->userCenterSectionView()->subscriptionButton()->numberLabel()->text(), "1");
    EXPECT_EQ(shown->userCenterSectionView()->myVideoButton()->numberLabel()->text(), "1");
    EXPECT_FALSE(badgeBeforeReview) << "a video in review has no badge";
    EXPECT_FALSE(shown->userCenterSectionView()->failedStatusImage()->isHidden()) << "the tab's own poll found it";

    // Comes after the run because the deletion needs the account that the script signed in. The
    // lists are then emptied of what the run added before the kept entries return.
    unpublish(own);
    lists.deleteCollections(demo, lists.collections(demo));
    lists.addCollections(demo, keptCollections);
    for (const auto& id : lists.subscribedTags(demo)) lists.unsubscribeTag(demo, id);
    for (const auto& id : keptTags) lists.subscribeTag(demo, id);
}

}  // namespace
}  // namespace tavo::testing
