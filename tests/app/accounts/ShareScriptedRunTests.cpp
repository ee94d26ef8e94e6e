// The scripted run of the share panels (docs/screenshots/share/share-run.txt) through the
// driver against the in-process stand-in server. The panels are shown over the home screen:
// at each "# share" line the test binds the flow to the screen on top as a video share and
// opens the target panel, as a sharing screen does (the players' own share buttons have
// their run in players-run.txt).
// TAVO_SCREENSHOT_DIR=docs/screenshots/share refreshes the committed screenshots.
#include <gtest/gtest.h>

#include "app/accounts/ShareViewManager.h"
#include "app/services/Video.h"
#include "platform/services/OutsideServiceStandIn.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;

// What a video screen answers the flow: its playing video.
struct PlayingVideo : ShareViewManagerDelegate {
    std::shared_ptr<Video> video = Video::videoWithDictionary(Dictionary{
        {"title", "Tavo样片二"}, {"web_url", "http://tavo.test/u1/v_2.html"}, {"img", "http://pic.test/img.jpg"}});
    std::shared_ptr<Video> shareVideo() override { return video; }
    std::shared_ptr<VQTopicItem> currentTopicItem() override { return nullptr; }
};

class ShareScriptedRunTest : public ShellLaunchTest {
protected:
    void openShare() {
        auto flow = ShareViewManager::sharedInstance();
        flow->initWithViewController(delegate_->rootNavigationController()->topViewController(),
                                     ShareViewManager::kTypeVideo);
        flow->setDelegate(screen_);
        flow->addShareView();
    }
    std::shared_ptr<PlayingVideo> screen_ = std::make_shared<PlayingVideo>();
};

TEST_F(ShareScriptedRunTest, SharesToQQAndMoxtelAndCancelsOnce) {
    launch();
    runDriverScript(
        readScript("share", "share-run.txt"),
        [this](const std::string& line) -> std::function<void()> {
            if (line != "# share") return nullptr;
            return [this] { openShare(); };
        },
        "share-failed.png");
    bool qqSent = false;
    for (const Dictionary& sent : platform::OutsideServiceStandIn::outbox())
        qqSent = qqSent || (sent.get("service") == Value("qq") && sent.get("title") == Value("Tavo样片二"));
    EXPECT_TRUE(qqSent);
    const auto shares = server_->requestLog().entriesForPath("/moxtel/share/url");
    ASSERT_FALSE(shares.empty());
    EXPECT_EQ(shares.back().query.get("url"), Value("http://tavo.test/u1/v_2.html"));
    EXPECT_EQ(ShareViewManager::sharedInstance()->shareViewManagerUIType(), ShareViewManager::kNoPanel);
}

}  // namespace
}  // namespace tavo::testing
