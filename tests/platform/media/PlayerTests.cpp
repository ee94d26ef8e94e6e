#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/FrameSink.h"
#include "platform/media/MediaPipeline.h"
#include "tests/platform/media/MediaTestCase.h"
#include "tests/platform/media/TestServer.h"

namespace platform::testing {
namespace {

class PlayerTest : public MediaTestCase {
protected:
    void SetUp() override {
        MediaTestCase::SetUp();
        server.serve("/clip.mp4", readFile(clipFile()));
    }

    // Collects the did-play-to-end notifications.
    Subscription recordEnds(std::vector<std::shared_ptr<Object>>& ended) {
        return NotificationCenter::defaultCenter().addObserver(
            this, kPlayerItemDidPlayToEndTimeNotification, nullptr,
            [&ended](const Notification& notification) { ended.push_back(notification.object); });
    }

    TestServer server;
};

TEST_F(PlayerTest, ItemTurnsReadyWithTheDurationAndABufferedRange) {
    auto item = PlayerItem::playerItemWithURL(server.url("/clip.mp4"));
    std::vector<int> statuses;
    auto watching = item->observeStatus([&](int status) { statuses.push_back(status); });
    EXPECT_TRUE(std::isnan(item->duration().seconds()));

    auto player = QueuePlayer::queuePlayerWithItems({item});
    ASSERT_TRUE(waitForStatus(item, PlayerItem::StatusReadyToPlay));
    EXPECT_EQ(statuses, (std::vector<int>{0, 1}));
    EXPECT_NEAR(item->duration().seconds(), 2.0, 0.05);
    EXPECT_EQ(item->duration().timescale, MediaTime::kNanosecondTimescale);
    ASSERT_TRUE(waitFor([&] {
        auto ranges = item->loadedTimeRanges();
        return !ranges.empty() && ranges[0].duration.seconds() > 1.9;
    }));
    EXPECT_EQ(item->loadedTimeRanges()[0].start.seconds(), 0);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(player->currentTime(), MediaTime::zero());
}

// The demuxer, the video thread and the picture queue between them lose no picture and
// repeat none: every picture of the clip comes once and in order, from the first on.
TEST_F(PlayerTest, EveryPictureOfTheClipComesOnceInOrder) {
    auto pipeline = MediaPipeline::start(server.url("/clip.mp4"), nullptr);
    auto& pictures = pipeline->videoFrames();
    std::vector<double> times;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // a hung test's end
    while (!pictures.drained(0) && std::chrono::steady_clock::now() < deadline) {
        pictures.waitForEntry(0, 0.05);
        while (auto picture = pictures.pop(0)) times.push_back(picture->presentationTime);
    }
    pipeline->stop();
    ASSERT_EQ(times.size(), 50u);  // 2 s at 25 pictures a second
    EXPECT_EQ(times.front(), 0);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.04, 0.001) << i;
}

TEST_F(PlayerTest, PlayingRunsThePeriodicObserverAndEndsTheItem) {
    auto item = PlayerItem::playerItemWithURL(server.url("/clip.mp4"));
    auto player = QueuePlayer::queuePlayerWithItems({item});
    std::vector<double> ticks;
    auto token = player->addPeriodicTimeObserver(MediaTime::withSeconds(0.5),
                                                 [&](MediaTime time) { ticks.push_back(time.seconds()); });
    std::vector<std::shared_ptr<Object>> ended;
    auto endSubscription = recordEnds(ended);
    player->play();
    EXPECT_EQ(player->rate(), 1);

    ASSERT_TRUE(waitFor([&] { return !ended.empty(); }));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], item);
    // Calls at the start, during play and at the end. A call tells the time when the main
    // thread runs it, and ticks that come while it is busy are taken together, so a starved
    // machine may leave whole half seconds without one: only their order, the start, one
    // call during play and the end are the observer's own doing.
    ASSERT_GE(ticks.size(), 3u) << ::testing::PrintToString(ticks);
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end())) << ::testing::PrintToString(ticks);
    EXPECT_EQ(ticks.front(), 0);
    EXPECT_GE(ticks.back(), 1.5) << ::testing::PrintToString(ticks);
    EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(), [&](double t) { return t > 0 && t < ticks.back(); }))
        << "no call during play: " << ::testing::PrintToString(ticks);
    EXPECT_GT(player->videoOutput()->presentedCount(), 40u);  // 50 pictures in the clip
    // The queue advanced past its only item and stopped.
    EXPECT_EQ(player->currentItem(), nullptr);
    EXPECT_EQ(player->rate(), 0);

    player->removeTimeObserver(token);
    EXPECT_EQ(player->currentTime(), MediaTime::zero());
}

