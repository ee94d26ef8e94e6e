#include <gtest/gtest.h>

#include "app/records/DownloadItem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "VideoPlayerTestWorld.h"
#include "app/player/AVPlayerView.h"
#include "app/player/LocalPlayRecordManager.h"
#include "app/player/PlayInfoAddress.h"
#include "app/player/VQFullScreenActionManager.h"
#include "app/services/ProtocolTools.h"
#include "app/services/VVTools.h"
#include "app/services/VideoId.h"
#include "app/services/WWANManager.h"
#include "app/records/DownloadItem.h"
#include "platform/foundation/Paths.h"
#include "platform/media/FrameSink.h"
#include "platform/media/PlayerLayer.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"
#include "server/Fault.h"
#include "server/ServerOptions.h"
#include "tests/support/DamagedMovies.h"
#include "tests/support/TransfersSettled.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using server::Fault;

// The play-information requests the server saw, in order.
std::vector<server::RequestRecord> playInfoRequests(server::StandInServer& server) {
    std::vector<server::RequestRecord> found;
    for (const auto& record : server.requestLog().entries())
        if (record.path.starts_with("/mobile/")) found.push_back(record);
    return found;
}

// A view-count report of the file with this token waits in the report queue.
bool viewCountReportQueued(const std::string& token) {
    const auto& queue = VVTools::sharedInstance()->protocolTools()->requestQueue();
    if (!queue) return false;
    for (const auto& request : queue->operations())
        if (request->url().find("t=" + token) != std::string::npos) return true;
    return false;
}

TEST_F(VideoPlayerTest, APlayAsksOnceAndLoadsTheChosenFile) {
    answerFor(kVideoId, answerWith({fileEntry("vga"), fileEntry("qvga")}));
    auto video = openVideo({{"flvid", kVideoId}});
    engine_->play();
    EXPECT_EQ(engine_->state(), VideoPlayer::kGettingUrl);
    engine_->play();  // a second play while asking sends nothing more
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));

    EXPECT_EQ(playInfoRequests(*server_).size(), 1u);
    EXPECT_EQ(engine_->quality(), "vga");
    EXPECT_EQ(engine_->playerType(), VideoPlayer::kProgressive);
    EXPECT_NE(video->playURL().value_or("").find("/media/m0/vga.mp4"), std::string::npos);
    EXPECT_EQ(video->textid(), "tx1");
    EXPECT_EQ(video->duration(), "8000");
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"gettingUrl", "loading", "play"}));
    ASSERT_TRUE(engine_->view());
    EXPECT_EQ(engine_->view()->player(), engine_->avPlayer());
    EXPECT_TRUE(engine_->avPlayer()->isClosedCaptionDisplayEnabled());
    // The view-count report names the token of the chosen address.
    ASSERT_TRUE(pump([&] { return !server_->requestLog().entriesForPath("/stat.gif").empty(); }, kRealTimeFailSafe));
    EXPECT_EQ(server_->requestLog().entriesForPath("/stat.gif").back().query.get("t").stringValue(), "tok-vga");
}

// A scripted run waits for a play that has shown no picture yet as for a transfer: the
// engine is opening from `play` until its first picture, not after it, nor once stopped.
TEST_F(VideoPlayerTest, IsOpeningFromPlayUntilItsFirstPicture) {
    answerFor(
        kVideoId,
        answerWith({Value(Dictionary{{"type", "vga"}, {"url", "{base}/media/m2/qvga.mp4?vid=1&t=tok-opening"}})}));
    openVideo({{"flvid", kVideoId}});
    EXPECT_FALSE(VideoPlayer::isOpening());
    engine_->play();
    EXPECT_TRUE(VideoPlayer::isOpening());
    ASSERT_TRUE(pump([&] { return engine_->avPlayer() && engine_->avPlayer()->videoOutput()->presentedCount() > 0; },
                     kRealTimeFailSafe));
    EXPECT_FALSE(VideoPlayer::isOpening());
    engine_->stop();
    EXPECT_FALSE(VideoPlayer::isOpening());
}

