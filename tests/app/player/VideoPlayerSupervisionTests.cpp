#include <gtest/gtest.h>

#include <algorithm>

#include "VideoPlayerTestWorld.h"
#include "app/kit/ShellKeys.h"
#include "app/player/VQFullScreenActionManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "server/Fault.h"
#include "tests/support/TransfersSettled.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using server::Fault;

void postNotification(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }

class SupervisionTest : public VideoPlayerTest {
protected:
    // A video of the largest files, so that a slow server cannot keep up with playing.
    void openLargeVideo() {
        answerFor(kVideoId, answerWith({fileEntry("wvga", "8000", "m2")}));
        openVideo({{"flvid", kVideoId}});
    }
};

TEST_F(SupervisionTest, AStallOfAProgressiveFileReloadsAtTheSameSecond) {
    // The file trickles until the engine notices; the reload is served at full speed.
    server_->faults().setForPath("/media/m2/wvga.mp4", Fault::throttle(40'000));
    ToastPresenter::setSink([this](const Toast& toast) {
        toasts_.push_back(toast.text);
        server_->faults().clear();
    });
    openLargeVideo();
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    ASSERT_TRUE(pump([&] { return !toasts_.empty(); }, 30)) << "no stall noticed";
    EXPECT_EQ(toasts_.front(), platform::Bundle::main()->localizedString("slownetwork"));
    const double stalledAt = recorder_->positions.back();
    EXPECT_GT(stalledAt, 0);
    ASSERT_TRUE(pump([&] { return recorder_->count("loading") == 2 && engine_->state() == VideoPlayer::kPlaying; }));
    EXPECT_NEAR(engine_->currentPlaybackTime(), stalledAt, 1.0);
    EXPECT_EQ(engine_->playerItems().size(), 1u);
    ASSERT_TRUE(waitForCall("end", 30));
    EXPECT_EQ(toasts_.size(), 1u);
}

TEST_F(SupervisionTest, AStallWithoutNetworkEndsPaused) {
    server_->faults().setForPath("/media/m2/wvga.mp4", Fault::throttle(40'000));
    openLargeVideo();
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    setReachability(0);
    ASSERT_TRUE(waitForState(VideoPlayer::kPaused, 30));
    // On a loaded machine the trickle may already have stalled once while the network was
    // up ("slownetwork"); the stall without one is told once, and last.
    const std::string nonetwork = platform::Bundle::main()->localizedString("nonetwork");
    ASSERT_FALSE(toasts_.empty());
    EXPECT_EQ(std::count(toasts_.begin(), toasts_.end(), nonetwork), 1);
    EXPECT_EQ(toasts_.back(), nonetwork);
    EXPECT_EQ(recorder_->calls.back(), "pause");
}

TEST_F(SupervisionTest, TheStallTestAsksForARunningPlayerShortOfBuffer) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    engine_->pause();  // a paused player is never stalled
    EXPECT_TRUE(engine_->isAVPlayerCanPlay(3, 3.5));
    engine_->play();
    engine_->avPlayer()->setRate(0);  // as a run-dry buffer reads, with the state still playing
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    EXPECT_FALSE(engine_->isAVPlayerCanPlay(3, 3.5));
    EXPECT_TRUE(engine_->isAVPlayerCanPlay(0, 0));             // position 0
    EXPECT_TRUE(engine_->isAVPlayerCanPlay(3, 4.5));           // a second buffered ahead
    EXPECT_TRUE(engine_->isAVPlayerCanPlay(3, std::nan("")));  // no buffer figure
    EXPECT_TRUE(engine_->isAVPlayerCanPlay(engine_->playDuration(), engine_->playDuration()));  // the very end
}

TEST_F(SupervisionTest, TheStallTimerNudgesThePlayerOnOnceTheBufferIsBackThenStops) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    // The whole file buffered first: with the buffer short, the engine's own tick would take
    // the stop below for a stall of the network and load the file again.
    ASSERT_TRUE(pump([&] { return engine_->playableDuration() >= engine_->playDuration(); }));
    engine_->avPlayer()->setRate(0);  // held up, with the state still playing
    engine_->startTimer();
    ASSERT_TRUE(engine_->myTimer());
    ASSERT_TRUE(pump([&] { return !engine_->myTimer(); }));
    EXPECT_NE(engine_->avPlayer()->rate(), 0);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
}

TEST_F(SupervisionTest, StoppingEndsTheStallTimer) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    engine_->startTimer();
    engine_->stop();
    EXPECT_FALSE(engine_->myTimer());
}

TEST_F(SupervisionTest, ResigningActivePausesWithoutTellingAndActivationPlaysOn) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    recorder_->calls.clear();
    postNotification(platform::kApplicationWillResignActiveNotification);
    EXPECT_EQ(engine_->avPlayer()->rate(), 0);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    postNotification(platform::kApplicationDidBecomeActiveNotification);
    EXPECT_NE(engine_->avPlayer()->rate(), 0);
    EXPECT_TRUE(recorder_->calls.empty());
}

TEST_F(SupervisionTest, ActivationWhileAskingAsksAgainOnce) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    server_->faults().setForPath("/mobile/", Fault::delay(0.5).times(1));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_EQ(engine_->state(), VideoPlayer::kGettingUrl);
    postNotification(platform::kApplicationDidBecomeActiveNotification);
    EXPECT_EQ(recorder_->count("gettingUrl"), 2u);
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    ASSERT_TRUE(settleAfter(0));  // the first, late answer decides nothing
    EXPECT_EQ(recorder_->count("loading"), 1u);
}

TEST_F(SupervisionTest, LosingTheAudioOutputPausesTheMainVideoButNotAnAd) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    engine_->avPlayer()->pause();  // the platform has paused every player already
    postNotification(shell::kAudioRouteChangeNotification);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
    EXPECT_EQ(recorder_->calls.back(), "pause");
    engine_->stop();
    // The first cycle's own ad-switch answer ("0") must land before the switch is turned on,
    // or it overwrites the "1" and the next cycle has no ad.
    ASSERT_TRUE(testing::settleTransfers());

    StorageTools::saveValueWithKey("ad_switch", Value("1"));
    server_->site().ads().setSwitch(true);
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    ASSERT_TRUE(engine_->checkIsHaveAd());
    engine_->avPlayer()->pause();
    postNotification(shell::kAudioRouteChangeNotification);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    platform::RunLoop::main().advance(VideoPlayer::kRouteReplayDelay);
    EXPECT_NE(engine_->avPlayer()->rate(), 0);
}

TEST_F(SupervisionTest, MovingToACellularNetworkPausesAndAsks) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    StorageTools::saveValueWithKey("wwan", Value("YES"));
    StorageTools::saveValueWithKey("playState", Value("YES"));
    auto notifier = platform::Reachability::reachabilityForInternetConnection();
    notifier->startNotifier();
    setReachability(1);
    ASSERT_TRUE(pump([&] { return !prompts_.empty(); }, kRealTimeFailSafe));
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
    EXPECT_TRUE(VQFullScreenActionManager::sharedInstance()->isWWANDialogShow());
    prompts_[0].onCancelButton();
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
    notifier->stopNotifier();
}

}  // namespace
}  // namespace tavo::testing
