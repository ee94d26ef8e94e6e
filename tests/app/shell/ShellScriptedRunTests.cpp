// The scripted run of pushes and incoming addresses (docs/screenshots/shell/
// notifications-run.txt) through the driver against the in-process stand-in server: the
// test plays the phone's system at each "# deliver" line. TAVO_SCREENSHOT_DIR=
// docs/screenshots/shell refreshes the committed screenshots.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ShellLaunchWorld.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/services/LaunchOptions.h"
#include "server/Site.h"

namespace tavo::testing {
namespace {

class ShellScriptedRunTest : public ShellLaunchTest {
protected:
    // Runs the script, handing over each "# deliver push JSON" or "# deliver url URL" at
    // its place.
    void runScript(const std::string& name, const std::string& webOnlyTitle = {}) {
        std::string script = readScript("shell", name);
        script = platform::replacingAll(script, "{server}", server_->baseUrl());
        script = platform::replacingAll(script, "{web-only title}", webOnlyTitle);
        runDriverScript(
            script,
            [](const std::string& line) -> std::function<void()> {
                if (!line.starts_with("# deliver ")) return nullptr;
                return [message = line.substr(std::string("# deliver ").size())] {
                    auto& application = platform::Application::shared();
                    if (message.starts_with("push ")) {
                        auto payload = platform::json::parse(message.substr(5));
                        ASSERT_TRUE(payload && payload->isDictionary()) << message;
                        application.receiveRemoteNotification(payload->dictionary());
                    } else if (message.starts_with("url ")) {
                        application.openURLFromOtherApplication(message.substr(4));
                    }
                };
            },
            "shell-failed.png");
    }
};

TEST_F(ShellScriptedRunTest, PushesOfEachKindAndTheOwnSchemeReachTheRunningApp) {
    launch();
    runScript("notifications-run.txt");
    auto camera = std::dynamic_pointer_cast<VQCameraViewController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->topicId(), std::optional<std::string>("401"));
}

TEST_F(ShellScriptedRunTest, APushThatLaunchedTheAppOpensItsTargetOnceTheMainScreenIsUp) {
    platform::Dictionary aps{
        {"alert", "新话题：拍出你的城市"}, {"t", 4}, {"m", platform::Dictionary{{"n", "401"}, {"t", "1"}}}};
    launch({{platform::kLaunchOptionsRemoteNotificationKey, platform::Dictionary{{"aps", aps}}}});
    // No guide: the launch picture, then the main screen with the topic over it.
    ASSERT_TRUE(driver_->waitForText("话题详情", 600));
    driver_->advance(1);
    driver_->settle();  // the topic's banner and its participants' pictures
    driver_->advance(1);
    driver_->screenshot(shotPath("push-10-topic-at-launch.png"));
    EXPECT_EQ(delegate_->rootNavigationController()->viewControllers().size(), 2u);
}

TEST_F(ShellScriptedRunTest, AWebOnlyItemOpensTheBrowserItsLinkLeadsOnAndBackLeaves) {
    const auto& catalogue = server_->site().catalogue();
    std::string title;
    for (const auto& flvid : catalogue.channelVideos("2", "n")) {
        const auto* video = catalogue.video(flvid);
        if (video && video->get("m_copyright") == platform::Value("n")) {
            title = video->get("title").stringValue();
            break;
        }
    }
    ASSERT_FALSE(title.empty());
    launch();
    runScript("browser-run.txt", title);
    EXPECT_FALSE(delegate_->rootNavigationController()->presentedViewController());
    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
}

}  // namespace
}  // namespace tavo::testing
