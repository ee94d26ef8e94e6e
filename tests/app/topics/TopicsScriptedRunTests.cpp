// The topics tab's scripted run (docs/screenshots/topics/topics-run.txt) through the
// driver, against the in-process stand-in server, signed in as its demo account.
// TAVO_SCREENSHOT_DIR=docs/screenshots/topics refreshes the committed screenshots;
// otherwise they go to the test's home.

#include <gtest/gtest.h>

#include <sstream>

#include "app/services/StorageTools.h"
#include "app/topics/TopicViewController.h"
#include "app/topics/VQTopicPointViewController.h"
#include "platform/foundation/Text.h"
#include "server/Site.h"
#include "tests/app/home/HomeTabWorld.h"

namespace tavo::testing {
namespace {

TEST_F(HomeTabTest, TheTopicsRunPagesToTheEndAgreesPostsAndSeesARefusal) {
    const std::string steps = readScript("topics", "topics-run.txt");
    ASSERT_FALSE(steps.empty());

    ToastPresenter::setSink(nullptr);  // toasts show on screen
    StorageTools::saveValueWithKey("user_hex",
                                   server_->site().accounts().userHexOf(server::StandInServer::demoAccount()));
    launch();
    std::istringstream lines(steps);
    auto result = driver_->run(lines);
    if (!result.ok) driver_->screenshot(shotPath("topics-run-failed.png"));
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message << " (screen in "
                           << shotPath("topics-run-failed.png") << ")";

    // Both pages asked for, each once; one agreement and two points sent.
    std::vector<std::string> starts;
    for (const auto& request : server_->requestLog().entriesOfType("get_topics_list"))
        starts.push_back(request.params.get("start").stringValue());
    EXPECT_NE(std::find(starts.begin(), starts.end(), "30"), starts.end());
    EXPECT_EQ(std::count(starts.begin(), starts.end(), "30"), 1);
    EXPECT_EQ(server_->requestLog().entriesOfType("agree_point").size(), 1u);
    EXPECT_EQ(server_->requestLog().entriesOfType("add_point").size(), 2u);
    auto points = std::dynamic_pointer_cast<VQTopicPointViewController>(
        mainScreen()->navigationController()->topViewController());
    ASSERT_TRUE(points);
    EXPECT_EQ(points->pointArray()->back()->point_title(), "我觉得都挺好");
}

}  // namespace
}  // namespace tavo::testing
