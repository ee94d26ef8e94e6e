#pragma once
// The one piece of code that talks to SQLite: a connection with bound values only.
//
// Every value reaches the engine as a bound parameter (`?` in the statement text); the
// statement text itself must come from the program, never from a record, a server or a
// push. A statement text holds exactly one statement. Prepared statements are kept per
// text and reused, so a statement run in a loop is compiled once. Values map as follows:
// nil and null → NULL, bool → 0/1, integer → INTEGER, real and date (seconds since 1970)
// → REAL, text → TEXT, data → BLOB (empty data stays an empty blob, not NULL). Reading
// gives integers, reals, texts and data; NULL reads as nil.
//
// A connection belongs to one thread at a time (the object stores and the play-count
// queue use theirs on the main thread).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// One result row while a query steps through it; valid only inside the row callback.
class SqliteRow {
public:
    explicit SqliteRow(sqlite3_stmt* statement) : statement_(statement) {}
    int columnCount() const;
    std::string_view columnName(int column) const;
    Value value(int column) const;  // nil for NULL
    bool isNull(int column) const;

private:
    sqlite3_stmt* statement_;
};

class SqliteDatabase {
public:
    static constexpr const char* kErrorDomain = "SQLite";

    struct Options {
        bool create = true;  // create an empty file when none exists
        bool readOnly = false;
    };

    // Opens (or creates) the file. Opening does not read it yet: a file that is not a
    // database fails at its first statement with the engine's "not a database" code. A
    // file opened for writing is made private to the user (0600), and so its journals.
    static Result<std::unique_ptr<SqliteDatabase>> open(const std::filesystem::path& file, Options options);
    static Result<std::unique_ptr<SqliteDatabase>> open(const std::filesystem::path& file) {
        return open(file, Options{});
    }
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;  // owns the connection handle
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Runs one statement with the values of its placeholders, ignoring any result rows.
    Result<void> execute(std::string_view sql, const Array& values = {});
    // Runs one query and calls `row` for each result row until it returns false.
    Result<void> queryEach(std::string_view sql, const Array& values, const std::function<bool(const SqliteRow&)>& row);
    // One dictionary per row, column name → value, NULL columns left out.
    Result<std::vector<Dictionary>> query(std::string_view sql, const Array& values = {});

    std::int64_t lastInsertRowId() const;
    int changes() const;  // rows changed by the last statement

    // BEGIN IMMEDIATE, then `body`; COMMIT when it returns no error, else ROLLBACK.
    Result<void> transaction(const std::function<Result<void>()>& body);
    bool inTransaction() const;

    // True for the engine's "not a database" and "damaged file" errors.
    static bool isDamagedFileError(const Error& error);

    // The Error of the engine's last failure, with its extended result code.
    Error lastError(std::string_view context) const;

private:
    struct CachedStatement;
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        CachedStatement* cached = nullptr;  // null for a statement made for one use
    };
    SqliteDatabase(sqlite3* handle, std::filesystem::path path);
    // A statement with the values bound, or the error of preparing or binding.
    Result<Prepared> prepare(std::string_view sql, const Array& values);
    void release(const Prepared& prepared);

    sqlite3* handle_;  // owned; closed in the destructor
    std::filesystem::path path_;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // Prepared statements by text, at most kMaximumCachedStatements (texts beyond that are
    // prepared for one use); `inUse` lets a nested use of the same text prepare its own
    // statement instead of resetting one that is still stepping.
    static constexpr std::size_t kMaximumCachedStatements = 64;
    std::unordered_map<std::string, std::unique_ptr<CachedStatement>, TextHash, std::equal_to<>> statements_;
    // The entry used last (entries stay where they are until the connection closes).
    std::pair<const std::string, std::unique_ptr<CachedStatement>>* recent_ = nullptr;
};

}  // namespace platform
