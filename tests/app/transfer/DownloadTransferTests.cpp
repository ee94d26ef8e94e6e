// Downloads through the whole queue against the stand-in server's media and its faults:
// each ends in the right state with the right file on disk.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "app/services/StorageTools.h"
#include "app/transfer/DownloadedVideoCheck.h"
#include "app/offline/OfflineSizeTexts.h"
#include "platform/foundation/Device.h"
#include "platform/net/ResumeRecord.h"
#include "platform/services/LocalNotifications.h"
#include "server/Fault.h"
#include "server/exchange/RequestRecord.h"
#include "tests/app/transfer/DownloadQueueWorld.h"
#include "tests/support/DamagedMovies.h"
#include "tests/support/Gate.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using server::Fault;

class DownloadTransferTest : public DownloadQueueTest {
protected:
    // Adds the video on Wi-Fi and waits until its row is finished or paused.
    std::int64_t download(const std::string& flvid) {
        queue()->insertDownloadItem(record(flvid), false);
        return finish(flvid);
    }
    std::int64_t finish(const std::string& flvid) {
        waitForState(flvid, {DownloadItem::kFinished, DownloadItem::kPausedBySystem});
        return stateOf(flvid);
    }
    // Resumes the paused rows as the return to Wi-Fi does.
    std::int64_t resume(const std::string& flvid) {
        queue()->networkChange(2);
        return finish(flvid);
    }
    // A play information of one file, for the video, with the size it announces.
    void answerWith(const std::string& flvid, const std::string& tag, const Value& url, Value filesize) {
        Array files{Dictionary{{"type", tag}, {"url", url}, {"totaltime", "8000"}, {"filesize", std::move(filesize)}}};
        server_->site().playInfo().setAnswer(flvid, Value(Dictionary{{"info", Dictionary{{"rfiles", files}}}}));
    }
    // The requests for a file that this test's own downloads made: the server is shared, and
    // an answer an earlier test delayed past its client's time-out is logged when it ends.
    std::vector<server::RequestRecord> fetchesOf(const std::string& path) const {
        auto entries = server_->requestLog().entriesForPath(path);
        std::erase_if(entries, [](const server::RequestRecord& entry) { return !entry.fault.empty(); });
        return entries;
    }
    std::int64_t sizeOf(const std::filesystem::path& file) const {
        return static_cast<std::int64_t>(std::filesystem::file_size(file));
    }
};

TEST_F(DownloadTransferTest, AVideoDownloadsWholeAndItsRowRecordsTheFileChosen) {
    ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kFinished);
    auto expected = serverFile(kCatalogueVideo, "wvga");
    EXPECT_EQ(contentOf(finishedFile(kCatalogueVideo)), contentOf(expected));
    EXPECT_FALSE(exists(partialFile(kCatalogueVideo)));
    auto row = rowOf(kCatalogueVideo);
    EXPECT_EQ(row->text("status"), "已完成");
    EXPECT_EQ(row->text("definition"), "wvga");
    EXPECT_EQ(row->real("size"), static_cast<double>(sizeOf(expected)));
    EXPECT_FALSE(row->text("duration").empty());
    EXPECT_GT(row->real("progress"), 0.0);
    EXPECT_FALSE(queue()->currentManagedObject());
    EXPECT_FALSE(DownloadNetTools::sharedInstance()->ishave());
}

TEST_F(DownloadTransferTest, TheQualitySettingOrTheRecordedQualityPicksTheFile) {
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        double recordedSize;
        const char* recorded;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"no setting", std::nullopt, 0, "wvga", {"wvga", "vga", "qvga", "qqvga"}},
        {"no setting, recorded qvga", std::nullopt, 100, "qvga", {"wvga", "vga", "qvga", "qqvga"}},
        {"super", "super", 0, "wvga", {"wvga", "vga", "qvga", "qqvga"}},
        {"high", "high", 0, "wvga", {"vga", "wvga", "qvga", "qqvga"}},
        {"normal", "normal", 0, "wvga", {"qvga", "qqvga", "vga", "wvga"}},
        {"started as vga", "super", 100, "vga", {"vga", "wvga", "qvga", "qqvga"}},
        {"started as wvga", "normal", 100, "wvga", {"wvga", "vga", "qvga", "qqvga"}},
        {"started as qqvga", "super", 100, "qqvga", {"qvga", "qqvga", "vga", "wvga"}},
    };
    for (const auto& c : cases) {
        Value setting = c.setting ? Value(*c.setting) : Value();
        EXPECT_EQ(DownloadNetTools::qualityOrder(setting, c.recordedSize, c.recorded), c.order) << c.name;
    }
}

