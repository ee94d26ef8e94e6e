// The start-up migrations: an older version's download store (made by OldStoreGenerator)
// becomes rows of the queue; an unreadable one is set aside; the settings keys are carried.

#include <gtest/gtest.h>

#include "app/services/StorageTools.h"
#include "app/transfer/UpdateManager.h"
#include "platform/store/SqliteDatabase.h"
#include "tests/app/transfer/DownloadQueueWorld.h"
#include "tests/app/transfer/OldStoreGenerator.h"

namespace tavo::testing {
namespace {

namespace fs = std::filesystem;
using platform::Value;

// The store tests plant an old store in documents(), run migrate(), and judge the outcome twice:
// by the rows the queue then holds and by which files are left on disk.
class MigrationTest : public DownloadQueueTest {
protected:
    void SetUp() override {
        DownloadQueueTest::SetUp();
        // std::ofstream creates no folders, so the tests that plant files directly in documents()
        // need it made first.
        fs::create_directories(documents());
        // No transfer is wanted here: the rows keep the states the migration gave them.
        setReachability(1);
    }
    // Asked of the code under test, so the old stores are planted in the folder where the
    // migration looks for them.
    static fs::path documents() { return UpdateManager::applicationDocumentsDirectory(); }
    // One call stands for one launch. Tests that call it twice do so in one process, on the same
    // shared instance and the same queue.
    static void migrate() { UpdateManager::sharedInstance()->dataMigration(); }
    // Returns bare names, which callers join to documents() again. The match is on ".corrupt-"
    // anywhere in the name, so whatever follows it may vary. Directory order is unspecified, so an
    // index into the result means something only when there is exactly one entry.
    static std::vector<std::string> asideFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(documents()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(MigrationTest, OldItemsOfEveryStatusBecomeRowsInTheirNewStates) {
    struct Case {
        int oldStatus;
        std::int64_t state;
    };
    // Old status to new state. Old 2 and 3 fall together into 3, and numbers outside the old
    // range, here 7 and -3, end as 4, the same as old 4. The ids are built from the old status, so
    // each status may stand here only once.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 4}, {5, 5}, {7, 4}, {-3, 4}};
    std::vector<OldItem> items;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        items.push_back(
            {"old" + std::to_string(cases[i].oldStatus), cases[i].oldStatus, 100.0 * static_cast<double>(i)});
    // These two must leave no row: the first is marked as no cached download, the second has an
    // empty id. Ten items are written and eight rows are expected.
    items.push_back({"not-a-download", 4, 5, /*cache=*/false});
    items.push_back({"", 4, 6});
    ASSERT_TRUE(writeOldStore(documents() / "TavoClientDataBooks.sqlite", items));
    // Planted before the migration, so that its absence afterwards shows a removal.
    std::ofstream(partialFile("old0")) << "old bytes";

    migrate();
    for (const auto& c : cases) {
        const std::string id = "old" + std::to_string(c.oldStatus);
        EXPECT_EQ(stateOf(id), c.state) << id;
        // The status text has only two values for the five states: state 2 alone reads as
        // finished. The queue's sections checked below follow the same split.
        EXPECT_EQ(rowOf(id)->text("status"), c.state == 2 ? "已完成" : "未完成") << id;
    }
    EXPECT_FALSE(rowOf("not-a-download"));
    EXPECT_EQ(rows().size(), std::size(cases)) << "the item without an id is skipped";
    // One row stands for the field mapping. The items above give none of these values, so they are
    // the ones the generator writes into its stores.
    Row row = rowOf("old4");
    EXPECT_EQ(row->text("title"), "旧视频");
    EXPECT_EQ(row->text("pic"), "http://p/m.jpg");
    EXPECT_EQ(row->text("url"), "http://w/v");
    EXPECT_EQ(row->text("cid"), "7");
    EXPECT_EQ(row->text("opera_id"), "55");
    EXPECT_EQ(row->text("duration"), "8000");
    EXPECT_EQ(row->integer("vtype"), 3);
    EXPECT_EQ(row->integer("type"), -1);
    EXPECT_EQ(row->real("size"), 1234567);
    EXPECT_EQ(row->real("progress"), 0);
    EXPECT_EQ(row->text("definition"), "wvga");
    EXPECT_EQ(row->text("singer"), "");
    EXPECT_FALSE(exists(partialFile("old0"))) << "unfinished items start again from nothing";
    EXPECT_FALSE(fs::exists(documents() / "TavoClientDataBooks.sqlite"));
    const auto& sections = queue()->fetchedResultsController()->sections();
    // Fatal, because the next lines index the second section. Only old status 1 becomes state 2,
    // so that section holds just "old1".
    ASSERT_EQ(sections.size(), 2u);
    ASSERT_EQ(sections[1].objects.size(), 1u);
    EXPECT_EQ(sections[1].objects[0]->text("flvid"), "old1");

    migrate();  // a second launch finds no old store
    EXPECT_EQ(rows().size(), std::size(cases));
}

TEST_F(MigrationTest, TheNewestVersionedStoreGoesFirstAndThePlainOneOnTheNextLaunch) {
    ASSERT_TRUE(writeOldStore(documents() / "TavoClientDataBooks.sqlite", {{"plain", 4, 1}}));
    ASSERT_TRUE(writeOldStore(documents() / "TavoClientDataBooks-2.0.2.sqlite", {{"v202", 4, 1}}));
    // Asked before migrating, since the answer depends on which stores are present. One call moves
    // a single store, so the plain one waits for the second.
    EXPECT_EQ(UpdateManager::persistentStorePath(), documents() / "TavoClientDataBooks-2.0.2.sqlite");
    migrate();
    EXPECT_TRUE(rowOf("v202"));
    EXPECT_FALSE(rowOf("plain"));
    EXPECT_FALSE(fs::exists(documents() / "TavoClientDataBooks-2.0.2.sqlite"));
    migrate();
    EXPECT_TRUE(rowOf("plain"));
    EXPECT_FALSE(fs::exists(documents() / "TavoClientDataBooks.sqlite"));
}

TEST_F(MigrationTest, AnItemAlreadyQueuedIsNotDuplicatedButItsOldPartialFileGoes) {
    // The stored state differs from what the old item would bring: old status 4 maps to waiting,
    // so a row still paused shows that the existing one won.
    storedRow("dup", DownloadItem::kPausedByUser);
    ASSERT_TRUE(writeOldStore(documents() / "TavoClientDataBooks.sqlite", {{"dup", 4, 1}}));
    std::ofstream(partialFile("dup")) << "old bytes";
    migrate();
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(stateOf("dup"), DownloadItem::kPausedByUser);
    EXPECT_FALSE(exists(partialFile("dup")));
}

TEST_F(MigrationTest, OldIdsNameFilesOnlyInsideTheDownloadFolders) {
    // Stands outside the download folders, under the name the old id below climbs to with "..".
    // The migration removes partial files by id, and this one must survive that.
    const fs::path victim = home_ / "Library" / "victim.mp4";
    fs::create_directories(victim.parent_path());
    std::ofstream(victim) << "keep";
    ASSERT_TRUE(writeOldStore(documents() / "TavoClientDataBooks.sqlite", {{"../../Library/victim", 4, 1}}));
    migrate();
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_TRUE(rowOf("../../Library/victim")) << "kept as a row; it names no file";
}

TEST_F(MigrationTest, AnUnreadableOldStoreIsSetAsideAndTheLaunchGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Each entry writes its own kind of broken file at the given path. A failed ASSERT inside a
    // lambda leaves only that lambda, not the test.
    const Case cases[] = {
        {"not a database", [](const fs::path& file) { std::ofstream(file) << "this is not a database at all"; }},
        {"another program's database",
         [](const fs::path& file) {
             auto other = platform::SqliteDatabase::open(file);
             ASSERT_TRUE((*other)->execute("CREATE TABLE notes (text TEXT)"));
         }},
        {"truncated store",
         [](const fs::path& file) {
             ASSERT_TRUE(writeOldStore(file, {{"t1", 4, 1}, {"t2", 4, 2}}));
             // The first 1500 bytes keep SQLite's 100-byte header, so the file still begins like a
             // database although its content is cut off.
             fs::resize_file(file, 1500);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case set aside, so that the count of one below belongs to this
        // case. The names are collected before the loop starts, so removing files does not disturb
        // a directory walk.
        for (const auto& aside : asideFiles()) fs::remove(documents() / aside);
        const fs::path file = documents() / "TavoClientDataBooks.sqlite";
        c.make(file);
        // Measured before the migration, because afterwards the file no longer has this name.
        const auto size = fs::file_size(file);
        migrate();
        EXPECT_FALSE(fs::exists(file));
        auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(documents() / aside[0]), size) << "set aside whole, not deleted";
        EXPECT_TRUE(rows().empty());
    }
}

// The old store goes only once its rows are saved in the new one: a busy store keeps it
// for the next launch, which moves every row.
TEST_F(MigrationTest, ABusyNewStoreKeepsTheOldOneForTheNextLaunch) {
    const fs::path old = documents() / "TavoClientDataBooks.sqlite";
    ASSERT_TRUE(writeOldStore(old, {{"b1", 4, 1}, {"b2", 1, 2}, {"b3", 0, 3}}));
    // Opens the new store before the lock is taken, so the migration meets the lock when it saves
    // rows and not when it opens the store.
    ASSERT_TRUE(queue()->fetchedResultsController());
    {
        auto blocker = platform::SqliteDatabase::open(documents() / "Vimbrel.sqlite");
        ASSERT_TRUE(blocker);
        // A second connection holds SQLite's exclusive lock, and no other connection can write
        // until the COMMIT below.
        ASSERT_TRUE((*blocker)->execute("BEGIN EXCLUSIVE"));
        migrate();
        EXPECT_TRUE(fs::exists(old)) << "kept: nothing was saved";
        EXPECT_TRUE(rows().empty()) << "no row that is not on disk";
        ASSERT_TRUE((*blocker)->execute("COMMIT"));
    }
    migrate();
    EXPECT_FALSE(fs::exists(old));
    for (const char* id : {"b1", "b2", "b3"}) EXPECT_TRUE(rowOf(id)) << id;
    // Counts through a fresh connection, so the number comes from the file and not from rows the
    // queue holds in memory.
    auto stored = platform::SqliteDatabase::open(documents() / "Vimbrel.sqlite");
    auto count = (*stored)->query("SELECT COUNT(*) AS n FROM \"DownloadItem\"");
    ASSERT_TRUE(count);
    EXPECT_EQ((*count)[0].get("n").integerValue(), 3) << "on disk, once each";
}

TEST_F(MigrationTest, ANewStoreThatCannotOpenKeepsTheOldOneAndItsPartialFiles) {
    const fs::path old = documents() / "TavoClientDataBooks.sqlite";
    ASSERT_TRUE(writeOldStore(old, {{"u1", 2, 1}, {"u2", 4, 2}}));
    // A folder where the store's file should be: the store cannot open.
    fs::create_directories(documents() / "Vimbrel.sqlite");
    std::ofstream(partialFile("u1")) << "old bytes";
    migrate();
    EXPECT_FALSE(queue()->fetchedResultsController());
    EXPECT_TRUE(fs::exists(old));
    EXPECT_TRUE(exists(partialFile("u1"))) << "nothing moves while the rows have nowhere to go";

    // fs::remove deletes a folder only when it is empty, which it is here. With it gone, the same
    // queue can try again to open its store.
    fs::remove(documents() / "Vimbrel.sqlite");
    ASSERT_TRUE(queue()->openStoreIfNeeded());
    migrate();
    EXPECT_FALSE(fs::exists(old));
    // The same mapping as for a store moved at the first attempt: old 2 becomes paused, old 4
    // waiting.
    EXPECT_EQ(stateOf("u1"), DownloadItem::kPausedByUser);
    EXPECT_EQ(stateOf("u2"), DownloadItem::kWaiting);
    EXPECT_FALSE(exists(partialFile("u1")));
}

TEST_F(MigrationTest, TheSettingsMigrationsCarryTheOldKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Value>> stored;
        std::vector<std::pair<const char*, Value>> expected;  // nil: absent
    };
    // The sign-in keys move only together: with a ticket but no user id, the old ticket stays and
    // "user_hex" keeps its value. The switch turns from a boolean into "YES" or "NO", counts as
    // "YES" when absent, and never replaces a "wwan" already stored.
    const Case cases[] = {
        {"old sign-in",
         {{"LoginTicket", "hex1"}, {"LoginUserID", "42"}, {"LoginDisplayName", "阿明"}},
         {{"user_hex", "hex1"},
          {"userid", "42"},
          {"nickname", "阿明"},
          {"LoginTicket", Value()},
          {"LoginUserID", Value()}}},
        {"only the ticket",
         {{"LoginTicket", "hex1"}, {"user_hex", "now"}},
         {{"user_hex", "now"}, {"userid", Value()}, {"LoginTicket", "hex1"}}},
        {"prompt switched off", {{"2G_3G_notification", false}}, {{"wwan", "NO"}}},
        {"prompt switched on", {{"2G_3G_notification", true}}, {{"wwan", "YES"}}},
        {"nothing stored", {}, {{"wwan", "YES"}, {"userid", Value()}}},
        {"wwan already stored", {{"wwan", "NO"}, {"2G_3G_notification", true}}, {{"wwan", "NO"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one settings storage. Without this, the "NO" left by "prompt switched
        // off" would count as already stored and fail "prompt switched on".
        for (const char* key : {"LoginTicket", "LoginUserID", "LoginDisplayName", "2G_3G_notification", "wwan",
                                "user_hex", "userid", "nickname"})
            StorageTools::removeValueForKey(key);
        for (const auto& [key, value] : c.stored) StorageTools::saveValueWithKey(key, value);
        UpdateManager::sharedInstance()->loginMigration();
        UpdateManager::sharedInstance()->wwanMigration();
        // An absent key reads as an empty Value, so the same comparison checks both carried values
        // and removed keys.
        for (const auto& [key, value] : c.expected) EXPECT_EQ(StorageTools::valueForKey(key), value) << key;
    }
}

}  // namespace
}  // namespace tavo::testing
