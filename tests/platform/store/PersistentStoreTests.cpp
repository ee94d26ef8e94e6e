/*
 * Spoils, stales or interrupts a store's file on disk and checks what the next opening makes of
 * it. PersistentStore::add() reports a file it cannot use and leaves it alone, while opening
 * through openOrReplace() or storetest::openContext() moves a bad file to a ".corrupt-" name and
 * starts an empty store in its place. The tests work in temporary folders with the real file
 * system, so contexts must be closed before their file's bytes are changed by hand. The last test
 * forks a writer and kills it, then judges the saves from the rows it left.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Text.h"
#include "platform/store/StoreError.h"
#include "tests/platform/store/StoreTestSupport.h"

using namespace platform;
using storetest::insert;

namespace {

FetchRequest all(std::string entity) {
    FetchRequest request;
    request.entityName = std::move(entity);
    return request;
}

// Binary and truncating, so the file holds exactly `bytes`: no line-end translation, and no tail
// of a longer earlier file.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, which the journal test below relies on
// when no "-wal" exists.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files in `folder` whose names start with "<name>.corrupt-".
std::vector<std::filesystem::path> setAside(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // rfind with position 0 can match only at the very start, which makes it a prefix test. A
        // journal moved aside carries the same prefix and is returned too.
        if (entry.path().filename().string().rfind(name + ".corrupt-", 0) == 0) found.push_back(entry.path());
    }
    return found;
}

// Saves rows with flvid "0" to count - 1 in a single save. The context is local and is released on
// return, before a caller overwrites the file. A failed ASSERT ends this helper only, not the
// calling test.
void addDownloads(const std::filesystem::path& folder, int count, std::shared_ptr<const StoreModel> model) {
    auto context = storetest::openContext(folder, std::move(model));
    for (int i = 0; i < count; ++i) insert(*context, "DownloadItem", {{"flvid", std::to_string(i)}});
    ASSERT_TRUE(context->save());
}

}  // namespace

TEST(PersistentStoreTest, FilesThatCannotBeAddedAreSetAsideAndAnEmptyStoreOpens) {
    struct Case {
        const char* label;
        std::function<void(const std::filesystem::path& file)> spoil;
        StoreErrorCode code;
    } cases[] = {
        {"not a database", [](const auto& file) { writeFile(file, std::string(5000, 'x')); },
         StoreErrorCode::NotAStore},
        {"an HTML page", [](const auto& file) { writeFile(file, "<html><body>502 Bad Gateway</body></html>"); },
         StoreErrorCode::NotAStore},
        {"damaged pages",
         [](const auto& file) {
             // Bytes 4096, 4103, 4110 and so on are overwritten. The first 4096 bytes stay intact,
             // so the file still begins like a database and the damage shows only further in.
             auto bytes = readFile(file);
             for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
             writeFile(file, bytes);
         },
         StoreErrorCode::NotAStore},
        {"another program's database",
         [](const auto& file) {
             // The filled file goes first, so a new and perfectly readable database takes its
             // place. That is why the expected code is IncompatibleModel and not NotAStore.
             std::filesystem::remove(file);
             auto db = SqliteDatabase::open(file).value();
             ASSERT_TRUE(db->execute("CREATE TABLE ZITEMVIDEO (Z_PK INTEGER PRIMARY KEY, ZFLVID VARCHAR)"));
         },
         StoreErrorCode::IncompatibleModel},
        {"another version of the model",
         [](const auto& file) {
             // The older model keeps the name "Vimbrel" and therefore the file, but has one entity
             // with a single attribute, so only the model's content differs.
             std::filesystem::remove(file);
             auto older =
                 StoreModel::make("Vimbrel", {EntityDescription("DownloadItem", {{"flvid", AttributeType::Text}})});
             ASSERT_TRUE(PersistentStore::add(older.value(), file).ok());
         },
         StoreErrorCode::IncompatibleModel},
    };
    for (const auto& c : cases) {
        storetest::TempFolder folder;
        auto model = storetest::testModel();
        addDownloads(folder.path(), 200, model);
        auto file = PersistentStore::fileFor(*model, folder.path());
        c.spoil(file);
        // Taken after spoiling and before any opening, so the same bytes serve for both
        // comparisons: the file add() refused and the file set aside later.
        std::string spoiled = readFile(file);

        // add() has to come before openContext(), which moves the file away and would leave
        // nothing bad to refuse.
        auto added = PersistentStore::add(model, file);
        ASSERT_FALSE(added.ok()) << c.label;
        EXPECT_EQ(added.error().domain, kStoreErrorDomain) << c.label;
        EXPECT_EQ(added.error().code, static_cast<int>(c.code)) << c.label << ": " << added.error().description();
        EXPECT_TRUE(readFile(file) == spoiled) << c.label << ": add() leaves the file as it was";

        auto context = storetest::openContext(folder.path(), model);
        EXPECT_EQ(context->count(all("DownloadItem")).value(), 0u) << c.label;
        auto aside = setAside(folder.path(), "Vimbrel.sqlite");
        // Fatal, since the next line indexes the list. Exactly one entry also means that no
        // journal was moved along with the file.
        ASSERT_EQ(aside.size(), 1u) << c.label;
        EXPECT_TRUE(readFile(aside[0]) == spoiled) << c.label;
        insert(*context, "DownloadItem", {{"flvid", "new"}});
        EXPECT_TRUE(context->save()) << c.label;
    }
}

TEST(PersistentStoreTest, ASecondBadFileGetsItsOwnName) {
    storetest::TempFolder folder;
    auto model = storetest::testModel();
    auto file = PersistentStore::fileFor(*model, folder.path());
    // The second round overwrites the store that the first round opened in place of its garbage.
    // Were a name used again, the second file would replace the first and only one would be found.
    for (int round = 0; round < 2; ++round) {
        writeFile(file, "garbage " + std::to_string(round) + std::string(4096, '!'));
        ASSERT_TRUE(PersistentStore::openOrReplace(model, folder.path()).ok());
    }
    EXPECT_EQ(setAside(folder.path(), "Vimbrel.sqlite").size(), 2u);
}

// A journal left beside a file that is set aside never joins the fresh store: the engine
// drops it when it cannot belong to the file, else it goes aside with the file.
TEST(PersistentStoreTest, AStaleJournalDoesNotReachTheFreshStore) {
    storetest::TempFolder folder;
    auto model = storetest::testModel();
    auto file = PersistentStore::fileFor(*model, folder.path());
    writeFile(file, std::string(4096, '?'));
    writeFile(file.string() + "-wal", "stale journal");
    auto context = storetest::openContext(folder.path(), model);
    EXPECT_EQ(context->count(all("DownloadItem")).value(), 0u);
    insert(*context, "DownloadItem", {{"flvid", "1"}});
    ASSERT_TRUE(context->save());
    // Holds whether the fresh store has a journal of its own or none at all, as a missing file
    // reads as empty.
    EXPECT_EQ(readFile(file.string() + "-wal").find("stale journal"), std::string::npos);
    for (const auto& aside : setAside(folder.path(), "Vimbrel.sqlite")) {
        // Checks something only if the journal was moved; when the engine dropped it, no name ends
        // in "-wal" and the loop passes.
        if (hasSuffix(aside.string(), "-wal")) {
            EXPECT_EQ(readFile(aside), "stale journal");
        }
    }
}

TEST(PersistentStoreTest, ErrorsAFreshFileCannotCureAreReturnedAndNothingMoves) {
    storetest::TempFolder folder;
    auto model = storetest::testModel();
    // A plain file stands where the folder should be, so no store can be created below it, and
    // moving things aside would not help. The code must be Storage, and the file must keep its
    // content.
    auto notAFolder = folder.path() / "plain-file";
    writeFile(notAFolder, "x");
    auto store = PersistentStore::openOrReplace(model, notAFolder);
    ASSERT_FALSE(store.ok());
    EXPECT_EQ(store.error().code, static_cast<int>(StoreErrorCode::Storage));
    EXPECT_EQ(readFile(notAFolder), "x");
}

TEST(PersistentStoreTest, ReopeningKeepsRowsAndModelsShareNoFile) {
    storetest::TempFolder folder;
    addDownloads(folder.path(), 3, storetest::testModel());
    EXPECT_EQ(storetest::openContext(folder.path())->count(all("DownloadItem")).value(), 3u);
    // Another model in the same folder has its own file.
    auto upload = storetest::testModel("TavoVideoUploader");
    EXPECT_EQ(storetest::openContext(folder.path(), upload)->count(all("DownloadItem")).value(), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "TavoVideoUploader.sqlite"));
    EXPECT_TRUE(setAside(folder.path(), "Vimbrel.sqlite").empty());
}

// A writer killed at any moment leaves either the state before a save or the state after
// it: every counter equal, and one marker row per completed save.
TEST(PersistentStoreTest, AWriterKilledDuringSavesLeavesWholeSaves) {
    storetest::TempFolder folder;
    constexpr int kRows = 40;
    addDownloads(folder.path(), kRows, storetest::testModel());

    std::int64_t lastSeen = 0;
    for (int round = 1; round <= 3; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        // No context is open in the parent here: those of the helper and of the previous round are
        // gone. An SQLite connection must not be carried across a fork.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            auto store = PersistentStore::openOrReplace(storetest::testModel(), folder.path());
            // _exit skips the exit handlers and stream buffers copied from the parent. The codes 2
            // to 5 tell which step failed and appear in the parent's message.
            if (!store) _exit(2);
            auto context = make<StoreContext>(store.value());
            auto rows = context->fetch(all("DownloadItem"));
            if (!rows) _exit(3);
            std::int64_t counter = 0;
            // Continues from the highest value on file, so the count runs on over all three
            // rounds.
            for (const auto& row : rows.value()) counter = std::max(counter, row->integer("vtype"));
            for (;;) {
                ++counter;
                for (const auto& row : rows.value()) {
                    // Markers from earlier rounds are among the fetched rows and keep their value.
                    // Only the plain rows move together to the new counter.
                    if (row->text("flvid") != "marker") row->setValue("vtype", counter);
                }
                auto marker = context->insertNewObject("DownloadItem").value();
                marker->setValue("flvid", "marker");
                marker->setValue("vtype", counter);
                if (!context->save()) _exit(4);
                // Reported only after save() has succeeded, so each number the parent reads stands
                // for a finished save.
                if (write(pipeEnds[1], &counter, sizeof counter) != sizeof counter) _exit(5);
            }
        }
        // With the parent's copy closed, read() returns 0 if the child dies early; otherwise it
        // would wait for ever.
        close(pipeEnds[1]);
        std::int64_t reported = 0;
        // Let a few saves complete, then kill the writer in the middle of the next ones.
        for (int saves = 0; saves < 2 + round; ++saves)
            ASSERT_EQ(read(pipeEnds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure that the writer is gone, with its file locks, before the store is
        // opened again.
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << WEXITSTATUS(status);

        auto context = storetest::openContext(folder.path());
        auto rows = context->fetch(all("DownloadItem")).value();
        std::int64_t counter = -1, markers = 0;
        for (const auto& row : rows) {
            if (row->text("flvid") == "marker") {
                ++markers;
                continue;
            }
            if (counter < 0) counter = row->integer("vtype");
            EXPECT_EQ(row->integer("vtype"), counter) << "round " << round;
        }
        // May be larger than `reported`, because the writer goes on saving until the signal
        // arrives.
        EXPECT_GE(counter, reported) << "a save reported as done was lost";
        EXPECT_GT(counter, lastSeen);
        // Markers add up over the rounds, one for each counter value from 1: with a counter of 12
        // there must be 12, written in the same saves as the rows.
        EXPECT_EQ(markers, counter) << "round " << round;
        EXPECT_TRUE(setAside(folder.path(), "Vimbrel.sqlite").empty());
        lastSeen = counter;
    }
}