TEST_F(DownloadTransferTest, TheHighSettingTakesTheVgaFileAndRecordsIt) {
    StorageTools::saveValueWithKey("videoQuality", "high");
    ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_EQ(rowOf(kCatalogueVideo)->text("definition"), "vga");
    EXPECT_EQ(contentOf(finishedFile(kCatalogueVideo)), contentOf(serverFile(kCatalogueVideo, "vga")));
}

TEST_F(DownloadTransferTest, AResumedRowWhoseQualityIsGoneDropsThePartialFileOfTheOldOne) {
    auto vga = serverFile(kCatalogueVideo, "vga");
    storedRow(kCatalogueVideo, DownloadItem::kPausedBySystem, 999999, "wvga");
    // Bytes of the old quality, with a record that would vouch for them.
    std::ofstream(partialFile(kCatalogueVideo)) << std::string(1000, 'w');
    const platform::ResumeRecord old{"\"old\"", "", 999999};
    ASSERT_TRUE(old.save(partialFile(kCatalogueVideo)));
    std::string url = server_->baseUrl() + "/media/" + vga.parent_path().filename().string() + "/vga.mp4";
    answerWith(kCatalogueVideo, "vga", Value(url), Value(static_cast<long long>(sizeOf(vga))));
    server_->requestLog().clear();
    ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_EQ(rowOf(kCatalogueVideo)->text("definition"), "vga");
    EXPECT_EQ(contentOf(finishedFile(kCatalogueVideo)), contentOf(vga));
    for (const auto& entry :
         server_->requestLog().entriesForPath("/media/" + vga.parent_path().filename().string() + "/vga.mp4"))
        EXPECT_EQ(entry.status, 200) << "fetched from the start, not appended to the old bytes";
}

TEST_F(DownloadTransferTest, AServerThatIgnoresRangeRestartsTheFileFromZero) {
    server_->faults().setForPath("/media/", Fault::truncate(100000).times(1));
    ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kPausedBySystem);
    EXPECT_EQ(sizeOf(partialFile(kCatalogueVideo)), 100000);
    server_->faults().setForPath("/media/", Fault::of(Fault::Kind::IgnoreRange));
    ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_EQ(contentOf(finishedFile(kCatalogueVideo)), contentOf(serverFile(kCatalogueVideo, "wvga")));
}

TEST_F(DownloadTransferTest, ATruncatedBodyPausesTheRowAndTheNextAttemptResumesIt) {
    server_->faults().setForPath("/media/", Fault::truncate(50000).times(1));
    ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kPausedBySystem);
    EXPECT_FALSE(exists(finishedFile(kCatalogueVideo)));
    EXPECT_EQ(sizeOf(partialFile(kCatalogueVideo)), 50000) << "kept for the next attempt";
    server_->requestLog().clear();
    ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_EQ(contentOf(finishedFile(kCatalogueVideo)), contentOf(serverFile(kCatalogueVideo, "wvga")));
    bool ranged = false;
    for (const auto& entry : server_->requestLog().entries()) ranged = ranged || entry.status == 206;
    EXPECT_TRUE(ranged) << "resumed, not fetched again";
}

