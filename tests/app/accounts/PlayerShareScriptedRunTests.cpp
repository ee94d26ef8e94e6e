// The scripted run of sharing from the two players (docs/screenshots/share/players-run.txt):
// the real video page and full-screen player from the home feed, their share buttons, the
// microblog's web share with the text panel, against the in-process stand-in server.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/accounts/ShareViewManager.h"
#include "app/player/VideoPlayer.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/accounts/WebConsentPage.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {
namespace {

class PlayerShareScriptedRunTest : public ShellLaunchTest {
protected:
    std::function<void()> stepFor(const std::string& line) {
        if (line == "# in the browser: 授权") return [this] { agreeOnWebConsentPage(server_->baseUrl()); };
        if (line == "# the video plays")
            return [] {
                // The ad and the video come from the decoder in real time.
                const bool playing = platform::RunLoop::main().runUntil(
                    [] {
                        auto engine = VideoPlayer::sharedInstance();
                        return engine->state() == VideoPlayer::kPlaying && !engine->checkIsHaveAd() &&
                               engine->currentPlaybackTime() >= 0.5;
                    },
                    60);
                ASSERT_TRUE(playing);
            };
        return nullptr;
    }
    bool posted(const std::string& text) const {
        const auto statuses = server_->site().outside().postedStatuses();
        return std::any_of(statuses.begin(), statuses.end(),
                           [&](const std::string& status) { return status.rfind(text, 0) == 0; });
    }
};

TEST_F(PlayerShareScriptedRunTest, SharesToTheMicroblogFromThePageAndFromFullScreen) {
    server_->site().outside().reset();
    launch();
    // As a shown window does before each frame, so that a tap finds the buttons of a screen
    // that has just turned where the user sees them.
    driver_->setPump([] {
        for (const auto& window : platform::Window::visibleWindows()) window->layoutIfNeeded();
    });
    runDriverScript(
        readScript("share", "players-run.txt"), [this](const std::string& line) { return stepFor(line); },
        "players-failed.png");
    EXPECT_TRUE(posted("Tavo样片一 彩条与音调，推荐给大家 "));
    EXPECT_TRUE(posted("Tavo样片一 彩条与音调，全屏看更过瘾 "));
    auto flow = ShareViewManager::sharedInstance();
    EXPECT_EQ(flow->shareViewManagerUIType(), ShareViewManager::kNoPanel);
    EXPECT_EQ(VideoPlayer::sharedInstance()->state(), VideoPlayer::kPlaying) << "each send resumed the video";
}

}  // namespace
}  // namespace tavo::testing
