// The start-up migration killed with SIGKILL before each of its durable steps (a file
// removed, a file synced to disk) loses no row: every old download is in the old store or in the
// new one, and the next launch ends with each exactly once and the old store gone. The
// migration runs in a process of its own (transfer_migration_child).

#include <gtest/gtest.h>

#include <map>

#include "platform/store/SqliteDatabase.h"
#include "tests/app/transfer/DownloadQueueWorld.h"
#include "tests/app/transfer/OldStoreGenerator.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace tavo::testing {
namespace {

namespace fs = std::filesystem;

class MigrationCrashTest : public DownloadQueueTest {
protected:
    fs::path oldStore() const { return childDocuments() / "TavoClientDataBooks.sqlite"; }

    // Runs the child to its end or its kill; true when SIGKILL ended it.
    bool migrateKilledAt(int call, const char* moment) {
        ChildEnd end = runToEnd(paths::kMigrationChild, {childHome().string(), std::to_string(call), moment});
        EXPECT_TRUE(end.started);
        EXPECT_TRUE(end.killed() || end.exitStatus == 0) << end.exitStatus << " " << end.signal;
        return end.killed();
    }
    // The ids of the new store's rows, with how often each is there.
    std::map<std::string, int> storedIds() const {
        std::map<std::string, int> ids;
        const fs::path file = childDocuments() / "Vimbrel.sqlite";
        if (!fs::exists(file)) return ids;
        auto store = platform::SqliteDatabase::open(file, {.create = false, .readOnly = true});
        if (!store) return ids;
        auto rows = (*store)->query("SELECT flvid FROM \"DownloadItem\"");
        if (!rows) return ids;  // killed before the schema was written
        for (const auto& row : *rows) ++ids[row.get("flvid").stringValue()];
        return ids;
    }
};

TEST_F(MigrationCrashTest, AKillAtAnyStepOfTheMigrationLosesNoRow) {
    // The download database as an earlier launch left it, so that the steps counted are
    // the migration's own.
    ASSERT_FALSE(migrateKilledAt(0, "before"));
    const fs::path made = home_ / "made";
    fs::rename(childDocuments(), made);
    const std::vector<OldItem> items{{"k1", 1, 10}, {"k2", 4, 20}, {"k3", 0, 30}};
    // A kill after a step is a kill before the next one: the steps are all there is on disk.
    for (int call = 1;; ++call) {
        SCOPED_TRACE("killed before step " + std::to_string(call));
        fs::remove_all(childHome());
        fs::create_directories(childHome());
        fs::copy(made, childDocuments(), fs::copy_options::recursive);
        fs::create_directories(childDocuments() / "DownloadTmp");
        ASSERT_TRUE(writeOldStore(oldStore(), items));
        std::ofstream(childDocuments() / "DownloadTmp" / "vd_k2.mp4") << "old bytes";

        const bool killed = migrateKilledAt(call, "before");
        auto ids = storedIds();
        for (const auto& [id, count] : ids) EXPECT_EQ(count, 1) << id;
        if (!fs::exists(oldStore())) {
            for (const auto& item : items) EXPECT_EQ(ids[item.flvid], 1) << item.flvid << ": the old store is gone";
        }
        if (killed) {
            ASSERT_FALSE(migrateKilledAt(0, "before")) << "the next launch";
            ids = storedIds();
        }
        EXPECT_FALSE(fs::exists(oldStore()));
        EXPECT_EQ(ids.size(), items.size());
        for (const auto& item : items) EXPECT_EQ(ids[item.flvid], 1) << item.flvid;
        if (!killed) break;
        ASSERT_LT(call, 100) << "a migration of that many steps";
    }
}

}  // namespace
}  // namespace tavo::testing
