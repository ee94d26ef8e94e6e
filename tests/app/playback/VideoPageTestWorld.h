#pragma once
// The video page and its embedded player on a headless window, over the process's engine
// and the shared stand-in server: a finger on the screen and the page's own calls kept.

#include <memory>
#include <string>
#include <vector>

#include "app/playback/PlayerContainer.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/player/VQFullScreenActionManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/app/player/VideoPlayerTestWorld.h"

namespace tavo::testing {

// Stands for the page: hears the player's calls.
struct PageCalls : PlayerContainerDelegate {
    std::vector<std::string> calls;
    void onClickBackBtn() override { calls.push_back("back"); }
    void onClickFullScreenBtn() override { calls.push_back("fullScreen"); }
    void onPlayFinish() override { calls.push_back("finish"); }
    void downloadButtonCanClick() override { calls.push_back("can"); }
    void downloadButtonCannotClick() override { calls.push_back("cannot"); }
};

class VideoPageTest : public VideoPlayerTest {
protected:
    void SetUp() override {
        VideoPlayerTest::SetUp();
        platform::Screen::setHeight(568);
        window_ = platform::make<platform::Window>();
        window_->makeKeyAndVisible();
        flags_ = VQFullScreenActionManager::sharedInstance();
        // The first-use guide would lie over the player; its own test brings it back.
        StorageTools::saveValueWithKey(PlayerContainer::kGuideKey, platform::Value("yes"));
    }
    void TearDown() override {
        if (player_) player_->viewDisAppear();
        player_.reset();
        window_->setHidden(true);
        window_.reset();
        VideoPlayerTest::TearDown();
    }

    // The player from its interface file at the top of the window, loaded and shown, with
    // `page` as its page.
    std::shared_ptr<PlayerContainer> showPlayer() {
        player_ = PlayerContainer::load();
        EXPECT_TRUE(player_);
        page_ = std::make_shared<PageCalls>();
        player_->setPlayerContainerDelegate(page_);
        player_->setDelegate(page_);
        window_->addSubview(player_);
        player_->viewLoad();
        player_->viewAppear();
        return player_;
    }
    // A playing video of `duration` ms from the stand-in's media, then paused.
    void playAndPause(const std::string& duration = "8000") {
        answerFor(kVideoId, answerWith({fileEntry("qvga")}, duration));
        openVideo({{"flvid", kVideoId}, {"title", "一段视频"}, {"duration", duration}});
        showPlayer();
        engine_->play();
        ASSERT_TRUE(waitForState(VideoPlayer::kPlaying));
        engine_->pause();
        ASSERT_EQ(engine_->state(), VideoPlayer::kPaused);
    }

    void down(platform::Point p) { at_ = p, platform::Window::sendScreenTouch(1, platform::TouchPhase::Began, p); }
    void moveTo(platform::Point p) {
        at_ = p;
        clock_->advance(1.0 / 60);
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Moved, p);
    }
    void up() { platform::Window::sendScreenTouch(1, platform::TouchPhase::Ended, at_); }
    void tap(platform::Point p) {
        down(p);
        up();
    }

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<PlayerContainer> player_;
    std::shared_ptr<PageCalls> page_;
    std::shared_ptr<VQFullScreenActionManager> flags_;
    platform::Point at_;
};

}  // namespace tavo::testing