TEST_F(VideoPlayerTest, TheViewCountReportWaitsForTheFirstPicture) {
    const std::string token = "tok-vv-picture";
    answerFor(kVideoId,
              answerWith({Value(Dictionary{{"type", "vga"}, {"url", "{base}/media/m2/qvga.mp4?vid=1&t=" + token}})}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    // Turns of the run loop alone: the item's readiness, posted later, must not be run
    // before it is watched.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return recorder_->count("loading") > 0; }, kRealTimeFailSafe));
    ASSERT_TRUE(engine_->avPlayer() && engine_->avPlayer()->currentItem());
    ASSERT_EQ(engine_->avPlayer()->currentItem()->status(), platform::PlayerItem::StatusUnknown);
    // The picture the report waits for is this player's: on a loaded machine playback may
    // run dry right after it, and the engine reloads the file on a player of its own.
    const auto pictures = engine_->avPlayer()->videoOutput();
    // The item is ready before its first picture is decoded: nothing is sent yet.
    std::optional<bool> sentWhenReady;
    auto watch = engine_->avPlayer()->currentItem()->observeStatus(
        [&](int status) {
            if (status == platform::PlayerItem::StatusReadyToPlay)
                sentWhenReady = viewCountReportQueued(token) || viewCountReports(token) > 0;
        },
        false);
    ASSERT_TRUE(pump([&] { return viewCountReports(token) == 1; }, kRealTimeFailSafe));
    ASSERT_TRUE(sentWhenReady.has_value());
    EXPECT_FALSE(*sentWhenReady);
    EXPECT_GT(pictures->presentedCount(), 0u);
    engine_->stop();
    ASSERT_TRUE(settleAfter(VideoPlayer::kTickInterval));
    EXPECT_EQ(viewCountReports(token), 1u);
}

// The turn that brings the first picture ends with it drawn: the report's request is made
// on a later turn, so building it never holds the picture back.
TEST_F(VideoPlayerTest, TheFirstPictureIsDrawnBeforeTheViewCountReportIsMade) {
    const std::string token = "tok-vv-turn";
    answerFor(kVideoId,
              answerWith({Value(Dictionary{{"type", "vga"}, {"url", "{base}/media/m2/qvga.mp4?vid=1&t=" + token}})}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return engine_->view() && engine_->view()->playerLayer()->contents() != nullptr; }, kRealTimeFailSafe));
    // Once in a few hundred runs under ASan on busy cores the report was already made here
    // (cause not found): the counts tell whether the picture drawn was the player's first.
    EXPECT_FALSE(viewCountReportQueued(token))
        << "pictures presented " << engine_->avPlayer()->videoOutput()->presentedCount() << ", engine state "
        << engine_->state();
    EXPECT_EQ(viewCountReports(token), 0u);
    ASSERT_TRUE(pump([&] { return viewCountReports(token) == 1; }, kRealTimeFailSafe));
    engine_->stop();
    ASSERT_TRUE(settleAfter(VideoPlayer::kTickInterval));
    EXPECT_EQ(viewCountReports(token), 1u);
}

TEST_F(VideoPlayerTest, TheViewCountReportWaitsForTheFirstItemToOpenAndIsNeverLost) {
    struct Case {
        const char* name;
        const char* token;
        const char* file;
    };
    for (const Case& c : {Case{"the item fails", "tok-vv-dead", "none.mp4"},
                          Case{"the cycle stops while the item opens", "tok-vv-stop", "qqvga.mp4"}}) {
        SCOPED_TRACE(c.name);
        const bool stopped = std::string(c.name).find("stops") != std::string::npos;
        const std::string path = std::string("/media/m2/") + c.file;
        // The file's answer is held back: the report must not be sent alongside the opening.
        server_->faults().setForPath(path, Fault::hold().times(1));
        answerFor(kVideoId,
                  answerWith({Value(Dictionary{{"type", "vga"}, {"url", "{base}" + path + "?vid=1&t=" + c.token}})}));
        openVideo({{"flvid", kVideoId}});
        engine_->play();
        ASSERT_TRUE(waitForCall("loading", 10));
        ASSERT_TRUE(pump([&] { return server_->faults().heldCount() == 1; }, kRealTimeFailSafe));
        // The engine's ticks while the file is held send nothing, nor queue anything.
        platform::RunLoop::main().advance(VideoPlayer::kTickInterval);
        EXPECT_FALSE(viewCountReportQueued(c.token));
        EXPECT_EQ(viewCountReports(c.token), 0u);
        if (stopped) {
            engine_->stop();
        } else {
            server_->faults().releaseHeld();
            ASSERT_TRUE(waitForCall("failed:3", 10));
        }
        EXPECT_TRUE(pump([&] { return viewCountReports(c.token) == 1; }, kRealTimeFailSafe));
        engine_->stop();  // nothing more to report
        ASSERT_TRUE(settleAfter(VideoPlayer::kTickInterval));
        EXPECT_EQ(viewCountReports(c.token), 1u);
        server_->faults().clear();  // lets the stopped cycle's held answer go
        recorder_->calls.clear();
    }
}

TEST_F(VideoPlayerTest, TheIdIsOnePathSegmentOfThePlayInformationAddress) {
    auto video = Video::videoWithDictionary({{"flvid", "1/../x?src=evil#"}});
    const std::string url = PlayInfoAddress::playInfoUrl(*video);
    EXPECT_EQ(url.substr(url.find("/mobile/")), "/mobile/1%2F..%2Fx%3Fsrc%3Devil%23/?src=3gapi");
}

// An id the engine will not ask for (a negative number a peer sent, nothing, a path,
// junk) once opened a black player that asked nothing and said nothing. It is an invalid
// video at once: the no-file failure, which the players handle, and no request.
TEST_F(VideoPlayerTest, AnIdThatCannotBeAskedForIsAnInvalidVideoWithoutARequest) {
    const std::string refused[] = {"-1",
                                   "-100199",
                                   "",
                                   "-",
                                   "1/../x",
                                   " 12",
                                   std::string("12\0"
                                               "3",
                                               4),
                                   std::string(65, '1')};
    server_->requestLog().clear();
    for (const auto& id : refused) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(VideoId::isValid(id));
        recorder_->calls.clear();
        openVideo({{"flvid", id}});
        engine_->play();
        EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"gettingUrl", "failed:2"}));
        EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
        engine_->stop();
    }
    ASSERT_TRUE(settleAfter(VideoPlayer::kTickInterval));
    for (const auto& entry : server_->requestLog().entries()) EXPECT_FALSE(entry.path.starts_with("/mobile/"));
    const std::string asked[] = {"100199", "990001", "v300", "no-such-video", "a_1", std::string(64, '9')};
    for (const auto& id : asked) EXPECT_TRUE(VideoId::isValid(id)) << id;
}

TEST_F(VideoPlayerTest, AVideoInReviewIsAskedForWithTheOwnersToken) {
    StorageTools::saveValueWithKey("user_hex", Value("hex 1&2"));
    auto video = Video::videoWithDictionary({{"flvid", "77"}});
    video->setVideo_status(21);
    EXPECT_TRUE(PlayInfoAddress::playInfoUrl(*video).ends_with("/mobile/77/?src=3gapi&token=hex%201%262"));
    video->setVideo_status(1);
    EXPECT_TRUE(PlayInfoAddress::playInfoUrl(*video).ends_with("/mobile/77/?src=3gapi"));
}