TEST_F(DownloadTransferTest, FailuresPauseTheRowWithNoFinishedFile) {
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {
        {"404 with a body", Fault::of(Fault::Kind::NotFound)},
        {"dropped connection", Fault::of(Fault::Kind::DropConnection)},
        {"stall past the time-out", Fault::delay(2.5)},
        {"error page", Fault::htmlPage(502)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        server_->faults().clear();
        server_->faults().setForPath("/media/", c.fault);
        EXPECT_EQ(download(kCatalogueVideo), DownloadItem::kPausedBySystem);
        EXPECT_FALSE(exists(finishedFile(kCatalogueVideo)));
        // An error page never becomes part of a video file.
        if (exists(partialFile(kCatalogueVideo))) {
            EXPECT_EQ(sizeOf(partialFile(kCatalogueVideo)), 0);
        }
    }
}

// The site's "filesize" is approximate: the transfer, which matched the body against the
// server's own length, is the judge, and a few kilobytes off are only logged.
TEST_F(DownloadTransferTest, AnAnnouncedSizeAFewKilobytesOffStillFinishesWithOneFetch) {
    auto wvga = serverFile(kCatalogueVideo, "wvga");
    const std::string path = "/media/" + wvga.parent_path().filename().string() + "/wvga.mp4";
    for (std::int64_t off : {std::int64_t{3000}, std::int64_t{-3000}, std::int64_t{0}}) {
        SCOPED_TRACE(off);
        for (const auto& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        server_->requestLog().clear();
        answerWith(kCatalogueVideo, "wvga", Value(server_->baseUrl() + path),
                   Value(static_cast<long long>(sizeOf(wvga) + off)));
        ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kFinished);
        EXPECT_EQ(contentOf(finishedFile(kCatalogueVideo)), contentOf(wvga));
        EXPECT_EQ(fetchesOf(path).size(), 1u) << "fetched once, never again from zero";
        // Nothing brings it back: the next runs of the queue leave it finished.
        queue()->networkChange(2);
        queue()->startDownloadAtLaunch();
        EXPECT_EQ(stateOf(kCatalogueVideo), DownloadItem::kFinished);
        EXPECT_EQ(fetchesOf(path).size(), 1u);
    }
}

// What the server sends in place of the video is refused before its body is kept: the row
// says nothing was received, the user hears that the download failed, and trying again
// fetches no body of it either.
TEST_F(DownloadTransferTest, AnAnswerThatIsNotTheVideoFailsAndKeepsNothingOfIt) {
    auto wvga = serverFile(kCatalogueVideo, "wvga");
    const std::string relative = wvga.parent_path().filename().string() + "/wvga.mp4";
    const std::string url = server_->baseUrl() + "/media/" + relative;
    const auto whole = sizeOf(wvga);
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a web page with a success status", [&] { server_->faults().setForPath("/media/", Fault::htmlPage(200)); }},
        {"a short file", [&] { server_->site().replaceMedia(relative, std::string(4000, 'v')); }},
        {"a file three times the announced size",
         [&] { answerWith(kCatalogueVideo, "wvga", Value(url), Value(static_cast<long long>(whole / 3))); }},
        // Chunked, with no length: cut past the announced size, not written to the end of the
        // disk (the stand-in gives up at 64 MB, so that a regression costs no more).
        {"a body that never ends", [&] { server_->faults().setForPath("/media/", Fault::endlessBody(64 << 20)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        server_->faults().clear();
        server_->site().restoreMedia(relative);
        server_->site().playInfo().clearAnswers();
        c.arrange();
        toasts.clear();
        ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kPausedBySystem);
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "视频缓存失败，请稍后再试"), 1);
        Row row = rowOf(kCatalogueVideo);
        EXPECT_EQ(row->real("progress"), 0) << "nothing of it was received";
        const auto texts = OfflineSizeTexts::cachingTexts(static_cast<std::int32_t>(row->integer("state")),
                                                          row->real("size"), row->real("progress"));
        EXPECT_TRUE(texts.downloaded.starts_with("0.0")) << texts.downloaded << "/" << texts.total;
        EXPECT_FALSE(exists(finishedFile(kCatalogueVideo)));
        EXPECT_TRUE(!exists(partialFile(kCatalogueVideo)) || sizeOf(partialFile(kCatalogueVideo)) == 0);

        toasts.clear();
        ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kPausedBySystem);
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "视频缓存失败，请稍后再试"), 1);
        EXPECT_TRUE(!exists(partialFile(kCatalogueVideo)) || sizeOf(partialFile(kCatalogueVideo)) == 0);
    }
    server_->site().restoreMedia(relative);
}

