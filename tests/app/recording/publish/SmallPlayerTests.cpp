// The small player view over a recording made by the real encoder: nothing plays until asked,
// play hides the thumbnail and the button and moves the time and the line, a touch pauses,
// the end of the movie brings the button back, and the opener can take over the button.

#include <gtest/gtest.h>

#include "PublishFormWorld.h"
#include "app/recording/publish/SMVideoPlayerView.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

class SmallPlayerTest : public PublishFormTest {
protected:
    std::shared_ptr<SMVideoPlayerView> playerOver(const std::filesystem::path& movie) {
        auto view = platform::make<SMVideoPlayerView>(platform::Rect{0, 100, 320, 240});
        delegate_->window()->addSubview(view);
        view->setUrl(fileUrl(movie));
        view->setDuration(2);
        view->setThumbnalImage(platform::Image::filled({320, 238}, 1, platform::Color::rgb(0.3, 0.5, 0.7)));
        return view;
    }
    // The app's clock moves in tenths of a second; between steps the decoder's threads get a
    // moment of real time to deliver the pictures of that tenth.
    bool until(const std::function<bool()>& done) {
        for (const RealTimeFailSafe failSafe; !failSafe.over();) {
            if (done()) return true;
            driver_->advance(0.1);
            platform::RunLoop::main().runUntil(done, 0.05);
        }
        return done();
    }
};

TEST_F(SmallPlayerTest, PlaysOnlyWhenAskedAndShowsWhereItIs) {
    auto view = playerOver(makeRecording("small-player.mp4", 60));
    EXPECT_EQ(view->timeLabel()->text(), "00:00/00:02");
    EXPECT_EQ(view->playButton()->tag(), 10);
    EXPECT_EQ(view->playButton()->frame(), (platform::Rect{123, 82, 74, 74}));
    EXPECT_FALSE(view->playing());
    view->setDuration(-1);  // refused
    EXPECT_EQ(view->duration(), 2);

    press(*view->playButton());
    EXPECT_TRUE(view->playing());
    EXPECT_TRUE(view->playButton()->isHidden());
    EXPECT_TRUE(view->thumbnailView()->isHidden());
    ASSERT_TRUE(until([&] { return view->timeLabel()->text() == "00:01/00:02"; }));
    EXPECT_GT(view->progressLine()->frame().width(), 150);
    // The movie ends at 2 s: the button comes back.
    ASSERT_TRUE(until([&] { return !view->playButton()->isHidden(); }));
    EXPECT_FALSE(view->playing());
}

TEST_F(SmallPlayerTest, ATouchWhilePlayingPausesAndTheOpenerCanTakeTheButton) {
    auto view = playerOver(makeRecording("small-player-2.mp4", 60));
    view->playVideo();
    ASSERT_TRUE(view->playing());
    driver_->tap(view->convertPointToView({40, 200}, nullptr));
    EXPECT_FALSE(view->playing());
    EXPECT_FALSE(view->playButton()->isHidden());

    int opened = 0;
    view->addPlayTarget(this, [&opened](platform::Control&) { ++opened; });
    press(*view->playButton());
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(view->playing());
    EXPECT_EQ(SMVideoPlayerView::timeText(125.9, 3600), "02:05/60:00");
}

}  // namespace
}  // namespace tavo::testing
