// The upload queue against the stand-in upload API and a real FTP server: the order of
// the waiting records, taps, a network change and a sign-out in the middle of an upload,
// the network rules on cellular with the tap's question, a refused record that frees the
// queue, and the records made while signed out.

#include <filesystem>

#include "UploadQueueWorld.h"
#include "app/services/AccountTools.h"
#include "app/services/WWANManager.h"
#include "app/transfer/upload/TransferPool.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Analytics.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using Service = server::UploadApiService;

class QueueTest : public UploadQueueTest {
protected:
    // A slow FTP server, so that an upload is still running while the test acts.
    void slowFtp() { startFtp(std::nullopt, 400'000); }
    bool midTransfer(const Record& video) {
        return waitFor([&] {
            return video->upload_step() == VQUploadVideo::kStepTransfer && video->uploadedSizeValue() > 100'000;
        });
    }
    static std::uintmax_t sizeOn(const std::filesystem::path& path) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        return ec ? 0 : size;
    }
};

TEST_F(QueueTest, TheNewestWaitingRecordGoesFirstAndAQueuedOneWaitsItsTurn) {
    auto older = waiting("older.mp4", 200'000, -5);
    auto newer = waiting("newer.mp4", 200'000, 50);
    queue_->uploadNextVideoFromQueue();
    EXPECT_TRUE(same(queue_->uploadingVideo(), newer));

    auto later = record("later.mp4", 200'000);
    queue_->addToUploadQueueWithVideo(later);
    EXPECT_TRUE(toasted(upload::kQueuedToast));
    EXPECT_EQ(later->status(), VQUploadVideo::kWaiting);
    EXPECT_TRUE(later->saved());
    EXPECT_TRUE(same(queue_->uploadingVideo(), newer));

    ASSERT_TRUE(uploadToTheEnd(newer));
    ASSERT_TRUE(waitFor([&] { return queue_->uploadingVideo() != nullptr; }, kRealTimeFailSafe));
    EXPECT_FALSE(same(queue_->uploadingVideo(), older)) << "the older waiting time goes last";
    ASSERT_TRUE(uploadToTheEnd(queue_->uploadingVideo()));
    ASSERT_TRUE(waitFor([&] { return same(queue_->uploadingVideo(), older); }, kRealTimeFailSafe));
    ASSERT_TRUE(uploadToTheEnd(older));
    EXPECT_TRUE(queue_->getUnfinishedUploadVideoList().empty());
}

TEST_F(QueueTest, TappingTheRunningRecordPausesItAndStartsTheNext) {
    slowFtp();
    auto running = waiting("running.mp4", 1'200'000, 10);
    auto next = waiting("next.mp4", 200'000, 0);
    queue_->uploadNextVideoFromQueue();
    ASSERT_TRUE(midTransfer(running));
    queue_->changeVideoStatus(running);
    EXPECT_EQ(running->status(), VQUploadVideo::kPausedByUser);
    EXPECT_TRUE(same(queue_->uploadingVideo(), next));
    queue_->changeVideoStatus(running);  // again, while the other runs: it waits
    EXPECT_EQ(running->status(), VQUploadVideo::kWaiting);
    queue_->changeVideoStatus(running);  // a waiting record tapped while another runs pauses
    EXPECT_EQ(running->status(), VQUploadVideo::kPausedByUser);
}

TEST_F(QueueTest, ANetworkChangeMidUploadPausesItAndWiFiResumesItToAWholeFile) {
    slowFtp();
    auto video = record("network.mp4", 1'500'000);
    queue_->addToUploadQueueWithVideo(video);
    ASSERT_TRUE(midTransfer(video));

    changeNetwork(1);
    EXPECT_EQ(video->status(), VQUploadVideo::kPausedByNetwork);
    EXPECT_FALSE(queue_->isVideoUploadingNow());
    // The stopped transfer ends once the server has written what it had sent, however much
    // of the file that was: the server holds a beginning of the recording, never more.
    EXPECT_TRUE(waitFor([] { return TransferPool::sharedInstance()->array().empty(); })) << "the transfer stopped";
    EXPECT_TRUE(localOf("network.mp4").starts_with(contents(remoteOf(video))));

    changeNetwork(2);
    EXPECT_TRUE(same(queue_->uploadingVideo(), video));
    ASSERT_TRUE(uploadToTheEnd(video));
    EXPECT_TRUE(contents(remoteOf(video)) == localOf("network.mp4"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ftpRoot_), {}), 1) << "one remote file";
}

TEST_F(QueueTest, AnUploadStoppedWhileTheServerStillWritesResumesFromWhatItFinallyHolds) {
    // The server goes on writing what an interrupted transfer already sent after the
    // client let go; each way of stopping is followed at once by a way of going on, so the
    // next transfer would ask the server's size while those bytes are still landing.
    startLateWritingFtp();
    struct Case {
        const char* name;
        std::function<void(const Record&)> stop;
        std::function<void(const Record&)> goOn;
    } cases[] = {
        {"the network goes, Wi-Fi comes back", [this](const Record&) { changeNetwork(1); },
         [this](const Record&) { changeNetwork(2); }},
        {"a tap pauses, a tap resumes",
         [this](const Record& video) {
             queue_->changeVideoStatus(video);
             EXPECT_EQ(video->status(), VQUploadVideo::kPausedByUser);
         },
         [this](const Record& video) { queue_->changeVideoStatus(video); }},
        {"a tap pauses, the network goes too, Wi-Fi and a tap",
         [this](const Record& video) {
             queue_->changeVideoStatus(video);
             changeNetwork(0);
         },
         [this](const Record& video) {
             changeNetwork(2);
             queue_->changeVideoStatus(video);
         }},
        {"the queue stops for the exit with its list screen gone, then launches again",
         [this](const Record&) {
             screen_ = std::make_shared<ListScreen>();  // the old screen is gone
             queue_->stopAllForExit();
         },
         [this](const Record&) {
             queue_->setDelegate(screen_);
             queue_->initializer();
             queue_->resumeAllUploadVideo();
         }},
    };
    std::size_t remoteFiles = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "late" + std::to_string(remoteFiles) + ".mp4";
        auto video = record(name, 2'000'000);
        queue_->addToUploadQueueWithVideo(video);
        ASSERT_TRUE(midTransfer(video));
        c.stop(video);
        EXPECT_FALSE(queue_->isVideoUploadingNow());
        c.goOn(video);
        EXPECT_TRUE(same(queue_->uploadingVideo(), video));
        ASSERT_TRUE(uploadToTheEnd(video));
        EXPECT_TRUE(contents(remoteOf(video)) == localOf(name)) << sizeOn(remoteOf(video));
        EXPECT_TRUE(screen_->errors.empty());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ftpRoot_), {}), ++remoteFiles) << "one remote file";
    }
}