TEST_F(VideoPlayerTest, EachFailureCodeComesFromItsCause) {
    const std::vector<std::pair<const char*, std::string>> cases{
        {"no network", "failed:0"},
        {"play information request dropped", "failed:1"},
        {"an HTML page for the play information", "failed:1"},
        {"the ad decision failed", "failed:1"},
        {"an answer without info", "failed:2"},
        {"no file of any known quality", "failed:2"},
        {"a dead file address", "failed:3"},
        {"a file outside the app's folders", "failed:3"},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        const std::string which = name;
        server_->faults().clear();
        setReachability(2);
        StorageTools::saveValueWithKey("ad_switch", Value("0"));
        recorder_->calls.clear();
        answerFor(kVideoId, answerWith({fileEntry("qvga")}));
        if (which == "no network") setReachability(0);
        if (which == "play information request dropped")
            server_->faults().setForPath("/mobile/", Fault::of(Fault::Kind::DropConnection));
        if (which == "an HTML page for the play information")
            server_->faults().setForPath("/mobile/", Fault::htmlPage(500));
        if (which == "the ad decision failed") {
            StorageTools::saveValueWithKey("ad_switch", Value("1"));
            server_->faults().setForPath("/api/", Fault::of(Fault::Kind::DropConnection));
        }
        if (which == "an answer without info") answerFor(kVideoId, Dictionary{{"error", Dictionary{{"code", 404}}}});
        if (which == "no file of any known quality") answerFor(kVideoId, answerWith({fileEntry("hd1080")}));
        if (which == "a dead file address")
            answerFor(kVideoId,
                      answerWith({Value(Dictionary{{"type", "vga"}, {"url", "{base}/media/m0/none.mp4?t=x"}})}));
        if (which == "a file outside the app's folders")
            answerFor(kVideoId, answerWith({Value(Dictionary{{"type", "vga"}, {"url", "file:///etc/hostname"}})}));
        openVideo({{"flvid", kVideoId}});
        engine_->play();
        ASSERT_TRUE(
            pump([&] { return !recorder_->calls.empty() && recorder_->calls.back().starts_with("failed:"); }, 15));
        EXPECT_EQ(recorder_->calls.back(), expected);
        if (expected == "failed:0") {
            EXPECT_EQ(recorder_->calls.size(), 1u);  // nothing else is said
        }
        if (expected == "failed:3") {
            EXPECT_FALSE(engine_->avPlayer());
        } else {
            EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
        }
        engine_->stop();
    }
}

// Play information whose fields a server sent as null names no file: the engine fails with
// the no-file code (the page then offers its way on) and never stays loading.
TEST_F(VideoPlayerTest, PlayInformationWithNullFieldsEndsInTheNoFileFailure) {
    const char* const fields[] = {"info", "rfiles", "type", "url"};
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        recorder_->calls.clear();
        answerFor(kVideoId, answerWith({fileEntry("vga"), fileEntry("qvga")}));
        server_->faults().setForPath("/mobile/", Fault::setField(field, "null"));
        openVideo({{"flvid", kVideoId}});
        engine_->play();
        ASSERT_TRUE(
            pump([&] { return !recorder_->calls.empty() && recorder_->calls.back().starts_with("failed:"); }, 15));
        EXPECT_EQ(recorder_->calls.back(), "failed:2");
        EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
        engine_->stop();
    }
    server_->faults().clear();
}

TEST_F(VideoPlayerTest, AViewThatComesAfterALoadFailureIsToldOfIt) {
    // The cycle fails before the view that shows it next has asked (a page that appears
    // after its request failed, the full-screen player turned to).
    engine_->setDelegate({});
    server_->faults().setForPath("/mobile/", Fault::htmlPage(502));
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(settleTransfers());
    ASSERT_EQ(engine_->state(), VideoPlayer::kIdle);
    for (int view = 0; view < 2; ++view) {
        recorder_->calls.clear();
        engine_->setDelegate(recorder_);
        engine_->queryState();
        EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"idle", "failed:1"})) << view;
    }
    // Stopped, or started again, the engine has no failure to tell.
    engine_->stop();
    recorder_->calls.clear();
    engine_->queryState();
    EXPECT_EQ(recorder_->calls, std::vector<std::string>{"idle"});
    // A cycle that finds no network is a load failure too.
    setReachability(0);
    engine_->play();
    recorder_->calls.clear();
    engine_->queryState();
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"idle", "failed:0"}));
    setReachability(2);
    // And so is one whose video has no playable file, which nobody moved on from.
    server_->faults().setForPath("/mobile/", Fault::setField("info", "null"));
    engine_->stop();
    engine_->play();
    ASSERT_TRUE(settleTransfers());
    recorder_->calls.clear();
    engine_->queryState();
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"idle", "failed:2"}));
}

