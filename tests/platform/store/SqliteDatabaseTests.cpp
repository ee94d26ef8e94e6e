/*
 * Runs SqliteDatabase against real files: bound values and the kinds they come back as, refused
 * statements, transactions, the reuse of prepared statements, and opening with or without the
 * right to create or write. Results carry either a value or an error, and the tests check for
 * success before they read rows. Where a file is opened a second time, the first connection sits
 * in its own block so that it is closed by then.
 */
#include <gtest/gtest.h>

#include "platform/store/SqliteDatabase.h"
#include "tests/platform/store/StoreTestSupport.h"

using namespace platform;

namespace {

// Opens with the default options, which create a missing file. The caller owns the connection, and
// the file is closed when the pointer goes out of scope.
std::unique_ptr<SqliteDatabase> openDatabase(const std::filesystem::path& file) {
    auto database = SqliteDatabase::open(file);
    EXPECT_TRUE(database.ok()) << (database.ok() ? "" : database.error().description());
    return std::move(database).value();
}

}  // namespace

// The play-count queue's table, made as its owner makes it: four columns, then a fifth.
TEST(SqliteDatabaseTest, PlayCountQueueRoundTripWithBoundValues) {
    storetest::TempFolder folder;
    auto file = folder.path() / "vv.db";
    const char* create =
        "CREATE TABLE offlinevv (flvid nvarchar(256), cid nvarchar(256), textid nvarchar(256), date nvarchar(256))";
    const char* addToken = "ALTER TABLE offlinevv ADD token nvarchar(256)";
    {
        auto db = openDatabase(file);
        EXPECT_TRUE(db->execute(create));
        EXPECT_TRUE(db->execute(addToken));
        const char* insert = "INSERT INTO offlinevv (flvid, cid, textid, date, token) VALUES (?, ?, ?, ?, ?)";
        // The quote in "tok'en" would end a literal if it were pasted into the SQL; as a bound
        // value it is plain data.
        EXPECT_TRUE(db->execute(insert, {"87", "3", "t1", "1800000000.000000", "tok'en"}));
        EXPECT_EQ(db->lastInsertRowId(), 1);
        // An empty Value is bound as NULL, which the check for a missing "cid" below depends on.
        EXPECT_TRUE(db->execute(insert, {"88", Value(), "t2", "1800000001.500000", "x"}));
        EXPECT_EQ(db->lastInsertRowId(), 2);
    }
    // Opening an existing queue again: both statements fail, the rows stay.
    auto db = openDatabase(file);
    // The table and its fifth column already exist, so both fail. An owner that runs them at every
    // start can ignore these failures, because the rows are untouched.
    EXPECT_FALSE(db->execute(create));
    EXPECT_FALSE(db->execute(addToken));
    auto rows = db->query("select *from offlinevv");
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows.value().size(), 2u);
    EXPECT_EQ(rows.value()[0].get("token").text(), "tok'en");
    // The declared type contains "char", which gives the column text affinity, so the trailing
    // zeros survive. A numeric column would turn the text into a number and the DELETE below would
    // no longer match it by text.
    EXPECT_EQ(rows.value()[0].get("date").text(), "1800000000.000000");
    EXPECT_FALSE(rows.value()[1].contains("cid"));  // NULL columns are left out
    EXPECT_TRUE(db->execute("DELETE FROM offlinevv WHERE date = ?", {"1800000000.000000"}));
    EXPECT_EQ(db->changes(), 1);
    EXPECT_EQ(db->query("SELECT flvid FROM offlinevv").value().size(), 1u);
}

TEST(SqliteDatabaseTest, ValuesKeepTheirKind) {
    storetest::TempFolder folder;
    auto db = openDatabase(folder.path() / "kinds.db");
    // A column without a declared type has no affinity, so SQLite stores each value in the form it
    // was bound in and the test sees only what the wrapper does.
    ASSERT_TRUE(db->execute("CREATE TABLE t (v)"));
    Array values = {Value(true),     Value(9223372036854775807LL), Value(-0.125),
                    Value("文字"),   Value(Bytes{0, 1, 0, 2}),     Value(Bytes{}),
                    Value(Date{1.5})};
    for (const auto& value : values) ASSERT_TRUE(db->execute("INSERT INTO t (v) VALUES (?)", {value}));
    auto rows = db->query("SELECT v FROM t ORDER BY rowid");
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows.value().size(), values.size());
    // SQLite has no boolean storage class, so true comes back as the integer 1.
    EXPECT_EQ(rows.value()[0].get("v"), Value(1));
    EXPECT_EQ(rows.value()[1].get("v"), Value(9223372036854775807LL));
    EXPECT_EQ(rows.value()[2].get("v"), Value(-0.125));
    EXPECT_EQ(rows.value()[3].get("v"), Value("文字"));
    EXPECT_EQ(rows.value()[4].get("v"), Value(Bytes{0, 1, 0, 2}));
    EXPECT_EQ(rows.value()[5].get("v"), Value(Bytes{}));  // an empty blob, not NULL
    // A date is stored as a plain real; only a caller that knows the column's meaning can turn 1.5
    // back into a date.
    EXPECT_EQ(rows.value()[6].get("v"), Value(1.5));
}