TEST_F(QueueTest, ASignOutMidUploadStopsItAndTheNextSignInResumesIt) {
    slowFtp();
    auto video = record("signout.mp4", 1'500'000);
    queue_->addToUploadQueueWithVideo(video);
    ASSERT_TRUE(midTransfer(video));

    signOut();
    platform::NotificationCenter::defaultCenter().post("LoginOut");
    EXPECT_FALSE(queue_->isVideoUploadingNow());
    EXPECT_EQ(video->status(), VQUploadVideo::kUploading) << "the record is left as it was";

    signIn("demo");
    platform::NotificationCenter::defaultCenter().post("LoginSuccess");
    EXPECT_EQ(video->status(), VQUploadVideo::kWaiting);
    queue_->uploadNextVideoFromQueue();
    EXPECT_TRUE(same(queue_->uploadingVideo(), video));
    ASSERT_TRUE(uploadToTheEnd(video));
    EXPECT_TRUE(contents(remoteOf(video)) == localOf("signout.mp4"));
}

TEST_F(QueueTest, OnCellularTheQueueFollowsTheNetworkRulesAndOnlyATapAsks) {
    slowFtp();
    auto video = waiting("cellular.mp4", 1'200'000);
    setReachability(1);
    // The launch's step: signed in with a network, the waiting record starts.
    queue_->resumeAllUploadVideo();
    EXPECT_TRUE(same(queue_->uploadingVideo(), video));
    EXPECT_TRUE(alerts_.empty());
    ASSERT_TRUE(midTransfer(video));

    // The network changes to cellular: the record pauses by the network.
    platform::NotificationCenter::defaultCenter().post(platform::kReachabilityChangedNotification);
    EXPECT_FALSE(queue_->isVideoUploadingNow());
    EXPECT_EQ(video->status(), VQUploadVideo::kPausedByNetwork);

    // The user taps it: the question; "稍后再说" leaves it, "继续上传" starts it.
    queue_->changeVideoStatus(video);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, upload::kCellularTitle);
    EXPECT_EQ(alerts_[0].cancelButtonTitle, upload::kCellularGoOn);
    alerts_[0].onOtherButton ? alerts_[0].onOtherButton() : void();
    EXPECT_FALSE(queue_->isVideoUploadingNow());
    queue_->changeVideoStatus(video);
    ASSERT_EQ(alerts_.size(), 2u);
    alerts_[1].onCancelButton();
    EXPECT_TRUE(same(queue_->uploadingVideo(), video));
    EXPECT_FALSE(WWANManager::sharedInstance()->isUploadShouldShowDialog()) << "not asked again today";
    ASSERT_TRUE(uploadToTheEnd(video));

    // A new record on cellular is queued and started without a question.
    auto added = record("added.mp4", 200'000);
    WWANManager::sharedInstance()->saveUploadState(true);
    queue_->addToUploadQueueWithVideo(added);
    EXPECT_EQ(alerts_.size(), 2u);
    EXPECT_TRUE(same(queue_->uploadingVideo(), added));
    ASSERT_TRUE(uploadToTheEnd(added));
}