TEST_F(PlayerTest, SeekLandsAtTheTargetThroughRangeRequests) {
    // The index sits at the end of this file, so the reader must jump around in it.
    server.serve("/tail.mp4", readFile(tailIndexedClipFile()));
    auto item = PlayerItem::playerItemWithURL(server.url("/tail.mp4"));
    auto player = QueuePlayer::queuePlayerWithItems({item});
    ASSERT_TRUE(waitForStatus(item, PlayerItem::StatusReadyToPlay));

    std::vector<bool> completions;
    player->seekToTime(MediaTime::withSeconds(1.3), [&](bool finished) { completions.push_back(finished); });
    EXPECT_NEAR(player->currentTime().seconds(), 1.3, 1e-6);
    ASSERT_TRUE(waitFor([&] { return !completions.empty(); }));
    EXPECT_EQ(completions, std::vector<bool>{true});
    // Paused, the picture at the new position is shown; it lies within one key-frame
    // interval (1 s) before the target at most.
    ASSERT_TRUE(waitFor([&] { return !player->videoOutput()->latestFrame().empty(); }));
    double shown = player->videoOutput()->latestFrame().presentationTime;
    EXPECT_LE(shown, 1.3 + 0.05);
    EXPECT_GT(shown, 1.3 - 1.0);
    EXPECT_NEAR(player->currentTime().seconds(), 1.3, 1e-6);

    // A later seek cuts an earlier one short.
    std::vector<bool> first, second;
    player->seekToTime(MediaTime::withSeconds(0.2), [&](bool finished) { first.push_back(finished); });
    player->seekToTime(MediaTime::withSeconds(0.6), [&](bool finished) { second.push_back(finished); });
    ASSERT_TRUE(waitFor([&] { return !second.empty(); }));
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(PlayerTest, ARunDryBufferDropsTheRateToZeroUntilDataComes) {
    Bytes clip = readFile(clipFile());
    server.serve("/slow.mp4", clip);
    server.pauseOnce("/slow.mp4", clip.size() * 2 / 5);  // until the test lets it go on
    auto item = PlayerItem::playerItemWithURL(server.url("/slow.mp4"));
    auto player = QueuePlayer::queuePlayerWithItems({item});
    std::vector<std::shared_ptr<Object>> ended;
    auto endSubscription = recordEnds(ended);
    std::vector<float> ratesSeen;  // what a periodic observer finds
    player->addPeriodicTimeObserver(MediaTime::withSeconds(1), [&](MediaTime) { ratesSeen.push_back(player->rate()); });
    player->play();

    ASSERT_TRUE(waitFor([&] { return player->rate() == 0 || !ended.empty(); }));
    ASSERT_TRUE(ended.empty()) << "played through without running dry";
    // Observers hear of the stop though the time stands still.
    ASSERT_TRUE(waitFor([&] { return !ratesSeen.empty() && ratesSeen.back() == 0; }));
    const double stalledAt = player->currentTime().seconds();
    EXPECT_GT(stalledAt, 0.1);
    EXPECT_LT(stalledAt, 1.5);
    server.resumeBody("/slow.mp4");
    ASSERT_TRUE(waitFor([&] { return player->rate() == 1 || !ended.empty(); }));
    EXPECT_TRUE(ended.empty());
    ASSERT_TRUE(waitFor([&] { return !ended.empty(); }));
}

// Reading on waits until the first picture is on screen, so on a busy machine the next
// picture comes more than an interval after it. The clock waits for that picture: here its
// bytes come late, playback waits for them where it is, and no stall is told.
TEST_F(PlayerTest, BytesLateAfterTheFirstPictureAreNoStall) {
    Bytes clip = readFile(clipFile());
    server.serve("/late.mp4", clip);
    // The first picture's packet ends before this byte, the next picture's starts after it.
    server.pauseOnce("/late.mp4", 9600, 0.5);
    auto item = PlayerItem::playerItemWithURL(server.url("/late.mp4"));
    auto player = QueuePlayer::queuePlayerWithItems({item});
    std::vector<std::shared_ptr<Object>> ended;
    auto endSubscription = recordEnds(ended);
    std::vector<float> ratesSeen;  // a stall is told to the observers as a change of the rate
    player->addPeriodicTimeObserver(MediaTime::withSeconds(1), [&](MediaTime) { ratesSeen.push_back(player->rate()); });
    player->play();

    ASSERT_TRUE(waitFor([&] { return player->videoOutput()->presentedCount() > 0; }));
    EXPECT_EQ(player->videoOutput()->latestFrame().presentationTime, 0);
    // The next picture (at 0.04 s, 25 a second) is not in yet: the pause lies between them.
    ASSERT_TRUE(waitForStatus(item, PlayerItem::StatusReadyToPlay));
    auto loaded = item->loadedTimeRanges();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_LT(loaded[0].duration.seconds(), 0.08);
    ASSERT_TRUE(waitFor([&] { return player->videoOutput()->presentedCount() > 1 || player->rate() == 0; }));
    ASSERT_EQ(player->rate(), 1) << "ran dry waiting for the second picture";
    ASSERT_TRUE(waitFor([&] { return !ended.empty() || player->rate() == 0; }));
    EXPECT_FALSE(ended.empty());
    EXPECT_EQ(std::count(ratesSeen.begin(), ratesSeen.end(), 0.0f), 0);
    EXPECT_GT(player->videoOutput()->presentedCount(), 40u);  // 50 pictures in the clip
}

TEST_F(PlayerTest, PauseStopsTheClockAndPlayGoesOnFromThere) {
    auto item = PlayerItem::playerItemWithURL("file://" + inHome(clipFile()).string());
    auto player = QueuePlayer::queuePlayerWithItems({item});
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > 0.3; }));
    std::vector<double> told;
    player->addPeriodicTimeObserver(MediaTime::withSeconds(10), [&](MediaTime now) { told.push_back(now.seconds()); });
    player->pause();
    EXPECT_EQ(player->rate(), 0);
    EXPECT_TRUE(told.empty());  // on a later turn, not inside pause()
    const double pausedAt = player->currentTime().seconds();
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(player->currentTime().seconds(), pausedAt);
    // A presenter behind the clock on a loaded machine may still put up the pictures that
    // fell due before the pause; none after it.
    ASSERT_GT(player->videoOutput()->presentedCount(), 0u);
    EXPECT_LE(player->videoOutput()->latestFrame().presentationTime, pausedAt);
    // The stop is told though no 10 s went by (a tick from before the pause may come too).
    ASSERT_FALSE(told.empty());
    for (double time : told) EXPECT_EQ(time, pausedAt);

    player->play();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > pausedAt + 0.1; }));
    EXPECT_LT(player->currentTime().seconds(), pausedAt + 1.0);  // no jump over the pause
}