TEST_F(VideoPlayerTest, TheSwitchRulesChooseProgressiveFilesOrTheSegmentedStream) {
    struct Case {
        const char* name;
        std::string totaltime;
        const char* m3u8Switch;  // nullptr: not stored
        const char* threshold;
        const char* stored;   // "user_select_quality"
        const char* imposed;  // "video_quality"
        std::int32_t playerType;
        const char* quality;
    } cases[] = {
        {"900 s is not longer than 900 s", "900000", nullptr, nullptr, nullptr, nullptr, 0, "wvga"},
        {"901 s plays the stream", "901000", nullptr, nullptr, nullptr, nullptr, 1, "m_wvga"},
        {"streams switched off", "901000", "NO", nullptr, nullptr, nullptr, 0, "wvga"},
        {"a lower threshold", "8000", nullptr, "5000", nullptr, nullptr, 1, "m_wvga"},
        {"a stored stream quality in a progressive cycle", "8000", nullptr, nullptr, "m_vga", nullptr, 0, "vga"},
        {"a stored progressive quality in a stream", "901000", nullptr, nullptr, "qvga", nullptr, 1, "m_qvga"},
        {"the server's quality first", "8000", nullptr, nullptr, "qvga", "qqvga", 0, "qqvga"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"switch_m3u8", "switch_m3u8_duration", "user_select_quality", "video_quality"})
            StorageTools::removeValueForKey(key);
        if (c.m3u8Switch) StorageTools::saveValueWithKey("switch_m3u8", Value(c.m3u8Switch));
        if (c.threshold) StorageTools::saveValueWithKey("switch_m3u8_duration", Value(c.threshold));
        if (c.stored) StorageTools::saveValueWithKey("user_select_quality", Value(c.stored));
        if (c.imposed) StorageTools::saveValueWithKey("video_quality", Value(c.imposed));
        Array files;
        for (const char* tag : {"wvga", "vga", "qvga", "qqvga"}) {
            files.emplace_back(fileEntry(tag, c.totaltime));
            files.emplace_back(fileEntry(std::string("m_") + tag, c.totaltime));
        }
        answerFor(kVideoId, answerWith(files));
        recorder_->calls.clear();
        openVideo({{"flvid", kVideoId}});
        engine_->play();
        // The announcement, not the state: a small file can be playing by the next check.
        ASSERT_TRUE(waitForCall("loading", 10)) << ::testing::PrintToString(recorder_->calls);
        EXPECT_EQ(engine_->playerType(), c.playerType);
        EXPECT_EQ(engine_->quality(), c.quality);
        EXPECT_EQ(engine_->qualities().size(), 4u);
        engine_->stop();
    }
}

TEST_F(VideoPlayerTest, ThePreferredQualityFallsBackToLowerThenNearerHigherOnes) {
    struct Case {
        const char* stored;
        std::vector<const char*> present;
        const char* expected;  // nullptr: nothing playable
    } cases[] = {
        {nullptr, {"vga", "qvga"}, "vga"},   {"qvga", {"wvga", "vga", "qqvga"}, "qqvga"},
        {"qqvga", {"wvga", "vga"}, "vga"},   {"vga", {"wvga"}, nullptr},
        {"m_qvga", {"qvga", "vga"}, "qvga"}, {"nonsense", {"wvga", "qqvga"}, "wvga"},  // no "_": no preference
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        recorder_->calls.clear();
        StorageTools::removeValueForKey("user_select_quality");
        if (c.stored) StorageTools::saveValueWithKey("user_select_quality", Value(c.stored));
        Array files;
        for (const char* tag : c.present) files.emplace_back(fileEntry(tag));
        answerFor(kVideoId, answerWith(files));
        openVideo({{"flvid", kVideoId}});
        engine_->play();
        // Loading as announced: a clip on loopback may be playing by the time the pump looks.
        ASSERT_TRUE(
            pump([&] { return recorder_->count("loading") || recorder_->count("failed:2"); }, kRealTimeFailSafe));
        if (c.expected) {
            EXPECT_EQ(engine_->quality(), c.expected);
        } else {
            EXPECT_EQ(recorder_->count("failed:2"), 1u);
            EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
        }
        engine_->stop();
    }
}

TEST_F(VideoPlayerTest, TheDurationComesFromTheFirstEntryThatHasOne) {
    const Array files{Value(fileEntry("vga", "")), Value(fileEntry("qvga", "7000")),
                      Value(fileEntry("vga", "6000", "m1"))};
    EXPECT_EQ(VideoPlayer::getDuration(Value(files)), "7000");
    EXPECT_EQ(VideoPlayer::getDuration(Value(Array{Value(fileEntry("vga", ""))})), std::nullopt);

    // No entry has one: the answer's own duration; and the later of two "vga" entries plays.
    answerFor(kVideoId, answerWith({fileEntry("vga", ""), fileEntry("vga", "", "m1")}, "5000"));
    auto video = openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForCall("loading", 10));
    EXPECT_EQ(video->duration(), "5000");
    EXPECT_NE(video->playURL().value_or("").find("/media/m1/vga.mp4"), std::string::npos);
}

TEST_F(VideoPlayerTest, AQualityChangeResumesWithinASecondOfTheOldPosition) {
    answerFor(kVideoId, answerWith({fileEntry("vga", "8000", "m2"), fileEntry("qqvga", "8000", "m2")}));
    auto video = openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    ASSERT_TRUE(pump([&] { return engine_->currentPlaybackTime() >= 3; }));
    const double before = engine_->currentPlaybackTime();
    server_->requestLog().clear();
    recorder_->calls.clear();

    engine_->setQuality("qqvga");
    EXPECT_EQ(engine_->quality(), "qqvga");
    EXPECT_EQ(StorageTools::valueForKey("user_select_quality"), Value("qqvga"));
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_NEAR(engine_->currentPlaybackTime(), before, 1.0);
    EXPECT_NE(video->playURL().value_or("").find("qqvga.mp4"), std::string::npos);
    EXPECT_EQ(recorder_->calls.front(), "loading");
    EXPECT_TRUE(playInfoRequests(*server_).empty());  // no new cycle, no ads
    ASSERT_TRUE(pump([&] { return !server_->requestLog().entriesForPath("/stat.gif").empty(); }, kRealTimeFailSafe));
    EXPECT_EQ(server_->requestLog().entriesForPath("/stat.gif").back().query.get("t").stringValue(), "tok-qqvga");

    engine_->setQuality("hd1080");  // not one of the answer's: nothing happens
    EXPECT_EQ(engine_->quality(), "qqvga");
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
}

