// The inline topic player on the process's engine, playing the stand-in's media: hosted in
// a row and moved to another, seeking by a horizontal drag, taps, the loop before the end,
// failures shown in the row, and a video whose length is unknown.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/player/AVPlayerView.h"
#include "app/topics/TopicsTexts.h"
#include "app/topics/VQTopicPlayListManager.h"
#include "app/topics/VQTopicPlayer.h"
#include "app/topics/VQTopicVideoCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/app/player/VideoPlayerTestWorld.h"

namespace tavo::testing {
namespace {

using platform::Point;
using platform::TouchPhase;

struct PlayerEvents : TopicPlayerDelegate {
    void isVideoSliderMoving(bool moving) override { sliding.push_back(moving); }
    void topicPlayerState(std::int32_t state) override { taps.push_back(state); }
    std::vector<bool> sliding;
    std::vector<std::int32_t> taps;
};

class TopicPlayerTest : public VideoPlayerTest {
protected:
    void SetUp() override {
        VideoPlayerTest::SetUp();
        setReachability(2);
        window = platform::make<platform::Window>(platform::Rect{0, 0, 320, 800});
        window->makeKeyAndVisible();
        table = platform::make<platform::TableView>(platform::Rect{0, 0, 320, 800});
        for (int i = 0; i < 2; ++i) {
            auto cell = VQTopicVideoCell::topicVideoCellWithTableView(*table);
            ASSERT_TRUE(cell);
            cell->setFrame({0, 362.0 * i, 320, 362});
            window->addSubview(cell);
            rows.push_back(cell);
        }
        player = VQTopicPlayer::topicPlayer();
        ASSERT_TRUE(player);
        events = std::make_shared<PlayerEvents>();
        player->setTopicPlayerDelegate(events);
    }
    void TearDown() override {
        player->viewWillDisAppear();
        player.reset();
        VideoPlayerTest::TearDown();
    }

    // The topic list holds one video of `milliseconds` that the stand-in can play.
    std::shared_ptr<Video> listOf(const std::string& id, const std::string& milliseconds) {
        answerFor(id, platform::Value(answerWith({fileEntry("vga", milliseconds)}, milliseconds)));
        platform::Dictionary fields{{"flvid", id}, {"title", "视频" + id}};
        if (!milliseconds.empty()) fields.set("totaltime", milliseconds);
        auto video = Video::videoWithDictionary(fields);
        auto list = VQTopicPlayListManager::sharedInstance();
        list->initPlayListManagerWithStartVideo(nullptr, 0, std::vector{video}, 1, 7);
        list->setPlayingItemIndex(0);
        return video;
    }
    void hostIn(std::size_t row) {
        rows[row]->addSubview(player);
        player->viewWillAppear();
    }
    void touch(TouchPhase phase, Point point) { window->sendTouch(1, phase, point); }
    // A drag inside the first row's player, in window points.
    void drag(Point from, Point to) {
        touch(TouchPhase::Began, from);
        touch(TouchPhase::Moved, to);
        touch(TouchPhase::Ended, to);
    }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TableView> table;
    std::vector<std::shared_ptr<VQTopicVideoCell>> rows;
    std::shared_ptr<VQTopicPlayer> player;
    std::shared_ptr<PlayerEvents> events;
};

TEST_F(TopicPlayerTest, PlaysInItsRowAndMovesToAnother) {
    listOf("990101", "8000");
    hostIn(0);
    EXPECT_EQ(engine_->delegate(), player);
    player->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_EQ(engine_->view()->superview(), player);
    EXPECT_FALSE(engine_->view()->isHidden());
    EXPECT_TRUE(rows[0]->playBtn()->isHidden());
    EXPECT_EQ(player->frame(), VQTopicPlayer::defaultFrame());

    player->viewWillDisAppear();
    player->removeFromSuperview();
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);
    EXPECT_EQ(engine_->delegate(), nullptr);

