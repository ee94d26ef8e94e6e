// The uploader's step machine through the queue, against the stand-in upload API and a
// real FTP server: each stored step resumes where it should, each failure ends with its
// code and status, and the faults of a naive machine stay fixed (completeness, the check
// without hosts, late answers and late save steps, an uploader gone mid-transfer).

#include <filesystem>
#include <fstream>

#include "UploadQueueWorld.h"
#include "app/transfer/upload/DataTransferTool.h"
#include "app/transfer/upload/CheckRetrySchedule.h"
#include "app/transfer/upload/TransferPool.h"
#include "app/transfer/upload/UploadFailureTable.h"
#include "app/transfer/upload/UploadKeys.h"
#include "platform/foundation/Text.h"
#include "server/Fault.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using server::Fault;
using Service = server::UploadApiService;
using Uploader = VideoUploader;

class UploaderTest : public UploadQueueTest {
protected:
    // The remote file a record at step 1 or later already has: `bytes` of its recording.
    void placeOnServer(const Record& video, const std::string& name, std::size_t bytes) {
        video->setConv_hosts("conv1.tavo.test");
        video->setTrans_type("0");
        video->setVideo_type("1");
        video->setFile_name("held_" + name);
        std::filesystem::create_directories(ftpRoot_);
        std::ofstream(remoteOf(video), std::ios::binary) << localOf(name).substr(0, bytes);
    }
    // A record whose transfer is under way on a slow server that is then held: it reads
    // nothing more, so however slow the machine, no report of the real transfer lands among
    // the test's own, and what the transfer reported before has landed. Empty when the
    // transfer never got under way.
    Record heldInTransfer(const std::string& name, std::size_t size) {
        auto& ftp = startFtp(std::nullopt, 300'000);
        auto video = record(name, size);
        queue_->addToUploadQueueWithVideo(video);
        if (!waitFor(
                [&] { return video->upload_step() == VQUploadVideo::kStepTransfer && video->progressValue() > 0; }))
            return nullptr;
        ftp.suspend();
        platform::RunLoop::main().drain();
        return video;
    }
    // A report of the record's transfer of `type`, as the transfer hands it over, delivered.
    static void report(const Record& video, int type, double bytes, platform::Dictionary more = {}) {
        more.set(upload::kReportType, type);
        more.set(upload::kReportUploadedSize, bytes);
        more.set(upload::kReportVmd5, *video->v_md5());
        platform::NotificationCenter::defaultCenter().post(upload::kTransferProgressNotification, nullptr, more);
        platform::RunLoop::main().drain();
    }
    // A post to the check that the server has seen, for the record.
    std::size_t checksOf(const Record& video) const {
        std::size_t count = 0;
        for (const auto& entry : server_->requestLog().entriesForPath(Service::kCheckPath))
            if (entry.params.get("v_md5").stringValue() == video->v_md5()) ++count;
        return count;
    }
};

TEST_F(UploaderTest, EachStoredStepResumesThereAndEndsWithTheFileOnTheServer) {
    struct Row {
        const char* name;
        std::int32_t step;
        std::size_t onServer;  // bytes already on the server; npos: nothing placed
        bool withHosts;
        const char* topic;
        std::size_t checks, saves, updates;
        bool bound;
    };
    constexpr std::size_t kNone = std::string::npos, kSize = 900'000;
    const Row rows[] = {
        {"from the check", 0, kNone, false, "", 1, 1, 1, false},
        {"from the transfer, a third on the server", 1, kSize / 3, true, "", 0, 1, 1, false},
        {"from the save, the file whole there", 2, kSize, true, "", 0, 1, 1, false},
        {"from the update", 3, kSize, true, "", 0, 0, 1, false},
        {"an update without hosts goes back to the check", 3, kNone, false, "", 1, 1, 1, false},
        {"with a topic, the binding follows the update", 0, kNone, false, "401", 1, 1, 1, true},
        {"from the binding", 4, kSize, true, "402", 0, 0, 0, true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server_->requestLog().clear();
        const std::string name = "step" + std::to_string(n++) + ".mp4";
        auto video = record(name, kSize, row.topic);
        if (row.onServer != kNone) placeOnServer(video, name, row.onServer);
        if (!row.withHosts) video->setConv_hosts(std::nullopt);
        if (row.step >= VQUploadVideo::kStepUpdate) video->setVid("880999");
        video->setUpload_step(row.step);
        const auto remoteBefore = std::filesystem::exists(remoteOf(video))
                                      ? std::filesystem::last_write_time(remoteOf(video))
                                      : std::filesystem::file_time_type{};
        // The video the save made in an earlier run is not the stand-in's: its update is
        // answered as the site would.
        if (row.step == VQUploadVideo::kStepUpdate && row.withHosts)
            server_->site().uploadApi().answerNextWith(Endpoint::Update, R"({"result":1})");
        queue_->addToUploadQueueWithVideo(video);
        if (row.step == VQUploadVideo::kStepBindTopic) {
            ASSERT_TRUE(waitFor([&] { return screen_->finished > 0 && !isStored(video); }));
        } else {
            ASSERT_TRUE(uploadToTheEnd(video)) << "errors: " << screen_->errors.size();
        }
        EXPECT_EQ(checksOf(video), row.checks);
        EXPECT_EQ(postsTo(Service::kSavePath), row.saves);
        EXPECT_EQ(postsTo(Service::kUpdatePath), row.updates);
        const auto bindings = server_->requestLog().entriesOfType("add_topic_video");
        ASSERT_EQ(bindings.size(), row.bound ? 1u : 0u);
        if (row.bound) {
            EXPECT_TRUE(
                server_->site().topicApi().isVideoBound(row.topic, bindings[0].params.get("flvid").stringValue()));
        }
        EXPECT_TRUE(contents(remoteOf(video)) == localOf(name)) << "byte-identical on the server";
        if (row.onServer == kSize) {
            EXPECT_EQ(std::filesystem::last_write_time(remoteOf(video)), remoteBefore) << "the FTP host was left alone";
        }
        EXPECT_FALSE(isStored(video)) << "the finished record is deleted";
        EXPECT_TRUE(
            waitFor([&] { return !std::filesystem::exists(Tools::localVideoPath() + "/" + name); }, kRealTimeFailSafe))
            << "and its recording";
        EXPECT_TRUE(screen_->errors.empty());
        EXPECT_FALSE(screen_->finishedWithRecord);
        screen_->finished = 0;
    }
}

TEST_F(UploaderTest, EachFailureEndsWithItsCodeItsStatusAndItsToast) {
    struct Row {
        const char* name;
        std::function<void(const Record&)> arrange;
        int code;
        std::int32_t status;
        const char* toast;
    };
    const Row rows[] = {
        {"the recording is gone",
         [](const Record& v) { std::filesystem::remove(Tools::localVideoPath() + "/" + *v->local_path()); },
         UploadFailureTable::kErrorFileMissing, VQUploadVideo::kFailed, upload::kFileMissingToast},
        {"no identity", [](const Record& v) { v->setV_md5(std::string()); }, UploadFailureTable::kErrorNoPath,
         VQUploadVideo::kPausedByNetwork, ""},
        {"the check gets no answer",
         [this](const Record&) {
             server_->faults().setForPath(Service::kCheckPath, Fault::of(Fault::Kind::DropConnection));
         },
         UploadFailureTable::kErrorNetwork, VQUploadVideo::kPausedByNetwork, upload::kNetworkToast},
        {"the check answers an HTML page",
         [this](const Record&) {
             server_->site().uploadApi().answerNextWith(Endpoint::Check, "<html>维护中</html>", true);
         },
         UploadFailureTable::kErrorUnreadable, VQUploadVideo::kFailed, ""},
        {"the check answers text that is not JSON",
         [this](const Record&) { server_->site().uploadApi().answerNextWith(Endpoint::Check, "result=1"); },
         UploadFailureTable::kErrorUnreadable, VQUploadVideo::kFailed, ""},
        // A refusal leaves the uploader's status alone (the queue then marks it failed so
        // the next upload can run).
        {"the check is refused",
         [this](const Record&) { server_->site().uploadApi().answerNextWith(Endpoint::Check, R"({"result":0})"); },
         UploadFailureTable::kErrorNotAccepted, VQUploadVideo::kUploading, ""},
        {"the save gives no video id",
         [this](const Record&) { server_->site().uploadApi().answerNextWith(Endpoint::Save, R"({"result":1})"); },
         UploadFailureTable::kErrorNoVid, VQUploadVideo::kWaiting, ""},
        {"the topic binding gets no answer",
         [this](const Record& v) {
             v->setTopic_id("401");
             server_->faults().setForPath("/api/api.client_public.php", Fault::of(Fault::Kind::DropConnection));
         },
         UploadFailureTable::kErrorBindTopic, VQUploadVideo::kPausedByUser, upload::kBindTopicToast},
        {"the save gives a video id that is no video id",
         [this](const Record&) {
             server_->site().uploadApi().answerNextWith(Endpoint::Save, R"({"result":1,"vid":"12\u0000../x"})");
         },
         UploadFailureTable::kErrorUnreadable, VQUploadVideo::kFailed, ""},
        // Last: each of these FTP servers stays the one the uploads go to. A server that
        // refuses keeps the code and the status, but the user is not told of a time-out.
        {"the FTP connection is cut part way", [this](const Record&) { startFtp(200'000); },
         UploadFailureTable::kErrorNetwork, VQUploadVideo::kPausedByNetwork, upload::kNetworkToast},
        {"the FTP server refuses the name (553)", [this](const Record&) { startFtp(refusingStore(553)); },
         UploadFailureTable::kErrorNetwork, VQUploadVideo::kPausedByNetwork, upload::kServerRefusedToast},
        {"the FTP server's disk is full (451)", [this](const Record&) { startFtp(refusingStore(451)); },
         UploadFailureTable::kErrorNetwork, VQUploadVideo::kPausedByNetwork, upload::kServerRefusedToast},
        // Refused the resume, then the whole file over what it holds.
        {"the FTP server will neither resume nor overwrite (550)",
         [this](const Record& v) {
             startFtp(proftpd(true));
             placeOnServer(v, *v->local_path(), 200'000);
             v->setUpload_step(VQUploadVideo::kStepTransfer);
         },
         UploadFailureTable::kErrorNetwork, VQUploadVideo::kPausedByNetwork, upload::kServerRefusedToast},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server_->faults().clear();
        screen_->errors.clear();
        screen_->statusesAtError.clear();
        toasts_.clear();
        const std::string name = "fail" + std::to_string(n++) + ".mp4";
        auto video = record(name, 700'000);
        row.arrange(video);
        queue_->addToUploadQueueWithVideo(video);
        ASSERT_TRUE(waitFor([&] {
            if (video->upload_step() == VQUploadVideo::kStepSave && video->status() == VQUploadVideo::kSaving &&
                same(queue_->videoUploader()->uploadVideo(), video))
                passSaveDelay();
            return !screen_->errors.empty();
        })) << "step "
            << video->upload_step() << " status " << video->status();
        EXPECT_EQ(screen_->errors.front(), row.code);
        EXPECT_EQ(screen_->statusesAtError.front(), row.status);
        if (*row.toast) {
            EXPECT_TRUE(toasted(row.toast));
        }
        if (std::string_view(row.toast) == upload::kServerRefusedToast) {
            EXPECT_FALSE(toasted(upload::kNetworkToast)) << "the network did not time out";
        }
        if (row.status == VQUploadVideo::kUploading) {
            EXPECT_EQ(video->status(), VQUploadVideo::kFailed) << "the queue does not stay held by it";
        }
        // A waiting record may start again at once; any other leaves the queue free.
        if (row.status != VQUploadVideo::kWaiting) {
            EXPECT_FALSE(queue_->isVideoUploadingNow());
        }
        if (row.code == UploadFailureTable::kErrorBindTopic) {
            EXPECT_EQ(video->upload_step(), VQUploadVideo::kStepBindTopic);
        }
        queue_->deleteVideo(video);
    }
}

TEST_F(UploaderTest, ASaveAnswerWithAHostileVideoIdKeepsTheRecordAtTheSaveAndOneVideo) {
    auto video = record("hostile.mp4", 300'000);
    server_->site().uploadApi().answerNextWith(Endpoint::Save, R"({"result":1,"vid":"880001\u0000../../x"})");
    queue_->addToUploadQueueWithVideo(video);
    ASSERT_TRUE(waitFor([&] {
        if (video->upload_step() == VQUploadVideo::kStepSave && video->status() == VQUploadVideo::kSaving)
            passSaveDelay();
        return !screen_->errors.empty();
    }));
    EXPECT_EQ(screen_->errors.front(), UploadFailureTable::kErrorUnreadable);
    EXPECT_EQ(video->upload_step(), VQUploadVideo::kStepSave);
    EXPECT_FALSE(video->vid()) << "the id is never stored";
    EXPECT_EQ(postsTo(Service::kUpdatePath), 0u) << "nor sent back";

    // Tried again, the save names the video the site already holds: one video, one file.
    screen_->errors.clear();
    queue_->changeVideoStatus(video);
    const std::string vmd5 = *video->v_md5();
    ASSERT_TRUE(uploadToTheEnd(video));
    EXPECT_EQ(server_->site().uploadApi().videoCountOf(vmd5), 1u);
}

TEST_F(UploaderTest, ACheckAnswerWithoutAVideoTypeStillEndsTheUpload) {
    server_->site().uploadApi().answerNextWith(Endpoint::Check,
                                               R"({"result":1,"conv_hosts":{"conv1.tavo.test":"1"},"trans_type":1})");
    auto video = record("notype.mp4", 300'000);
    const std::string vmd5 = *video->v_md5();
    queue_->addToUploadQueueWithVideo(video);
    ASSERT_TRUE(uploadToTheEnd(video));
    EXPECT_TRUE(screen_->errors.empty());
    EXPECT_EQ(server_->site().uploadApi().videoCountOf(vmd5), 1u);
}

TEST_F(UploaderTest, ALongerFileOnTheServerIsReplacedByTheWholeFileNotCalledDone) {
    // The server holds a longer file under the record's name (an older client appended
    // twice): no resume can start from it, so the whole file goes again from 0.
    auto video = record("longer.mp4", 500'000);
    placeOnServer(video, "longer.mp4", 500'000);
    std::ofstream(remoteOf(video), std::ios::binary | std::ios::app) << "trailing bytes";
    video->setUpload_step(VQUploadVideo::kStepTransfer);
    const std::string oldName = *video->file_name();
    queue_->addToUploadQueueWithVideo(video);
    ASSERT_TRUE(uploadToTheEnd(video));
    EXPECT_TRUE(screen_->errors.empty());
    EXPECT_EQ(video->file_name(), oldName);
    EXPECT_TRUE(contents(remoteOf(video)) == localOf("longer.mp4"));
}

TEST_F(UploaderTest, AResumeTheServerRefusesAtTheStoreIsSentWholeAndCompletes) {
    // proftpd as it comes: `REST n` taken, then the STOR refused with a 451, at every attempt.
    startFtp(proftpd(false));
    auto video = record("restart.mp4", 900'000);
    placeOnServer(video, "restart.mp4", 300'000);
    video->setUpload_step(VQUploadVideo::kStepTransfer);
    const std::string vmd5 = *video->v_md5();
    queue_->addToUploadQueueWithVideo(video);
    ASSERT_TRUE(uploadToTheEnd(video));
    EXPECT_TRUE(screen_->errors.empty());
    EXPECT_FALSE(toasted(upload::kServerRefusedToast));
    EXPECT_TRUE(contents(remoteOf(video)) == localOf("restart.mp4"));
    EXPECT_EQ(server_->site().uploadApi().videoCountOf(vmd5), 1u);
}

TEST_F(UploaderTest, AnErrorAfterEveryByteWasReadOrProgressPastTheEndIsNoCompletion) {
    auto video = heldInTransfer("late.mp4", 1'500'000);
    ASSERT_TRUE(video) << "the transfer got under way";
    // More bytes than the file has: the progress is full, the transfer goes on.
    report(video, DataTransferTool::kReportProgress, 1'600'000);
    EXPECT_EQ(video->progress(), "1.0");
    EXPECT_EQ(video->upload_step(), VQUploadVideo::kStepTransfer);
    EXPECT_EQ(video->status(), VQUploadVideo::kUploading);
    // Every byte read, then an error: a failure, not a success.
    report(video, DataTransferTool::kReportFailed, 1'500'000);
    EXPECT_EQ(video->upload_step(), VQUploadVideo::kStepTransfer);
    EXPECT_EQ(video->status(), VQUploadVideo::kPausedByNetwork);
    ASSERT_FALSE(screen_->errors.empty());
    EXPECT_EQ(screen_->errors.front(), UploadFailureTable::kErrorNetwork);
}

TEST_F(UploaderTest, AServerThatSaysTransferCompleteWithoutTheWholeFileNeverCompletesTheRecord) {
    const std::size_t size = 700'000;
    for (const auto& off : kOffSizes) {
        SCOPED_TRACE(off.name);
        startFtp(keepingOffBy(off.bytes));
        screen_->errors.clear();
        server_->requestLog().clear();
        const std::string name = "offby" + std::to_string(off.bytes) + ".mp4";
        auto video = record(name, size);
        queue_->addToUploadQueueWithVideo(video);
        ASSERT_TRUE(
            waitFor([&] { return !screen_->errors.empty() || video->upload_step() >= VQUploadVideo::kStepSave; }));
        EXPECT_EQ(video->upload_step(), VQUploadVideo::kStepTransfer);
        EXPECT_EQ(video->status(), VQUploadVideo::kPausedByNetwork);
        ASSERT_FALSE(screen_->errors.empty());
        EXPECT_EQ(screen_->errors.front(), UploadFailureTable::kErrorNetwork);
        EXPECT_EQ(postsTo(Service::kSavePath), 0u) << "no video is made of it";
        EXPECT_EQ(screen_->finished, 0);
        EXPECT_EQ(std::filesystem::file_size(remoteOf(video)), size + off.bytes) << "the server's own doing";
        queue_->deleteVideo(video);
    }
}

TEST_F(UploaderTest, TheTransfersWordOfAnEndCountsOnlyWithTheWholeFileOnTheServer) {
    struct Row {
        const char* name;
        int type;
        double serverSize;  // what the transfer found on the server after its end
    };
    constexpr double kSize = 1'500'000;
    const Row rows[] = {
        {"finished, a byte short there", DataTransferTool::kReportFinished, kSize - 1},
        {"finished, a byte over there", DataTransferTool::kReportFinished, kSize + 1},
        {"already there, a byte short", DataTransferTool::kReportAlreadyOnServer, kSize - 1},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        screen_->errors.clear();
        auto video = heldInTransfer("word" + std::to_string(n++) + ".mp4", static_cast<std::size_t>(kSize));
        ASSERT_TRUE(video) << "the transfer got under way";
        report(video, row.type, kSize,
               platform::Dictionary{{upload::kReportCurlCode, 0}, {upload::kReportServerSize, row.serverSize}});
        EXPECT_EQ(video->upload_step(), VQUploadVideo::kStepTransfer);
        EXPECT_EQ(video->status(), VQUploadVideo::kPausedByNetwork);
        ASSERT_FALSE(screen_->errors.empty());
        EXPECT_EQ(screen_->errors.front(), UploadFailureTable::kErrorNetwork);
        queue_->deleteVideo(video);
    }
}

TEST_F(UploaderTest, AnUploaderGoneWhileItsTransferStillReportsHearsNothingMore) {
    startFtp(std::nullopt, 300'000);  // slow: the transfer outlives the uploader by seconds
    TransferReports reports;
    auto video = record("gone.mp4", 1'500'000);
    placeOnServer(video, "gone.mp4", 0);
    video->setUpload_step(VQUploadVideo::kStepTransfer);
    auto uploader = platform::make<Uploader>();
    uploader->uploadVideoWithVideo(video, platform::Dictionary{{"vmd5", *video->v_md5()}});
    ASSERT_TRUE(waitFor([&] { return reports.count() > 0; }));  // under way; the rest still to come
    const std::weak_ptr<Uploader> gone = uploader;
    uploader.reset();  // with reports handed to the main run loop and not yet delivered
    ASSERT_TRUE(gone.expired());
    const auto status = video->status();
    const auto progress = video->progress();
    const std::size_t heardBefore = reports.count();
    ASSERT_TRUE(waitFor([] { return TransferPool::sharedInstance()->array().empty(); }));
    platform::RunLoop::main().drain();
    // The transfer ran to its end and its reports came after the uploader had gone ...
    EXPECT_GT(reports.count(), heardBefore);
    EXPECT_EQ(reports.types().back(), DataTransferTool::kReportFinished);
    EXPECT_EQ(reports.offMainThread(), 0);
    // ... and none of them reached the record.
    EXPECT_EQ(video->upload_step(), VQUploadVideo::kStepTransfer);
    EXPECT_EQ(video->status(), status);
    EXPECT_EQ(video->progress(), progress);
    EXPECT_TRUE(contents(remoteOf(video)) == localOf("gone.mp4"));
}

TEST_F(UploaderTest, ACheckWithoutHostsIsAskedAgainLaterAndLaterThenFails) {
    auto noHosts = [this] { server_->site().uploadApi().answerNextWith(Endpoint::Check, R"({"result":1})"); };
    noHosts();
    auto video = record("nohosts.mp4", 300'000);
    queue_->addToUploadQueueWithVideo(video);
    ASSERT_TRUE(waitFor([&] { return postsTo(Service::kCheckPath) == 1; }));
    platform::RunLoop::main().drain();
    std::size_t expected = 1;
    for (double delay : CheckRetrySchedule::kDelays) {
        // The answer is in and the next check is scheduled.
        ASSERT_TRUE(waitFor([&] { return queue_->videoUploader()->checkRetries() == static_cast<int>(expected); }));
        noHosts();
        platform::RunLoop::main().advance(delay - 0.1);
        EXPECT_EQ(postsTo(Service::kCheckPath), expected) << "not before " << delay << " s";
        platform::RunLoop::main().advance(0.1);
        ASSERT_TRUE(waitFor([&] { return postsTo(Service::kCheckPath) == expected + 1; }));
        ++expected;
    }
    ASSERT_TRUE(waitFor([&] { return !screen_->errors.empty(); }));
    EXPECT_EQ(screen_->errors.front(), UploadFailureTable::kErrorNotAccepted);
    EXPECT_EQ(video->status(), VQUploadVideo::kFailed);
    platform::RunLoop::main().advance(60);
    EXPECT_EQ(postsTo(Service::kCheckPath), expected) << "no check after the last try";
}

TEST_F(UploaderTest, ALateAnswerOrALateSaveStepNeverActsOnAnotherRecord) {
    // The first record's check answers late; meanwhile it is paused and another starts.
    server_->faults().setForPath(Service::kCheckPath, Fault::delay(1.0));
    auto first = waiting("first.mp4", 300'000, 10);
    auto second = waiting("second.mp4", 300'000, 0);
    queue_->uploadNextVideoFromQueue();
    ASSERT_TRUE(same(queue_->uploadingVideo(), first));
    queue_->changeVideoStatus(first);  // pause: the second starts
    ASSERT_TRUE(same(queue_->uploadingVideo(), second));
    server_->faults().clear();
    ASSERT_TRUE(uploadToTheEnd(second));
    EXPECT_EQ(first->status(), VQUploadVideo::kPausedByUser);
    EXPECT_EQ(first->upload_step(), VQUploadVideo::kStepCheck);
    EXPECT_FALSE(first->conv_hosts());

    // A record waiting for its save step is paused; the next one starts at its own check.
    auto third = record("third.mp4", 300'000);
    placeOnServer(third, "third.mp4", 300'000);
    third->setUpload_step(VQUploadVideo::kStepSave);
    auto fourth = waiting("fourth.mp4", 300'000, -10);
    queue_->addToUploadQueueWithVideo(third);
    ASSERT_TRUE(same(queue_->uploadingVideo(), third));
    queue_->changeVideoStatus(third);  // pause before the 1.6 s
    ASSERT_TRUE(same(queue_->uploadingVideo(), fourth));
    server_->requestLog().clear();
    passSaveDelay();
    ASSERT_TRUE(uploadToTheEnd(fourth));
    for (const auto& entry : server_->requestLog().entriesForPath(Service::kSavePath))
        EXPECT_NE(entry.params.get("v_md5").stringValue(), *third->v_md5()) << "no save for the paused record";
    EXPECT_EQ(third->status(), VQUploadVideo::kPausedByUser);
    EXPECT_EQ(third->upload_step(), VQUploadVideo::kStepSave);
}

}  // namespace
}  // namespace tavo::testing