TEST_F(VideoPlayerTest, AVideoPlaysThroughTwoAdsIntoTheMainItemWithItsExposuresAtTheirSeconds) {
    StorageTools::saveValueWithKey("ad_switch", Value("1"));
    server_->site().ads().setSwitch(true);
    server_->site().ads().setAdCount(2);
    // A long video would play the stream without ads; with ads it plays progressive files.
    answerFor(kVideoId, answerWith({fileEntry("qvga", "901000"), fileEntry("m_qvga", "901000")}));
    openVideo({{"flvid", kVideoId}, {"title", "A \"quoted\" \\ title"}});

    // At each tick of an ad: every exposure of an earlier second is gone, every one of a later
    // second is still there.
    std::vector<std::string> misplaced;
    std::vector<double> adDurations;
    recorder_->whenTick = [&](double t) {
        auto module = engine_->getCurrentAdModule();
        if (!module) return;
        adDurations.push_back(engine_->getCurrentAdDuration());
        const auto second = static_cast<std::int64_t>(t);
        // The stand-in's ads: the advertiser's exposures at 1 and 3, the site's at 1 and 5.
        const std::pair<std::optional<Exposure::List>*, std::vector<std::int64_t>> lists[] = {
            {&module->viewurl(), {1, 3}}, {&module->acs_viewurl(), {1, 5}}};
        for (const auto& [list, all] : lists) {
            std::vector<std::int64_t> left;
            for (const auto& exposure : list->value_or(Exposure::List{}))
                left.push_back(platform::integerValueOfText(exposure->pos().value_or("")));
            for (auto pos : left)
                if (pos < second) misplaced.push_back(*module->aid() + " late " + std::to_string(pos));
            for (auto pos : all)
                if (pos > second && std::find(left.begin(), left.end(), pos) == left.end())
                    misplaced.push_back(*module->aid() + " early " + std::to_string(pos));
        }
    };
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_TRUE(engine_->checkIsHaveAd());
    EXPECT_EQ(engine_->playerType(), VideoPlayer::kProgressive);
    EXPECT_EQ(engine_->playerItems().size(), 3u);
    EXPECT_DOUBLE_EQ(engine_->getCurrentAdDuration(), 16);
    ASSERT_TRUE(waitForCall("adEnd", 30));
    EXPECT_FALSE(engine_->checkIsHaveAd());
    EXPECT_FALSE(engine_->getCurrentAdModule());
    ASSERT_TRUE(
        pump([&] { return engine_->state() == VideoPlayer::kPlaying && engine_->currentPlaybackTime() > 0.5; }));
    EXPECT_EQ(engine_->avPlayer()->currentItem(), engine_->playerItems().back());
    EXPECT_TRUE(misplaced.empty()) << misplaced.front();
    // 16 s during the first ad, 8 s during the second.
    ASSERT_FALSE(adDurations.empty());
    EXPECT_DOUBLE_EQ(adDurations.front(), 16);
    EXPECT_DOUBLE_EQ(adDurations.back(), 8);

    std::vector<std::string> reports;
    for (const auto& record : server_->requestLog().entries())
        if (record.path.starts_with("/ad/")) reports.push_back(record.path);
    // Each once; those of the same second travel side by side, so they arrive in any order.
    std::sort(reports.begin(), reports.end());
    const std::vector<std::string> expected{"/ad/acs_view/7001/1", "/ad/acs_view/7001/5", "/ad/acs_view/7002/1",
                                            "/ad/acs_view/7002/5", "/ad/view/7001/1",     "/ad/view/7001/3",
                                            "/ad/view/7002/1",     "/ad/view/7002/3"};
    EXPECT_EQ(reports, expected);
    // The site's reports carry the device's ad id and the module's arguments.
    auto site = server_->requestLog().entriesForPath("/ad/acs_view/7001/1");
    ASSERT_EQ(site.size(), 1u);
    EXPECT_EQ(site[0].query.get("acsuid").stringValue(), VQAdManager::acsuid());
    EXPECT_EQ(site[0].query.get("aid").stringValue(), "7001");
    // The title with a quote and a backslash reached the ad server intact.
    auto asked = server_->requestLog().entriesOfType("ad");
    ASSERT_EQ(asked.size(), 1u);
    auto form = platform::json::parse(asked[0].query.get("json").stringValue());
    ASSERT_TRUE(form);
    EXPECT_EQ((*form)["video_info"]["title"], Value("A \"quoted\" \\ title"));
    EXPECT_EQ((*form)["video_info"]["vid"], Value(kVideoId));
    EXPECT_EQ((*form)["user_info"]["userid"], Value(""));
    EXPECT_EQ((*form)["client_info"]["acsuid"], Value(VQAdManager::acsuid()));
}

