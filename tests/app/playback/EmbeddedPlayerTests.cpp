// The embedded player over the real engine: the panels' automatic hide on the manual
// clock, the finger's thresholds and seeks, the load-failure overlay and its reload
// against the stand-in's faults, short durations and late pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/playback/CustomSlider.h"
#include "app/playback/PlayLoadingException.h"
#include "app/playback/PlayerLoadingView.h"
#include "app/player/LocalPlayRecordManager.h"
#include "platform/graphics/BundleImages.h"
#include "platform/media/MusicPlayerController.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Layer.h"
#include "server/Fault.h"
#include "server/ServerOptions.h"
#include "tests/app/playback/VideoPageTestWorld.h"
#include "tests/support/DamagedMovies.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Point;
using platform::Value;
using server::Fault;

bool panelsShown(const PlayerContainer& p) { return !p.topPanel()->isHidden() && p.topPanel()->frame().y() == 0; }
bool panelsHidden(const PlayerContainer& p) {
    return p.topPanel()->isHidden() && p.topPanel()->frame().y() < 0 &&
           p.bottomPanel()->frame().y() == PlayerContainer::kHeight;
}

TEST_F(VideoPageTest, PanelsHideFiveSecondsAfterTheyWereLastShownOrUsed) {
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}, {"duration", "8000"}});
    auto player = showPlayer();
    player->showControlPanel();
    platform::RunLoop::main().advance(4.9);
    EXPECT_TRUE(panelsShown(*player));
    platform::RunLoop::main().advance(0.1 + PlayerContainer::kPanelAnimation + 0.01);
    EXPECT_TRUE(panelsHidden(*player));

    // A tap shows them; using them at 3 s puts the hide off to 8 s.
    tap({160, 90});
    platform::RunLoop::main().advance(3);
    EXPECT_TRUE(panelsShown(*player));
    player->autoHideControlPanel();
    platform::RunLoop::main().advance(4.5);
    EXPECT_TRUE(panelsShown(*player));
    platform::RunLoop::main().advance(0.5 + PlayerContainer::kPanelAnimation + 0.01);
    EXPECT_TRUE(panelsHidden(*player));
}

TEST_F(VideoPageTest, WhileTheAddressIsFetchedAHideOnlyPutsItselfOff) {
    server_->faults().setForPath("/mobile/", Fault::delay(30).times(1));
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    auto player = showPlayer();
    engine_->play();
    ASSERT_EQ(engine_->state(), VideoPlayer::kGettingUrl);
    EXPECT_FALSE(player->loadingView()->superview() == nullptr);  // the loading animation shows
    EXPECT_TRUE(player->loadingView()->sliderArrow()->layer()->animationForKey(PlayerLoadingView::kAnimationKey));
    tap({160, 90});  // would hide: in state 1 it re-arms instead
    platform::RunLoop::main().advance(PlayerContainer::kPanelAnimation + 0.01);
    EXPECT_TRUE(panelsShown(*player));
    platform::RunLoop::main().advance(PlayerContainer::kAutoHideDelay * 3);
    EXPECT_TRUE(panelsShown(*player));
    engine_->stop();
    server_->faults().clear();
}

