/*
 * Opens the SQLite file of a model, turns away a file that does not match, and reads and writes
 * rows in the one it accepts. add() connects, lets the constructor build the SQL texts, and has
 * prepareFile() check the file and create the tables of a new one; a store is handed out once all
 * of that has worked. openOrReplace() goes through add() and, when the file itself is at fault,
 * moves it aside and tries once more. The row methods pick their text by entity index, so the
 * model's order of entities and attributes governs placeholders and result columns alike.
 */
#include "platform/store/PersistentStore.h"

#include <system_error>

#include "platform/foundation/Date.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/store/StoreError.h"

namespace platform {

namespace {

// Both names share a space with names from the model: an entity called "_store_metadata" or an
// attribute called "_id" would make CREATE TABLE fail. Changing the table name would make
// prepareFile() refuse the files already written.
constexpr const char* kMetadataTable = "_store_metadata";
constexpr const char* kIdColumn = "_id";

// Names come from a validated model (plain identifiers), so quoting cannot be escaped.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Dates share REAL with reals because a date is bound as its double. The column type therefore
// cannot tell the two apart on reading, and selectRows() checks each value against the attribute's
// type instead.
std::string_view columnType(AttributeType type) {
    switch (type) {
        case AttributeType::Text: return "TEXT";
        case AttributeType::Real:
        case AttributeType::Date: return "REAL";
        case AttributeType::Data: return "BLOB";
        default: return "INTEGER";
    }
}

// A failure while reading the file's header or schema: a damaged file or not a store.
Error fileError(const Error& error, const std::filesystem::path& file) {
    // The choice of code decides the file's fate: openOrReplace() moves a NotAStore file aside but
    // leaves one that failed with Storage in place. A locked database, for instance, is no
    // damaged-file error, so it ends as Storage and the file stays.
    if (SqliteDatabase::isDamagedFileError(error))
        return storeError(StoreErrorCode::NotAStore,
                          file.filename().string() + " is not a readable database (" + error.message + ")");
    return storeError(StoreErrorCode::Storage, file.filename().string() + ": " + error.message);
}

// The stamp counts whole seconds, so a second file set aside within the same second would get the
// same name. The loop then tries "x.sqlite.corrupt-<stamp>-2", "-3" and so on until a name is
// free, and an earlier file is not overwritten.
std::filesystem::path asideName(const std::filesystem::path& file) {
    std::string stamp = formatDate(Date::now(), "yyyyMMdd-HHmmss", true);
    std::filesystem::path aside = file.string() + ".corrupt-" + stamp;
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = file.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    return aside;
}

// Moves the file and its WAL companions aside; the error of the main file's move, if any.
Result<void> setAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
    std::error_code code;
    // The main file goes first: if its move fails, the function returns with the companions
    // untouched and the set stays together.
    std::filesystem::rename(file, aside, code);
    if (code)
        return storeError(StoreErrorCode::Storage,
                          "cannot move " + file.filename().string() + " aside: " + code.message());
    // SQLite finds a journal by the database's name plus a suffix. A "-wal" left behind would lie
    // next to the new store of the same name, and the file moved aside would lack changes still
    // held in it. A failed move of a companion is not reported, since the main file has already
    // moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file.string() + suffix;
        std::error_code ignored;
        if (std::filesystem::exists(companion, ignored))
            std::filesystem::rename(companion, aside.string() + suffix, ignored);
    }
    return {};
}

}  // namespace

Result<std::filesystem::path> PersistentStore::setFileAside(const std::filesystem::path& file) {
    auto aside = asideName(file);
    if (auto done = setAside(file, aside); !done) return done.error();
    return aside;
}

// The name holds no version, so a model with a changed version hash is led to the old file, and
// prepareFile() tells the two apart by the stored hash.
std::filesystem::path PersistentStore::fileFor(const StoreModel& model, const std::filesystem::path& folder) {
    return folder / (model.name() + ".sqlite");
}

