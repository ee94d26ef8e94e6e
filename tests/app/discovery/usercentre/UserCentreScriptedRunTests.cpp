// The user centre's scripted run (docs/screenshots/user-centre/uc-run.txt) through the
// driver against the in-process stand-in server. TAVO_SCREENSHOT_DIR=
// docs/screenshots/user-centre refreshes the screenshots; otherwise they go to the test's
// home.
#include <gtest/gtest.h>

#include "app/discovery/UserCenterTexts.h"
#include "app/discovery/UserCenterViewController.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/services/AccountTools.h"
#include "server/Site.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

class UserCentreScriptedRunTest : public ShellLaunchTest {
protected:
    std::shared_ptr<UserCenterViewController> centre() const {
        auto main = mainScreen();
        if (!main) return nullptr;
        for (const auto& tab : main->viewControllers())
            if (auto found = std::dynamic_pointer_cast<UserCenterViewController>(tab)) return found;
        return nullptr;
    }
    // The user's videos as the site answers them: one ready, one the site deleted.
    void answerUserVideosWithADeletedOne() {
        auto shown = centre();
        ASSERT_TRUE(shown);
        Array data{Value(Dictionary{{"flvid", "u1"}, {"title", "我的第一个视频"}, {"video_status", 42}}),
                   Value(Dictionary{{"flvid", "u2"}, {"title", "被删除的视频"}, {"video_status", 32}})};
        shown->userCenterSectionView()->protocolFinishWithResult(
            Dictionary{{"error", Dictionary{{"code", 0}}}, {"data", std::move(data)}, {"num", "2"}},
            Dictionary{{"protocol", usercenter::kUserVideosProtocol}});
    }
};

TEST_F(UserCentreScriptedRunTest, SignedOutThenSignedInSubscribedFeedPlayedAndBadge) {
    const std::string demo = server::StandInServer::demoAccount();
    auto& lists = server_->site().userLists();
    const auto keptCollections = lists.collections(demo);
    const auto keptTags = lists.subscribedTags(demo);
    lists.deleteCollections(demo, keptCollections);
    for (const auto& id : keptTags) lists.unsubscribeTag(demo, id);
    const auto& ids = server_->site().catalogue().videoIds();
    lists.addCollections(demo, {ids[10], ids[11], ids[12]});

    launch();
    runDriverScript(
        readScript("user-centre", "uc-run.txt"),
        [this](const std::string& line) -> std::function<void()> {
            if (line != "# answer: the user's videos, one deleted by the site") return nullptr;
            return [this] { answerUserVideosWithADeletedOne(); };
        },
        "uc-run-failed.png");

    auto shown = centre();
    EXPECT_TRUE(AccountTools::isLogin());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->userCenterUIType(), UserCenterViewController::kFeed);
    EXPECT_EQ(lists.subscribedTags(demo).size(), 1u);
    EXPECT_EQ(shown->userCenterSectionView()->favButton()->numberLabel()->text(), "3");
    EXPECT_EQ(shown->userCenterSectionView()->subscriptionButton()->numberLabel()->text(), "1");
    EXPECT_FALSE(shown->userCenterSectionView()->failedStatusImage()->isHidden());

    lists.deleteCollections(demo, lists.collections(demo));
    lists.addCollections(demo, keptCollections);
    for (const auto& id : lists.subscribedTags(demo)) lists.unsubscribeTag(demo, id);
    for (const auto& id : keptTags) lists.subscribeTag(demo, id);
}

}  // namespace
}  // namespace tavo::testing
