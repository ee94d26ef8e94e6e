// The queue's promise: a client killed with SIGKILL at any moment of a download, then
// started again, resumes the same row and ends with a file identical to the server's.
// The client is a process of its own (transfer_download_child) against this test's
// stand-in server, whose media is paced so that the kills land part way.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/store/SqliteDatabase.h"
#include "server/Fault.h"
#include "tests/app/transfer/DownloadQueueWorld.h"
#include "tests/support/DamagedMovies.h"
#include "tests/support/TestPaths.h"
#include "tests/support/RealTimeWait.h"

extern char** environ;

namespace tavo::testing {
namespace {

namespace fs = std::filesystem;

class CrashSafetyTest : public DownloadQueueTest {
protected:
    fs::path partial() const {
        return childDocuments() / "DownloadTmp" / (std::string("vd_") + kCatalogueVideo + ".mp4");
    }
    fs::path finished() const {
        return childDocuments() / "DownloadFinished" / (std::string("vd_") + kCatalogueVideo + ".mp4");
    }

    pid_t startChild(const char* extra = nullptr) {
        const std::string home = childHome().string(), base = server_->baseUrl();
        char* argv[] = {const_cast<char*>(tavo::testing::paths::kDownloadChild),
                        const_cast<char*>(home.c_str()),
                        const_cast<char*>(base.c_str()),
                        const_cast<char*>(kCatalogueVideo),
                        const_cast<char*>(extra),
                        nullptr};
        pid_t child = -1;
        return ::posix_spawn(&child, tavo::testing::paths::kDownloadChild, nullptr, nullptr, argv, environ) == 0 ? child
                                                                                                                 : -1;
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

    std::int64_t partialSize() const {
        std::error_code ec;
        auto size = fs::file_size(partial(), ec);
        return ec ? 0 : static_cast<std::int64_t>(size);
    }

    // The child's rows: id, state and status of each.
    std::vector<platform::Dictionary> storedRows() const {
        auto store = platform::SqliteDatabase::open(
            childDocuments() / "Vimbrel.sqlite", platform::SqliteDatabase::Options{.create = false, .readOnly = true});
        if (!store) return {};
        return (*store)
            ->query("SELECT _id, flvid, state, status FROM \"DownloadItem\"")
            .valueOr(std::vector<platform::Dictionary>{});
    }
};

TEST_F(CrashSafetyTest, AKilledDownloadResumesTheSameRowToAByteIdenticalFile) {
    const std::string expected = contentOf(serverFile(kCatalogueVideo, "wvga"));
    const auto whole = static_cast<std::int64_t>(expected.size());
    ASSERT_GT(whole, 500000);
    // About four seconds for the whole file: time enough to land each kill part way.
    server_->faults().setForPath("/media/", server::Fault::throttle(250000));

    struct Moment {
        const char* name;
        std::function<bool()> reached;
    };
    auto playInfoAsked = [this] { return !server_->requestLog().entriesOfType("play_info").empty(); };
    auto holds = [this, whole](double fraction) {
        return [this, whole, fraction] { return partialSize() >= static_cast<std::int64_t>(whole * fraction); };
    };
    const Moment moments[] = {
        {"the play information asked", playInfoAsked},
        {"a tenth held", holds(0.1)},
        {"two fifths held", holds(0.4)},
        {"the resumed transfer just begun",
         [this] {
             for (const auto& entry : server_->requestLog().entries())
                 if (entry.path.starts_with("/media/")) return true;
             return false;
         }},
        {"nine tenths held", holds(0.9)},
        {"the file moved into place", [this] { return fs::exists(finished()); }},
    };
    std::optional<std::int64_t> rowId;
    std::int64_t leftBehind = 0;
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        server_->requestLog().clear();
        pid_t child = startChild();
        ASSERT_GT(child, 0);
        const bool reached = waitFor(moment.reached, kRealTimeFailSafe);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(reached);
        if (leftBehind > 0) {
            bool resumed = false;
            for (const auto& entry : server_->requestLog().entries())
                resumed = resumed || (entry.path.starts_with("/media/") && entry.status == 206);
            EXPECT_TRUE(resumed) << "the partial file was continued, not fetched again";
        }
        leftBehind = partialSize();
        auto stored = storedRows();
        ASSERT_LE(stored.size(), 1u);
        if (stored.empty()) continue;  // killed before its first save
        if (!rowId) rowId = stored[0].get("_id").integerValue();
        EXPECT_EQ(stored[0].get("_id").integerValue(), *rowId) << "one row, the same one";
        if (WIFEXITED(status)) break;  // it finished before the kill landed
    }

