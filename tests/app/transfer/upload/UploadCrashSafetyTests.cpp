// The upload queue's promise: a client killed with SIGKILL at any moment of an upload,
// then started again, resumes the same record from what the server holds and ends with a
// server file identical to the recording, one saved video and no second remote file. The
// client is a process of its own (upload_child) against this test's stand-in server and
// real FTP server; the FTP server reads slowly and the save answers late, so that the
// kills land part way.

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

extern char** environ;

namespace tavo::testing {
namespace {

namespace fs = std::filesystem;
using Service = server::UploadApiService;

class UploadCrashSafetyTest : public UploadTest {
protected:
    static constexpr const char* kRecording = "crash.mp4";
    static constexpr std::size_t kSize = 3'000'000;

    fs::path childHome() const { return home_ / "child"; }
    fs::path childRecording() const {
        return childHome() / fs::path(Tools::localVideoPath()).lexically_relative(home_) / kRecording;
    }

    pid_t startChild(const std::string& ftp) {
        const std::string home = childHome().string(), base = server_->baseUrl(), recording = kRecording;
        const std::string hex = server_->site().accounts().userHexOf("demo");
        char* argv[] = {const_cast<char*>(paths::kUploadChild), const_cast<char*>(home.c_str()),
                        const_cast<char*>(base.c_str()),        const_cast<char*>(ftp.c_str()),
                        const_cast<char*>(hex.c_str()),         const_cast<char*>("demo"),
                        const_cast<char*>(recording.c_str()),   nullptr};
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
    std::uintmax_t remoteSize() const {
        std::error_code ec;
        std::uintmax_t largest = 0;
        for (const auto& entry : fs::directory_iterator(ftpRoot_, ec))
            largest = std::max<std::uintmax_t>(largest, entry.file_size(ec));
        return largest;
    }

    std::uintmax_t remoteAtStart_ = 0;  // the server's file as the last child started
};

TEST_F(UploadCrashSafetyTest, AKilledUploadResumesTheSameRecordToAByteIdenticalServerFile) {
    // About three seconds for the whole file, and a save answered a few seconds late.
    auto& ftp = startFtp(std::nullopt, 1'000'000);
    fs::create_directories(ftpRoot_);
    server_->site().uploadApi().setFtpFolder(ftpRoot_);
    fs::create_directories(childRecording().parent_path());
    fs::copy_file(writeRecording("source.mp4", kSize), childRecording());
    const std::string expected = contents(childRecording());

    struct Moment {
        const char* name;
        std::function<bool()> reached;
        double linger = 0;  // real seconds between reaching the moment and the kill
        // The network goes first: the kill lands while the paused transfer still waits for
        // the server to write what it had sent.
        bool pausedFirst = false;
    };
    const Moment moments[] = {
        {"before the check", [this] { return !storedRecords().empty(); }},
        {"mid transfer", [this] { return remoteSize() >= kSize / 3; }},
        {"while a paused transfer ends", [this] { return remoteSize() >= remoteAtStart_ + kSize / 10; }, 0, true},
        {"mid transfer, later", [this] { return remoteSize() >= kSize * 2 / 3; }},
        {"between the transfer and the save", [this] { return stored("upload_step") == VQUploadVideo::kStepSave; }},
        {"during the save", [this] { return stored("upload_step") == VQUploadVideo::kStepSave; }, 2.2},
    };
    server_->faults().setForPath(Service::kSavePath, server::Fault::delay(3.0));
    std::string vmd5;
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        remoteAtStart_ = remoteSize();
        pid_t child = startChild(ftp.address());
        ASSERT_GT(child, 0);
        bool reached = waitFor(moment.reached, 60);
        if (reached && moment.pausedFirst) {
            ::kill(child, SIGUSR1);
            reached = waitFor([this] { return stored("status") == VQUploadVideo::kPausedByNetwork; }, 10);
        }
        if (moment.linger > 0) std::this_thread::sleep_for(std::chrono::duration<double>(moment.linger));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(reached);
        auto stored = storedRecords();
        ASSERT_LE(stored.size(), 1u) << "one record";
        if (stored.empty()) continue;  // killed before its first save
        if (vmd5.empty()) vmd5 = stored[0].get("v_md5").stringValue();
        EXPECT_EQ(stored[0].get("v_md5").stringValue(), vmd5) << "the same record";
        if (WIFEXITED(status)) break;  // it finished before the kill landed
    }

    server_->faults().clear();
    pid_t child = startChild(ftp.address());
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const auto& record : storedRecords())
        EXPECT_EQ(record.get("upload_step").integerValue(), VQUploadVideo::kStepDone) << "nothing left to upload";

    std::vector<fs::path> remote;
    for (const auto& entry : fs::directory_iterator(ftpRoot_)) remote.push_back(entry.path());
    ASSERT_EQ(remote.size(), 1u) << "no second remote file";
    EXPECT_TRUE(contents(remote[0]) == expected) << "byte-identical to the recording";
    EXPECT_EQ(server_->site().uploadApi().videoCountOf(vmd5), 1u) << "one saved video";
}

}  // namespace
}  // namespace tavo::testing
