// The full-screen player's scripted run (docs/screenshots/fullscreen/fullscreen-run.txt)
// through the driver, against the in-process stand-in server.
// TAVO_SCREENSHOT_DIR=docs/screenshots/fullscreen refreshes the committed screenshots;
// otherwise they go to the test's home.

#include <cstdlib>
#include <sstream>
#include <string>

#include "app/playback/VQFullScreenBottomView.h"
#include "app/playback/VQFullScreenQualityView.h"
#include "app/services/StorageTools.h"
#include "platform/ui/Driver.h"
#include "server/Site.h"
#include "tests/app/playback/FullScreenTestWorld.h"
#include "tests/support/DriverScript.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

class FullScreenScriptedRunTest : public FullScreenTest {
protected:
    std::filesystem::path shotFolder() const {
        const char* wanted = std::getenv("TAVO_SCREENSHOT_DIR");
        return wanted && *wanted ? std::filesystem::path(wanted) : home_ / "shots";
    }
    // The page's rotation: turning to landscape hands the video to the full-screen player.
    void installPage(platform::Driver& driver) {
        driver.setRotateHandler([this](platform::DeviceOrientation orientation) {
            platform::Application::shared().setDeviceOrientation(orientation);
            if (!platform::isLandscape(orientation)) return;
            // The page may have handed the video over itself.
            platform::RunLoop::main().drain();
            if (auto shown = std::dynamic_pointer_cast<VQFullScreenViewController>(window_->visibleViewController())) {
                player_ = shown;
                return;
            }
            if (window_->visibleViewController() != page_) return;
            StorageTools::saveValueWithKey("direction", platform::Value(std::to_string(int(orientation))));
            openPlayer();
        });
        driver.setLeastRealWait(kRealTimeFailSafe);  // a loaded machine's slower decoding is waited for
        driver.setQuietCheck([this] {
            auto state = engine_->state();
            return state == VideoPlayer::kPlaying || state == VideoPlayer::kPaused;
        });
    }
    // The script's "# back to the start": the engine seeks to the start, and the slider shows
    // it (the tick of the landed seek), the app's clock standing.
    void backToTheStart() {
        engine_->setCurrentPlaybackTime(0);
        ASSERT_TRUE(waitForEvent([this] { return player_->fullScreenBottomView()->slider()->value() < 0.1; }))
            << "the slider went back to the start";
    }
    // Runs the script's lines, calling the hook at its line.
    void runScript(platform::Driver& driver, const std::string& script) {
        std::istringstream lines(script);
        std::string line;
        std::stringstream part;
        int partStart = 0;
        int read = 0;
        auto runPart = [&] {
            auto result = driver.run(part);
            if (!result.ok) driver.screenshot(shotFolder() / "fullscreen-failed.png");
            ASSERT_TRUE(result.ok) << "line " << partStart + result.line << ": " << result.message;
        };
        while (std::getline(lines, line)) {
            ++read;
            if (line != kBackToTheStart) {
                part << line << "\n";
                continue;
            }
            runPart();
            if (HasFatalFailure()) return;
            backToTheStart();
            if (HasFatalFailure()) return;
            part.str("");
            part.clear();
            partStart = read;
        }
        runPart();
    }

    static constexpr const char* kBackToTheStart = "# back to the start";
};

TEST_F(FullScreenScriptedRunTest, FromThePageToFullScreenAndBack) {
    const std::string script = readDriverScript("fullscreen", "fullscreen-run.txt", shotFolder());
    ASSERT_FALSE(script.empty());
    std::filesystem::create_directories(shotFolder());

    // The test's own video is no catalogue video: it gets the first channel's videos as its
    // related list, so the side panel has something to show.
    const auto& cid = server_->site().catalogue().channels().front().dictionary().get("cid").stringValue();
    server_->site().videoApi().setRelated(kVideoId, server_->site().catalogue().channelVideos(cid, "n"));
    // Nor has it a detail page of its own: the details panel shows this one.
    server_->site().videoApi().setDetail(
        kVideoId, {{"flvid", kVideoId},
                   {"title", "全屏测试视频"},
                   {"times", "128456"},
                   {"nickname", "Tavo出品"},
                   {"tname", "原创"},
                   {"area", "内地"},
                   {"lname", "普通话"},
                   {"introduce", "一段八秒的测试画面：彩条、走动的时间码和一声正弦音，用来试全屏播放的每一个手势。"}});
    playOnThePage();
    platform::Driver driver(renderer_);
    installPage(driver);
    runScript(driver, script);
    ASSERT_FALSE(HasFatalFailure());

    // Back on the page: the engine plays on in standard quality, handed back.
    EXPECT_FALSE(player_->presentingViewController());
    EXPECT_EQ(engine_->quality(), "qvga");
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    EXPECT_TRUE(engine_->delegate());  // the page took the engine back
    EXPECT_TRUE(std::filesystem::exists(shotFolder() / "fullscreen-10-back-on-page.png"));
}

}  // namespace
}  // namespace tavo::testing
