// The FTP transfer against a real FTP server (Debian's pyftpdlib, and proftpd where its
// own defaults matter) on loopback: whole uploads, resumes after a cut connection written
// by offset, what the server already has, a server that will not tell sizes, one that says
// a transfer is complete while it holds another size, a resume the server refuses at the
// STOR, unusable targets, cancels, late bytes of a cancelled upload, the progress rule and
// how far it may run ahead of the server, a resume past 2 GiB, and the reports' way through
// the main run loop (in order, on the main thread, none after a cancel).

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UploadTestWorld.h"
#include "app/records/VQUploadVideo.h"
#include "app/transfer/upload/DataTransferTool.h"
#include "app/transfer/upload/TransferPool.h"
#include "app/transfer/upload/UploadSettings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Value;
using Tool = DataTransferTool;

class FtpTransferTest : public UploadTest {
protected:
    // The values a transfer is handed for a recording of `size` bytes.
    Tool::Values valuesFor(const std::string& name, std::size_t size, const std::string& hosts = "conv1.tavo.test") {
        writeRecording(name, size);
        auto record = platform::make<VQUploadVideo>();
        record->setLocal_path(name);
        record->setFile_name("remote_" + name);
        record->setConv_hosts(hosts);
        record->setV_md5("md5-" + name);
        record->setFilesize(platform::format("%f", static_cast<double>(size)));
        return Tool::valuesWithVideo(*record);
    }
    // Runs one attempt on this thread, as the transfer's queue would, then delivers its
    // reports.
    void transfer(const Tool::Values& values) {
        platform::make<Tool>()->transferWithVideo(values);
        platform::RunLoop::main().drain();
    }
    // Runs the main loop until every transfer has left the pool, then delivers what they
    // handed over last.
    static bool runUntilThePoolIsEmpty(double seconds = kRealTimeFailSafe) {
        auto pool = TransferPool::sharedInstance();
        const bool emptied = platform::RunLoop::main().runUntil([&] { return pool->array().empty(); }, seconds);
        platform::RunLoop::main().drain();
        return emptied;
    }

    std::filesystem::path remote(const std::string& name) const { return ftpRoot_ / ("remote_" + name); }
    static std::string local(const std::string& name) { return contents(Tools::localVideoPath() + "/" + name); }

    static double number(const platform::Dictionary& report, const char* key) { return report.get(key).doubleValue(); }

    TransferReports reports_;
};

TEST_F(FtpTransferTest, AWholeFileGoesUpAndTheServerHoldsItByteForByte) {
    startFtp();
    const std::size_t size = 1'500'000;
    const auto values = valuesFor("whole.mp4", size);
    transfer(values);

    const auto all = reports_.all();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(reports_.types().front(), Tool::kReportResumeBase);
    EXPECT_EQ(number(all.front(), "video_uploaded_size"), 0);
    EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
    EXPECT_EQ(number(all.back(), "video_uploaded_size"), size);
    EXPECT_EQ(number(all.back(), "server_size"), size);
    EXPECT_EQ(all.back().get("curl_code"), Value(0));
    for (const auto& report : all) EXPECT_EQ(report.get("vmd5"), Value("md5-whole.mp4"));
    EXPECT_EQ(contents(remote("whole.mp4")), local("whole.mp4"));
}

TEST_F(FtpTransferTest, ACutConnectionIsResumedFromTheServersSizeAndEndsByteIdentical) {
    const std::size_t size = 3'000'000, cut = 1'000'000;
    startFtp(cut);
    const auto values = valuesFor("cut.mp4", size);

    transfer(values);
    auto first = reports_.all();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(reports_.types().back(), Tool::kReportFailed);
    EXPECT_NE(first.back().get("curl_code"), Value(0));
    EXPECT_EQ(number(first.back(), "server_size"), cut);
    // libcurl counts what it handed to the socket, and loopback buffers can take the whole
    // file before the server cuts: only the server's size says what landed.
    EXPECT_LE(number(first.back(), "video_uploaded_size"), size);
    EXPECT_EQ(std::filesystem::file_size(remote("cut.mp4")), cut);

    reports_.clear();
    transfer(values);  // the next attempt, as the uploader makes it
    const auto second = reports_.all();
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(reports_.types().front(), Tool::kReportResumeBase);
    EXPECT_EQ(number(second.front(), "video_uploaded_size"), cut);
    EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
    EXPECT_EQ(contents(remote("cut.mp4")), local("cut.mp4"));
}