TEST_F(PlayerTest, SoundOnlyItemIsPacedByItsSound) {
    auto item = PlayerItem::playerItemWithURL("file://" + inHome(soundOnlyFile()).string());
    auto player = QueuePlayer::queuePlayerWithItems({item});
    std::vector<std::shared_ptr<Object>> ended;
    auto endSubscription = recordEnds(ended);
    player->seekToTime(MediaTime::withSeconds(1.5));
    player->play();
    ASSERT_TRUE(waitForStatus(item, PlayerItem::StatusReadyToPlay));
    EXPECT_NEAR(item->duration().seconds(), 2.0, 0.05);
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > 1.6 || !ended.empty(); }));
    EXPECT_TRUE(ended.empty());  // still playing: the clock runs on real time
    ASSERT_TRUE(waitFor([&] { return !ended.empty(); }));
    EXPECT_EQ(player->videoOutput()->presentedCount(), 0u);
}

TEST_F(PlayerTest, QueuedItemsPlayInTurnAndEachPostsItsEnd) {
    auto first = PlayerItem::playerItemWithURL(server.url("/clip.mp4"));
    auto second = PlayerItem::playerItemWithURL("file://" + inHome(clipFile()).string());
    auto player = QueuePlayer::queuePlayerWithItems({first, second});
    EXPECT_EQ(player->currentItem(), first);
    std::vector<std::shared_ptr<Object>> ended;
    auto endSubscription = recordEnds(ended);
    std::vector<int> secondStatuses;
    auto watching = second->observeStatus([&](int status) { secondStatuses.push_back(status); });
    // Only the last second of the first item: a seek before it is ready is kept for later.
    player->seekToTime(MediaTime::withSeconds(1.0));
    player->play();

    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
    EXPECT_EQ(ended[0], first);
    EXPECT_EQ(player->currentItem(), second);
    EXPECT_EQ(player->items().size(), 1u);
    ASSERT_TRUE(waitFor([&] { return ended.size() == 2; }));
    EXPECT_EQ(ended[1], second);
    EXPECT_EQ(secondStatuses, (std::vector<int>{0, 1}));
}

