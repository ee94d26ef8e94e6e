// The upload queue's promise: a client killed with SIGKILL at any moment of an upload, then
// started again at once, resumes the same record from what the server holds and ends, with
// no tap, with a server file identical to the recording, one saved video and no second
// remote file. The client is a process of its own (upload_child) against this test's
// stand-in server and a real FTP server from Debian: pyftpdlib; vsftpd, which goes on
// writing what a killed client's sockets still held after the next client has asked the
// file's size; and proftpd with its own defaults, which refuses every resumed STOR, so
// that each relaunch sends the whole file again over what the killed client left (its
// rounds are the kills mid-transfer). Each reads slowly, so that the kills land part way
// through the transfer.
// Each round kills one child at one moment (a step, or a byte offset of the transfer) and
// checks what the child started right after it leaves.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "UploadTestWorld.h"
#include "app/records/VQUploadVideo.h"
#include "platform/store/SqliteDatabase.h"
#include "server/Fault.h"
#include "server/upload/UploadApiService.h"
#include "tests/support/RealTimeWait.h"

extern char** environ;

namespace tavo::testing {
namespace {

namespace fs = std::filesystem;
using Service = server::UploadApiService;
using Kind = server::FtpServerProcess::Kind;

class UploadCrashSafetyTest : public UploadTest, public ::testing::WithParamInterface<Kind> {
protected:
    static constexpr const char* kRecording = "crash.mp4";
    static constexpr std::size_t kSize = 3'000'000;
    static constexpr std::size_t kBytesPerSecond = 1'000'000;  // about three seconds a file

    fs::path childHome() const { return home_ / ("child" + std::to_string(round_)); }
    fs::path childRecording() const {
        return childHome() / fs::path(Tools::localVideoPath()).lexically_relative(home_) / kRecording;
    }

    pid_t startChild() {
        const std::string home = childHome().string(), base = server_->baseUrl(), recording = kRecording;
        const std::string hex = server_->site().accounts().userHexOf("demo");
        const std::string ftp = ftp_->address(), user = ftp_->loginUser();
        char* argv[] = {
            const_cast<char*>(paths::kUploadChild), const_cast<char*>(home.c_str()), const_cast<char*>(base.c_str()),
            const_cast<char*>(ftp.c_str()),         const_cast<char*>(hex.c_str()),  const_cast<char*>("demo"),
            const_cast<char*>(recording.c_str()),   const_cast<char*>(user.c_str()), nullptr};
        pid_t child = -1;
        return ::posix_spawn(&child, paths::kUploadChild, nullptr, nullptr, argv, environ) == 0 ? child : -1;
    }

