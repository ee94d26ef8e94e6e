// The home tab's scripted run (docs/screenshots/home/home-run.txt) through the driver,
// against the in-process stand-in server. TAVO_SCREENSHOT_DIR=docs/screenshots/home
// refreshes the committed screenshots; otherwise they go to the test's home.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HomeTabWorld.h"
#include "app/detail/VideoDetailViewController.h"
#include "app/playback/PlayListManager.h"
#include "app/services/Video.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {

using testing::HomeTabTest;

TEST_F(HomeTabTest, TheScriptedRunGoesFromTheFeedThroughAChannelToAVideoPage) {
    std::ifstream file(std::filesystem::path(TAVO_TEST_SOURCE_DIR) / "docs/screenshots/home/home-run.txt");
    ASSERT_TRUE(file);
    std::stringstream script;
    script << file.rdbuf();
    std::string steps = platform::replacingAll(script.str(), "docs/screenshots/home/", shotPath("").string());

    launch();
    std::istringstream lines(steps);
    auto result = driver_->run(lines);
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;

    auto navigation = delegate_->rootNavigationController();
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoDetailViewController>(navigation->topViewController()));
    auto start = PlayListManager::sharedInstance()->startVideo();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->title(), std::string("Tavo样片二 城市的早晨"));
    for (int step = 1; step <= 10; ++step) {
        auto shot = shotPath(platform::format("home-%d-", step));
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(shot.parent_path()))
            found = found || platform::hasPrefix(entry.path().filename().string(), shot.filename().string());
        EXPECT_TRUE(found) << shot;
    }
}

}  // namespace
}  // namespace tavo