TEST_F(VideoPageTest, TheFingersDirectionDecidesBetweenSeekVolumeAndTap) {
    ASSERT_NO_FATAL_FAILURE(playAndPause());
    auto music = platform::MusicPlayerController::applicationMusicPlayer();
    struct Case {
        const char* name;
        Point to;  // from (100, 90)
        const char* direction;
        double sliderStep;  // from 0.25
        double volumeStep;  // from 0.5
    };
    const Case cases[] = {
        {"9 points sideways is a tap", {109, 90}, "none", 0, 0},
        {"10 points sideways seeks", {110, 90}, "horizontal", 10.0 / 320, 0},
        {"10 points up changes the volume", {100, 80}, "vertical", 0, 10.0 / 320},
        {"diagonal is volume", {112, 78}, "vertical", 0, 12.0 / 320},
        {"backwards seeks back", {40, 92}, "horizontal", -60.0 / 320, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player_->slider()->setValue(0.25);
        music->setVolume(0.5f);
        down({100, 90});
        moveTo(c.to);
        EXPECT_EQ(player_->touchOritation(), c.direction);
        if (std::string(c.direction) == "horizontal") {
            EXPECT_FALSE(player_->touchTimeView()->isHidden());
        }
        // Hold the seek: the finger lifts after the check on the slider.
        EXPECT_NEAR(player_->slider()->value(), 0.25 + c.sliderStep, 1e-6);
        EXPECT_NEAR(music->volume(), 0.5 + c.volumeStep, 1e-6);
        up();
        EXPECT_TRUE(player_->touchTimeView()->isHidden());
        EXPECT_EQ(player_->moveP(), (Point{0, 0}));
    }
    // The player's width, not its height, scales the volume; once the direction is
    // decided, each move counts from the one before.
    music->setVolume(0.2f);
    down({160, 130});
    moveTo({160, 125});  // not decided yet: lost to the volume
    moveTo({160, 100});
    moveTo({160, 0.5});
    EXPECT_NEAR(music->volume(), 0.2 + 124.5 / 320, 1e-5);
    up();
    // The whole width is the whole video.
    player_->slider()->setValue(0);
    down({0.5, 90});
    moveTo({160, 90});
    moveTo({319.5, 90});
    EXPECT_DOUBLE_EQ(player_->slider()->value(), 319.0 / 320);
    // A cancelled touch applies the seek like a lift: this one ends the video.
    platform::Window::sendScreenTouch(1, platform::TouchPhase::Cancelled, at_);
    EXPECT_NE(engine_->state(), VideoPlayer::kPaused);
}

TEST_F(VideoPageTest, ADragWhileLoadingChangesNothingAndEndsAsATap) {
    server_->faults().setForPath("/mobile/", Fault::delay(30).times(1));
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    auto player = showPlayer();
    player->hideBottomPanel();
    engine_->play();
    player->slider()->setValue(0.5);
    down({100, 90});
    moveTo({200, 90});
    EXPECT_EQ(player->touchOritation(), "none");
    EXPECT_DOUBLE_EQ(player->slider()->value(), 0.5);
    up();
    EXPECT_TRUE(player->touchTimeView()->isHidden());
    // The slider's own drag while not playing puts it back to 0.
    player->sliderDraged();
    EXPECT_DOUBLE_EQ(player->slider()->value(), 0);
    engine_->stop();
    server_->faults().clear();
}

TEST_F(VideoPageTest, ASeekToTheLastSecondEndsTheListAndShowsTheEndScreen) {
    ASSERT_NO_FATAL_FAILURE(playAndPause());
    player_->slider()->setValue(7.2 / 8);  // within 1 s of the end
    player_->sliderValueChanged();
    EXPECT_TRUE(flags_->isFinishVideo());
    ASSERT_TRUE(player_->waitingView());
    EXPECT_FALSE(player_->waitingView()->isHidden());
    EXPECT_EQ(page_->calls.back(), "finish");
    EXPECT_TRUE(player_->bottomPanel()->isHidden());
    flags_->setIsFinishVideo(false);

    // Earlier than that it seeks and stays paused.
    page_->calls.clear();
    playAndPause();
    player_->slider()->setValue(0.5);
    player_->sliderValueChanged();
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
    EXPECT_NEAR(engine_->currentPlaybackTime(), 4, 0.5);
    EXPECT_FALSE(player_->largePlayButton()->isHidden());
}

TEST_F(VideoPageTest, TheNextUpLineShowsNearTheEndRightAlignedAboveTheTimeLabels) {
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    auto video = openVideo({{"flvid", kVideoId}, {"title", "一段视频"}, {"duration", "8000"}});
    showPlayer();
    engine_->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    auto list = PlayListManager::sharedInstance();
    auto line = player_->nextTitle();
    // The duration decides what remains: whole seconds past the engine's position.
    auto reportWithSecondsLeft = [&](int left) {
        video->setDuration(std::to_string((int(engine_->currentPlaybackTime()) + left) * 1000));
        player_->onPlaybackTimeChange(engine_->currentPlaybackTime());
    };
    struct Case {
        const char* name;
        const char* nextTitle;
    };
    const Case cases[] = {
        {"a short title", "山间云海"},
        {"a title wider than the player is capped at its width",
         "一部标题很长很长的视频，长到一行放不下，连播提示的宽度只能到三百二十点为止，再长也是这样"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->setPlayList({Video::videoWithDictionary({{"flvid", "990002"}, {"title", c.nextTitle}})});
        list->setTotalcount(1);
        player_->showControlPanel();
        reportWithSecondsLeft(10);
        EXPECT_TRUE(line->isHidden());
        reportWithSecondsLeft(3);
        ASSERT_FALSE(line->isHidden());
        EXPECT_EQ(line->text(), std::string("即将连播：") + c.nextTitle);
        EXPECT_EQ(line->frame().maxX(), PlayerContainer::kWidth) << "touches the right edge";
        EXPECT_LE(line->frame().width(), PlayerContainer::kWidth);
        EXPECT_EQ(line->frame().maxY(), PlayerContainer::kNextUpLineBottom);
        // The bottom panel is up: its time labels stay clear of the line.
        for (const auto& label : {player_->currentTimeLabel(), player_->totalTimeLabel()}) {
            platform::Rect shown = label->convertRectToView(label->bounds(), player_.get());
            EXPECT_FALSE(shown.intersects(line->frame())) << label->text() << " under the line";
            EXPECT_LE(shown.maxY(), PlayerContainer::kHeight) << label->text() << " cut at the bottom";
        }
        // A seek back leaves more than 4 s: the line goes.
        reportWithSecondsLeft(6);
        EXPECT_TRUE(line->isHidden());
    }
    // Without a next video nothing is announced.
    list->setPlayList({});
    list->setTotalcount(0);
    reportWithSecondsLeft(2);
    EXPECT_TRUE(line->isHidden());
    engine_->stop();
}

TEST_F(VideoPageTest, AVideoUnderOneSecondShowsNoProgressRatherThanDividingByZero) {
    ASSERT_NO_FATAL_FAILURE(playAndPause());
    PlayListManager::sharedInstance()->playingVideo()->setDuration(std::string("500"));
    player_->updateTimeLabel();
    EXPECT_DOUBLE_EQ(player_->slider()->value(), 0);
    player_->onPlayCacheDurationChange(3);
    EXPECT_TRUE(std::isfinite(player_->slider()->cacheValue()));
    EXPECT_FLOAT_EQ(player_->slider()->cacheValue(), 0);
    EXPECT_EQ(player_->totalTimeLabel()->text(), "/00:00");

    // A second or more divides as it should.
    PlayListManager::sharedInstance()->playingVideo()->setDuration(std::string("8000"));
    player_->onPlayCacheDurationChange(2);
    EXPECT_FLOAT_EQ(player_->slider()->cacheValue(), 0.25f);
    player_->onPlayCacheDurationChange(20);
    EXPECT_FLOAT_EQ(player_->slider()->cacheValue(), 1.0f);
}

TEST_F(VideoPageTest, ALoadFailureShowsTheOverlayUnderTheTopPanelAndReloadPlays) {
    server_->faults().setForPath("/mobile/", Fault::of(Fault::Kind::DropConnection));
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    auto player = showPlayer();
    engine_->play();
    ASSERT_TRUE(pump([&] { return player->loadingExcV() != nullptr; }, 15));
    auto overlay = player->loadingExcV();
    EXPECT_EQ(overlay->errorcode(), VideoPlayer::kFailPlayInfo);
    EXPECT_EQ(overlay->frame().origin, (Point{0, 0}));
    const auto& views = player->subviews();
    auto at = [&](const platform::View* v) {
        return std::find_if(views.begin(), views.end(), [v](auto& x) { return x.get() == v; });
    };
    EXPECT_EQ(at(overlay.get()) + 1, at(player->topPanel().get()));  // the back button stays usable
    EXPECT_TRUE(player->bottomPanel()->isHidden());
    EXPECT_TRUE(player->loadingView()->superview() == nullptr);
    EXPECT_FALSE(overlay->detailVC());  // this player's screen is no video page

    // Without a network the reload only says so.
    setReachability(0);
    overlay->reloadBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_FALSE(toasts_.empty());
    EXPECT_EQ(toasts_.back(), "网络连接失败，请检查网络");
    EXPECT_EQ(player->loadingExcV(), overlay);
    EXPECT_TRUE(overlay->superview());

    // With it, the play sequence starts over and the overlay goes.
    setReachability(2);
    server_->faults().clear();
    overlay->reloadBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(overlay->superview());
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_FALSE(player->loadingExcV());
}

TEST_F(VideoPageTest, ALoadFailureStaysWhenThePageAppearsAfterIt) {
    // The page starts its cycle before it has appeared; a dropped play-information request
    // answers first, and the page's appearance asks the engine for its state.
    server_->faults().setForPath("/mobile/", Fault::of(Fault::Kind::DropConnection));
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    auto player = showPlayer();
    engine_->play();
    ASSERT_TRUE(pump([&] { return player->loadingExcV() != nullptr; }, 15));
    player->viewAppear();
    auto overlay = player->loadingExcV();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->superview());
    EXPECT_EQ(overlay->errorcode(), VideoPlayer::kFailPlayInfo);
    engine_->stop();  // its position-0 tick is no playing video either
    EXPECT_TRUE(overlay->superview());
}

// A downloaded video whose file cannot play (no video, or damaged on disk) fails as soon as
// the file is read, which is before the page has appeared: the page's appearance, which asks
// the engine for its state, shows the load-failure overlay with the item's code, not a
// loading picture that never ends; its reload reads the file again and fails again.
TEST_F(VideoPageTest, AnOfflineFileThatCannotPlayShowsTheOverlayAlsoWhenThePageAppearsAfter) {
    const std::string video = movieBytes(server::ServerOptions::forTests().dataFolder / "media" / "m1" / "qqvga.mp4");
    const std::pair<const char*, std::string> files[] = {
        {"no video", noiseLike(video, 0)},
        {"damaged samples", noiseLike(video, samplesOffset(video))},
    };
    setReachability(2);
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        engine_->stop();
        const auto local = platform::paths::documents() / "DownloadFinished" / "vd_557.mp4";
        std::filesystem::create_directories(local.parent_path());
        std::ofstream(local, std::ios::binary | std::ios::trunc) << file;
        openVideo({{"flvid", "557"}, {"title", "离线视频"}}, -1)->setPlayURL("file://" + local.string());
        auto player = showPlayer();
        engine_->play();
        // The cycle's end (the end screen after a video that ended) would idle the engine.
        ASSERT_TRUE(pump([&] { return player->loadingExcV() != nullptr || engine_->state() == VideoPlayer::kIdle; }));
        player->viewAppear();
        for (int reload = 0; reload < 2; ++reload) {
            auto overlay = player->loadingExcV();
            ASSERT_TRUE(overlay);
            EXPECT_TRUE(overlay->superview());
            EXPECT_EQ(overlay->errorcode(), VideoPlayer::kFailItem);
            EXPECT_TRUE(player->loadingView()->superview() == nullptr) << "no loading picture over it";
            EXPECT_FALSE(VideoPlayer::isOpening());
            if (reload == 1) break;
            overlay->reloadBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
            EXPECT_FALSE(overlay->superview());
            ASSERT_TRUE(pump([&] { return player->loadingExcV() != nullptr; }));
        }
        player_->viewDisAppear();
    }
}

