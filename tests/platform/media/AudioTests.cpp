#include <SDL2/SDL.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MusicPlayerController.h"
#include "tests/platform/media/MediaTestCase.h"

namespace platform::testing {
namespace {

class AudioTest : public MediaTestCase {};

TEST_F(AudioTest, VolumeIsClampedAndAnnouncedOnlyWhenItChanges) {
    auto music = MusicPlayerController::applicationMusicPlayer();
    music->setVolume(1.0f);
    std::vector<double> announced;
    auto watching = NotificationCenter::defaultCenter().addObserver(
        this, kSystemVolumeDidChangeNotification, nullptr, [&](const Notification& notification) {
            announced.push_back(notification.userInfo.get(kAudioVolumeNotificationParameter).doubleValue());
        });

    struct Step {
        float asked;
        float expected;
    };
    for (const Step& step : {Step{0.3f, 0.3f}, Step{0.3f, 0.3f}, Step{1.7f, 1.0f}, Step{-0.2f, 0.0f},
                             Step{std::nanf(""), 0.0f}, Step{0.8f, 0.8f}}) {
        music->setVolume(step.asked);
        EXPECT_FLOAT_EQ(music->volume(), step.expected) << step.asked;
    }
    ASSERT_EQ(announced.size(), 4u);  // 0.3, 1, 0, 0.8: repeats and not-a-number say nothing
    EXPECT_NEAR(announced[0], 0.3, 1e-6);
    EXPECT_EQ(announced[1], 1.0);
    EXPECT_EQ(announced[2], 0.0);
    EXPECT_NEAR(announced[3], 0.8, 1e-6);
    music->setVolume(1.0f);
}

TEST_F(AudioTest, SessionTakesThePlaybackCategory) {
    auto session = AudioSession::sharedInstance();
    EXPECT_EQ(session->category(), AudioSession::kCategorySoloAmbient);
    EXPECT_TRUE(session->setCategory(AudioSession::kCategoryPlayback).ok());
    EXPECT_EQ(session->category(), AudioSession::kCategoryPlayback);
    EXPECT_FALSE(session->setCategory("karaoke").ok());
    EXPECT_EQ(session->category(), AudioSession::kCategoryPlayback);
    session->setActive(false);
    EXPECT_FALSE(session->isActive());
    session->setActive(true);
}

TEST_F(AudioTest, LosingTheOutputPausesPlayersBeforeListenersHear) {
    auto item = PlayerItem::playerItemWithURL("file://" + inHome(clipFile()).string());
    auto player = QueuePlayer::queuePlayerWithItems({item});
    player->play();
    ASSERT_TRUE(waitForStatus(item, PlayerItem::StatusReadyToPlay));

    std::vector<std::pair<int, float>> heard;  // reason, the player's rate then
    auto listening = AudioSession::sharedInstance()->addRouteChangeListener(
        [&](int reason) { heard.emplace_back(reason, player->rate()); });
    // What SDL reports when the device in use goes away (headphones pulled out).
    SDL_Event removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.which = 2;
    removed.adevice.iscapture = 0;
    SDL_PushEvent(&removed);

    ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
    EXPECT_EQ(heard[0].first, AudioSession::kRouteChangeReasonOldDeviceUnavailable);
    EXPECT_EQ(heard[0].second, 0.0f);

    // A microphone going away is no route change of the output.
    removed.adevice.iscapture = 1;
    SDL_PushEvent(&removed);
    // SDL tells its event watchers inside SDL_PushEvent, and the output hands a removal to
    // the main loop: once the loop has run what is posted, a route change would be heard.
    RunLoop::main().drain();
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace platform::testing
