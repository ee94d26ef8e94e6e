#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/FrameSink.h"
#include "tests/platform/media/MediaTestCase.h"
#include "tests/platform/media/MovieProbe.h"
#include "tests/platform/media/TestServer.h"
#include "tests/support/DamagedMovies.h"

namespace platform::testing {
namespace {

class PlayerFailureTest : public MediaTestCase {
protected:
    // Loads `url` as the only item and waits for it to settle.
    std::shared_ptr<PlayerItem> load(const std::string& url) {
        auto item = PlayerItem::playerItemWithURL(url);
        player = QueuePlayer::queuePlayerWithItems({item});
        player->play();
        waitFor([&] { return item->status() != PlayerItem::StatusUnknown; });
        return item;
    }

    // An item played as the only one, with what it told: its statuses and the ends of items.
    struct Played {
        std::shared_ptr<PlayerItem> item;
        std::vector<int> statuses;
        std::vector<std::shared_ptr<Object>> ended;
        Subscription watchingEnds, watchingStatus;
    };
    std::unique_ptr<Played> play(const std::string& url) {
        auto played = std::make_unique<Played>();
        Played* told = played.get();
        played->watchingEnds = NotificationCenter::defaultCenter().addObserver(
            this, kPlayerItemDidPlayToEndTimeNotification, nullptr,
            [told](const Notification& notification) { told->ended.push_back(notification.object); });
        played->item = PlayerItem::playerItemWithURL(url);
        played->watchingStatus = played->item->observeStatus([told](int status) { told->statuses.push_back(status); });
        player = QueuePlayer::queuePlayerWithItems({played->item});
        player->play();
        return played;
    }
    // Until the item failed or an item ended.
    bool failedOrEnded(const Played& played) {
        return waitFor([&] { return played.item->status() == PlayerItem::StatusFailed || !played.ended.empty(); });
    }