Result<std::shared_ptr<PersistentStore>> PersistentStore::add(std::shared_ptr<const StoreModel> model,
                                                              const std::filesystem::path& file) {
    auto database = SqliteDatabase::open(file);
    if (!database) return fileError(database.error(), file);
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<PersistentStore> store(new PersistentStore(std::move(model), std::move(database).value()));
    // On failure the last reference to the store goes away on return, which closes the connection
    // before the caller sees the error. openOrReplace() relies on this to rename a file that is no
    // longer open here.
    if (auto done = store->prepareFile(); !done) return done.error();
    return store;
}

Result<std::shared_ptr<PersistentStore>> PersistentStore::openOrReplace(std::shared_ptr<const StoreModel> model,
                                                                        const std::filesystem::path& folder) {
    if (auto made = FileSystem::createDirectory(folder); !made)
        return storeError(StoreErrorCode::Storage, "cannot create the store folder: " + made.error().message);
    auto file = fileFor(*model, folder);
    // The model is passed by copy, not moved, because the second add() below needs it again.
    auto store = add(model, file);
    if (store) return store;
    const Error& error = store.error();
    // The domain is compared as well as the code, since codes of different domains may share a
    // number. Just these two codes say that the file's content is at fault; for anything else a
    // new empty file would hide the user's data without curing the cause.
    bool replaceable = error.domain == kStoreErrorDomain &&
                       (error.code == static_cast<std::int64_t>(StoreErrorCode::NotAStore) ||
                        error.code == static_cast<std::int64_t>(StoreErrorCode::IncompatibleModel));
    if (!replaceable) return store;
    auto aside = setFileAside(file);
    if (!aside) return aside.error();
    logError("store",
             error.message + "; moved it aside to " + aside->filename().string() + " and started an empty store");
    // There is no second round: if the fresh file fails too, its error goes to the caller.
    return add(model, file);
}

// Builds the five texts of each entity once, in model order, so that statements_[i] belongs to
// entities()[i]. For an entity "E" with attributes a and b, insert becomes `INSERT INTO "E" ("a",
// "b") VALUES (?, ?)` and update `UPDATE "E" SET "a" = ?, "b" = ? WHERE "_id" = ?`. Unchanging
// texts also let the connection reuse its prepared statements.
PersistentStore::PersistentStore(std::shared_ptr<const StoreModel> model, std::unique_ptr<SqliteDatabase> database)
    : model_(std::move(model)), database_(std::move(database)) {
    // Reads model_, not the parameter, which the initializer list has already emptied by moving
    // from it.
    for (const auto& entity : model_->entities()) {
        EntityStatements s;
        std::string table = quoted(entity.name());
        std::string columns, placeholders, assignments;
        for (const auto& attribute : entity.attributes()) {
            if (!columns.empty()) {
                columns += ", ";
                placeholders += ", ";
                assignments += ", ";
            }
            columns += quoted(attribute.name);
            placeholders += "?";
            assignments += quoted(attribute.name) + " = ?";
        }
        std::string id = quoted(kIdColumn);
        s.insert = "INSERT INTO " + table + " (" + columns + ") VALUES (" + placeholders + ")";
        // SQLite does not accept an empty column list, so an entity without attributes needs this
        // form. It has no placeholders, which fits the empty list of values.
        if (entity.attributes().empty()) s.insert = "INSERT INTO " + table + " DEFAULT VALUES";
        s.update = "UPDATE " + table + " SET " + assignments + " WHERE " + id + " = ?";
        s.remove = "DELETE FROM " + table + " WHERE " + id + " = ?";
        // The id comes first, so attribute i stands in result column i + 1; selectRows() counts on
        // this.
        s.select = "SELECT " + id + (columns.empty() ? "" : ", " + columns) + " FROM " + table;
        s.count = "SELECT COUNT(*) FROM " + table;
        statements_.push_back(std::move(s));
    }
}

