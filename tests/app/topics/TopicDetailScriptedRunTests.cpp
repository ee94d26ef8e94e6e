// The topic detail screen's scripted run (docs/screenshots/topic-detail/topic-detail-run.txt)
// through the driver, against the in-process stand-in server, signed in as its demo account.
// TAVO_SCREENSHOT_DIR=docs/screenshots/topic-detail refreshes the committed screenshots;
// otherwise they go to the test's home.

#include <gtest/gtest.h>

#include <sstream>

#include "app/records/VQUploadVideo.h"
#include "app/services/StorageTools.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "app/transfer/VQTopicVideoManager.h"
#include "platform/foundation/Text.h"
#include "platform/net/Reachability.h"
#include "server/Site.h"
#include "tests/app/home/HomeTabWorld.h"

namespace tavo::testing {
namespace {

TEST_F(HomeTabTest, TheTopicDetailRunOpensBothKindsSwitchesTabsVotesCommentsAndShares) {
    const std::string steps = readScript("topic-detail", "topic-detail-run.txt");
    ASSERT_FALSE(steps.empty());

    ToastPresenter::setSink(nullptr);  // toasts show on screen
    const std::string account = server::StandInServer::demoAccount();
    StorageTools::saveValueWithKey("user_hex", server_->site().accounts().userHexOf(account));
    StorageTools::saveValueWithKey("userid", account);
    StorageTools::saveValueWithKey("nickname", "演示用户");
    // A recording of the first collect topic on its way up, as the camera leaves it.
    for (const auto& topic : server_->site().catalogue().topics()) {
        if (topic["topic_type"].stringValue() != "1") continue;
        auto upload = platform::make<VQUploadVideo>();
        upload->setV_md5("run-recording");
        upload->setStatus(0);
        upload->setUsername(account);
        upload->setTopic_id(topic["topic_id"].stringValue());
        upload->setSubject("我家猫咪的早晨");
        upload->setCreate_date(platform::Date::now());
        VQTopicVideoManager::sharedInstance()->syncWithUploadVideo(*upload);
        break;
    }
    launch();
    // The script's network kind is the one the app sees, as with --drive.
    driver_->setNetworkHandler([](int kind) { platform::Reachability::setForcedStatus(kind); });
    std::istringstream lines(steps);
    auto result = driver_->run(lines);
    platform::Reachability::setForcedStatus(std::nullopt);
    if (!result.ok) driver_->screenshot(shotPath("topic-detail-run-failed.png"));
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message << " (screen in "
                           << shotPath("topic-detail-run-failed.png") << ")";
}

}  // namespace
}  // namespace tavo::testing
