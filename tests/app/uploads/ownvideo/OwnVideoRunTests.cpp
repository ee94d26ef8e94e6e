// A user's own video from the camera to "我的视频" (docs/screenshots/own-video/own-video-run.txt)
// through the driver: the whole client, from a fresh home, on the stand-in camera and
// microphone, against a stand-in server of its own (its review publishes an upload five
// minutes after its save, on the test's clock) and a real FTP server. The server is
// restarted over the same state between the upload and "我的视频", and the video is still
// there; once played, the list shows the play the site counted ("1次播放", where a fixed
// count once left 暂无播放). TAVO_SCREENSHOT_DIR=docs/screenshots/own-video refreshes the
// screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/player/VideoPlayer.h"
#include "app/services/ToastPresenter.h"
#include "app/transfer/upload/TransferPool.h"
#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/QueuePlayer.h"
#include "server/Site.h"
#include "tests/app/recording/camera/CameraWorld.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/Screenshots.h"

namespace tavo::testing {
namespace {

constexpr double kReviewSeconds = 300;
// Where the lists draw the clip's picture, in points: the first row of "我的视频" and the
// first tile of 观看记录 above its caption strip.
const platform::Rect kPublishedPicture{8, 104, 100, 60};
const platform::Rect kHistoryPicture{8, 121, 147, 78};

class OwnVideoRunTest : public CameraTest {
protected:
    void SetUp() override {
        setUpCapture();
        if (HasFatalFailure()) return;
        ftp_ = startFtpServer(true);  // the script stops it on purpose: a failing run shows what it did
        if (HasFailure()) return;
        startSite(0);
        platform::Config::shared().set("server", site_->baseUrl());
    }
    void TearDown() override {
        if (ftp_ && HasFailure()) std::cerr << "the FTP server: " << ftp_->condition() << "\n";
        if (ftp_) ftp_->stop();
        CameraTest::TearDown();
        site_.reset();
    }

    // A stand-in server of this test's own, its state in the test's home, as tavo-server
    // starts with --ftp-folder; on `port` (0: a free one).
    void startSite(int port) {
        server::ServerOptions options = server::ServerOptions::forTests();
        options.port = port;
        options.stateFolder = home_ / "site-state";
        options.stateIsScratch = false;  // the home goes with the test
        options.reviewDelay = kReviewSeconds;
        site_ = std::make_unique<server::StandInServer>(options);
        ASSERT_TRUE(site_->start());
        site_->site().uploadApi().setFtpFolder(ftp_->root());
        server_ = site_.get();
    }
    void restartSite() {
        const int port = site_->port();
        site_->stop();
        site_.reset();
        startSite(port);  // the client keeps its address
    }
    // The share of `rect` on screen that has colour: the clip's picture (the stand-in
    // camera's coloured stripes), not the grey placeholder.
    double colouredShare(const platform::Rect& rect) {
        platform::RunLoop::main().drain();
        backend_->renderer().render();
        const auto screen = backend_->renderer().snapshot();
        return double(colouredPixels(*screen, rect)) /
               (rect.width() * rect.height() * screen->scale() * screen->scale());
    }
    platform::Array ownVideos() {
        const std::string demo = server::StandInServer::demoAccount();
        return server_->site().uploadApi().videosOf(server_->site().accounts().userHexOf(demo));
    }

    std::unique_ptr<server::FtpServerProcess> ftp_;
    std::unique_ptr<server::StandInServer> site_;
};

TEST_F(OwnVideoRunTest, ARecordingIsPublishedUploadedKeptByARestartedSiteAndPlayed) {
    ToastPresenter::setSink(nullptr);  // toasts show on screen
    launch();
    std::string vid;
    // The pictures play on real time: on a loaded machine the script's steps take longer,
    // and the upload's four seconds may be over by "# playing". What played to its end is
    // kept, so that the check holds whichever side of that end the script reaches it on.
    std::vector<std::string> playedToTheEnd;
    const auto ends = platform::NotificationCenter::defaultCenter().addObserver(
        nullptr, platform::kPlayerItemDidPlayToEndTimeNotification, nullptr, [&](const platform::Notification& note) {
            if (auto item = std::dynamic_pointer_cast<platform::PlayerItem>(note.object))
                playedToTheEnd.push_back(item->url());
        });
    const auto isTheUpload = [&](const std::string& url) { return url.find("/uploads/" + vid) != std::string::npos; };
    const auto uploadPlays = [&] {
        auto player = VideoPlayer::sharedInstance()->avPlayer();
        auto item = player ? player->currentItem() : nullptr;
        return (item && isTheUpload(item->url())) ||
               std::any_of(playedToTheEnd.begin(), playedToTheEnd.end(), isTheUpload);
    };
    runDriverScript(
        readScript("own-video", "own-video-run.txt"),
        [&](const std::string& line) -> std::function<void()> {
            if (line == "# hold the FTP server") return [&] { ftp_->suspend(); };
            if (line == "# release the FTP server")
                return [&] {
                    ftp_->resume();
                    // The upload goes on over the FTP connection in real time, and the script
                    // then steps the app's clock for what follows it: the upload is let end
                    // first, the clock standing, however slow the machine.
                    EXPECT_TRUE(waitFor([] { return TransferPool::sharedInstance()->array().empty(); }))
                        << "the upload to the FTP server ended";
                };
            if (line == "# restart the stand-in")
                return [&] {
                    EXPECT_EQ(UploadManager::sharedUploadManager()->getUnfinishedUploadVideoNumber(), 0u);
                    const auto saved = ownVideos();
                    ASSERT_EQ(saved.size(), 1u);
                    vid = saved.at(0)["flvid"].stringValue();
                    EXPECT_EQ(saved.at(0)["title"].stringValue(), "我的第一个视频");
                    EXPECT_EQ(saved.at(0)["video_status"].integerValue(), 10) << "still processing";
                    restartSite();
                    const auto kept = ownVideos();
                    ASSERT_EQ(kept.size(), 1u) << "kept by the restarted site";
                    EXPECT_EQ(kept.at(0)["flvid"].stringValue(), vid);
                };
            if (line == "# published")
                return [&] {
                    const auto videos = ownVideos();
                    ASSERT_EQ(videos.size(), 1u);
                    EXPECT_EQ(videos.at(0)["video_status"].integerValue(), 20);
                    EXPECT_FALSE(driver_->findText("处理中")) << "the list shows it published";
                    EXPECT_GT(colouredShare(kPublishedPicture), 0.5) << "the clip's picture in 我的视频";
                };
            if (line == "# playing")
                return [&] {
                    // A slow machine may still be showing the pre-roll ad: its end is waited for.
                    EXPECT_TRUE(waitForEvent(uploadPlays)) << "the upload's own file, past the pre-roll ad";
                };
            if (line == "# played to its end")
                return [&] {
                    EXPECT_TRUE(waitForEvent([&] {
                        return std::any_of(playedToTheEnd.begin(), playedToTheEnd.end(), isTheUpload);
                    })) << "the upload played to its end";
                };
            if (line == "# history")
                return [&] {
                    EXPECT_TRUE(driver_->findText("已在手机看完")) << "watched to its end";
                    EXPECT_FALSE(driver_->findText("手机看至 少于15秒"));
                    EXPECT_GT(colouredShare(kHistoryPicture), 0.5) << "the clip's picture in 观看记录";
                };
            return nullptr;
        },
        "own-video-run-failed.png");
}

}  // namespace
}  // namespace tavo::testing
