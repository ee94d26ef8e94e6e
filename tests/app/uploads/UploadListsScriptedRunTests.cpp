// The upload lists' scripted run (docs/screenshots/uploads/lists-run.txt) through the
// driver, the whole client against the in-process stand-in server and a real FTP server
// (slowed, so the progress shows). Three records wait in the unpublished list: one is
// deleted, one is paused and resumed, and both are sent; after the stand-in's review they
// are in the published list, where one title is edited and one video deleted.
// TAVO_SCREENSHOT_DIR=docs/screenshots/uploads refreshes the committed screenshots.

#include <gtest/gtest.h>

#include <fstream>

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/kit/AppContext.h"
#include "app/services/StorageTools.h"
#include "app/transfer/upload/UploadCoreDataStorage.h"
#include "app/uploads/VQMyUploadedVideosViewController.h"
#include "app/uploads/VQMyUploadingVideosViewController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"
#include "server/FtpServerProcess.h"
#include "server/Site.h"
#include "tests/app/home/HomeTabWorld.h"
#include "tests/app/records/RecordThumbnails.h"

namespace tavo::testing {
namespace {

constexpr double kOneDay = 86400;
constexpr std::size_t kRecordingBytes = 3 * 1024 * 1024;

class UploadListsScriptedRunTest : public HomeTabTest {
protected:
    void TearDown() override {
        if (ftp_) ftp_->stop();
        HomeTabTest::TearDown();
    }
    void startFtp() {
        server::FtpServerProcess::Options options;
        options.root = home_ / "ftp-root";
        options.user = platform::Config::shared().text("upload.ftpUser");
        options.password = platform::Config::shared().text("upload.ftpPassword");
        options.readLimit = 1024 * 1024;  // three seconds a recording
        ftp_ = std::make_unique<server::FtpServerProcess>(options);
        ASSERT_TRUE(ftp_->start());
        platform::Config::shared().set("upload.conversionFtp", ftp_->address());
    }
    // A recording in the local recordings folder and its upload record, paused at
    // `uploaded` bytes (or unqueued), made at `created`.
    void addRecord(const std::string& name, const std::string& subject, int status, double uploaded,
                   platform::Date created) {
        std::filesystem::create_directories(Tools::localVideoPath());
        std::ofstream(Tools::localVideoPath() + "/" + name, std::ios::binary) << std::string(kRecordingBytes, 'v');
        auto storage = UploadCoreDataStorage::sharedUploadStorage();
        auto record = VQUploadVideo::uploadVideoWithLocalPath(name, storage->managedObjectContext());
        ASSERT_TRUE(record);
        // Its thumbnail's news would reload the list, closing a row the script has swiped.
        ASSERT_TRUE(thumbnails_.waitFor(name));
        record->setSubject(subject);
        record->setStatus(status);
        record->setSaved(status != VQUploadVideo::kUnqueued);
        record->setUploaded_size(std::to_string(uploaded));
        record->setCreate_date(created);
        record->setSection_date(platform::formatDate(created, "yyyy-MM-dd"));
        storage->saveOrInsertVideo(record);
    }
    void pushOnRoot(const std::shared_ptr<platform::ViewController>& screen) {
        AppContext::shared()->rootNavigationController()->pushViewController(screen, true);
    }
    std::size_t publishedOnServer() const {
        std::size_t published = 0;
        for (const auto& video : serverVideos()) published += video.get("video_status").intValue() == 20;
        return published;
    }
    std::vector<platform::Dictionary> serverVideos() const {
        std::vector<platform::Dictionary> videos;
        for (const auto& video : server_->site().uploadApi().videosOf(userHex_)) videos.push_back(video.dictionary());
        return videos;
    }

    std::unique_ptr<server::FtpServerProcess> ftp_;
    std::string userHex_;
    RecordThumbnails thumbnails_;
};

TEST_F(UploadListsScriptedRunTest, TwoUploadsArePublishedReviewedEditedAndOneDeleted) {
    setReachability(2);
    startFtp();
    const std::string demo = server::StandInServer::demoAccount();
    userHex_ = server_->site().accounts().userHexOf(demo);
    const std::size_t before = serverVideos().size(), publishedBefore = publishedOnServer();
    ToastPresenter::setSink(nullptr);  // toasts show on screen
    launchToHome();
    ASSERT_TRUE(home);
    StorageTools::saveValueWithKey("user_hex", userHex_);
    StorageTools::saveValueWithKey("userid", demo);
    const platform::Date today = platform::startOfDay(platform::Date::now()).addingSeconds(9 * 3600);
    // The stand-in server lives as long as the test program and answers a second save of a
    // file name with the video it already has: each run records under names of its own.
    static int run = 0;
    const std::string second = platform::format("%02d", run++ % 60);
    addRecord("202612150900" + second + ".mp4", "海边的傍晚", VQUploadVideo::kPausedByUser, 0.4 * kRecordingBytes,
              today);
    addRecord("202612141800" + second + ".mp4", "山里的清晨", VQUploadVideo::kPausedByUser, 0.1 * kRecordingBytes,
              today.addingSeconds(-kOneDay));
    addRecord("202612140800" + second + ".mp4", "不要了", VQUploadVideo::kUnqueued, 0,
              today.addingSeconds(-kOneDay - 3600));
    driver_->setServerHandler([this](bool up) {
        server_->faults().setDown(!up);
        return true;
    });

    std::shared_ptr<VQMyUploadedVideosViewController> published;
    const std::string script = readScript("uploads", "lists-run.txt");
    ASSERT_FALSE(script.empty());
    runDriverScript(
        script,
        [&](const std::string& line) -> std::function<void()> {
            if (line == "# open unpublished")
                return [&] { pushOnRoot(platform::make<VQMyUploadingVideosViewController>()); };
            if (line == "# hold the FTP server") return [&] { ftp_->suspend(); };
            if (line == "# release the FTP server") return [&] { ftp_->resume(); };
            if (line == "# sent")
                return [&] {
                    EXPECT_EQ(UploadManager::sharedUploadManager()->getUnfinishedUploadVideoNumber(), 0u);
                    EXPECT_EQ(serverVideos().size(), before + 2) << "both saved on the site";
                };
            if (line == "# review")
                return [&] {
                    for (const auto& video : serverVideos())
                        if (video.get("video_status").intValue() == 10)
                            server_->site().uploadApi().setReviewState(video.get("flvid").stringValue(), 20);
                };
            if (line == "# open published")
                return [&] {
                    AppContext::shared()->rootNavigationController()->popToRootViewController(false);
                    published = platform::make<VQMyUploadedVideosViewController>();
                    pushOnRoot(published);
                };
            if (line == "# edit")
                return [&] {
                    ASSERT_TRUE(published);
                    const auto& sections = published->uploadTableView()->sectionList();
                    ASSERT_FALSE(sections.empty());
                    published->editWithVideo(std::dynamic_pointer_cast<Video>(sections[0]->videosOfSection()[0]));
                };
            if (line == "# edited")
                return [&] {
                    const auto videos = serverVideos();
                    ASSERT_FALSE(videos.empty());
                    EXPECT_EQ(videos.front().get("title").stringValue(), "山里的清晨（修改）");
                };
            return nullptr;
        },
        "lists-run-failed.png");
    if (HasFatalFailure()) return;
    EXPECT_EQ(publishedOnServer(), publishedBefore + 1) << "one of the two deleted on the site";
    EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterPublishNumber(),
              static_cast<std::int64_t>(serverVideos().size()));
}

}  // namespace
}  // namespace tavo::testing
