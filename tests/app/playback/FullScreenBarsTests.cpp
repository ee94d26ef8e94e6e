#include <algorithm>

#include "app/playback/VQFullScreenBottomView.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/services/StorageTools.h"
#include "platform/graphics/BundleImages.h"
#include "server/StandInServer.h"
#include "tests/app/playback/FullScreenTestWorld.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

// Counts the requests for a login instead of opening a screen, so a test can tell being asked once
// from being asked again.
struct LoginAsker : VQFullScreenBottomViewDelegate {
    int asked = 0;
    void showLoginVC() override { ++asked; }
};

// The bottom bar alone, over a catalogue video of the stand-in site.
class FullScreenBarsTest : public FullScreenTest {
protected:
    // The base set-up comes first because the catalogue is read from server_, and the video is
    // open before the bar is built and appears.
    void SetUp() override {
        FullScreenTest::SetUp();
        flvid_ = server_->site().catalogue().channelVideos("1", "").front();
        openVideo({{"flvid", flvid_}, {"totaltime", "8000"}});
        bar_ = platform::make<VQFullScreenBottomView>(platform::Rect{0, 274, 568, 46});
        bar_->setDelegate(asker_);
        bar_->viewDidAppear();
    }
    void signIn() {
        account_ = server::StandInServer::demoAccount();
        StorageTools::saveValueWithKey("user_hex", platform::Value(server_->site().accounts().userHexOf(account_)));
        // The account is shared demo data, so this video is taken out of its favourites; otherwise
        // the first press could be answered as a repeat.
        server_->site().userLists().deleteCollections(account_, {flvid_});
    }
    // Presses the favourite button and waits for the toast it ends with.
    std::string favourite() {
        // Toasts are counted rather than compared by text, since two presses may end in the same
        // words. A wait that runs out returns an empty string, which fails the caller's
        // comparison.
        const auto before = toasts_.size();
        bar_->addCollection(bar_->favButton().get());
        pump([&] { return toasts_.size() > before; }, kRealTimeFailSafe);
        return toasts_.size() > before ? toasts_.back() : "";
    }
    std::shared_ptr<platform::Image> favouritePicture() {
        return bar_->favButton()->imageForState(platform::ControlStateNormal);
    }

    std::string flvid_, account_;
    std::shared_ptr<VQFullScreenBottomView> bar_;
    std::shared_ptr<LoginAsker> asker_ = std::make_shared<LoginAsker>();
};

TEST_F(FullScreenBarsTest, AVideoIsPraisedOnceAndASecondPraiseOnlySaysSo) {
    bar_->praiseAction(nullptr);
    EXPECT_TRUE(board()->isPrase());
    EXPECT_EQ(bar_->praiseButton()->imageForState(platform::ControlStateNormal),
              platform::imageNamed("bottom_ic_zan_collected"));
    EXPECT_TRUE(toasts_.empty());
    bar_->praiseAction(nullptr);
    EXPECT_EQ(toasts_, (std::vector<std::string>{"已经顶过此视频咯"}));
}

TEST_F(FullScreenBarsTest, TheFavouriteAnswersDecideFlagPictureAndToast) {
    signIn();
    EXPECT_EQ(favourite(), "收藏成功");
    EXPECT_TRUE(board()->isCollect());
    EXPECT_EQ(favouritePicture(), platform::imageNamed(fullscreen::kCollected));
    auto collected = server_->site().userLists().collections(account_);  // the demo account may hold others
    EXPECT_NE(std::find(collected.begin(), collected.end(), flvid_), collected.end());

    EXPECT_EQ(favourite(), "忘记了吗？你已经收藏过咯。") << "nothing is sent again";

    // Only the local flag is cleared; the server still holds the favourite from the first press,
    // so the next request gets the already-collected answer.
    board()->setIsCollect(false);  // a new play of the same video
    bar_->viewDidAppear();
    EXPECT_EQ(favouritePicture(), platform::imageNamed(fullscreen::kNotCollected));
    EXPECT_EQ(favourite(), "你已经收藏此视频");
    EXPECT_FALSE(board()->isCollect()) << "so the next press asks the server again";
    EXPECT_EQ(favouritePicture(), platform::imageNamed(fullscreen::kCollected));
}

TEST_F(FullScreenBarsTest, SignedOutTheFavouriteAsksForTheLoginAndWithoutNetworkItOnlyToasts) {
    bar_->addCollection(nullptr);
    EXPECT_EQ(asker_->asked, 1);
    EXPECT_TRUE(toasts_.empty());
    setReachability(0);
    // Signing in writes the stored value and the server's lists directly, so it works with the
    // network off.
    signIn();
    bar_->addCollection(nullptr);
    EXPECT_EQ(asker_->asked, 1);
    ASSERT_EQ(toasts_.size(), 1u);
    EXPECT_FALSE(board()->isCollect());
}

TEST_F(FullScreenBarsTest, AVideoUnderASecondKeepsTheSliderAndItsBufferAtTheStart) {
    // The total is in milliseconds: 800 makes zero whole seconds, so there is no length to divide
    // by.
    openVideo({{"flvid", flvid_}, {"totaltime", "800"}});
    bar_->freshDurationLabel(0.5);
    bar_->freshSliderCache(0.7);
    EXPECT_EQ(bar_->slider()->value(), 0);
    EXPECT_EQ(bar_->slider()->cacheValue(), 0);
    EXPECT_EQ(bar_->timeLabel()->text(), "00:00/00:00");
    openVideo({{"flvid", flvid_}, {"totaltime", "8000"}});
    bar_->freshDurationLabel(2);
    EXPECT_DOUBLE_EQ(bar_->slider()->value(), 0.25);
    EXPECT_EQ(bar_->timeLabel()->text(), "00:02/00:08");
    board()->setSliderTouch(true);  // a finger holds the slider: it stays where it is
    // Six of eight seconds would put the slider at 0.75 if the touch flag were ignored.
    bar_->freshDurationLabel(6);
    EXPECT_DOUBLE_EQ(bar_->slider()->value(), 0.25);
}

}  // namespace
}  // namespace tavo::testing