Result<void> PersistentStore::prepareFile() {
    const auto& file = database_->path();
    // Only reads until the file is known to be ours, so that a file refused stays as it
    // was. Reading the schema reads the header: the first place a foreign file shows.
    auto tables = database_->query("SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables) return fileError(tables.error(), file);
    // Damage is reported as result rows, not as a failed call, so both must be tested: the call
    // for an error, and the first row for "ok".
    auto check = database_->query("PRAGMA quick_check");
    if (!check) return fileError(check.error(), file);
    if (check.value().empty() || check.value().front().get("quick_check").text() != "ok")
        return storeError(StoreErrorCode::NotAStore, file.filename().string() + " is damaged");

    bool hasMetadata = false;
    for (const auto& row : tables.value()) {
        if (row.get("name").text() == kMetadataTable) hasMetadata = true;
    }
    if (hasMetadata) {
        auto metadata = database_->query(std::string("SELECT key, value FROM ") + quoted(kMetadataTable));
        if (!metadata) return fileError(metadata.error(), file);
        Dictionary values;
        for (const auto& row : metadata.value()) values.set(row.get("key").text(), row.get("value"));
        // Name and hash must both match. The tables were laid out from the model of that hash, and
        // the statements built from a different one could name columns that do not exist.
        if (values.get("model").text() != model_->name() || values.get("version_hash").text() != model_->versionHash())
            return storeError(StoreErrorCode::IncompatibleModel, file.filename().string() + " was written by model \"" +
                                                                     values.get("model").text() + "\" version " +
                                                                     values.get("version_hash").text() +
                                                                     ", not by this version " + model_->versionHash());
    } else if (!tables.value().empty()) {
        // Tables without the metadata table mean that another program owns the file. A file with
        // no tables at all, such as one just created, passes on as a new store.
        return storeError(StoreErrorCode::IncompatibleModel,
                          file.filename().string() + " was not written by an object store");
    }
    // Switching to WAL writes to the file, so it waits until the checks have passed, and it must
    // come before createSchema() because the mode cannot change inside a transaction. WAL mode
    // stays with the file, but synchronous belongs to the connection and has to be set at each
    // open.
    if (auto done = database_->execute("PRAGMA journal_mode = WAL"); !done) return fileError(done.error(), file);
    if (auto done = database_->execute("PRAGMA synchronous = FULL"); !done) return fileError(done.error(), file);
    return hasMetadata ? Result<void>() : createSchema();
}

// Tables and metadata are created in one transaction. If the process dies midway, the file is left
// without tables and the next open starts afresh; without the transaction it could hold tables but
// no metadata and be refused as foreign.
Result<void> PersistentStore::createSchema() {
    auto done = database_->transaction([&]() -> Result<void> {
        std::string metadata = quoted(kMetadataTable);
        if (auto created = database_->execute("CREATE TABLE " + metadata + " (key TEXT PRIMARY KEY, value TEXT)");
            !created)
            return created;
        for (const auto& entity : model_->entities()) {
            // INTEGER PRIMARY KEY makes "_id" another name for SQLite's row id, which is why
            // insertRow() can return lastInsertRowId() as the object's id. Without AUTOINCREMENT,
            // the id of a deleted last row may be given out again.
            std::string sql =
                "CREATE TABLE " + quoted(entity.name()) + " (" + quoted(kIdColumn) + " INTEGER PRIMARY KEY";
            // Columns carry no NOT NULL, so an attribute without a value can be stored as NULL.
            for (const auto& attribute : entity.attributes())
                sql += ", " + quoted(attribute.name) + " " + std::string(columnType(attribute.type));
            sql += ")";
            if (auto done = database_->execute(sql); !done) return done;
        }
        // These are the two keys that prepareFile() compares on later opens, so both places must
        // change together.
        std::string insert = "INSERT INTO " + metadata + " (key, value) VALUES (?, ?)";
        if (auto done = database_->execute(insert, {"model", model_->name()}); !done) return done;
        return database_->execute(insert, {"version_hash", model_->versionHash()});
    });
    if (!done) return fileError(done.error(), database_->path());
    return {};
}

// `values` needs one entry per attribute; a different count is refused when the statement is
// bound. The row id must be read before anything else inserts on this connection, as the next
// insert replaces it.
Result<std::int64_t> PersistentStore::insertRow(std::size_t entityIndex, const std::vector<Value>& values) {
    if (auto done = database_->execute(statements_[entityIndex].insert, values); !done) return done.error();
    return database_->lastInsertRowId();
}

// The id goes last because WHERE holds the last placeholder: with two attributes the bound list is
// {a, b, id}. An id without a row changes nothing and still succeeds.
Result<void> PersistentStore::updateRow(std::size_t entityIndex, std::int64_t id, const std::vector<Value>& values) {
    Array bound = values;
    bound.push_back(Value(static_cast<long long>(id)));
    return database_->execute(statements_[entityIndex].update, bound);
}

Result<void> PersistentStore::deleteRow(std::size_t entityIndex, std::int64_t id) {
    return database_->execute(statements_[entityIndex].remove, {Value(static_cast<long long>(id))});
}

// Placeholders are bound by position, so values are pushed in the order their "?" appear in the
// text: first those of the predicate, then limit and offset.
Result<void> PersistentStore::selectRows(std::size_t entityIndex, const FetchRequest& request, bool ignoreWindow,
                                         const RowHandler& row) {
    const EntityDescription& entity = model_->entities()[entityIndex];
    std::string sql = statements_[entityIndex].select;
    Array values;
    if (!request.predicate.matchesEverything()) {
        sql += " WHERE ";
        if (auto done = request.predicate.appendSql(entity, sql, values); !done) return done;
    }
    sql += " ORDER BY ";
    // Sort keys go into the text as names and cannot be bound, so they are checked against the
    // entity before being quoted.
    if (auto done = checkSortKeys(entity, request.sortDescriptors); !done) return done;
    for (const auto& sort : request.sortDescriptors) sql += quoted(sort.key) + (sort.ascending ? " ASC, " : " DESC, ");
    // The row id settles ties between equal sort keys. Without it SQLite could order such rows
    // differently from run to run, and consecutive windows could repeat or skip rows.
    sql += quoted(kIdColumn) + " ASC";
    // SQLite takes OFFSET only after a LIMIT, and a negative limit means no limit. A limit of 0
    // with offset 20 thus becomes LIMIT -1 OFFSET 20: skip twenty rows, then return the rest.
    if (!ignoreWindow && (request.fetchLimit || request.fetchOffset)) {
        sql += " LIMIT ? OFFSET ?";
        values.push_back(request.fetchLimit ? Value(static_cast<unsigned long>(request.fetchLimit)) : Value(-1));
        values.push_back(Value(static_cast<unsigned long>(request.fetchOffset)));
    }
    const auto& attributes = entity.attributes();
    return database_->queryEach(sql, values, [&](const SqliteRow& result) {
        std::vector<Value> rowValues;
        rowValues.reserve(attributes.size());
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            // What the store wrote reads back in its own type and is kept as it is.
            Value& stored = rowValues.emplace_back(result.value(static_cast<int>(i) + 1));
            // A date comes back as a plain REAL, for example, and has to be turned into a date
            // again before the handler sees it.
            if (!isAttributeValue(attributes[i].type, stored))
                stored = attributeValueFromStorage(attributes[i].type, std::move(stored));
        }
        row(result.value(0).integerValue(), std::move(rowValues));
        return true;
    });
}

// Counts matches of the predicate alone, without any window. COUNT(*) yields a single row, even
// for an empty table, so the handler stops after the first.
Result<std::size_t> PersistentStore::countRows(std::size_t entityIndex, const Predicate& predicate) {
    std::string sql = statements_[entityIndex].count;
    Array values;
    if (!predicate.matchesEverything()) {
        sql += " WHERE ";
        if (auto done = predicate.appendSql(model_->entities()[entityIndex], sql, values); !done) return done.error();
    }
    std::size_t count = 0;
    auto done = database_->queryEach(sql, values, [&](const SqliteRow& row) {
        count = static_cast<std::size_t>(row.value(0).integerValue());
        return false;
    });
    if (!done) return done.error();
    return count;
}

}  // namespace platform