// A downloaded video of the right length whose pictures stop decoding half way (zeros from
// there on: its first picture decodes, so the download's check kept it finished), played as
// the offline tab plays it: the page shows the pictures it has, with the time going on, and
// then the load-failure overlay of a failed item, never the end screen as if it had been
// watched to its end, and the play history does not say it was; its reload plays it again and
// fails again where it did.
TEST_F(VideoPageTest, AnOfflineFileWhosePicturesStopPartWayShowsTheOverlayThereNotTheEndScreen) {
    const std::string video = movieBytes(server::ServerOptions::forTests().dataFolder / "media" / "m1" / "qqvga.mp4");
    const auto local = platform::paths::documents() / "DownloadFinished" / "vd_559.mp4";
    std::filesystem::create_directories(local.parent_path());
    std::ofstream(local, std::ios::binary | std::ios::trunc) << zerosLike(video, samplesPart(video, 0.5));
    std::filesystem::remove(LocalPlayRecordManager::sharedInstance()->filePath());
    setReachability(2);  // the overlay's reload asks for a network, even for a local file
    openVideo({{"flvid", "559"}, {"title", "离线视频"}, {"totaltime", "8000"}}, -1)
        ->setPlayURL("file://" + local.string());
    auto player = showPlayer();
    engine_->play();
    std::string timeShown;  // the last time label the player showed while it played
    for (int reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(reload == 0 ? "played" : "reloaded");
        auto ended = [&] {
            return flags_->isFinishVideo() || (player->waitingView() && !player->waitingView()->isHidden());
        };
        ASSERT_TRUE(pump(
            [&] {
                if (engine_->state() == VideoPlayer::kPlaying && !player->loadingExcV())
                    timeShown = player->currentTimeLabel()->text();
                return player->loadingExcV() != nullptr || ended();
            },
            30));
        EXPECT_FALSE(ended()) << "the end screen, as if watched to its end";
        EXPECT_EQ(std::count(page_->calls.begin(), page_->calls.end(), "finish"), 0);
        EXPECT_TRUE(LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords().empty()) << "recorded as watched";
        auto overlay = player->loadingExcV();
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(overlay->superview());
        EXPECT_EQ(overlay->errorcode(), VideoPlayer::kFailItem);
        EXPECT_TRUE(player->loadingView()->superview() == nullptr) << "no loading picture over it";
        EXPECT_GE(timeShown, "00:02") << "the pictures before the damage played, the time going on";
        EXPECT_LE(timeShown, "00:05");
        EXPECT_EQ(player->totalTimeLabel()->text(), "/00:08");
        if (reload == 1) break;
        timeShown.clear();
        overlay->reloadBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        EXPECT_FALSE(overlay->superview());
    }
    // Leaving the page records no more than where a stop finds the failed video.
    player->viewDisAppear();
    engine_->end();
    for (const auto& record : LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords())
        EXPECT_LT(record["play_time"].integerValue(), 8) << "recorded as watched";
}