// Bytes of the right length that are no video pass every check of the transfer: the
// media layer is the judge. Such a try fails as an answer that is not the file does, and
// nothing of it stays for the next try to continue: once the server has the video again,
// the row fetches it from the start and finishes with it.
TEST_F(DownloadTransferTest, AWholeFileThatIsNoVideoFailsItsTryAndKeepsNothing) {
    auto wvga = serverFile(kCatalogueVideo, "wvga");
    const std::string relative = wvga.parent_path().filename().string() + "/wvga.mp4";
    const std::string path = "/media/" + relative;
    const std::string video = contentOf(wvga);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"noise", noiseLike(video, 0)},
        // The container's header as it was, every sample's bytes overwritten.
        {"a video whose pictures are noise", noiseLike(video, samplesOffset(video))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        server_->site().replaceMedia(relative, c.bytes);
        toasts.clear();
        ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kPausedBySystem);
        Row row = rowOf(kCatalogueVideo);
        EXPECT_EQ(row->text("status"), "未完成");
        EXPECT_EQ(row->real("progress"), 0) << "nothing of it is held";
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "视频缓存失败，请稍后再试"), 1);
        EXPECT_FALSE(exists(finishedFile(kCatalogueVideo)));
        EXPECT_FALSE(exists(partialFile(kCatalogueVideo)));
        EXPECT_FALSE(exists(platform::ResumeRecord::pathFor(partialFile(kCatalogueVideo)).string()));

        server_->site().restoreMedia(relative);
        server_->requestLog().clear();
        ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kFinished);
        EXPECT_TRUE(contentOf(finishedFile(kCatalogueVideo)) == video) << "the video, byte for byte";
        const auto fetches = fetchesOf(path);
        ASSERT_EQ(fetches.size(), 1u);
        EXPECT_EQ(fetches[0].status, 200) << "fetched from the start";
    }
}

// The scheduler runs for other rows while a whole file is checked: the row under check is
// not fetched again meanwhile (here its file is a few kilobytes off the announced size, so
// the launch's rule would not take it as whole either).
TEST_F(DownloadTransferTest, WhileItsFileIsCheckedTheRowIsNotFetchedAgain) {
    auto wvga = serverFile(kCatalogueVideo, "wvga");
    const std::string path = "/media/" + wvga.parent_path().filename().string() + "/wvga.mp4";
    answerWith(kCatalogueVideo, "wvga", Value(server_->baseUrl() + path),
               Value(static_cast<long long>(sizeOf(wvga) + 3000)));
    // The check waits behind the gate until the test lets it go.
    auto gate = std::make_shared<Gate>();
    auto holding = std::make_shared<std::atomic<bool>>(false);
    DownloadedVideoCheck::queue().async([gate, holding] {
        *holding = true;
        gate->hold();
    });
    const std::unique_ptr<Gate, void (*)(Gate*)> released(gate.get(), [](Gate* held) { held->release(); });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return holding->load(); }, kRealTimeFailSafe));
    queue()->insertDownloadItem(record(kCatalogueVideo), false);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return DownloadedVideoCheck::queue().pendingCount() == 1; },
                                                   kRealTimeFailSafe));
    EXPECT_EQ(stateOf(kCatalogueVideo), DownloadItem::kDownloading);
    queue()->insertDownloadItem(record("990002"), false);
    ASSERT_TRUE(settleTransfers());
    gate->release();
    ASSERT_EQ(finish(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_TRUE(contentOf(finishedFile(kCatalogueVideo)) == contentOf(wvga));
    EXPECT_EQ(fetchesOf(path).size(), 1u);
}

// A server or proxy that compresses the video in spite of the identity asked for: the
// compressed bytes are not the video, whatever their length says. The try fails as for an
// answer that is not the file, nothing of it is kept, and once the server sends the file
// as it is the row finishes with it.
TEST_F(DownloadTransferTest, ACompressedAnswerIsNeverTakenForTheVideo) {
    const std::string expected = contentOf(serverFile(kCatalogueVideo, "wvga"));
    server_->faults().setForPath("/media/", Fault::gzipBomb(4096));
    ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kPausedBySystem);
    EXPECT_EQ(rowOf(kCatalogueVideo)->text("status"), "未完成");
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "视频缓存失败，请稍后再试"), 1);
    EXPECT_FALSE(exists(finishedFile(kCatalogueVideo)));
    EXPECT_TRUE(!exists(partialFile(kCatalogueVideo)) || sizeOf(partialFile(kCatalogueVideo)) == 0)
        << "nothing of the compressed answer is kept";
    EXPECT_EQ(rowOf(kCatalogueVideo)->real("progress"), 0);

    server_->faults().clear();
    ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_TRUE(contentOf(finishedFile(kCatalogueVideo)) == expected) << "the video, byte for byte";
}

