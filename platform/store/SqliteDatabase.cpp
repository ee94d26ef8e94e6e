/*
 * Wraps one SQLite connection: it opens the file, runs SQL with bound values, and hands back rows
 * or errors. Calls that run SQL go through queryEach(), which takes a bound statement from
 * prepare(), steps it, and gives it back with release(); execute() and query() are thin layers
 * over it. Prepared statements are kept by their text and reused, with a flag that protects one
 * still running from a nested call. The connection has no lock of its own, so it must be used by
 * one thread at a time.
 */
#include "platform/store/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/FileSystem.h"

namespace platform {

// Held through a pointer in the map, so its address stays the same as the map grows and Prepared
// can refer to it. `inUse` is true from prepare() until release().
struct SqliteDatabase::CachedStatement {
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
};

namespace {

// Accepts what may follow a single statement: "SELECT 1; " leaves a blank rest, "SELECT 1; SELECT
// 2" does not. A trailing SQL comment does not count as blank.
bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n;") == std::string_view::npos; }

}  // namespace

int SqliteRow::columnCount() const { return sqlite3_column_count(statement_); }

// The view points into memory of the statement, so copy the name if it must outlive the run.
// SQLite returns null when memory runs out, and that becomes an empty name.
std::string_view SqliteRow::columnName(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    return name ? std::string_view(name) : std::string_view();
}

bool SqliteRow::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

Value SqliteRow::value(int column) const {
    // One call into the statement per column: each sqlite3_column_* call looks the column up
    // again, and a row is read column by column. The connection belongs to one thread at a
    // time, so the column's value may be read through the value routines.
    sqlite3_value* cell = sqlite3_column_value(statement_, column);
    switch (sqlite3_value_type(cell)) {
        case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_value_int64(cell)));
        case SQLITE_FLOAT: return Value(sqlite3_value_double(cell));
        case SQLITE_TEXT: {
            // Text first, then its length: the first call may convert the value to UTF-8, and the
            // length must be that of the converted form. Passing the length keeps text with
            // embedded zero bytes whole.
            auto text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
            return Value(std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(cell))));
        }
        case SQLITE_BLOB: {
            auto bytes = static_cast<const std::uint8_t*>(sqlite3_value_blob(cell));
            auto length = static_cast<std::size_t>(sqlite3_value_bytes(cell));
            // SQLite returns a null pointer for a blob of length zero. It becomes empty data,
            // which stays distinct from the nil that stands for NULL.
            return Value(bytes ? Bytes(bytes, bytes + length) : Bytes());
        }
        default: return Value();
    }
}

Result<std::unique_ptr<SqliteDatabase>> SqliteDatabase::open(const std::filesystem::path& file, Options options) {
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create && !options.readOnly) flags |= SQLITE_OPEN_CREATE;
    // The engine makes its journals with the database's own mode: a private file keeps
    // them private too. An empty file is a new database to it.
    if (!options.readOnly) {
        // O_EXCL makes this create a missing file and leave an existing one untouched. Created by
        // SQLite instead, the file would get its usual, wider mode for a moment. A failure here is
        // not reported, as sqlite3_open_v2 below fails if the file is still missing.
        if (options.create) {
            const int made =
                ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileSystem::kPrivateFileMode);
            if (made >= 0) ::close(made);
        }
        struct stat info {};
        // The mask 077 covers all rights of group and others: 0644 & 077 is 044, so the mode is
        // tightened, while 0600 & 077 is 0 and the file is left alone. Anything but a regular file
        // keeps its mode.
        if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
            ::chmod(file.c_str(), FileSystem::kPrivateFileMode);
    }
    sqlite3* handle = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed. The error is built first because the message belongs to the handle; without a
        // handle, as when memory runs out, the bare code supplies the text.
        Error error{kErrorDomain, handle ? sqlite3_extended_errcode(handle) : code,
                    "cannot open " + file.filename().string() + ": " +
                        (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code))};
        sqlite3_close_v2(handle);
        return error;
    }
    // Errors now carry extended codes, so compare them with a primary code only after masking, as
    // isDamagedFileError() does.
    sqlite3_extended_result_codes(handle, 1);
    // A short wait rather than an immediate failure when another connection holds a lock.
    sqlite3_busy_timeout(handle, 2000);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle, file));
}

