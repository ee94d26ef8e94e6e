// The home tab's scripted run (docs/screenshots/home/home-run.txt) through the driver,
// against the in-process stand-in server. TAVO_SCREENSHOT_DIR=docs/screenshots/home
// refreshes the committed screenshots; otherwise they go to the test's home.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HomeTabWorld.h"
#include "app/playback/PlayListManager.h"
#include "app/services/Video.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {

using testing::HomeTabTest;

TEST_F(HomeTabTest, TheScriptedRunGoesFromTheFeedThroughAChannelAndAVideoPageBack) {
    std::ifstream file(std::filesystem::path(TAVO_TEST_SOURCE_DIR) / "docs/screenshots/home/home-run.txt");
    ASSERT_TRUE(file);
    std::stringstream script;
    script << file.rdbuf();
    std::string steps = platform::replacingAll(script.str(), "docs/screenshots/home/", shotPath("").string());

    launch();
    std::istringstream lines(steps);
    auto result = driver_->run(lines);
    if (!result.ok) driver_->screenshot(shotPath("home-failed.png"));
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message << " (screen in " << shotPath("home-failed.png") << ")";

    // The video page came and went; the play list still holds the tile's video.
    auto start = PlayListManager::sharedInstance()->startVideo();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->title(), std::string("最新极限滑板慢镜头"));
    auto home = std::dynamic_pointer_cast<HomeViewController>(mainScreen()->viewControllers().front());
    EXPECT_EQ(home->selectedVC(), home->recommendVC());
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