// A compressed answer to a resume keeps what the earlier tries wrote: the row pauses with
// the same bytes, and the next try continues them to the whole file.
TEST_F(DownloadTransferTest, ACompressedAnswerToAResumeKeepsTheBytesHeld) {
    const std::string expected = contentOf(serverFile(kCatalogueVideo, "wvga"));
    server_->faults().setForPath("/media/", Fault::truncate(50000).times(1));
    ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kPausedBySystem);
    ASSERT_EQ(sizeOf(partialFile(kCatalogueVideo)), 50000);

    server_->faults().setForPath("/media/", Fault::gzipBomb(4096));
    ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kPausedBySystem);
    EXPECT_EQ(rowOf(kCatalogueVideo)->text("status"), "未完成");
    EXPECT_FALSE(exists(finishedFile(kCatalogueVideo)));
    EXPECT_TRUE(contentOf(partialFile(kCatalogueVideo)) == expected.substr(0, 50000)) << "the bytes held stay";
    EXPECT_TRUE(platform::ResumeRecord::load(partialFile(kCatalogueVideo))) << "and stay resumable";

    server_->faults().clear();
    server_->requestLog().clear();
    ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_TRUE(contentOf(finishedFile(kCatalogueVideo)) == expected) << "the video, byte for byte";
    bool ranged = false;
    for (const auto& entry : server_->requestLog().entries()) ranged = ranged || entry.status == 206;
    EXPECT_TRUE(ranged) << "continued, not fetched again";
}

// A partial file that already holds the whole file (a kill after its last byte, before the
// move) is confirmed by the server's 416 and moved into place, with no byte sent again.
TEST_F(DownloadTransferTest, AWholePartialFileIsConfirmedByA416AndNotFetchedAgain) {
    auto wvga = serverFile(kCatalogueVideo, "wvga");
    const std::string path = "/media/" + wvga.parent_path().filename().string() + "/wvga.mp4";
    storedRow(kCatalogueVideo, DownloadItem::kPausedBySystem, static_cast<double>(sizeOf(wvga)), "wvga");
    std::filesystem::create_directories(std::filesystem::path(partialFile(kCatalogueVideo)).parent_path());
    std::filesystem::copy_file(wvga, partialFile(kCatalogueVideo));
    ASSERT_TRUE((platform::ResumeRecord{"", "", sizeOf(wvga)}.save(partialFile(kCatalogueVideo))));
    server_->requestLog().clear();
    ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_EQ(contentOf(finishedFile(kCatalogueVideo)), contentOf(wvga));
    EXPECT_FALSE(exists(partialFile(kCatalogueVideo)));
    const auto asked = fetchesOf(path);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].status, 416);
}

TEST_F(DownloadTransferTest, OnlyAWebAddressFromThePlayInformationIsFetched) {
    const std::string secret = (home_ / "secret.txt").string();
    std::ofstream(secret) << "not a video";
    for (const Value& url :
         {Value("file://" + secret), Value("ftp://127.0.0.1/v.mp4"), Value(Dictionary{}), Value("")}) {
        SCOPED_TRACE(url.stringValue());
        for (const auto& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        answerWith(kCatalogueVideo, "wvga", url, Value(11));
        EXPECT_EQ(download(kCatalogueVideo), DownloadItem::kPausedBySystem);
        EXPECT_FALSE(exists(finishedFile(kCatalogueVideo)));
    }
}

TEST_F(DownloadTransferTest, TheVideoIdIsOnePercentEncodedPathSegmentOfThePlayInformation) {
    const std::string id = "a b?x=1&y#z";
    queue()->insertDownloadItem(record(id), false);
    finish(id);
    EXPECT_EQ(stateOf(id), DownloadItem::kPausedBySystem);
    auto asked = server_->requestLog().entriesOfType("play_info");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().path, "/mobile/a b?x=1&y#z/");
}