TEST(SqliteDatabaseTest, MisuseFailsWithAnError) {
    storetest::TempFolder folder;
    auto db = openDatabase(folder.path() / "misuse.db");
    ASSERT_TRUE(db->execute("CREATE TABLE t (v)"));
    struct Case {
        const char* sql;
        Array values;
    } cases[] = {
        {"INSERT INTO t (v) VALUES (1); DROP TABLE t", {}},   // one statement at a time
        {"INSERT INTO t (v) VALUES (?)", {}},                 // too few values
        {"INSERT INTO t (v) VALUES (?)", {1, 2}},             // too many
        {"INSERT INTO t (v) VALUES (?)", {Value(Array{1})}},  // an array has no column form
        {"SELEKT 1", {}},
    };
    for (const auto& c : cases) {
        auto done = db->execute(c.sql, c.values);
        ASSERT_FALSE(done) << c.sql;
        EXPECT_EQ(done.error().domain, SqliteDatabase::kErrorDomain);
    }
    // The first case begins with a valid INSERT. An empty result shows that it did not run before
    // the text was refused, and that the DROP behind it did not run either, since the table still
    // answers.
    EXPECT_TRUE(db->query("SELECT v FROM t").value().empty());
    // The statement cache stays usable after a failed bind.
    EXPECT_TRUE(db->execute("INSERT INTO t (v) VALUES (?)", {1}));
}

TEST(SqliteDatabaseTest, TransactionCommitsOrRollsBackAsAWhole) {
    storetest::TempFolder folder;
    auto db = openDatabase(folder.path() / "tx.db");
    ASSERT_TRUE(db->execute("CREATE TABLE t (v)"));
    // The first INSERT succeeds and the second fails on a missing table. Returning that error from
    // the body is what makes transaction() undo the first.
    auto done = db->transaction([&]() -> Result<void> {
        EXPECT_TRUE(db->execute("INSERT INTO t (v) VALUES (1)"));
        return db->execute("INSERT INTO missing (v) VALUES (2)");
    });
    EXPECT_FALSE(done);
    // A transaction left open here would get in the way of the next one, a few lines below.
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(db->query("SELECT v FROM t").value().empty());
    EXPECT_TRUE(db->transaction([&] { return db->execute("INSERT INTO t (v) VALUES (3)"); }));
    EXPECT_EQ(db->query("SELECT v FROM t").value().size(), 1u);
}

TEST(SqliteDatabaseTest, NestedUseOfOneStatementText) {
    storetest::TempFolder folder;
    auto db = openDatabase(folder.path() / "nested.db");
    ASSERT_TRUE(db->execute("CREATE TABLE t (v)"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(db->execute("INSERT INTO t (v) VALUES (?)", {i}));
    int pairs = 0;
    // The inner walk uses the same SQL text while the outer one is still between rows. If both
    // shared one prepared statement, the inner walk would move or reset the outer. Three rows
    // times three rows gives 9 pairs.
    auto done = db->queryEach("SELECT v FROM t", {}, [&](const SqliteRow&) {
        EXPECT_TRUE(db->queryEach("SELECT v FROM t", {}, [&](const SqliteRow&) {
            ++pairs;
            return true;
        }));
        return true;
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(pairs, 9);
}

TEST(SqliteDatabaseTest, NotADatabaseFailsAtFirstRead) {
    storetest::TempFolder folder;
    auto file = folder.path() / "junk.db";
    {
        // Closed before the database opens, so that all 4096 bytes have left the stream's buffer.
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::string junk(4096, 'x');
        std::fwrite(junk.data(), 1, junk.size(), out);
        std::fclose(out);
    }
    // Opening succeeds, because SQLite does not read the header until a statement needs it.
    // Callers must therefore expect the damage error from their first query and not from open().
    auto db = openDatabase(file);
    auto rows = db->query("SELECT name FROM sqlite_master");
    ASSERT_FALSE(rows.ok());
    EXPECT_TRUE(SqliteDatabase::isDamagedFileError(rows.error()));
}

TEST(SqliteDatabaseTest, ManyDistinctStatementTexts) {
    storetest::TempFolder folder;
    auto db = openDatabase(folder.path() / "texts.db");
    for (int n = 0; n < 200; ++n) {
        // The number is part of the text, so there are 200 different statements to prepare, while
        // the bound value stays 1. For n = 5 the text is "SELECT ? + 5 AS sum" and the result 6; a
        // mix-up between statements would give another sum.
        auto rows = db->query("SELECT ? + " + std::to_string(n) + " AS sum", {1});
        ASSERT_TRUE(rows.ok());
        EXPECT_EQ(rows.value().at(0).get("sum").integerValue(), n + 1);
    }
}

// How the start-up migrations read a store of an older version: read-only, never created.
TEST(SqliteDatabaseTest, ReadOnlyOpeningOfAnotherProgramsFile) {
    storetest::TempFolder folder;
    auto file = folder.path() / "TavoClientDataBooks.sqlite";
    // Without the right to create, a missing file is an error, and the failed attempt must not
    // leave an empty file that a later start would take for an old store.
    EXPECT_FALSE(SqliteDatabase::open(file, {.create = false, .readOnly = true}).ok());
    EXPECT_FALSE(std::filesystem::exists(file));
    {
        auto writer = openDatabase(file);
        ASSERT_TRUE(
            writer->execute("CREATE TABLE ZITEMVIDEO (Z_PK INTEGER PRIMARY KEY, ZFLVID VARCHAR, ZCACHE INTEGER)"));
        ASSERT_TRUE(writer->execute("INSERT INTO ZITEMVIDEO (ZFLVID, ZCACHE) VALUES (?, ?)", {"42", true}));
    }
    auto reader = SqliteDatabase::open(file, {.create = false, .readOnly = true});
    ASSERT_TRUE(reader.ok());
    // The boolean is bound as 1 both here and in the INSERT, so the integer column matches.
    auto rows = reader.value()->query("SELECT ZFLVID FROM ZITEMVIDEO WHERE ZCACHE = ?", {true});
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(rows.value().at(0).get("ZFLVID").text(), "42");
    // The refusal comes from the connection being read-only; the same kind of statement succeeds
    // on a writable one.
    EXPECT_FALSE(reader.value()->execute("DELETE FROM ZITEMVIDEO"));
}
