// The scripted run of a video opened while the site's server is down
// (docs/screenshots/playback/failure-run.txt), through the driver against the in-process
// stand-in server, whose down switch the script's "server down|up" lines work.
// TAVO_SCREENSHOT_DIR=docs/screenshots/playback refreshes the committed screenshots.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Video.h"
#include "platform/ui/Application.h"
#include "server/Fault.h"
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

// The scripted run of a server whose play information is null for every video
// (docs/screenshots/playback/null-play-info-run.txt): the page once skipped round its
// related lists for ever; now it ends on the load-failure overlay, having asked each video
// at most once, and so does the overlay's retry; after a trip to full screen the page shows
// the overlay again.
TEST_F(PlaybackFailureRunTest, NullPlayInformationForEveryVideoEndsOnTheOverlay) {
    launch();
    server_->faults().setForPath("/mobile/", server::Fault::setField("info", "null"));
    auto playInfoAsked = [this] {
        std::vector<std::string> paths;
        for (const auto& entry : server_->requestLog().entries())
            if (entry.path.starts_with("/mobile/")) paths.push_back(entry.path);
        return paths;
    };
    // A page that goes round again is never quiet, so every wait of the script would sit out
    // its real-time limit: past what the three runs may ask (each video once), the waits end
    // at once and the checks below fail.
    const std::size_t mostAsked = 3 * (server_->site().catalogue().videoIds().size() + 1);
    driver_->setQuietCheck([&] { return playInfoAsked().size() > mostAsked || appIsQuiet(); });
    auto askedOnce = [&](const std::vector<std::string>& asked) {
        EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size())
            << "no video was asked for twice";
    };
    std::vector<std::string> beforeTheRetry;
    auto step = [&](const std::string& line) -> std::function<void()> {
        if (line == "# the run has ended")
            return [&] {
                EXPECT_EQ(VideoPlayer::sharedInstance()->state(), VideoPlayer::kIdle);
                beforeTheRetry = playInfoAsked();
                ASSERT_GE(beforeTheRetry.size(), 1u);
                EXPECT_LE(beforeTheRetry.size(), server_->site().catalogue().videoIds().size());
                askedOnce(beforeTheRetry);
                EXPECT_TRUE(driver_->findText("重新加载"));
                driver_->advance(10);
                EXPECT_EQ(playInfoAsked().size(), beforeTheRetry.size()) << "nothing more is asked by itself";
            };
        if (line == "# the retry has ended")
            return [&] {
                // The retry asks for the video it stopped on, then goes on as the first run did
                // through what the related list has brought since, each video once.
                const auto all = playInfoAsked();
                ASSERT_GT(all.size(), beforeTheRetry.size());
                const std::vector<std::string> retried(all.begin() + std::ptrdiff_t(beforeTheRetry.size()), all.end());
                EXPECT_EQ(retried.front(), beforeTheRetry.back());
                askedOnce(retried);
                EXPECT_EQ(VideoPlayer::sharedInstance()->state(), VideoPlayer::kIdle);
                EXPECT_TRUE(driver_->findText("重新加载"));
                driver_->advance(10);
                EXPECT_EQ(playInfoAsked().size(), all.size()) << "nothing more is asked by itself";
            };
        if (line == "# back on the page")
            return [&] {
                EXPECT_EQ(VideoPlayer::sharedInstance()->state(), VideoPlayer::kIdle);
                EXPECT_TRUE(driver_->findText("重新加载")) << "the overlay, not a bare poster";
                const auto all = playInfoAsked();
                driver_->advance(10);
                EXPECT_EQ(playInfoAsked().size(), all.size()) << "nothing more is asked by itself";
            };
        return nullptr;
    };
    runDriverScript(readScript("playback", "null-play-info-run.txt"), step, "null-play-info-failed.png");
    driver_->setQuietCheck(&ShellLaunchTest::appIsQuiet);  // it names this test's locals
    server_->faults().clear();
}

}  // namespace
}  // namespace tavo::testing