TEST_F(QueueTest, ARefusedRecordFreesTheQueueForTheNext) {
    server_->site().uploadApi().answerNextWith(Endpoint::Check, R"({"result":-3,"errormsg":"缺少参数"})");
    auto refused = waiting("refused.mp4", 200'000, 10);
    auto next = waiting("after.mp4", 200'000, 0);
    queue_->uploadNextVideoFromQueue();
    ASSERT_TRUE(waitFor([&] { return !screen_->errors.empty(); }));
    EXPECT_EQ(refused->status(), VQUploadVideo::kFailed);
    EXPECT_TRUE(same(queue_->uploadingVideo(), next));
    ASSERT_TRUE(uploadToTheEnd(next));
}

TEST_F(QueueTest, RecordsMadeSignedOutGoToTheUserWhoSignsIn) {
    signOut();
    auto made = record("anonymous.mp4", 200'000);
    EXPECT_TRUE(made->anonymous());
    queue_->changeVideoStatus(made);  // signed out: the login screen, once
    platform::RunLoop::main().advance(1);
    EXPECT_EQ(loginScreens_, 1);
    EXPECT_TRUE(toasted(upload::kLoginFirstToast));

    // Someone signs in: the record is theirs, without a question, and can be queued.
    signIn("demo");
    platform::NotificationCenter::defaultCenter().post("LoginSuccess");
    EXPECT_TRUE(alerts_.empty());
    EXPECT_FALSE(made->anonymous());
    EXPECT_EQ(made->username(), "demo");
    ASSERT_EQ(queue_->getUnfinishedUploadVideoList().size(), 1u);
    queue_->changeVideoStatus(made);
    ASSERT_TRUE(uploadToTheEnd(made));
}

TEST_F(QueueTest, ARecordWithATopicIsAnnouncedWhenQueuedFinishedFailedAndDeleted) {
    std::vector<std::pair<std::string, platform::Dictionary>> heard;
    std::vector<platform::Subscription> listening;
    for (const char* name : {UploadManager::kCreateNotification, UploadManager::kSuccessNotification,
                             UploadManager::kErrorNotification, UploadManager::kDeleteNotification})
        listening.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            &heard, name, nullptr,
            [&heard, name](const platform::Notification& note) { heard.emplace_back(name, note.userInfo); }));
    auto names = [&] {
        std::vector<std::string> order;
        for (const auto& [name, info] : heard) order.push_back(name);
        return order;
    };
    auto expectAbout = [&](const Record& video) {
        for (const auto& [name, info] : heard) {
            EXPECT_EQ(info.get("vmd5"), platform::Value(*video->v_md5())) << name;
            EXPECT_EQ(info.get("topic_id"), platform::Value("701")) << name;
        }
    };

    // Queued, then finished: created; success, then the deleted record.
    auto done = record("topic-done.mp4", 200'000, "701");
    queue_->addToUploadQueueWithVideo(done);
    EXPECT_EQ(StorageTools::valueForKey("FromTopicTableView"), platform::Value("FromTopicTableView"));
    const auto events = platform::Analytics::sharedInstance()->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (platform::AnalyticsEvent{0, "uploadVideo", std::nullopt}));
    ASSERT_TRUE(uploadToTheEnd(done));
    EXPECT_EQ(names(),
              (std::vector<std::string>{UploadManager::kCreateNotification, UploadManager::kSuccessNotification,
                                        UploadManager::kDeleteNotification}));
    expectAbout(done);

    // Failed for good (status 2), then deleted by the user.
    heard.clear();
    server_->site().uploadApi().answerNextWith(Endpoint::Check, "<html></html>", true);
    auto failed = record("topic-failed.mp4", 200'000, "701");
    queue_->addToUploadQueueWithVideo(failed);
    ASSERT_TRUE(waitFor([&] { return failed->status() == VQUploadVideo::kFailed; }));
    queue_->deleteUploadVideo(failed);
    EXPECT_EQ(names(), (std::vector<std::string>{UploadManager::kCreateNotification, UploadManager::kErrorNotification,
                                                 UploadManager::kDeleteNotification}));
    expectAbout(failed);
}

TEST_F(QueueTest, DeletingTheRunningRecordStopsItAndRemovesItsFile) {
    slowFtp();
    auto video = record("deleted.mp4", 1'500'000);
    auto other = waiting("other.mp4", 200'000, -100);
    queue_->addToUploadQueueWithVideo(video);
    ASSERT_TRUE(midTransfer(video));
    queue_->deleteUploadVideo(video);
    EXPECT_FALSE(queue_->isVideoUploadingNow()) << "no other record starts until the list asks";
    EXPECT_FALSE(isStored(video));
    EXPECT_TRUE(
        waitFor([] { return !std::filesystem::exists(Tools::localVideoPath() + "/deleted.mp4"); }, kRealTimeFailSafe));
    EXPECT_EQ(other->status(), VQUploadVideo::kWaiting);
}

}  // namespace
}  // namespace tavo::testing
