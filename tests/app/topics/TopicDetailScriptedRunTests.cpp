// The topic detail screen's scripted run (docs/screenshots/topic-detail/topic-detail-run.txt)
// through the driver, against the in-process stand-in server, signed in as its demo account.
// TAVO_SCREENSHOT_DIR=docs/screenshots/topic-detail refreshes the committed screenshots;
// otherwise they go to the test's home.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/services/StorageTools.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "platform/foundation/Text.h"
#include "server/Site.h"
#include "tests/app/home/HomeTabWorld.h"

namespace tavo::testing {
namespace {

constexpr const char* kFolder = "docs/screenshots/topic-detail/";

TEST_F(HomeTabTest, TheTopicDetailRunOpensBothKindsSwitchesTabsVotesCommentsAndShares) {
    std::ifstream file(std::filesystem::path(TAVO_TEST_SOURCE_DIR) / kFolder / "topic-detail-run.txt");
    ASSERT_TRUE(file);
    std::stringstream script;
    script << file.rdbuf();
    std::string steps = platform::replacingAll(script.str(), kFolder, shotPath("").string());

    ToastPresenter::setSink(nullptr);  // toasts show on screen
    StorageTools::saveValueWithKey("user_hex", server_->site().accounts().userHexOf(server::StandInServer::demoAccount()));
    launch();
    std::istringstream lines(steps);
    auto result = driver_->run(lines);
    if (!result.ok) driver_->screenshot(shotPath("topic-detail-run-failed.png"));
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message << " (screen in "
                           << shotPath("topic-detail-run-failed.png") << ")";
}

}  // namespace
}  // namespace tavo::testing
