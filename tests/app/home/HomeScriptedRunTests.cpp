// The home tab's scripted run (docs/screenshots/home/home-run.txt) through the driver,
// against the in-process stand-in server. TAVO_SCREENSHOT_DIR=docs/screenshots/home
// refreshes the committed screenshots; otherwise they go to the test's home.

#include <gtest/gtest.h>

#include <sstream>

#include "HomeTabWorld.h"
#include "app/home/ChannelsVideosViewController.h"
#include "app/player/PlayListManager.h"
#include "app/services/Video.h"
#include "platform/foundation/Text.h"
#include "server/Fault.h"

namespace tavo {
namespace {

using testing::HomeTabTest;

class ScriptedRunTest : public HomeTabTest {
protected:
    // Launches the app and runs the committed script `name` of docs/screenshots/<folder>,
    // its screenshots going to the test's screenshot folder.
    void launchAndRun(const std::string& folder, const std::string& name) {
        const std::string steps = readScript(folder, name);
        ASSERT_FALSE(steps.empty()) << name;

        launch();
        std::istringstream lines(steps);
        auto result = driver_->run(lines);
        if (!result.ok) driver_->screenshot(shotPath(name + "-failed.png"));
        ASSERT_TRUE(result.ok) << name << " line " << result.line << ": " << result.message << " (screen in "
                               << shotPath(name + "-failed.png") << ")";
    }
};

TEST_F(ScriptedRunTest, TheScriptedRunGoesFromTheFeedThroughAChannelAndAVideoPageBack) {
    launchAndRun("home", "home-run.txt");
    if (HasFatalFailure()) return;

    // The video page came (the script waited for the tile's title on it) and went: leaving
    // ended the engine, which empties the play list.
    EXPECT_FALSE(PlayListManager::sharedInstance()->startVideo());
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

TEST_F(ScriptedRunTest, ANewUsersFirstLaunchGoesFromTheGuideToTheMovieChannel) {
    launchAndRun("first-launch", "first-launch.txt");
    if (HasFatalFailure()) return;
    auto home = std::dynamic_pointer_cast<HomeViewController>(mainScreen()->viewControllers().front());
    ASSERT_TRUE(home->channelsVideosVC());
    EXPECT_EQ(home->channelsVideosVC()->channel()->cid(), std::string("25"));
}

TEST_F(ScriptedRunTest, AFirstLaunchAgainstAFailingServerShowsTheFailures) {
    server_->faults().setForType("get_recommend_videos", server::Fault::errorWithCode(7));
    server_->faults().setForType("get_channel_videos", server::Fault::errorWithCode(7));
    ToastPresenter::setSink(nullptr);  // the server's words show on screen, as toasts do
    launchAndRun("first-launch", "failing-server.txt");
}

}  // namespace
}  // namespace tavo
