#pragma once
// One store file of one model: the SQLite file under the contexts that read and write it.
//
// Layout: a table per entity, named after it, with the row id "_id" and one column per
// attribute (texts TEXT, integers and bools INTEGER, reals and dates REAL — dates as
// seconds since 1970 — data BLOB), and a table "_store_metadata" with the model's name
// and version hash. The file runs in WAL mode with synchronous FULL, so a save is one
// transaction that is either wholly on disk or not at all, even when the process dies in
// the middle of it.
//
// add() opens an existing file only when it carries this model's name and version hash;
// a file of another model or version, a damaged file or one that is not a database fails
// with an Error, and add() has only read it. No store is migrated. openOrReplace() is the
// caller-facing form: it sets such a file aside as "<name>.corrupt-<timestamp>" (with its
// journal files, where the engine has not dropped them), logs one line, and starts an
// empty store, so that a bad file never stops every launch. Errors it cannot cure (a
// folder it cannot write, a busy file) are returned as they are.
//
// Reading the files of other programs or older formats is done with SqliteDatabase
// directly; this class only opens its own.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreModel.h"

namespace platform {

class PersistentStore {
public:
    static Result<std::shared_ptr<PersistentStore>> add(std::shared_ptr<const StoreModel> model,
                                                        const std::filesystem::path& file);
    // Moves a file that cannot be read (and its journal files) aside as
    // "<name>.corrupt-<timestamp>"; the new path.
    static Result<std::filesystem::path> setFileAside(const std::filesystem::path& file);
    // The store "<model name>.sqlite" in `folder` (created when missing).
    static Result<std::shared_ptr<PersistentStore>> openOrReplace(std::shared_ptr<const StoreModel> model,
                                                                  const std::filesystem::path& folder);
    static std::filesystem::path fileFor(const StoreModel& model, const std::filesystem::path& folder);

    PersistentStore(const PersistentStore&) = delete;  // owns the connection
    PersistentStore& operator=(const PersistentStore&) = delete;

    const std::shared_ptr<const StoreModel>& model() const { return model_; }
    const std::filesystem::path& file() const { return database_->path(); }

    // Row access for the contexts; `entityIndex` is the entity's position in the model and
    // `values` are in attribute order, already in the attributes' types.
    Result<std::int64_t> insertRow(std::size_t entityIndex, const std::vector<Value>& values);
    Result<void> updateRow(std::size_t entityIndex, std::int64_t id, const std::vector<Value>& values);
    Result<void> deleteRow(std::size_t entityIndex, std::int64_t id);
    // Rows matching the request, in its order (then by row id), within its window unless
    // `ignoreWindow`; `row` gets the id and the values of each.
    using RowHandler = std::function<void(std::int64_t id, std::vector<Value> values)>;
    Result<void> selectRows(std::size_t entityIndex, const FetchRequest& request, bool ignoreWindow,
                            const RowHandler& row);
    Result<std::size_t> countRows(std::size_t entityIndex, const Predicate& predicate);
    Result<void> transaction(const std::function<Result<void>()>& body) { return database_->transaction(body); }

private:
    struct EntityStatements {
        std::string insert, update, remove, select, count;
    };
    PersistentStore(std::shared_ptr<const StoreModel> model, std::unique_ptr<SqliteDatabase> database);
    Result<void> prepareFile();
    Result<void> createSchema();

    std::shared_ptr<const StoreModel> model_;
    std::unique_ptr<SqliteDatabase> database_;  // owned; main thread
    std::vector<EntityStatements> statements_;  // by entity index, built from the model
};

}  // namespace platform