SqliteDatabase::SqliteDatabase(sqlite3* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

SqliteDatabase::~SqliteDatabase() {
    // Statements go before the connection: sqlite3_close_v2 keeps a connection alive while it
    // still has statements that are not finalized.
    for (auto& [text, cached] : statements_) sqlite3_finalize(cached->statement);
    sqlite3_close_v2(handle_);
}

bool SqliteDatabase::isDamagedFileError(const Error& error) {
    if (error.domain != kErrorDomain) return false;
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    auto primary = error.code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Describes the connection's latest failed call, so it has to be called before anything else
// touches the handle, release() included.
Error SqliteDatabase::lastError(std::string_view context) const {
    return Error{kErrorDomain, sqlite3_extended_errcode(handle_),
                 std::string(context) + ": " + sqlite3_errmsg(handle_)};
}

// On success the caller owns the run and must call release() once; on failure nothing is left to
// release. `values` must stay alive and unchanged until then, as texts and blobs are bound without
// a copy.
Result<SqliteDatabase::Prepared> SqliteDatabase::prepare(std::string_view sql, const Array& values) {
    Prepared prepared;
    sqlite3_stmt* statement = nullptr;
    // A save runs one text row after row: the text used last is compared before any is hashed.
    CachedStatement* found = nullptr;
    if (recent_ && recent_->first == sql) {
        found = recent_->second.get();
    } else if (auto entry = statements_.find(sql); entry != statements_.end()) {
        recent_ = &*entry;
        found = entry->second.get();
    }
    // A row handler may run the same text again while the outer query is still stepping. Rebinding
    // that statement would disturb the outer run, so the inner call prepares one of its own, which
    // release() finalizes.
    if (found && !found->inUse) {
        prepared.cached = found;
        statement = prepared.cached->statement;
    } else {
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &statement, &tail) != SQLITE_OK)
            return lastError("prepare");
        // Blank text or a lone comment prepares without an error but gives no statement.
        if (!statement) return Error{kErrorDomain, SQLITE_MISUSE, "prepare: empty statement"};
        auto rest = sql.substr(static_cast<std::size_t>(tail - sql.data()));
        if (!isBlank(rest)) {
            sqlite3_finalize(statement);
            return Error{kErrorDomain, SQLITE_MISUSE, "prepare: one statement at a time"};
        }
        // A text already in the map but busy is not added twice. Once the map is full, new texts
        // run uncached and none is evicted, so text that varies should carry its values as
        // parameters.
        if (!found && statements_.size() < kMaximumCachedStatements) {
            auto entry = std::make_unique<CachedStatement>();
            entry->statement = statement;
            prepared.cached = entry.get();
            recent_ = &*statements_.emplace(std::string(sql), std::move(entry)).first;
        }
    }
    prepared.statement = statement;
    // Marked before binding, so that release() can undo it in the same way if binding fails.
    if (prepared.cached) prepared.cached->inUse = true;

    int expected = sqlite3_bind_parameter_count(statement);
    std::optional<Error> failure;
    // SQLite would run a statement with unbound placeholders and read them as NULL, so a short
    // list would store nothing without an error. The check turns that into a failure.
    if (static_cast<std::size_t>(expected) != values.size())
        failure = Error{kErrorDomain, SQLITE_RANGE,
                        "bind: the statement has " + std::to_string(expected) + " placeholders, given " +
                            std::to_string(values.size())};
    for (int i = 0; !failure && i < expected; ++i) {
        const Value& value = values[static_cast<std::size_t>(i)];
        // SQLite numbers placeholders from 1.
        int index = i + 1;
        int code = SQLITE_OK;
        switch (value.type()) {
            // Nil and Null both become NULL, so the difference is lost once stored; value() reads
            // either back as nil.
            case Value::Type::Nil:
            case Value::Type::Null: code = sqlite3_bind_null(statement, index); break;
            case Value::Type::Bool: code = sqlite3_bind_int(statement, index, value.boolValue() ? 1 : 0); break;
            case Value::Type::Integer: code = sqlite3_bind_int64(statement, index, value.integerValue()); break;
            case Value::Type::Real: code = sqlite3_bind_double(statement, index, value.doubleValue()); break;
            case Value::Type::Date:
                code = sqlite3_bind_double(statement, index, value.date().timeIntervalSince1970);
                break;
            case Value::Type::Text:
                // The values outlive the statement's run, so the engine need not copy them.
                code = sqlite3_bind_text64(statement, index, value.text().data(), value.text().size(), SQLITE_STATIC,
                                           SQLITE_UTF8);
                break;
            case Value::Type::Data:
                // An empty container may have a null data pointer, and SQLite would bind that as
                // NULL. A zeroblob of length 0 keeps "empty" apart from "absent".
                code = value.data().empty() ? sqlite3_bind_zeroblob(statement, index, 0)
                                            : sqlite3_bind_blob64(statement, index, value.data().data(),
                                                                  value.data().size(), SQLITE_STATIC);
                break;
            default:
                failure =
                    Error{kErrorDomain, SQLITE_MISMATCH,
                          "bind: placeholder " + std::to_string(index) + " takes no arrays, dictionaries or objects"};
        }
        if (!failure && code != SQLITE_OK) failure = lastError("bind");
    }
    if (failure) {
        release(prepared);
        return *failure;
    }
    return prepared;
}