    listOf("990102", "8000");
    hostIn(1);
    player->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_EQ(player->superview(), rows[1]);
    EXPECT_EQ(engine_->view()->superview(), player);
    EXPECT_EQ(engine_->delegate(), player);
}

TEST_F(TopicPlayerTest, AHorizontalDragSeeksWhereItEndsAndResumes) {
    listOf("990103", "8000");
    hostIn(0);
    player->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    ASSERT_TRUE(pump([&] { return player->oldState() == VideoPlayer::kPlaying; }));

    // 151 points of the 302-point player are half the video, from wherever playback has
    // got to (the engine plays on real time, so a tick may already have moved the slider).
    touch(TouchPhase::Began, {59, 100});
    const double before = player->slider()->value();
    touch(TouchPhase::Moved, {210, 100});
    EXPECT_NEAR(player->slider()->value(), before + 0.5, 1e-6);
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
    EXPECT_FALSE(player->touchControl()->isHidden());
    EXPECT_EQ(player->touchTimeL()->text(), "00:04");
    touch(TouchPhase::Ended, {210, 100});

    EXPECT_TRUE(player->touchControl()->isHidden());
    EXPECT_EQ(events->sliding, (std::vector<bool>{true, false}));
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_NEAR(engine_->currentPlaybackTime(), 4.0, 1.0);
}

TEST_F(TopicPlayerTest, AFirstMoveBeyondBothThresholdsIsVerticalAndDoesNotSeek) {
    listOf("990104", "8000");
    hostIn(0);
    player->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    const double before = player->slider()->value();  // playback may have ticked already
    drag({59, 100}, {71, 112});
    EXPECT_EQ(player->touchOritation(), VQTopicPlayer::kGestureVertical);
    EXPECT_EQ(player->slider()->value(), before);
    EXPECT_EQ(events->sliding, (std::vector<bool>{true, false}));
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
}

TEST_F(TopicPlayerTest, ATapPausesAndAnotherPlaysAgain) {
    listOf("990105", "8000");
    hostIn(0);
    player->play();
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    drag({100, 100}, {100, 100});
    EXPECT_EQ(engine_->state(), VideoPlayer::kPaused);
    EXPECT_FALSE(player->largePlayBtn()->isHidden());
    drag({100, 100}, {102, 103});
    ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
    EXPECT_TRUE(player->largePlayBtn()->isHidden());
    EXPECT_EQ(events->taps, (std::vector<std::int32_t>{VideoPlayer::kPaused, VideoPlayer::kPlaying}));
}

TEST_F(TopicPlayerTest, LoopsOnlyInTheVideosLastSecond) {
    const std::pair<double, bool> cases[] = {{29.5, true}, {28.9, false}};
    for (const auto& [position, loops] : cases) {
        SCOPED_TRACE(position);
        listOf("990106", "30000");
        hostIn(0);
        player->onPlaybackTimeChange(position);
        EXPECT_EQ(engine_->state() != VideoPlayer::kIdle, loops);
        player->viewWillDisAppear();
        engine_->stop();
    }
}

TEST_F(TopicPlayerTest, ALengthUnderASecondNeverDivides) {
    listOf("990107", "500");  // under a second: no whole second to divide by
    hostIn(0);
    ASSERT_EQ(player->videoDuration(), 0);
    player->slider()->setValue(0.7);
    player->onPlaybackTimeChange(3);
    EXPECT_EQ(player->slider()->value(), 0);
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);  // no loop on every tick
    player->slider()->setValue(0.7);
    player->sliderValueChanged(nullptr);
    EXPECT_EQ(engine_->state(), VideoPlayer::kIdle);  // no restart for a seek without a target
    player->sliderValueChangedByTouch(40);
    player->updateSlideTime();
    EXPECT_EQ(player->touchTimeL()->text(), "00:00");
    EXPECT_TRUE(std::isfinite(player->slider()->value()));
    // Only this video's own requests: an earlier test's play may still land in the shared log.
    for (const auto& record : server_->requestLog().entries()) EXPECT_NE(record.path, "/mobile/990107/");
}

TEST_F(TopicPlayerTest, FailuresShowInTheRow) {
    struct Case {
        std::int32_t code;
        const char* text;  // null: nothing shows
    };
    const Case cases[] = {
        {2, topics::kNoPlayableFile}, {3, topics::kLoadFailed}, {0, topics::kLoadFailed}, {5, nullptr}};
    listOf("990108", "8000");
    hostIn(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        rows[0]->playErrorV()->setHidden(true);
        rows[0]->playErrorL()->setText("");
        player->onPlayFailed(c.code);
        EXPECT_EQ(rows[0]->playErrorV()->isHidden(), c.text == nullptr);
        EXPECT_EQ(rows[0]->playErrorL()->text(), c.text ? c.text : "");
        if (c.text) {
            EXPECT_TRUE(rows[0]->playBtn()->isHidden());
            EXPECT_TRUE(player->loadingV()->isHidden());
        }
    }
    // Shown again, the player clears a failure left in its row.
    player->viewWillAppear();
    EXPECT_TRUE(rows[0]->playErrorV()->isHidden());
}

TEST_F(TopicPlayerTest, AFailureStaysThroughTheTicksOfAnIdleEngine) {
    listOf("990109", "8000");
    hostIn(0);
    player->onPlayFailed(VideoPlayer::kFailPlayInfo);
    ASSERT_FALSE(rows[0]->playErrorV()->isHidden());
    VideoPlayer::sharedInstance()->stop();  // idle: its position-0 tick is no video playing
    player->onPlaybackTimeChange(0);
    EXPECT_FALSE(rows[0]->playErrorV()->isHidden());
    EXPECT_EQ(rows[0]->playErrorL()->text(), topics::kLoadFailed);
}

}  // namespace
}  // namespace tavo::testing