    std::filesystem::path writeInHome(const std::string& name, const Bytes& bytes) {
        auto path = paths::documents() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    TestServer server;
    std::shared_ptr<QueuePlayer> player;
};

// Noise that is the same in every run: random bytes now and then probe as some format
// (a run of MPEG audio sync words, say) and the item plays instead of failing.
Bytes noise(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
    return bytes;
}

TEST_F(PlayerFailureTest, UnplayableSourcesTurnTheItemFailed) {
    Bytes clip = readFile(clipFile());
    Bytes truncated(clip.begin(), clip.begin() + 300);  // the index cut off in the middle
    server.serve("/noise.mp4", noise(64 * 1024, 7));
    server.serve("/truncated.mp4", truncated);
    server.serve("/page.mp4", "<html><body>Server error</body></html>", "text/html");
    auto outside = std::filesystem::temp_directory_path() / "tavo-outside-home.mp4";
    std::filesystem::copy_file(clipFile(), outside, std::filesystem::copy_options::overwrite_existing);

    // `refused`: the address is never opened at all; otherwise opening it fails.
    struct Case {
        std::string name;
        std::string url;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"404", server.url("/missing.mp4"), false},
        {"random bytes", server.url("/noise.mp4"), false},
        {"truncated", server.url("/truncated.mp4"), false},
        {"html page", server.url("/page.mp4"), false},
        {"nobody listening", "http://127.0.0.1:1/clip.mp4", false},
        {"corrupt local file", "file://" + writeInHome("corrupt.mp4", noise(32 * 1024, 11)).string(), false},
        {"local file outside the home", "file://" + outside.string(), true},
        {"plain path outside the home", outside.string(), true},
        {"escape with dot-dot", "file://" + (paths::documents() / ".." / ".." / ".." / outside.filename()).string(),
         true},
        {"relative path", "file:Documents/clip.mp4", true},
        {"other scheme", "ftp://127.0.0.1/clip.mp4", true},
        {"data address", "data:video/mp4;base64,AAAA", true},
    };
    for (const auto& c : cases) {
        auto item = load(c.url);
        EXPECT_EQ(item->status(), PlayerItem::StatusFailed) << c.name;
        ASSERT_TRUE(item->error().has_value()) << c.name;
        EXPECT_EQ(item->error()->code == MediaError::NotAllowed, c.refused) << c.name << ": " << item->error()->message;
        EXPECT_TRUE(std::isnan(item->duration().seconds())) << c.name;
    }
    std::filesystem::remove(outside);
}

// A movie that opens (its header whole) but none of whose pictures decodes fails once its
// picture stream is read to the end, saying why, instead of playing nothing to an end as
// if it had been watched. A movie cut part way still plays what it holds to its end.
TEST_F(PlayerFailureTest, AMovieWithoutOneDecodablePictureFailsInsteadOfEnding) {
    const Bytes clip = readFile(clipFile());
    const std::string whole(clip.begin(), clip.end());
    const std::string damaged = tavo::testing::noiseLike(whole, tavo::testing::samplesOffset(whole));
    const std::string cut = tavo::testing::cutShort(whole, whole.size() * 3 / 5);
    server.serve("/damaged.mp4", Bytes(damaged.begin(), damaged.end()));
    server.serve("/cut.mp4", Bytes(cut.begin(), cut.end()));
    struct Case {
        std::string name;
        std::string url;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"damaged local file", "file://" + writeInHome("damaged.mp4", Bytes(damaged.begin(), damaged.end())).string(),
         false},
        {"damaged over the network", server.url("/damaged.mp4"), false},
        {"cut part way", "file://" + writeInHome("cut.mp4", Bytes(cut.begin(), cut.end())).string(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto played = play(c.url);
        const auto& [item, statuses, ended, watchingEnds, watchingStatus] = *played;
        ASSERT_TRUE(failedOrEnded(*played));
        if (c.plays) {
            EXPECT_EQ(statuses, (std::vector<int>{0, 1}));
            EXPECT_GT(player->videoOutput()->presentedCount(), 0u);
            continue;
        }
        EXPECT_EQ(statuses, (std::vector<int>{0, 1, 2})) << "ready once open, failed once read";
        EXPECT_TRUE(ended.empty());
        ASSERT_TRUE(item->error().has_value());
        EXPECT_EQ(item->error()->code, MediaError::DecodeFailed);
        EXPECT_TRUE(item->error()->message.starts_with("no picture could be decoded")) << item->error()->message;
    }
}

// A movie whose pictures stop decoding part way (everything from a picture on zeros or
// noise, as in a file damaged on disk, the header and the length whole) shows every picture
// before the damage and then fails, saying where, instead of holding the last one and ending
// early as if it had been watched: read from a local file, over the network, and when a seek
// lands in the damage. A few damaged pictures only cost themselves, and the movie plays on
// to its end.
TEST_F(PlayerFailureTest, AMovieWhosePicturesStopPartWayFailsWhereTheyStop) {
    const Bytes clip = readFile(clipFile());
    const std::string whole(clip.begin(), clip.end());
    const auto probed = probeMovie(clipFile());
    ASSERT_TRUE(probed && probed->video);
    // The damage starts with the picture at 0.8 s, inside the first second's group of pictures.
    const auto& pictures = probed->video->packets;
    const auto damaged = std::find_if(pictures.begin(), pictures.end(), [](const auto& p) { return p.time >= 0.8; });
    ASSERT_NE(damaged, pictures.end());
    ASSERT_FALSE(damaged->keyFrame);
    ASSERT_GT(damaged->position, 0);
    const double stopsAt = damaged->time, lastPicture = (damaged - 1)->time;
    auto keyPictureBefore = [&](double seconds) {
        double key = 0;
        for (const auto& p : pictures)
            if (p.keyFrame && p.time <= seconds) key = p.time;
        return key;
    };
    const auto from = static_cast<std::size_t>(damaged->position);
    const std::string zeros = tavo::testing::zerosLike(whole, from);
    const std::string noise = tavo::testing::noiseLike(whole, from);
    server.serve("/noise.mp4", Bytes(noise.begin(), noise.end()));
    std::string glitch = whole;  // one picture's data damaged, the rest whole
    std::fill_n(glitch.begin() + static_cast<std::ptrdiff_t>(from), std::min(damaged->size, 200), '\0');

    struct Case {
        std::string name;
        std::string url;
        double seekTo;  // after the first picture; < 0: none
        bool plays;
    };
    const std::vector<Case> cases = {
        {"zeros in a local file", "file://" + writeInHome("zeros.mp4", Bytes(zeros.begin(), zeros.end())).string(), -1,
         false},
        {"noise over the network", server.url("/noise.mp4"), -1, false},
        {"a seek into the damage", "file://" + paths::documents().string() + "/zeros.mp4", 1.5, false},
        {"one damaged picture", "file://" + writeInHome("glitch.mp4", Bytes(glitch.begin(), glitch.end())).string(), -1,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto played = play(c.url);
        const auto& [item, statuses, ended, watchingEnds, watchingStatus] = *played;
        if (c.seekTo >= 0) {
            ASSERT_TRUE(waitFor([&] { return player->videoOutput()->presentedCount() > 0; }));
            player->seekToTime(MediaTime::withSeconds(c.seekTo), [](bool) {});
        }
        ASSERT_TRUE(failedOrEnded(*played));
        if (c.plays) {
            EXPECT_EQ(statuses, (std::vector<int>{0, 1}));
            EXPECT_EQ(ended.size(), 1u);
            continue;
        }
        EXPECT_EQ(statuses, (std::vector<int>{0, 1, 2})) << "failed where the pictures stop, never ended";
        EXPECT_TRUE(ended.empty());
        ASSERT_TRUE(item->error().has_value());
        EXPECT_EQ(item->error()->code, MediaError::DecodeFailed);
        std::smatch where;
        const std::string& message = item->error()->message;
        ASSERT_TRUE(std::regex_search(message, where, std::regex("^the pictures stop decoding at ([0-9.]+) s: ")))
            << message;
        // A seek decodes from the key picture before its target, inside the damage.
        EXPECT_NEAR(std::stod(where[1].str()), c.seekTo < 0 ? stopsAt : keyPictureBefore(c.seekTo), 0.001) << message;
        if (c.seekTo < 0) {
            // Every picture before the damage was shown, and then no other.
            EXPECT_NEAR(player->videoOutput()->latestFrame().presentationTime, lastPicture, 0.001);
            EXPECT_GE(player->currentTime().seconds(), lastPicture - 0.05);
        }
        // Nothing more is told of the item: the failure came once, and no end follows it.
        RunLoop::main().runUntil([] { return false; }, 0.5);
        EXPECT_EQ(statuses.size(), 3u);
        EXPECT_TRUE(ended.empty());
    }
}

// The old load's failure, posted but not yet delivered when the item is taken out and put
// back in the same turn, must not land on the new load.
TEST_F(PlayerFailureTest, AStaleFailureDoesNotLandOnTheNextLoad) {
    const std::string path = "/late.mp4";
    server.holdAnswers(path);  // so the first load cannot fail before the test holds the loop
    auto item = PlayerItem::playerItemWithURL(server.url(path));
    player = QueuePlayer::queuePlayerWithItems({item});
    RunLoop::main().drain();
    ASSERT_EQ(item->status(), PlayerItem::StatusUnknown);
    server.releaseAnswers(path);  // 404: nothing is served there yet
    // Wait, without turning the loop, until the failure has been posted (the limit only ends
    // a test that would hang).
    auto deadline = std::chrono::steady_clock::now() + TestServer::kHoldLimit;
    while (RunLoop::main().secondsUntilNextWork() != 0.0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(RunLoop::main().secondsUntilNextWork(), 0.0);

    server.serve(path, readFile(clipFile()));
    player->removeItem(item);
    player->insertItem(item);
    ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItem::StatusUnknown; }));
    EXPECT_EQ(item->status(), PlayerItem::StatusReadyToPlay)
        << (item->error() ? item->error()->message : std::string());
}

TEST_F(PlayerFailureTest, APlaylistCannotReachLocalFiles) {
    // Real segments, inside the home even, named by file addresses in a network playlist.
    auto segments = hlsFolder();
    std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-PLAYLIST-TYPE:VOD\n";
    for (const char* name : {"seg0.ts", "seg1.ts"}) {
        auto copy = inHome(segments / name);
        playlist += "#EXTINF:1.0,\nfile://" + copy.string() + "\n";
    }
    playlist += "#EXT-X-ENDLIST\n";
    server.serve("/local.m3u8", playlist, "application/vnd.apple.mpegurl");

    auto item = load(server.url("/local.m3u8"));
    EXPECT_EQ(item->status(), PlayerItem::StatusFailed);
}

TEST_F(PlayerFailureTest, ADroppedConnectionIsTakenUpAgainOrFailsTheItem) {
    Bytes clip = readFile(clipFile());
    server.serve("/once.mp4", clip);
    server.cutAt("/once.mp4", clip.size() / 2, false);
    server.serve("/always.mp4", clip);
    server.cutAt("/always.mp4", clip.size() / 2, true);

    struct Case {
        std::string path;
        int status;
    };
    for (const Case& c :
         {Case{"/once.mp4", PlayerItem::StatusReadyToPlay}, Case{"/always.mp4", PlayerItem::StatusFailed}}) {
        auto item = PlayerItem::playerItemWithURL(server.url(c.path));
        player = QueuePlayer::queuePlayerWithItems({item});
        ASSERT_TRUE(waitForStatus(item, PlayerItem::StatusReadyToPlay)) << c.path;
        // Read on to the end of the source (the buffer holds the whole clip).
        waitFor([&] {
            auto ranges = item->loadedTimeRanges();
            return item->status() == PlayerItem::StatusFailed ||
                   (!ranges.empty() && ranges[0].duration.seconds() >= 2.0 - 1e-3);
        });
        EXPECT_EQ(item->status(), c.status) << c.path;
        EXPECT_TRUE(server.wasCut(c.path)) << c.path;
    }
}

TEST_F(PlayerFailureTest, StoppingWhileTheServerHoldsBackDoesNotWait) {
    Bytes clip = readFile(clipFile());
    server.serve("/held.mp4", clip);
    server.holdAnswers("/held.mp4");  // nothing at all until the test lets it go
    auto item = PlayerItem::playerItemWithURL(server.url("/held.mp4"));
    player = QueuePlayer::queuePlayerWithItems({item});
    player->play();
    ASSERT_TRUE(waitFor([&] { return server.requestsOf("/held.mp4") > 0; }));

    // The server answers only when released or at its hold limit: a player that waited for
    // it would be gone no sooner than that limit.
    auto before = std::chrono::steady_clock::now();
    player.reset();
    item.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, TestServer::kHoldLimit);
    server.releaseAnswers("/held.mp4");
}

}  // namespace
}  // namespace platform::testing