TEST_F(DownloadTransferTest, AnUnknownVideoPausesItsRowAndTheNextWaitingRowGoesOn) {
    queue()->insertDownloadItem(record("999999999"), false);
    queue()->insertDownloadItem(record(kCatalogueVideo), false);
    EXPECT_EQ(stateOf(kCatalogueVideo), DownloadItem::kWaiting);
    EXPECT_EQ(finish(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_EQ(stateOf("999999999"), DownloadItem::kPausedBySystem);
}

TEST_F(DownloadTransferTest, TheLastDownloadFinishedInTheBackgroundIsAnnouncedOnce) {
    struct Case {
        const char* name;
        bool pausedRowLeft;
        std::size_t announced;
    };
    const Case cases[] = {{"nothing left", false, 1}, {"a paused row left", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        std::vector<platform::LocalNotification> shown;
        platform::LocalNotifications::sharedInstance()->setDeliveryHandler(
            [&](const platform::LocalNotification& notification) { shown.push_back(notification); });
        if (c.pausedRowLeft) storedRow("paused", DownloadItem::kPausedByUser);
        application_->setIsEnterBack(true);
        ASSERT_EQ(download(kCatalogueVideo), DownloadItem::kFinished);
        platform::RunLoop::main().drain();
        ASSERT_EQ(shown.size(), c.announced);
        if (shown.empty()) continue;
        EXPECT_EQ(shown[0].alertBody, "Tavo视频：已完成全部离线下载任务");
        EXPECT_EQ(shown[0].badgeNumber, 1);
        EXPECT_EQ(shown[0].soundName, "default");
        EXPECT_EQ(shown[0].userInfo.get("key").stringValue(), "name");
    }
}

// The free space is asked as the file grows: when it falls short of what the queue leaves
// free, the download stops there, the user hears there is no room, and the row resumes to
// the whole file once there is.
TEST_F(DownloadTransferTest, ADiskFillingMidDownloadStopsItWithTheNoRoomToast) {
    auto device = platform::Device::current();
    constexpr std::uint64_t kMiB = 1024 * 1024;
    device->setFreeDiskSpace(1024 * kMiB);
    server_->faults().setForPath("/media/", Fault::throttle(100000));
    queue()->insertDownloadItem(record(kCatalogueVideo), false);
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return exists(partialFile(kCatalogueVideo)) && sizeOf(partialFile(kCatalogueVideo)) > 0; },
        kRealTimeFailSafe));
    server_->faults().stallThrottledBodies(true);
    device->setFreeDiskSpace(50 * kMiB);
    server_->faults().stallThrottledBodies(false);
    ASSERT_EQ(finish(kCatalogueVideo), DownloadItem::kPausedBySystem);
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "您的剩余空间不足"), 1);
    EXPECT_FALSE(exists(finishedFile(kCatalogueVideo)));
    const auto kept = sizeOf(partialFile(kCatalogueVideo));
    const auto whole = sizeOf(serverFile(kCatalogueVideo, "wvga"));
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, whole);
    Row row = rowOf(kCatalogueVideo);
    EXPECT_DOUBLE_EQ(row->real("progress"), double(kept) / row->real("size")) << "what the partial file holds";

    device->setFreeDiskSpace(1024 * kMiB);
    server_->faults().clear();
    ASSERT_EQ(resume(kCatalogueVideo), DownloadItem::kFinished);
    EXPECT_EQ(contentOf(finishedFile(kCatalogueVideo)), contentOf(serverFile(kCatalogueVideo, "wvga")));
}

TEST_F(DownloadTransferTest, CancellingARunningDownloadReportsNothing) {
    server_->faults().setForPath("/media/", Fault::throttle(20000));
    queue()->insertDownloadItem(record(kCatalogueVideo), false);
    auto transfer = DownloadNetTools::sharedInstance();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return transfer->isExecuting(); }, kRealTimeFailSafe));
    transfer->cancelRequest();
    settleTransfers();
    EXPECT_EQ(stateOf(kCatalogueVideo), DownloadItem::kDownloading);
}

}  // namespace
}  // namespace tavo::testing
