/*
 * Runs single SQL statements against a file in the documents folder, each on a connection of its
 * own. The statement methods go through run() or querryTable(), which open, execute and close in
 * that order. Opening is also where the queue table is prepared, for as long as needsQueueTable_
 * is set.
 */
#include "app/services/DatabaseOperation.h"

#include "app/services/ServiceKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/store/SqliteDatabase.h"

namespace tavo {
using platform::Array;
using platform::Dictionary;

namespace {
constexpr std::string_view kUpdateFailed = "更新表失败:";
constexpr std::string_view kQueryFailed = "查询出错:";
}  // namespace

std::shared_ptr<DatabaseOperation> DatabaseOperation::initWithDbName(std::string_view dbName) {
    auto database = platform::make<DatabaseOperation>(std::string(dbName));
    if (dbName == keys::kVVDatabase) {
        // Set before the open below, because openOrCreateDatabase() reads it to decide whether to
        // prepare the table.
        database->needsQueueTable_ = true;
        // A file that cannot be opened now gets its table at the first open that succeeds.
        (void)database->openOrCreateDatabase();
        database->closeDatabase();
    }
    return database;
}

DatabaseOperation::DatabaseOperation(std::string dbName) : dbName_(std::move(dbName)) {}
DatabaseOperation::~DatabaseOperation() = default;

std::filesystem::path DatabaseOperation::databasePath() const { return platform::paths::documents() / dbName_; }

platform::Result<void> DatabaseOperation::openOrCreateDatabase() {
    // A connection that is already open counts as success and is reused, without another try at
    // the queue table.
    if (m_sql_) return {};
    auto opened = platform::SqliteDatabase::open(databasePath());
    if (!opened) {
        platform::logWarning("database", opened.error().description());
        return opened.error();
    }
    m_sql_ = std::move(opened.value());
    // The flag is cleared only when preparation succeeds, so a failed try is repeated at the next
    // real open. The open itself still reports success, and the caller's statement then runs
    // whether or not the table is ready.
    if (needsQueueTable_) needsQueueTable_ = !prepareQueueTable();
    return {};
}

void DatabaseOperation::closeDatabase() { m_sql_.reset(); }

platform::Result<void> DatabaseOperation::run(std::string_view sql, const Array& values,
                                              std::string_view failureMessage) {
    if (auto opened = openOrCreateDatabase(); !opened) return opened;
    auto done = m_sql_->execute(sql, values);
    // Closes on success and failure alike, before the outcome is looked at. A connection the
    // caller had opened beforehand is closed too.
    closeDatabase();
    if (!done && !failureMessage.empty())
        platform::logWarning("database", std::string(failureMessage) + done.error().message);
    return done;
}

platform::Result<void> DatabaseOperation::createTable(std::string_view sql) { return run(sql, {}, {}); }
platform::Result<void> DatabaseOperation::insertCloumn(std::string_view sql) { return run(sql, {}, kUpdateFailed); }
platform::Result<void> DatabaseOperation::InsertTable(std::string_view sql, const Array& values) {
    return run(sql, values, kUpdateFailed);
}
platform::Result<void> DatabaseOperation::UpdataTable(std::string_view sql, const Array& values) {
    // The empty message keeps run() from logging a failed statement; the caller learns of it from
    // the result alone. A failed open is logged all the same.
    return run(sql, values, {});
}

std::optional<std::vector<Dictionary>> DatabaseOperation::querryTable(std::string_view sql, const Array& values) {
    if (!openOrCreateDatabase()) return std::nullopt;
    auto rows = m_sql_->query(sql, values);
    closeDatabase();
    if (!rows) {
        platform::logWarning("database", std::string(kQueryFailed) + rows.error().message);
        return std::nullopt;
    }
    // No rows and a failed query both come back as nothing, so a caller that must tell them apart
    // has only the log to go by.
    if (rows->empty()) return std::nullopt;
    return std::move(rows.value());
}

std::vector<Dictionary> DatabaseOperation::querryTableByCallBack(std::string_view sql, const Array& values) {
    return querryTable(sql, values).value_or(std::vector<Dictionary>{});
}

// The table first had four columns; "token" came later, so an older file gains it here.
// Both steps leave a file that already has them as it is, rows included. Runs on the
// connection just opened.
bool DatabaseOperation::prepareQueueTable() {
    // Goes straight to m_sql_ because run() would close the connection that openOrCreateDatabase()
    // is still setting up.
    if (auto created = m_sql_->execute("CREATE TABLE IF NOT EXISTS offlinevv (flvid nvarchar(256), cid nvarchar(256), "
                                       "textid nvarchar(256), date nvarchar(256))");
        !created) {
        platform::logWarning("database", std::string(kUpdateFailed) + created.error().message);
        return false;
    }
    // Gives one row when the column exists and none when it does not. Asking first matters because
    // SQLite rejects adding a column whose name is already there.
    auto token = m_sql_->query("SELECT name FROM pragma_table_info('offlinevv') WHERE name = 'token'");
    if (!token) return false;
    if (!token->empty()) return true;
    if (auto added = m_sql_->execute("ALTER TABLE offlinevv ADD token nvarchar(256)"); !added) {
        platform::logWarning("database", std::string(kUpdateFailed) + added.error().message);
        return false;
    }
    return true;
}

}  // namespace tavo
