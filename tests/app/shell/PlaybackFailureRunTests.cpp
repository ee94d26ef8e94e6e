// The scripted run of a video opened while the site's server is down
// (docs/screenshots/playback/failure-run.txt), through the driver against the in-process
// stand-in server, whose down switch the script's "server down|up" lines work.
// TAVO_SCREENSHOT_DIR=docs/screenshots/playback refreshes the committed screenshots.
#include <gtest/gtest.h>

#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Video.h"
#include "platform/ui/Application.h"
#include "server/Site.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {
namespace {

class PlaybackFailureRunTest : public ShellLaunchTest {};

TEST_F(PlaybackFailureRunTest, TheOverlayItsRetryAndTheVideoPlaying) {
    launch();
    driver_->setServerHandler([this](bool up) {
        server_->faults().setDown(!up);
        return true;
    });
    auto step = [this](const std::string& line) -> std::function<void()> {
        if (line != "# the video plays") return nullptr;
        return [this] {
            const auto state = VideoPlayer::sharedInstance()->state();
            EXPECT_TRUE(state == VideoPlayer::kPlaying || state == VideoPlayer::kLoading) << state;
            // The retry asked the comment count again, which the failed request had left at 0.
            auto video = PlayListManager::sharedInstance()->playingVideo();
            ASSERT_TRUE(video && video->flvid());
            const auto count = server_->site().commentApi().thread(*video->flvid()).size();
            EXPECT_TRUE(driver_->findText("评论(" + std::to_string(count) + ")")) << count;
        };
    };
    runDriverScript(readScript("playback", "failure-run.txt"), step, "failure-failed.png");
    if (HasFatalFailure()) return;
    EXPECT_EQ(platform::Application::shared().statusBarStyle(), platform::StatusBarStyle::Default)
        << "the feed's own style is back";
}

}  // namespace
}  // namespace tavo::testing