// Resetting a statement also ends its hold on the database; a SELECT left halfway would keep its
// read lock. The result of the reset is ignored because it repeats the error of the last step,
// which queryEach() has already recorded.
void SqliteDatabase::release(const Prepared& prepared) {
    if (!prepared.cached) {
        sqlite3_finalize(prepared.statement);
        return;
    }
    // No clearing of the bindings: every run binds each placeholder anew (prepare checks the
    // count), so what the last run bound is never read again.
    sqlite3_reset(prepared.statement);
    prepared.cached->inUse = false;
}

// Calls `row` for each result row until it returns false, which ends the query early and counts as
// success. Without a handler it runs the statement to its end.
Result<void> SqliteDatabase::queryEach(std::string_view sql, const Array& values,
                                       const std::function<bool(const SqliteRow&)>& row) {
    auto prepared = prepare(sql, values);
    if (!prepared) return prepared.error();
    sqlite3_stmt* statement = prepared.value().statement;
    std::optional<Error> failure;
    // One object serves the whole run and shows whichever row was stepped to last, so a handler
    // must take its values out and not keep the reference.
    SqliteRow current(statement);
    for (;;) {
        int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) {
            // Recorded before release(), since resetting the statement could change the
            // connection's error.
            failure = lastError("step");
            break;
        }
        if (row && !row(current)) break;
    }
    release(prepared.value());
    if (failure) return *failure;
    return {};
}

Result<void> SqliteDatabase::execute(std::string_view sql, const Array& values) {
    return queryEach(sql, values, nullptr);
}

Result<std::vector<Dictionary>> SqliteDatabase::query(std::string_view sql, const Array& values) {
    std::vector<Dictionary> rows;
    auto done = queryEach(sql, values, [&](const SqliteRow& row) {
        Dictionary dictionary;
        int count = row.columnCount();
        dictionary.reserve(static_cast<std::size_t>(count));
        for (int column = 0; column < count; ++column) {
            // NULL columns are left out, so a missing key in the dictionary means NULL or no such
            // column.
            if (!row.isNull(column)) dictionary.set(row.columnName(column), row.value(column));
        }
        rows.push_back(std::move(dictionary));
        return true;
    });
    if (!done) return done.error();
    return rows;
}

// Belongs to the connection, not to a statement, and is 0 before the first insert.
std::int64_t SqliteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(handle_); }

// Counts the rows of the latest INSERT, UPDATE or DELETE; a SELECT in between does not reset it.
int SqliteDatabase::changes() const { return sqlite3_changes(handle_); }

// Autocommit is off exactly while a BEGIN is open.
bool SqliteDatabase::inTransaction() const { return sqlite3_get_autocommit(handle_) == 0; }

// Commits if the body succeeds and rolls back otherwise. IMMEDIATE takes the write lock at once,
// so waiting for another writer happens before the body runs and not halfway through it.
// Transactions do not nest: an inner call fails at BEGIN, without running its body. The rollback
// asks inTransaction() first because SQLite ends the transaction itself after some errors, and a
// ROLLBACK would then fail.
Result<void> SqliteDatabase::transaction(const std::function<Result<void>()>& body) {
    if (auto begun = execute("BEGIN IMMEDIATE"); !begun) return begun;
    auto done = body();
    if (done) done = execute("COMMIT");
    // A failed COMMIT may leave the transaction open (a busy database); end it either way. The
    // body's or the commit's failure is the one worth reporting, not the rollback's.
    if (!done && inTransaction()) (void)execute("ROLLBACK");
    return done;
}

}  // namespace platform