TEST_F(VideoPlayerTest, AnAdThatFailsLeavesTheMainItemToPlayAlone) {
    StorageTools::saveValueWithKey("ad_switch", Value("1"));
    server_->site().ads().setSwitch(true);
    server_->faults().setForPath("/media/ad/qvga.mp4", Fault::of(Fault::Kind::NotFound));  // the ads play it
    answerFor(kVideoId, answerWith({fileEntry("vga", "8000", "m1")}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_FALSE(engine_->checkIsHaveAd());
    EXPECT_EQ(engine_->playerItems().size(), 1u);
    EXPECT_EQ(recorder_->count("failed:3"), 0u);
    ASSERT_TRUE(pump([&] { return engine_->currentPlaybackTime() > 1.2; }));  // the tick runs on the new player
    EXPECT_FALSE(recorder_->positions.empty());
}

TEST_F(VideoPlayerTest, TheStartVideoResumesAtItsOwnPositionOnly) {
    answerFor(kVideoId, answerWith({fileEntry("qvga", "8000", "m3")}));
    auto video = openVideo({{"flvid", kVideoId}, {"play_time", "5"}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_GE(engine_->currentPlaybackTime(), 5.0);
    EXPECT_FALSE(video->play_time());  // consumed
    engine_->stop();

    // A series whose start video holds a position but whose playing episode is another.
    answerFor("990002", answerWith({fileEntry("qvga", "8000", "m3")}));
    auto start = Video::videoWithDictionary({{"flvid", kVideoId}, {"play_time", "5"}, {"opera_id", "77"}});
    auto other = Video::videoWithDictionary({{"flvid", "990002"}, {"opera_id", "77"}});
    auto list = PlayListManager::sharedInstance();
    list->initPlayListManagerWithStartVideo(start, 0, PlayListManager::Videos{other}, 2, 3);
    list->setPlayingItemIndex(0);
    ASSERT_EQ(list->playingVideo(), other);
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_LT(engine_->currentPlaybackTime(), 2.0);
    EXPECT_EQ(start->play_time(), "5");
}

TEST_F(VideoPlayerTest, AReloadNeverTakesThePositionSavedForAnotherVideo) {
    answerFor(kVideoId, answerWith({fileEntry("qvga", "8000", "m3")}));
    openVideo({{"flvid", kVideoId}});
    // Reloads while the video still loads (at position 0), the saved position then as stored.
    auto reloadWhileLoading = [&] {
        // Once ready to play, the item would have spent the saved position already.
        server_->faults().setForPath("/media/m3/qvga.mp4", Fault::hold().times(1));
        recorder_->calls.clear();
        engine_->play();
        ASSERT_TRUE(waitForCall("loading", 10));
        engine_->refreshPlay();
        ASSERT_TRUE(pump([&] { return server_->faults().heldCount() == 1; }));
        server_->faults().releaseHeld();
        ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    };

    StorageTools::saveValueWithKey("currentPlaybackTime", Value(6.0));
    StorageTools::saveValueWithKey("currentPlaybackVideo", Value("some-other-video"));
    ASSERT_NO_FATAL_FAILURE(reloadWhileLoading());
    EXPECT_LT(engine_->currentPlaybackTime(), 2.0);

    // Its own saved position is taken.
    engine_->stop();
    StorageTools::saveValueWithKey("currentPlaybackTime", Value(6.0));
    StorageTools::saveValueWithKey("currentPlaybackVideo", Value(kVideoId));
    ASSERT_NO_FATAL_FAILURE(reloadWhileLoading());
    EXPECT_GE(engine_->currentPlaybackTime(), 5.5);
}

TEST_F(VideoPlayerTest, TheCellularPromptAtACycleStartEndsWithoutRecursion) {
    setReachability(1);
    StorageTools::saveValueWithKey("wwan", Value("YES"));
    StorageTools::saveValueWithKey("playState", Value("YES"));
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    // The full-screen player's idle handler: play again unless the prompt is open.
    int idles = 0;
    recorder_->whenIdle = [&] {
        if (++idles > 3) return;  // a recursion would come back here; stop it so the test can fail
        if (!VQFullScreenActionManager::sharedInstance()->isWWANDialogShow()) engine_->play();
    };
    engine_->play();
    EXPECT_EQ(idles, 1);
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(prompts_[0].title, "温馨提示");
    EXPECT_EQ(prompts_[0].message, "您确定要在2G/3G网络下观看吗？");
    EXPECT_EQ(prompts_[0].cancelButtonTitle, "继续观看");
    EXPECT_EQ(prompts_[0].otherButtonTitle, "退出播放");
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
    EXPECT_TRUE(playInfoRequests(*server_).empty());

    prompts_[0].onCancelButton();  // go on: no more questions today, the cycle starts
    EXPECT_FALSE(VQFullScreenActionManager::sharedInstance()->isWWANDialogShow());
    EXPECT_FALSE(WWANManager::sharedInstance()->isPlayerShouldShowDialog());
    EXPECT_EQ(engine_->state(), VideoPlayer::kGettingUrl);
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_EQ(prompts_.size(), 1u);
}

TEST_F(VideoPlayerTest, LeavingAtTheCellularPromptFailsWithCodeFour) {
    setReachability(1);
    StorageTools::saveValueWithKey("wwan", Value("YES"));
    StorageTools::saveValueWithKey("playState", Value("YES"));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_EQ(prompts_.size(), 1u);
    prompts_[0].onOtherButton();
    EXPECT_EQ(recorder_->calls.back(), "failed:4");
    EXPECT_FALSE(VQFullScreenActionManager::sharedInstance()->isWWANDialogShow());
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);

    // The topic player never asks.
    recorder_->calls.clear();
    engine_->adManager()->setType(VQAdManager::kTypeTopicPlayer);
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    engine_->play();
    EXPECT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(engine_->state(), VideoPlayer::kGettingUrl);
}

TEST_F(VideoPlayerTest, AnOfflineItemPlaysItsLocalFileWithoutNetwork) {
    const auto local = platform::paths::documents() / "vd_555.mp4";
    std::filesystem::create_directories(local.parent_path());
    std::filesystem::copy_file(server::ServerOptions::forTests().dataFolder / "media" / "m1" / "qqvga.mp4", local);
    setReachability(0);
    auto video = openVideo({{"flvid", "555"}}, -1);
    video->setPlayURL("file://" + local.string());
    video->setToken("offline-token");
    engine_->play();
    EXPECT_TRUE(engine_->isPlayOffline());
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying, 10)) << ::testing::PrintToString(recorder_->calls);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"gettingUrl", "loading", "play"}));
    // Asked about by its own id only: an earlier test's request may still reach the shared server.
    for (const auto& request : playInfoRequests(*server_)) EXPECT_FALSE(request.path.starts_with("/mobile/555"));
    // The view-count report waits in its queue for the network, and goes once it is back.
    EXPECT_EQ(viewCountReports("offline-token"), 0u);
    setReachability(2);
    VVTools::sharedInstance()->reportOfflineVV();
    ASSERT_TRUE(pump([&] { return viewCountReports("offline-token") == 1; }, kRealTimeFailSafe));
    ASSERT_TRUE(testing::settleTransfers());
    EXPECT_EQ(viewCountReports("offline-token"), 1u);
}