    server_->faults().clear();
    pid_t child = startChild();
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto stored = storedRows();
    ASSERT_EQ(stored.size(), 1u);
    if (rowId) {
        EXPECT_EQ(stored[0].get("_id").integerValue(), *rowId);
    }
    EXPECT_EQ(stored[0].get("state").integerValue(), DownloadItem::kFinished);
    EXPECT_EQ(stored[0].get("status").stringValue(), "已完成");
    const std::string got = contentOf(finished());
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "byte-identical to the server's file";
    EXPECT_FALSE(fs::exists(partial()));
}

// A kill between a finished file's move into place and the discard of its resume record
// once left the record in the download folder for as long as the row lived. The next
// launch takes the row as finished and removes the record, which no partial file needs.
TEST_F(CrashSafetyTest, AResumeRecordLeftByAKillAfterTheFinishGoesAtTheNextLaunch) {
    const fs::path record = fs::path(partial().string() + ".resume");
    pid_t child = startChild("kill-after-move");
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed right after the move";
    ASSERT_TRUE(fs::exists(finished()));
    ASSERT_TRUE(fs::exists(record)) << "the kill left the record behind";
    EXPECT_FALSE(fs::exists(partial()));

    child = startChild();
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(record));
    auto stored = storedRows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].get("state").integerValue(), DownloadItem::kFinished);
    EXPECT_EQ(contentOf(finished()), contentOf(serverFile(kCatalogueVideo, "wvga")));
}

// A kill between a file's last byte and the answer of its check (right after the move into
// place, or while the check reads it), then a restart: a video is kept and checked again,
// not fetched again, and finishes its row; bytes that are no video never make the row
// finished, and go.
TEST_F(CrashSafetyTest, AKillBeforeTheFilesCheckAnswersKeepsAVideoAndNeverFinishesWithAnythingElse) {
    auto wvga = serverFile(kCatalogueVideo, "wvga");
    const std::string relative = wvga.parent_path().filename().string() + "/wvga.mp4";
    const std::string video = contentOf(wvga);
    struct Case {
        const char* name;
        const char* moment;
        bool isVideo;
    };
    const Case cases[] = {
        {"a video, killed after the move", "kill-after-move", true},
        {"a video, killed while checked", "kill-in-check", true},
        {"no video, killed after the move", "kill-after-move", false},
        {"no video, killed while checked", "kill-in-check", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(childHome());
        if (c.isVideo)
            server_->site().restoreMedia(relative);
        else
            server_->site().replaceMedia(relative, noiseLike(video, 0));
        pid_t child = startChild(c.moment);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed at its moment";
        auto stored = storedRows();
        ASSERT_EQ(stored.size(), 1u);
        const auto rowId = stored[0].get("_id").integerValue();
        EXPECT_EQ(stored[0].get("state").integerValue(), DownloadItem::kDownloading);
        ASSERT_TRUE(fs::exists(finished()));

        server_->requestLog().clear();
        child = startChild();
        ASSERT_GT(child, 0);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.isVideo ? 0 : 2) << "finished, or paused";
        stored = storedRows();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].get("_id").integerValue(), rowId);
        EXPECT_EQ(stored[0].get("state").integerValue(),
                  c.isVideo ? DownloadItem::kFinished : DownloadItem::kPausedBySystem);
        EXPECT_EQ(stored[0].get("status").stringValue(), c.isVideo ? "已完成" : "未完成");
        for (const auto& entry : server_->requestLog().entries())
            EXPECT_FALSE(entry.path.starts_with("/media/")) << "checked again, not fetched: " << entry.path;
        if (c.isVideo) {
            EXPECT_TRUE(contentOf(finished()) == video) << "byte-identical to the server's file";
        } else {
            EXPECT_FALSE(fs::exists(finished()));
        }
        EXPECT_FALSE(fs::exists(partial()));
        EXPECT_FALSE(fs::exists(fs::path(partial().string() + ".resume")));
    }
    server_->site().restoreMedia(relative);
}

}  // namespace
}  // namespace tavo::testing