    // Polls (the child runs on its own) until `done` or the seconds are over.
    static bool waitFor(const std::function<bool()>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // The child's upload records: identity, status, step and remote name of each.
    std::vector<platform::Dictionary> storedRecords() const {
        auto store =
            platform::SqliteDatabase::open(childHome() / "Documents" / "TavoVideoUploader.sqlite",
                                           platform::SqliteDatabase::Options{.create = false, .readOnly = true});
        if (!store) return {};
        return (*store)
            ->query("SELECT v_md5, status, upload_step, file_name FROM \"VQUploadVideo\"")
            .valueOr(std::vector<platform::Dictionary>{});
    }
    // A number of the first stored record ("upload_step", "status"); -1 without a record.
    std::int64_t stored(const char* column) const {
        auto records = storedRecords();
        return records.empty() ? -1 : records[0].get(column).integerValue();
    }
    std::vector<fs::path> remoteFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(ftpRoot_, ec))
            if (entry.is_regular_file(ec)) files.push_back(entry.path());
        return files;
    }
    std::uintmax_t remoteSize() const {
        std::error_code ec;
        std::uintmax_t largest = 0;
        for (const auto& file : remoteFiles()) largest = std::max<std::uintmax_t>(largest, fs::file_size(file, ec));
        return largest;
    }
    static int waitForExit(pid_t child) {
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    server::FtpServerProcess* ftp_ = nullptr;
    int round_ = 0;
};

TEST_P(UploadCrashSafetyTest, EveryRoundOfAKillAndAnImmediateRelaunchEndsWithTheSameFileAndOneVideo) {
    ASSERT_TRUE(server::FtpServerProcess::isAvailable(GetParam())) << "scripts/install-deps installs the server";
    server::FtpServerProcess::Options options;
    options.kind = GetParam();
    options.readLimit = kBytesPerSecond;
    ftp_ = &startFtp(options);
    server_->site().uploadApi().setFtpFolder(ftpRoot_);

    struct Moment {
        const char* name;
        std::function<bool()> reached;
        bool partOnServer = false;       // the kill leaves part of the file on the server
        bool pausedFirst = false;        // the network goes first (SIGUSR1): a paused transfer
        const char* heldPath = nullptr;  // a post held at the server, so the kill lands while it is answered
    };
    const Moment moments[] = {
        {"before the check", [this] { return !storedRecords().empty(); }},
        {"at 5% of the transfer", [this] { return remoteSize() >= kSize / 20; }, true},
        {"at 35% of the transfer", [this] { return remoteSize() >= kSize * 35 / 100; }, true},
        {"at 70% of the transfer", [this] { return remoteSize() >= kSize * 70 / 100; }, true},
        {"at 95% of the transfer", [this] { return remoteSize() >= kSize * 95 / 100; }, true},
        {"after a network loss paused the transfer", [this] { return remoteSize() >= kSize / 2; }, true, true},
        {"between the transfer and the save", [this] { return stored("upload_step") == VQUploadVideo::kStepSave; }},
        {"during the save", [this] { return stored("upload_step") == VQUploadVideo::kStepSave; }, false, false,
         Service::kSavePath},
        {"during the update", [this] { return stored("upload_step") == VQUploadVideo::kStepUpdate; }, false, false,
         Service::kUpdatePath},
    };
    // proftpd parts from the others only where a resume meets its refusal: its rounds are
    // the kills that leave part of the file on the server (five rounds, about 40 s).
    const bool onlyPartOnServer = GetParam() == Kind::Proftpd;
    for (const auto& moment : moments) {
        if (onlyPartOnServer && !moment.partOnServer) continue;
        SCOPED_TRACE(moment.name);
        ++round_;
        for (const auto& file : remoteFiles()) fs::remove(file);
        fs::create_directories(childRecording().parent_path());
        writeRecording("source.mp4", kSize);
        fs::copy_file(Tools::localVideoPath() + "/source.mp4", childRecording(), fs::copy_options::overwrite_existing);
        const std::string expected = contents(childRecording());
        if (moment.heldPath) server_->faults().setForPath(moment.heldPath, server::Fault::hold());

        pid_t child = startChild();
        ASSERT_GT(child, 0);
        bool reached = waitFor(moment.reached, 60);
        if (reached && moment.pausedFirst) {
            ::kill(child, SIGUSR1);
            reached =
                waitFor([this] { return stored("status") == VQUploadVideo::kPausedByNetwork; }, kRealTimeFailSafe);
        }
        if (reached && moment.heldPath)
            reached = waitFor([this] { return server_->faults().heldCount() == 1; }, kRealTimeFailSafe);
        ::kill(child, SIGKILL);
        const int killed = waitForExit(child);
        server_->faults().clear();  // the held post is answered to a client that is gone
        ASSERT_TRUE(reached);
        EXPECT_FALSE(WIFEXITED(killed)) << "it finished before the kill landed";
        const auto records = storedRecords();
        ASSERT_EQ(records.size(), 1u) << "one record";
        const std::string vmd5 = records[0].get("v_md5").stringValue();

        // At once: the killed client's connection may still be writing.
        child = startChild();
        ASSERT_GT(child, 0);
        const int relaunched = waitForExit(child);
        ASSERT_TRUE(WIFEXITED(relaunched));
        EXPECT_EQ(WEXITSTATUS(relaunched), 0) << "the upload ends by itself (2: it waits for a tap)";
        for (const auto& record : storedRecords())
            EXPECT_EQ(record.get("upload_step").integerValue(), VQUploadVideo::kStepDone) << "nothing left to upload";
        const auto remote = remoteFiles();
        std::string names;
        for (const auto& file : remote) names += " " + file.filename().string();
        ASSERT_EQ(remote.size(), 1u) << "no second remote file:" << names << " (record " << vmd5 << ")";
        EXPECT_EQ(fs::file_size(remote[0]), kSize);
        EXPECT_TRUE(contents(remote[0]) == expected) << "byte-identical to the recording";
        EXPECT_EQ(server_->site().uploadApi().videoCountOf(vmd5), 1u) << "one saved video";
    }
    // What a killed client's connection still wrote after the round had ended.
    ftp_->stop();
    for (const auto& file : remoteFiles()) EXPECT_EQ(fs::file_size(file), kSize) << "grew after its round";
}

INSTANTIATE_TEST_SUITE_P(FtpServers, UploadCrashSafetyTest,
                         ::testing::Values(Kind::Pyftpdlib, Kind::Vsftpd, Kind::Proftpd),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Vsftpd    ? "vsftpd"
                                    : info.param == Kind::Proftpd ? "proftpd"
                                                                  : "pyftpdlib";
                         });

}  // namespace
}  // namespace tavo::testing