// An offline download that is no video, cut inside its header or damaged on disk fails its
// cycle as a video item that cannot play, as soon as the file is read: the delegate hears
// the failure (never an end, as if it had been watched), nothing is left opening, a
// delegate set afterwards (the page once its push is over) hears it after the state, and
// the log says why in FFmpeg's words.
TEST_F(VideoPlayerTest, AnOfflineFileThatCannotPlayFailsTheCycleAndTheLogSaysWhy) {
    const std::string video = movieBytes(server::ServerOptions::forTests().dataFolder / "media" / "m1" / "qqvga.mp4");
    struct Case {
        const char* name;
        std::string file;
        const char* state;  // where the failure leaves the engine
        const char* why;
    };
    const Case cases[] = {
        {"no video", noiseLike(video, 0), "loading", "Invalid data found when processing input"},
        {"cut inside its header", cutShort(video, samplesOffset(video) / 2), "loading",
         "Invalid data found when processing input"},
        {"damaged samples", noiseLike(video, samplesOffset(video)), "play", "no picture could be decoded"},
    };
    setReachability(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_->stop();
        engine_->setDelegate(recorder_);
        recorder_->calls.clear();
        const auto local = platform::paths::documents() / "DownloadFinished" / "vd_556.mp4";
        std::filesystem::create_directories(local.parent_path());
        std::ofstream(local, std::ios::binary | std::ios::trunc) << c.file;
        auto played = openVideo({{"flvid", "556"}}, -1);
        played->setPlayURL("file://" + local.string());
        ::testing::internal::CaptureStderr();
        engine_->play();
        const bool over = pump([&] { return recorder_->count("failed:3") + recorder_->count("end") > 0; });
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(over);
        ASSERT_EQ(recorder_->count("failed:3"), 1u) << ::testing::PrintToString(recorder_->calls);
        EXPECT_EQ(recorder_->count("end"), 0u);
        EXPECT_FALSE(VideoPlayer::isOpening());
        EXPECT_FALSE(engine_->avPlayer());
        EXPECT_NE(log.find("video 556 cannot play: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << log;

        auto later = std::make_shared<EngineRecorder>();
        engine_->setDelegate(later);
        engine_->queryState();
        EXPECT_EQ(later->calls, (std::vector<std::string>{c.state, "failed:3"}));
    }
}

// A movie of the right length whose pictures stop decoding part way (the rest of its samples
// zeros or noise) plays the pictures it has and then fails its cycle as a video item that
// cannot play, where playback reaches the damage: an offline download (the file a check of
// its first picture kept as finished) and a site video alike. The delegate never hears an
// end, nothing records the video as watched, and the log names the video and where its
// pictures stop, once.
TEST_F(VideoPlayerTest, AMovieWhosePicturesStopPartWayFailsTheCycleThereNeverEndingAsWatched) {
    const std::string video = movieBytes(server::ServerOptions::forTests().dataFolder / "media" / "m1" / "qqvga.mp4");
    const std::string zeros = zerosLike(video, samplesPart(video, 0.5));
    const std::string noise = noiseLike(video, samplesPart(video, 0.5));
    struct Restore {
        server::StandInServer& server;
        ~Restore() { server.site().restoreMedia("m1/qqvga.mp4"); }
    } restore{*server_};
    struct Case {
        const char* name;
        const char* id;
        int kind;
    };
    const Case cases[] = {{"an offline download, zeros from its middle", "558", -1},
                          {"a site video, noise from its middle", kVideoId, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_->stop();
        engine_->setDelegate(recorder_);
        recorder_->calls.clear();
        recorder_->positions.clear();
        std::filesystem::remove(LocalPlayRecordManager::sharedInstance()->filePath());
        if (c.kind == -1) {
            setReachability(0);
            const auto local = platform::paths::documents() / "DownloadFinished" / "vd_558.mp4";
            std::filesystem::create_directories(local.parent_path());
            std::ofstream(local, std::ios::binary | std::ios::trunc) << zeros;
            openVideo({{"flvid", c.id}, {"title", "离线"}, {"totaltime", "8000"}}, -1)
                ->setPlayURL("file://" + local.string());
        } else {
            setReachability(2);
            server_->site().replaceMedia("m1/qqvga.mp4", noise);
            answerFor(kVideoId, answerWith({fileEntry("qqvga", "8000", "m1")}));
            openVideo({{"flvid", c.id}, {"title", "在线"}});
        }
        ::testing::internal::CaptureStderr();
        engine_->play();
        const bool over = pump([&] { return recorder_->count("failed:3") + recorder_->count("end") > 0; }, 30);
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(over);
        // No end wrote the whole duration as watched.
        EXPECT_TRUE(LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords().empty());
        ASSERT_EQ(recorder_->count("failed:3"), 1u) << ::testing::PrintToString(recorder_->calls);
        EXPECT_EQ(recorder_->count("end"), 0u);
        EXPECT_EQ(recorder_->count("play"), 1u) << "the pictures before the damage played";
        EXPECT_FALSE(engine_->avPlayer());

        // The log says it once: which video, and where its pictures stop (about half way).
        const std::string said = std::string("video ") + c.id + " cannot play: the pictures stop decoding at ";
        const auto at = log.find(said);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(said, at + 1), std::string::npos) << log;
        const double stopsAt = std::stod(log.substr(at + said.size()));
        EXPECT_GT(stopsAt, 2.0) << log;
        EXPECT_LT(stopsAt, 6.0) << log;
        ASSERT_FALSE(recorder_->positions.empty());
        EXPECT_GE(*std::max_element(recorder_->positions.begin(), recorder_->positions.end()), std::floor(stopsAt) - 1)
            << "played up to the damage";

        // A delegate set afterwards hears the failure; nothing more comes of the cycle.
        auto later = std::make_shared<EngineRecorder>();
        engine_->setDelegate(later);
        engine_->queryState();
        EXPECT_EQ(later->calls, (std::vector<std::string>{"play", "failed:3"}));
        ASSERT_TRUE(settleAfter(2 * VideoPlayer::kTickInterval));
        EXPECT_EQ(later->calls, (std::vector<std::string>{"play", "failed:3"}));
        EXPECT_EQ(recorder_->count("end"), 0u);

        // Leaving it records no more than where a stop finds it.
        EXPECT_TRUE(LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords().empty());
        engine_->stopForRecord(false);
        for (const auto& record : LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords())
            EXPECT_LT(record["play_time"].integerValue(), 8) << "recorded as watched";
    }
}

TEST_F(VideoPlayerTest, TheNaturalEndIsRecordedWithTheWholeDuration) {
    answerFor(kVideoId, answerWith({fileEntry("qqvga", "8000", "m0")}));
    openVideo({{"flvid", kVideoId}, {"title", "完"}});
    engine_->play();
    ASSERT_TRUE(waitForCall("end", 30));
    EXPECT_EQ(recorder_->count("end"), 1u);
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
    auto records = LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["flvid"], Value(kVideoId));
    EXPECT_EQ(records[0]["play_time"], Value(8));
    EXPECT_EQ(records[0]["vtype"], Value("0"));
    EXPECT_EQ(records[0]["referer"], Value("client"));

    // A caller that declares the end gets the same call, with the engine fully stopped.
    recorder_->calls.clear();
    engine_->playerItemDidReachEnd(false);
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(engine_->avPlayer());
}

// A video watched to its end showed "手机看至 少于15秒" in the history: the page stops the
// engine at the end, and leaving the end screen then recorded the stopped player's 0 s over
// the record of the end. The record of the end stands until another cycle starts.
TEST_F(VideoPlayerTest, AStopAfterTheEndKeepsTheRecordOfTheEnd) {
    struct Case {
        const char* name;
        std::function<void(VideoPlayer&)> leave;
    };
    const std::vector<Case> cases{
        {"the page closes on its end screen", [](VideoPlayer& engine) { engine.end(); }},
        {"a related video is chosen on the end screen", [](VideoPlayer& engine) { engine.stopForRecord(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(LocalPlayRecordManager::sharedInstance()->filePath());
        answerFor(kVideoId, answerWith({fileEntry("qqvga", "8000", "m0")}));
        openVideo({{"flvid", kVideoId}, {"title", "完"}});
        recorder_->calls.clear();
        engine_->play();
        ASSERT_TRUE(waitForCall("end", 30));
        engine_->stop();  // as the player views do at the end of their list
        c.leave(*engine_);
        auto records = LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]["play_time"].integerValue(), 8) << "watched to its end";
    }

    // The next cycle records where it stops, as before: here before anything played.
    openVideo({{"flvid", kVideoId}, {"title", "完"}});
    engine_->play();
    engine_->end();
    auto records = LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["play_time"], Value(0));
}

TEST_F(VideoPlayerTest, StopTellsPositionZeroAndNoStateAndQueryStateAnnouncesIdle) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}});
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    recorder_->calls.clear();
    recorder_->positions.clear();
    engine_->stop();
    EXPECT_TRUE(recorder_->calls.empty());
    EXPECT_EQ(recorder_->positions, (std::vector<double>{0}));
    EXPECT_FALSE(engine_->avPlayer());
    engine_->queryState();
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"idle"}));
}

