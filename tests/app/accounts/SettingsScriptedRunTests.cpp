// The settings pages' scripted run (docs/screenshots/settings/settings-run.txt) through the
// driver, against the in-process stand-in server. TAVO_SCREENSHOT_DIR=docs/screenshots/settings
// refreshes the committed screenshots; otherwise they go to the test's home.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "SettingsWorld.h"
#include "app/services/Tools.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ImageDiskCache.h"
#include "platform/services/UrlOpener.h"
#include "server/Site.h"

namespace tavo {
namespace {

using testing::SettingsTest;

// The names of the cached pictures that are not the featured apps' first icons.
std::vector<std::string> picturesOtherThanIcons(const std::string& baseUrl) {
    std::set<std::string> icons;
    for (int app = 101; app <= 105; ++app)
        icons.insert(Tools::md5(baseUrl + "/pic/promotion/700000" + std::to_string(app) + ".png"));
    std::vector<std::string> others;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(platform::ImageDiskCache::defaultFolder(), ec)) {
        std::string name = entry.path().filename().string();
        // An icon still being written shows as its atomic write's temporary, ".<name>.tmp-…".
        if (auto temporary = name.find(".tmp-"); name.starts_with(".") && temporary != std::string::npos)
            name = name.substr(1, temporary - 1);
        if (!icons.count(name)) others.push_back(entry.path().filename().string());
    }
    return others;
}

TEST_F(SettingsTest, TheScriptedRunChangesTheQualityClearsTheCacheSendsFeedbackFollowsAndOpensAStorePage) {
    const std::string script = readScript("settings", "settings-run.txt");
    ASSERT_FALSE(script.empty());
    std::istringstream lines(script);
    platform::Config::shared().set("outside.weibo.installed", platform::Value("1"));
    server_->site().outside().reset();
    ToastPresenter::setSink(nullptr);  // the toasts show on screen, where the script waits for them

    launch();
    auto result = driver_->run(lines);
    if (!result.ok) driver_->screenshot(shotPath("settings-run-failed.png"));
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;

    EXPECT_EQ(platform::UserDefaults::standard()->text("videoQuality"), std::optional<std::string>("normal"));
    // The feed's pictures went with the clearing; only the featured apps' icons came since.
    EXPECT_EQ(picturesOtherThanIcons(server_->baseUrl()), std::vector<std::string>{});
    const auto feedbacks = server_->site().clientApi().feedbacks();
    ASSERT_FALSE(feedbacks.empty());
    EXPECT_EQ(feedbacks.back().get("content").stringValue(), "体验问题;播放页面偶尔会卡一下，希望优化");
    EXPECT_EQ(feedbacks.back().get("email").stringValue(), "tavo@example.com");
    EXPECT_EQ(server_->site().outside().followedNames(), std::vector<std::string>{"Tavo网"});
    const auto& opened = platform::UrlOpener::sharedInstance()->openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "itms-apps://store.tavo.test/app/id700000102");
}

}  // namespace
}  // namespace tavo
