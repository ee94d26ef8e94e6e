#pragma once
// A small SQLite database in the documents folder, opened around every statement and
// closed after it, so that nothing stays open between the rare uses (the play-count queue
// sends one row per answer). Every value reaches the engine as a bound parameter; the
// statement texts come from the program only. Made only with a file name; for "vv.db" the
// wrapper also prepares the play-count queue table "offlinevv", at the first open that
// succeeds, so a file that could not be opened at first gets its table later. Main thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {
class SqliteDatabase;
}

namespace tavo {

class DatabaseOperation : public platform::Object {
    TAVO_OBJECT(DatabaseOperation, platform::Object)
public:
    static std::shared_ptr<DatabaseOperation> initWithDbName(std::string_view dbName);
    explicit DatabaseOperation(std::string dbName);
    ~DatabaseOperation() override;

    // Opens the database (an empty file is made when none exists), or says why it could not.
    platform::Result<void> openOrCreateDatabase();
    void closeDatabase();

    // Each runs one statement between an open and a close, true when it ran; a failure
    // carries the engine's words (a failed column or insert statement is also logged).
    platform::Result<void> InsertTable(std::string_view sql, const platform::Array& values);
    platform::Result<void> UpdataTable(std::string_view sql, const platform::Array& values);
    // Kept for callers to come; nothing in the app calls these yet.
    platform::Result<void> createTable(std::string_view sql);
    platform::Result<void> insertCloumn(std::string_view sql);
    // One dictionary per row (column name → value text, NULL columns left out), in result
    // order; nothing when the query failed or found no rows.
    std::optional<std::vector<platform::Dictionary>> querryTable(std::string_view sql,
                                                                 const platform::Array& values = {});
    // The same rows, empty (not nothing) when none matched or the query failed.
    std::vector<platform::Dictionary> querryTableByCallBack(std::string_view sql, const platform::Array& values = {});

    const std::string& m_dbName() const { return dbName_; }
    std::filesystem::path databasePath() const;

private:
    platform::Result<void> run(std::string_view sql, const platform::Array& values, std::string_view failureMessage);
    bool prepareQueueTable();

    std::string dbName_;                               // file name in the documents folder
    bool needsQueueTable_ = false;                     // main thread, as below
    std::unique_ptr<platform::SqliteDatabase> m_sql_;  // open only around a statement; main thread
};

}  // namespace tavo