TEST_F(VideoPlayerTest, LeavingBeforeAnythingPlayedRecordsPositionZeroExceptForLocalRecordings) {
    setReachability(1);
    StorageTools::saveValueWithKey("wwan", Value("YES"));
    StorageTools::saveValueWithKey("playState", Value("YES"));
    openVideo({{"flvid", kVideoId}});
    engine_->play();  // the prompt is open
    engine_->end();
    auto records = LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["play_time"], Value(0));
    EXPECT_FALSE(PlayListManager::sharedInstance()->playingVideo());
    EXPECT_FALSE(engine_->view());

    std::filesystem::remove(LocalPlayRecordManager::sharedInstance()->filePath());
    openVideo({{"flvid", "local"}}, 5);
    engine_->end();
    EXPECT_TRUE(LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords().empty());
}

// The video page of a downloaded video closes: the copy from the download database leaves
// no history record, while the cycle still ends, so the next video plays.
TEST_F(VideoPlayerTest, ClosingAVideoPlayedFromTheDownloadDatabaseRecordsNoHistory) {
    auto item = platform::make<DownloadItem>();
    item->setFlvid("556");
    item->setTitle("已下载的视频");
    item->setSinger("http://127.0.0.1/media/m1/qqvga.mp4?vid=556&t=copy-token");
    auto video = Video::videoWithManagedObject(*item);
    ASSERT_TRUE(video->isDownloadedCopy());
    ASSERT_TRUE(video->playURL());
    const auto local = std::filesystem::path(video->playURL()->substr(std::string("file://").size()));
    std::filesystem::create_directories(local.parent_path());
    std::filesystem::copy_file(server::ServerOptions::forTests().dataFolder / "media" / "m1" / "qqvga.mp4", local);
    PlayListManager::sharedInstance()->initPlayListManagerWithStartVideo(video, 0, PlayListManager::Videos{video}, 1,
                                                                         -1);
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying, 10)) << ::testing::PrintToString(recorder_->calls);
    engine_->end();
    EXPECT_TRUE(LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords().empty());
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
    EXPECT_FALSE(engine_->avPlayer());

    // The same video from the site's lists is recorded as always.
    openVideo({{"flvid", "556"}, {"title", "已下载的视频"}});
    engine_->end();
    EXPECT_EQ(LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords().size(), 1u);
}

}  // namespace
}  // namespace tavo::testing