TEST_F(VideoPageTest, ASecondFailureReplacesTheOverlayWithItsCodeAndReloadRetriesAFailedItem) {
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    auto player = showPlayer();
    player->onPlayFailed(VideoPlayer::kFailPlayInfo);
    auto first = player->loadingExcV();
    player->onPlayFailed(VideoPlayer::kFailItem);
    ASSERT_TRUE(player->loadingExcV());
    EXPECT_NE(player->loadingExcV(), first);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(player->loadingExcV()->errorcode(), VideoPlayer::kFailItem);
    EXPECT_EQ(page_->calls.back(), "cannot");
}

TEST_F(VideoPageTest, ALatePictureForAVideoNoLongerShownNeverLandsOnThePlayer) {
    const std::string picture = server_->baseUrl() + "/pic/start/launch.jpg";
    server_->faults().setForPath("/pic/start/launch.jpg", Fault::delay(1).times(1));
    openVideo({{"flvid", "a1"}, {"title", "甲"}, {"img", picture}});
    auto player = showPlayer();
    auto placeholder = platform::imageNamed("buffer_bg_small");
    EXPECT_EQ(player->backgroundView()->image(), placeholder);
    openVideo({{"flvid", "b2"}, {"title", "乙"}});
    player->onPlayerEnterGettingUrlState();
    engine_->stop();
    ASSERT_TRUE(pump([&] { return platform::RemoteImageLoader::sharedInstance()->runningLoadCount() == 0; },
                     kRealTimeFailSafe));
    ASSERT_TRUE(settleAfter(0));
    EXPECT_EQ(player->backgroundView()->image(), placeholder);

    // The picture of the video shown does land.
    openVideo({{"flvid", "c3"}, {"title", "丙"}, {"img", picture}});
    player->onPlayerEnterGettingUrlState();
    engine_->stop();
    ASSERT_TRUE(pump([&] { return player->backgroundView()->image() != placeholder; }, kRealTimeFailSafe));
    server_->faults().clear();
}