TEST_F(PlayerTest, RemovingItemsChangesTheCurrentItem) {
    auto first = PlayerItem::playerItemWithURL(server.url("/clip.mp4"));
    auto second = PlayerItem::playerItemWithURL(server.url("/clip.mp4?2"));
    auto third = PlayerItem::playerItemWithURL(server.url("/clip.mp4?3"));
    auto player = QueuePlayer::queuePlayerWithItems({first, third});
    player->insertItem(second, first);
    EXPECT_EQ(player->items(), (std::vector<std::shared_ptr<PlayerItem>>{first, second, third}));

    player->removeItem(second);
    EXPECT_EQ(player->currentItem(), first);
    player->advanceToNextItem();
    EXPECT_EQ(player->currentItem(), third);
    ASSERT_TRUE(waitForStatus(third, PlayerItem::StatusReadyToPlay));
    player->removeAllItems();
    EXPECT_EQ(player->currentItem(), nullptr);
    EXPECT_EQ(player->currentTime(), MediaTime::zero());

    bool finished = true;
    player->seekToTime(MediaTime::withSeconds(1), [&](bool done) { finished = done; });
    RunLoop::main().drain();
    EXPECT_FALSE(finished);
}

TEST_F(PlayerTest, HlsPlaylistOverHttpTurnsReadyAndSeeks) {
    for (const auto& entry : std::filesystem::directory_iterator(hlsFolder())) {
        bool playlist = entry.path().extension() == ".m3u8";
        server.serve("/hls/" + entry.path().filename().string(), readFile(entry.path()),
                     playlist ? "application/vnd.apple.mpegurl" : "video/mp2t");
    }
    auto item = PlayerItem::playerItemWithURL(server.url("/hls/playlist.m3u8"));
    auto player = QueuePlayer::queuePlayerWithItems({item});
    ASSERT_TRUE(waitForStatus(item, PlayerItem::StatusReadyToPlay));
    EXPECT_NEAR(item->duration().seconds(), 2.0, 0.1);
    ASSERT_TRUE(waitFor([&] { return !player->videoOutput()->latestFrame().empty(); }));
    EXPECT_NEAR(player->videoOutput()->latestFrame().presentationTime, 0, 0.05);

    bool landed = false;
    player->seekToTime(MediaTime::withSeconds(1.5), [&](bool finished) { landed = finished; });
    ASSERT_TRUE(waitFor([&] { return landed; }));
    double shown = player->videoOutput()->latestFrame().presentationTime;
    EXPECT_LE(shown, 1.5 + 0.05);
    EXPECT_GT(shown, 0.5);
}

}  // namespace
}  // namespace platform::testing