TEST_F(FtpTransferTest, AServerThatHoldsTheWholeFileGetsNothingMoreAndALargerOneIsReplaced) {
    startFtp();
    struct Case {
        std::size_t extra;  // bytes the server holds past the local file
        std::vector<int> firstAndLast;
    } cases[] = {{0, {Tool::kReportAlreadyOnServer, Tool::kReportAlreadyOnServer}},
                 {10, {Tool::kReportResumeBase, Tool::kReportFinished}}};
    for (const auto& c : cases) {
        reports_.clear();
        const std::string name = "held" + std::to_string(c.extra) + ".mp4";
        const auto values = valuesFor(name, 700'000);
        std::filesystem::create_directories(ftpRoot_);
        std::ofstream(remote(name), std::ios::binary) << local(name) + std::string(c.extra, 'x');
        transfer(values);
        const auto types = reports_.types();
        ASSERT_FALSE(types.empty());
        EXPECT_EQ((std::vector<int>{types.front(), types.back()}), c.firstAndLast) << c.extra;
        // A larger file is no base to resume from: the whole file goes again, from 0.
        EXPECT_EQ(number(reports_.all().front(), "video_uploaded_size"), c.extra ? 0 : 700'000) << c.extra;
        EXPECT_EQ(number(reports_.last(), "server_size"), 700'000) << c.extra;
        EXPECT_TRUE(contents(remote(name)) == local(name)) << c.extra;
    }
}

TEST_F(FtpTransferTest, AServerThatWillNotTellSizesGetsTheWholeFileOverWhatItHolds) {
    server::FtpServerProcess::Options options;
    options.refuseSize = true;
    startFtp(options);
    struct Case {
        const char* name;
        std::size_t held;  // bytes of the file on the server before the transfer; npos: none
    } cases[] = {{"no file", std::string::npos}, {"half the file", 500'000}, {"all of it", 1'000'000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        const std::string name = "nosize" + std::to_string(c.held) + ".mp4";
        const auto values = valuesFor(name, 1'000'000);
        std::filesystem::create_directories(ftpRoot_);
        if (c.held != std::string::npos) std::ofstream(remote(name), std::ios::binary) << local(name).substr(0, c.held);
        transfer(values);
        ASSERT_FALSE(reports_.all().empty());
        EXPECT_EQ(reports_.types().front(), Tool::kReportResumeBase);
        EXPECT_EQ(number(reports_.all().front(), "video_uploaded_size"), 0) << "an unknown size is no base";
        // The size check after the upload is refused too: the server's own word that it
        // wrote the whole file from its first byte has to do.
        EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
        EXPECT_EQ(number(reports_.last(), "server_size"), -1);
        EXPECT_TRUE(contents(remote(name)) == local(name)) << "the server holds " << contents(remote(name)).size();
    }
}

TEST_F(FtpTransferTest, AServerThatSaysTransferCompleteWithoutTheWholeFileGetsAFailureNotAFinish) {
    const std::size_t size = 700'000;
    for (const auto& off : kOffSizes) {
        SCOPED_TRACE(off.name);
        startFtp(keepingOffBy(off.bytes));
        reports_.clear();
        const std::string name = "offby" + std::to_string(off.bytes) + ".mp4";
        transfer(valuesFor(name, size));
        ASSERT_FALSE(reports_.all().empty());
        // The server's word was a success ...
        EXPECT_EQ(reports_.last().get("curl_code"), Value(0));
        EXPECT_EQ(reports_.last().get("ftp_code"), Value(226));
        // ... but what it holds is not the file.
        EXPECT_EQ(reports_.types().back(), Tool::kReportFailed);
        EXPECT_EQ(number(reports_.last(), "server_size"), static_cast<double>(size) + off.bytes);
        EXPECT_EQ(std::filesystem::file_size(remote(name)), size + off.bytes);
    }
}

TEST_F(FtpTransferTest, AResumeRefusedAtTheStoreGoesWholeFromTheStartAndOnlyARefusalOfThatEndsIt) {
    // proftpd as it comes takes `REST n` and then refuses the STOR ("451 ...: Append/Restart
    // not permitted") at every attempt; with `AllowOverwrite off` it refuses the STOR from 0
    // over the file too.
    ASSERT_TRUE(server::FtpServerProcess::isAvailable(server::FtpServerProcess::Kind::Proftpd))
        << "scripts/install-deps unpacks it";
    struct Case {
        const char* name;
        bool refuseOverwrite;
        int last;
        std::int64_t ftpCode;
        bool wholeOnServer;
    } cases[] = {{"restarts refused", false, Tool::kReportFinished, 226, true},
                 {"restarts and overwrites refused", true, Tool::kReportFailed, 550, false}};
    const std::size_t size = 1'200'000, held = 400'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        startFtp(proftpd(c.refuseOverwrite));
        const std::string name = std::string(c.refuseOverwrite ? "kept" : "restart") + ".mp4";
        const auto values = valuesFor(name, size);
        std::filesystem::create_directories(ftpRoot_);
        std::ofstream(remote(name), std::ios::binary) << local(name).substr(0, held);
        transfer(values);

        const auto all = reports_.all();
        const auto types = reports_.types();
        ASSERT_GE(all.size(), 3u);
        // The probe's base, the refused resume's, then the whole file's from 0.
        EXPECT_EQ((std::vector<int>(types.begin(), types.begin() + 3)),
                  (std::vector<int>{Tool::kReportResumeBase, Tool::kReportResumeBase, Tool::kReportResumeBase}));
        EXPECT_EQ(number(all[1], "video_uploaded_size"), held);
        EXPECT_EQ(number(all[2], "video_uploaded_size"), 0) << "sent again whole";
        EXPECT_EQ(types.back(), c.last);
        EXPECT_EQ(all.back().get("ftp_code").integerValue(), c.ftpCode);
        EXPECT_EQ(number(all.back(), "server_size"), c.wholeOnServer ? size : held);
        EXPECT_TRUE(contents(remote(name)) == (c.wholeOnServer ? local(name) : local(name).substr(0, held)));
    }
}

// What a failing test shows of the server: whether it still runs, and how it ended.
TEST_F(FtpTransferTest, TheServersConditionTellsHowItEnded) {
    server::FtpServerProcess::Options options;
    options.root = ftpRoot_;
    options.user = platform::Config::shared().text("upload.ftpUser");
    options.password = platform::Config::shared().text("upload.ftpPassword");
    server::FtpServerProcess stopped(options);
    EXPECT_EQ(stopped.condition(), "not started");
    ASSERT_TRUE(stopped.start());
    EXPECT_EQ(stopped.condition(), "running");
    stopped.stop();
    EXPECT_EQ(stopped.condition(), "exited with 0") << "a stop ends it through its own handler";

    options.script = ftpRoot_ / "no-such-script.py";
    server::FtpServerProcess broken(options);
    EXPECT_FALSE(broken.start());
    EXPECT_EQ(broken.condition(), "exited with 2") << "Python's word for a script it cannot open";
}

TEST_F(FtpTransferTest, AServerThatCannotBeReachedFailsTheProbe) {
    // A loopback port that was free a moment ago and has nobody listening.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    platform::Config::shared().set("upload.conversionFtp", "127.0.0.1:" + std::to_string(ntohs(address.sin_port)));

    transfer(valuesFor("unreachable.mp4", 1000));
    EXPECT_EQ(reports_.types(), std::vector<int>{Tool::kReportProbeFailed});
    EXPECT_NE(reports_.last().get("curl_code"), Value(0));
}

TEST_F(FtpTransferTest, UnusableTargetsEndWithAFailureReportAndSendNothing) {
    startFtp();
    struct Case {
        const char* name;
        std::function<Tool::Values()> values;
        std::vector<int> types;
        int curlCode;
    } cases[] = {
        {"no conversion host", [this] { return valuesFor("a.mp4", 1000, ""); }, {Tool::kReportFailed}, 3},
        {"a host off the allow-list",
         [this] { return valuesFor("b.mp4", 1000, "evil.example;conv1.tavo.test"); },
         {Tool::kReportFailed},
         3},
        {"a remote name with a folder",
         [this] {
             auto values = valuesFor("c.mp4", 1000);
             values.fileName = "../c.mp4";
             return values;
         },
         {Tool::kReportFailed},
         3},
        {"a remote name of a parent",
         [this] {
             auto values = valuesFor("d.mp4", 1000);
             values.fileName = "..";
             return values;
         },
         {Tool::kReportFailed},
         3},
        {"a local file that is gone",
         [this] {
             auto values = valuesFor("e.mp4", 1000);
             std::filesystem::remove(values.localFilePath);
             return values;
         },
         {Tool::kReportResumeBase, Tool::kReportFailed},
         26},
    };
    for (const auto& c : cases) {
        reports_.clear();
        transfer(c.values());
        EXPECT_EQ(reports_.types(), c.types) << c.name;
        EXPECT_EQ(reports_.last().get("curl_code"), Value(c.curlCode)) << c.name;
    }
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(ftpRoot_, ec)) << "the server got a file";
    EXPECT_FALSE(std::filesystem::exists(ftpRoot_.parent_path() / "c.mp4"));
}

TEST_F(FtpTransferTest, AnUploadThatCannotAddAFolderGetsItsNameEncoded) {
    EXPECT_EQ(Tool::fileNameWithVideo("ab12", 1800000000, "../../etc", "mp4"),
              "ab12_mxmobile_1800000000_..%2F..%2Fetc.mp4");
    EXPECT_EQ(Tool::fileNameWithVideo("ab12", 1800000000, "demo", "m/p4"), "ab12_mxmobile_1800000000_demo.m%2Fp4");
    EXPECT_EQ(Tool::urlOf("127.0.0.1:21", "a b#?.mp4"),
              std::optional<std::string>("ftp://127.0.0.1:21/a%20b%23%3F.mp4"));
    EXPECT_FALSE(Tool::urlOf("127.0.0.1:21", "a/b.mp4"));
    EXPECT_FALSE(Tool::urlOf("", "b.mp4"));

    startFtp();
    auto values = valuesFor("named.mp4", 2000);
    values.fileName = Tool::fileNameWithVideo("ab12", 1800000000, "../../escape", "mp4");
    transfer(values);
    EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
    EXPECT_TRUE(std::filesystem::exists(ftpRoot_ / values.fileName));
    EXPECT_FALSE(std::filesystem::exists(ftpRoot_.parent_path().parent_path() / "escape.mp4"));
}

TEST_F(FtpTransferTest, TheAccountComesFromTheConfigurationAndNeverReachesTheLog) {
    startFtp();
    const std::string password = platform::Config::shared().text("upload.ftpPassword");
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    platform::Config::shared().set("upload.ftpPassword", "Wr0ngPassw0rd");
    auto refused = valuesFor("refused.mp4", 1000);
    EXPECT_EQ(refused.password, "Wr0ngPassw0rd");
    transfer(refused);  // the server refuses the login: the probe fails
    platform::Config::shared().set("upload.ftpPassword", password);
    transfer(valuesFor("accepted.mp4", 1000));
    const std::string said = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(reports_.types().front(), Tool::kReportProbeFailed);
    EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
    EXPECT_NE(said.find("curl told us 67"), std::string::npos) << "the refused login's number";
    for (const std::string& secret : {password, std::string("Wr0ngPassw0rd"), UploadSettings::signingSalt()})
        EXPECT_EQ(said.find(secret), std::string::npos) << "a secret reached the log";
}

TEST_F(FtpTransferTest, ACancelDuringTheUploadEndsItWithoutAFinalReport) {
    auto& ftp = startFtp(std::nullopt, 400'000);  // a slow link: the upload takes seconds
    const std::size_t size = 6'000'000;
    auto pool = TransferPool::sharedInstance();
    struct Case {
        const char* name;
        bool silentLink;  // the server stops answering first
    } cases[] = {{"a link that works", false}, {"a link that fell silent", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        const std::string name = std::string("cancel") + (c.silentLink ? "silent" : "") + ".mp4";
        auto tool = platform::make<Tool>();
        pool->startTransfer(tool, valuesFor(name, size));
        ASSERT_TRUE(
            platform::RunLoop::main().runUntil([&] { return tool->video_uploaded_size() > 0; }, kRealTimeFailSafe));
        platform::RunLoop::main().drain();
        EXPECT_TRUE(platform::Application::shared().isNetworkActivityIndicatorVisible()) << "the status bar shows it";
        if (c.silentLink) ftp.suspend();
        tool->cancel();
        // libcurl asks the read or the progress callback at least once a second; nothing
        // waits for the server, whose late writes land where they belong.
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return pool->array().empty(); }, kRealTimeFailSafe));
        platform::RunLoop::main().drain();
        EXPECT_FALSE(platform::Application::shared().isNetworkActivityIndicatorVisible());
        ftp.resume();
        for (int type : reports_.types()) EXPECT_TRUE(type == Tool::kReportResumeBase || type == Tool::kReportProgress);
        EXPECT_LT(std::filesystem::file_size(remote(name)), size);
    }
}

TEST_F(FtpTransferTest, LateBytesOfACancelledUploadLandWhereTheyBelong) {
    // A slow server that goes on writing what it received after the client hung up: the
    // next transfer, started at once, probes before those bytes land.
    startLateWritingFtp();
    auto pool = TransferPool::sharedInstance();
    const std::size_t size = 3'000'000;
    const auto values = valuesFor("late.mp4", size);
    for (int round = 0; round < 2; ++round) {
        auto cancelled = platform::make<Tool>();
        pool->startTransfer(cancelled, values);
        ASSERT_TRUE(platform::RunLoop::main().runUntil(
            [&] { return cancelled->video_uploaded_size() > 300'000.0 * (round + 1); }, kRealTimeFailSafe));
        cancelled->cancel();
    }
    reports_.clear();
    auto next = platform::make<Tool>();
    pool->startTransfer(next, values);
    ASSERT_TRUE(runUntilThePoolIsEmpty(60));
    std::vector<int> ofNext;
    for (const auto& report : reports_.all())
        if (report.get("type").integerValue() != Tool::kReportProgress)
            ofNext.push_back(report.get("type").integerValue());
    ASSERT_FALSE(ofNext.empty());
    EXPECT_TRUE(ofNext.back() == Tool::kReportFinished || ofNext.back() == Tool::kReportAlreadyOnServer);
    EXPECT_TRUE(contents(remote("late.mp4")) == local("late.mp4"));
    // Whatever the orphaned uploads still write is the file's own bytes at their offsets.
    ftpServers_.back()->stop();
    EXPECT_EQ(std::filesystem::file_size(remote("late.mp4")), size);
    EXPECT_TRUE(contents(remote("late.mp4")) == local("late.mp4"));
}

TEST_F(FtpTransferTest, ProgressRunsAheadOfWhatTheServerHoldsByLittle) {
    // A slow server whose receive buffer stays small (64 KiB): what the client's own socket
    // may hold is what the bar shows too early.
    server::FtpServerProcess::Options options;
    options.readLimit = 300'000;
    options.receiveBuffer = 64 * 1024;
    startFtp(options);
    const auto values = valuesFor("ahead.mp4", 3'000'000);
    const auto file = remote("ahead.mp4");
    double mostAhead = 0;
    int reports = 0;
    // On the main thread, as each report is delivered: what the bar would show against what
    // the server holds at that moment.
    auto watch = platform::NotificationCenter::defaultCenter().addObserver(
        this, upload::kTransferProgressNotification, nullptr, [&](const platform::Notification& note) {
            if (note.userInfo.get("type").integerValue() != Tool::kReportProgress) return;
            std::error_code ec;
            const double held = static_cast<double>(std::filesystem::file_size(file, ec));
            ++reports;
            mostAhead = std::max(mostAhead, note.userInfo.get("video_uploaded_size").doubleValue() - held);
        });
    TransferPool::sharedInstance()->startTransfer(platform::make<Tool>(), values);
    ASSERT_TRUE(runUntilThePoolIsEmpty());
    EXPECT_GT(reports, 3);
    // The client's send buffer is bounded (the kernel doubles what is asked); unbounded,
    // loopback let the client run megabytes ahead.
    EXPECT_LT(mostAhead, 512 * 1024) << "the bar ran ahead of the server by " << mostAhead << " bytes";
    EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
}

TEST_F(FtpTransferTest, ACancelBeforeTheStartSendsNothingAndReportsNothing) {
    startFtp();
    auto tool = platform::make<Tool>();
    tool->cancel();
    tool->transferWithVideo(valuesFor("early.mp4", 5000));
    platform::RunLoop::main().drain();
    EXPECT_EQ(reports_.count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(remote("early.mp4")));
}

TEST_F(FtpTransferTest, AFinishedTransferLeavesThePool) {
    startFtp();
    auto pool = TransferPool::sharedInstance();
    pool->startTransfer(platform::make<Tool>(), valuesFor("pooled.mp4", 300'000));
    EXPECT_EQ(pool->array().size(), 1u);
    ASSERT_TRUE(runUntilThePoolIsEmpty());
    EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
    EXPECT_EQ(contents(remote("pooled.mp4")), local("pooled.mp4"));
}

TEST_F(FtpTransferTest, ReportsWaitForTheMainRunLoopAndACancelDropsThoseStillWaiting) {
    startFtp();
    struct Case {
        const char* name;
        bool cancel;
        bool toolGone;  // the transfer's object is released before the delivery
    } cases[] = {{"delivered", false, false},
                 {"the tool gone, delivered all the same", false, true},
                 {"cancelled before the delivery", true, false},
                 {"cancelled, then the tool gone", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        const std::string name = std::string("waiting") + (c.cancel ? "c" : "") + (c.toolGone ? "g" : "") + ".mp4";
        auto tool = platform::make<Tool>();
        tool->transferWithVideo(valuesFor(name, 700'000));  // ends with every report waiting
        EXPECT_EQ(reports_.count(), 0u) << "a report came on the transfer's own thread";
        if (c.cancel) tool->cancel();
        if (c.toolGone) tool.reset();
        platform::RunLoop::main().drain();
        if (c.cancel) {
            EXPECT_EQ(reports_.count(), 0u) << "a report came after the cancel";
        } else {
            ASSERT_FALSE(reports_.all().empty());
            EXPECT_EQ(reports_.types().front(), Tool::kReportResumeBase);
            EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
        }
        EXPECT_EQ(contents(remote(name)), local(name)) << "the transfer itself ended before the cancel";
    }
}

TEST_F(FtpTransferTest, ReportsComeOnTheMainThreadInOrderAndTheNextTransferOfAFileAfterTheLast) {
    startFtp(std::nullopt, 2'000'000);  // a few seconds: the main loop runs meanwhile
    const std::size_t size = 3'000'000;
    auto first = valuesFor("ordered.mp4", size);
    auto second = first;
    second.vmd5 = "md5-second";
    auto pool = TransferPool::sharedInstance();
    pool->startTransfer(platform::make<Tool>(), first);
    pool->startTransfer(platform::make<Tool>(), second);  // waits for the first
    ASSERT_TRUE(runUntilThePoolIsEmpty());

    EXPECT_EQ(reports_.offMainThread(), 0);
    std::vector<int> ofFirst, ofSecond;
    double lastProgress = -1;
    bool secondBegan = false;
    for (const auto& report : reports_.all()) {
        const bool isFirst = report.get("vmd5") == Value(first.vmd5);
        secondBegan = secondBegan || !isFirst;
        EXPECT_FALSE(isFirst && secondBegan) << "a report of the first after the second began";
        const int type = static_cast<int>(report.get("type").integerValue());
        (isFirst ? ofFirst : ofSecond).push_back(type);
        if (isFirst && type == Tool::kReportProgress) {
            EXPECT_GT(number(report, "video_uploaded_size"), lastProgress) << "progress out of order";
            lastProgress = number(report, "video_uploaded_size");
        }
    }
    ASSERT_GE(ofFirst.size(), 3u);
    EXPECT_EQ(ofFirst.front(), Tool::kReportResumeBase);
    EXPECT_EQ(ofFirst.back(), Tool::kReportFinished);
    EXPECT_GT(lastProgress, 0);
    // The second found the whole file: the first had ended before it asked.
    EXPECT_EQ(ofSecond, std::vector<int>{Tool::kReportAlreadyOnServer});
}

TEST_F(FtpTransferTest, ProgressIsReportedOnceEvery600KiBTheServerAcknowledged) {
    // Acknowledged counts rising by 16 KiB from 0, and by leaps.
    constexpr std::int64_t k16KiB = 16384;
    struct Case {
        std::int64_t fileSize;
        std::int64_t step;
        int reports;
    } cases[] = {{10485760, k16KiB, 17},   {1048576, k16KiB, 1},        {593920, k16KiB, 0},
                 {614400, k16KiB, 1},      {3 * 614400, 3 * 614400, 1},  // three stretches at once: one report
                 {2LL << 30, 1LL << 30, 2}};                             // 64-bit counts: no wrap past 2 GiB
    for (const auto& c : cases) {
        int reports = 0;
        std::int64_t reported = 0;
        for (std::int64_t count = 0; count < c.fileSize;) {
            count += std::min<std::int64_t>(c.step, c.fileSize - count);
            if (!Tool::isProgressPoint(reported, count)) continue;
            ++reports;
            reported = count;
        }
        EXPECT_EQ(reports, c.reports) << c.fileSize << " by " << c.step;
    }

    startFtp();
    const std::int64_t size = 10485760;
    transfer(valuesFor("progress.mp4", size));
    // What was acknowledged when libcurl looked: each report in a later stretch than the one
    // before, none past the file, and the file whole at the end.
    std::int64_t previous = 0;
    int progress = 0;
    for (const auto& report : reports_.all()) {
        if (report.get("type").integerValue() != Tool::kReportProgress) continue;
        ++progress;
        const auto count = static_cast<std::int64_t>(number(report, "video_uploaded_size"));
        EXPECT_GT(count / Tool::kProgressStretch, previous / Tool::kProgressStretch) << "report " << progress;
        EXPECT_LE(count, size);
        previous = count;
    }
    EXPECT_GE(progress, 1);
    EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
}

TEST_F(FtpTransferTest, AFileOver2GiBResumesAtItsOwnOffset) {
    // Both files sparse: only the last mebibyte is ever written or sent.
    const std::int64_t size = 3LL << 30;
    const std::int64_t tail = (1 << 20) + 7;
    const std::int64_t base = size - tail;
    std::filesystem::create_directories(Tools::localVideoPath());
    const std::string path = Tools::localVideoPath() + "/big.mp4";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.seekp(base);
        for (std::int64_t i = 0; i < tail; ++i) out.put(static_cast<char>('A' + (i * 7 + i / 251) % 26));
    }
    ASSERT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), size);
    startFtp();
    std::filesystem::create_directories(ftpRoot_);
    { std::ofstream held(remote("big.mp4"), std::ios::binary); }
    std::filesystem::resize_file(remote("big.mp4"), static_cast<std::uintmax_t>(base));

    auto record = platform::make<VQUploadVideo>();
    record->setLocal_path("big.mp4");
    record->setFile_name("remote_big.mp4");
    record->setConv_hosts("conv1.tavo.test");
    record->setV_md5("md5-big");
    record->setFilesize(platform::format("%f", static_cast<double>(size)));
    transfer(Tool::valuesWithVideo(*record));

    const auto all = reports_.all();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(reports_.types().front(), Tool::kReportResumeBase);
    EXPECT_EQ(static_cast<std::int64_t>(number(all.front(), "video_uploaded_size")), base);
    EXPECT_EQ(reports_.types().back(), Tool::kReportFinished);
    EXPECT_EQ(static_cast<std::int64_t>(number(all.back(), "server_size")), size);
    ASSERT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(remote("big.mp4"))), size);
    auto tailOf = [&](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        in.seekg(base - 16);
        std::string bytes(static_cast<std::size_t>(tail + 16), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    };
    EXPECT_EQ(tailOf(remote("big.mp4")), tailOf(path));
}

}  // namespace
}  // namespace tavo::testing