TEST_F(VideoPageTest, ALatePlayInformationAnswerForALeftPageStartsNothing) {
    server_->faults().setForPath("/mobile/", Fault::delay(1).times(1));
    answerFor(kVideoId, answerWith({fileEntry("qvga")}));
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    auto player = showPlayer();
    engine_->play();
    ASSERT_EQ(engine_->state(), VideoPlayer::kGettingUrl);
    // The page leaves: its exit ends the engine and lets go of the player.
    player->viewDisAppear();
    engine_->end();
    recorder_->calls.clear();
    ASSERT_TRUE(settleAfter(VideoPlayer::kTickInterval));  // the late answer lands
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
    EXPECT_FALSE(engine_->avPlayer());
    EXPECT_TRUE(player->loadingExcV() == nullptr);
    server_->faults().clear();
}

TEST_F(VideoPageTest, TheFirstUseGuideGoesForGoodOncePlaybackStarts) {
    StorageTools::removeValueForKey(PlayerContainer::kGuideKey);
    openVideo({{"flvid", kVideoId}, {"title", "一段视频"}});
    auto player = showPlayer();
    ASSERT_TRUE(player->viewWithTag(PlayerContainer::kGuideTag));
    player->onPlayerEnterPauseState();
    EXPECT_FALSE(player->viewWithTag(PlayerContainer::kGuideTag));
    EXPECT_EQ(StorageTools::valueForKey(PlayerContainer::kGuideKey).stringValue(), "yes");
}

}  // namespace
}  // namespace tavo::testing
