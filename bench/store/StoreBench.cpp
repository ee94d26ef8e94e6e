// Inserting and fetching 10,000 download records through the object store, beside the
// same statements written by hand against the sqlite3 API, in the same run and the same
// folder. Each side runs several times, taking turns at going first; the median of each is
// reported.
//
// Both sides: one file in WAL mode with synchronous FULL, all rows inserted in one
// transaction, then every row read back in the offline list's order (status descending,
// date descending) into memory.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/StoreContext.h"

using namespace platform;

namespace {

// Measures one write-and-read workload two ways and prints a median for each with their ratio.
// main builds a single set of records in memory and hands it, unchanged, to runOurs and
// runBaseline, each of which opens its own database, starts its clock once the table is ready, and
// returns the elapsed milliseconds. Each also adds what it read to a checksum, and main stops if
// the two sums of a run differ, so a time counts only when both sides saw matching data. Errors go
// through fail, which ends the process.
constexpr int kRecords = 10000;
// An odd count gives the median a true middle value: with 15 runs it is the eighth smallest time.
constexpr int kRuns = 15;

// One row in memory. Both sides insert from it, and the baseline also reads its rows back into it.
struct Record {
    std::string cid, flvid, pic, textid, title, url, status, singer, duration, operaId, definition;
    double progress = 0, size = 0, date = 0;
    // makeRecords leaves type alone, so -1 is what gets stored in every row.
    int state = 0, type = -1;
    long long vtype = 0;
};

// The values depend only on the index, so each start of the program measures the same data.
std::vector<Record> makeRecords() {
    std::vector<Record> records;
    for (int i = 0; i < kRecords; ++i) {
        Record r;
        r.cid = std::to_string(i % 12);
        r.flvid = std::to_string(1000000 + i);
        r.pic = "http://img.example.com/pic/" + r.flvid + ".jpg";
        r.textid = "t" + std::to_string(i * 7);
        r.title = "离线视频第" + std::to_string(i) + "集：标题";
        r.url = "http://www.example.com/v_" + r.flvid + ".html";
        // Every third record, starting with 0, gets the second text, which makes 3334 of the
        // 10,000. The state below follows the same test, so the two fields agree: 2 goes with this
        // text and 4 with the other.
        r.status = i % 3 ? "未完成" : "已完成";
        r.singer = "http://play.example.com/" + r.flvid + ".mp4?t=token" + std::to_string(i);
        r.duration = std::to_string(60 + i % 3000);
        r.operaId = std::to_string(i % 50);
        r.definition = "wvga";
        r.progress = (i % 100) / 100.0;
        r.size = 52428800.0 + i;
        // Since 37 and 10,000 share no factor, the remainders are a reordering of 0 to 9999:
        // record 1 gets 37, record 271 gets 10027 - 10000 = 27. The dates are therefore distinct
        // and out of insertion order, so the sort has real work and no ties.
        r.date = 1800000000.0 + (i * 37) % kRecords;
        r.state = i % 3 ? 4 : 2;
        r.vtype = i % 5;
        records.push_back(std::move(r));
    }
    return records;
}

// These attribute names must match the keys runOurs passes to setValue and the columns of the
// baseline's table. Note opera_id here against operaId in Record.
std::shared_ptr<const StoreModel> downloadModel() {
    using T = AttributeType;
    return StoreModel::make("Vimbrel", {EntityDescription("DownloadItem", {{"cid", T::Text},
                                                                           {"flvid", T::Text},
                                                                           {"pic", T::Text},
                                                                           {"progress", T::Real},
                                                                           {"size", T::Real},
                                                                           {"state", T::Integer32},
                                                                           {"textid", T::Text},
                                                                           {"title", T::Text},
                                                                           {"date", T::Date},
                                                                           {"url", T::Text},
                                                                           {"status", T::Text},
                                                                           {"type", T::Integer32},
                                                                           {"singer", T::Text},
                                                                           {"duration", T::Text},
                                                                           {"opera_id", T::Text},
                                                                           {"vtype", T::Integer64},
                                                                           {"definition", T::Text}})})
        .value();
}

// The steady clock does not jump when the system time is changed, and the double keeps fractions
// of a millisecond.
double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Because this never returns, callers can use a result straight after the test that would have led
// here, as runOurs does with store.value().
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "bench_store: %s\n", message.c_str());
    std::exit(1);
}

// Returns the milliseconds of insert + fetch; `checksum` proves the rows were read.
double runOurs(const std::filesystem::path& folder, const std::vector<Record>& records, std::size_t& checksum) {
    auto store = PersistentStore::openOrReplace(downloadModel(), folder);
    if (!store) fail(store.error().description());
    // Building the model and opening the store stay outside the timing, as opening and table
    // creation do on the baseline side.
    auto start = std::chrono::steady_clock::now();
    {
        // This context lives only in the inner block, so the fetch below goes through a second
        // context and not the one that did the inserts.
        auto context = make<StoreContext>(store.value());
        for (const auto& r : records) {
            auto object = context->insertNewObject("DownloadItem").value();
            object->setValue("cid", r.cid);
            object->setValue("flvid", r.flvid);
            object->setValue("pic", r.pic);
            object->setValue("progress", r.progress);
            object->setValue("size", r.size);
            object->setValue("state", r.state);
            object->setValue("textid", r.textid);
            object->setValue("title", r.title);
            object->setValue("date", Date{r.date});
            object->setValue("url", r.url);
            object->setValue("status", r.status);
            object->setValue("type", r.type);
            object->setValue("singer", r.singer);
            object->setValue("duration", r.duration);
            object->setValue("opera_id", r.operaId);
            object->setValue("vtype", r.vtype);
            object->setValue("definition", r.definition);
        }
        if (auto saved = context->save(); !saved) fail(saved.error().description());
    }
    auto reader = make<StoreContext>(store.value());
    FetchRequest request;
    request.entityName = "DownloadItem";
    // False means descending here, to match the DESC terms of the baseline's query.
    request.sortDescriptors = {{"status", false}, {"date", false}};
    auto rows = reader->fetch(request);
    if (!rows) fail(rows.error().description());
    // Added to the caller's value and not assigned, so the caller must start from zero.
    for (const auto& row : rows.value())
        checksum += row->value("title").text().size() + row->value("state").integerValue();
    return millisecondsSince(start);
}

// One test serves open, exec, prepare and step, so it accepts the two codes a successful step
// returns besides SQLITE_OK.
void check(int code, sqlite3* db, const char* what) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        fail(std::string(what) + ": " + sqlite3_errmsg(db));
}

void run(sqlite3* db, const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }

// The caller owns the statement and must finalize it before closing the database. The -1 makes
// SQLite read the text up to its terminating null.
sqlite3_stmt* prepared(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), db, sql);
    return statement;
}

double runBaseline(const std::filesystem::path& folder, const std::vector<Record>& records, std::size_t& checksum) {
    sqlite3* db = nullptr;
    // Even a failed open normally yields a handle, which check needs to read the error message.
    check(sqlite3_open((folder / "baseline.sqlite").c_str(), &db), db, "open");
    run(db, "PRAGMA journal_mode = WAL");
    run(db, "PRAGMA synchronous = FULL");
    run(db,
        "CREATE TABLE IF NOT EXISTS \"DownloadItem\" (\"_id\" INTEGER PRIMARY KEY, \"cid\" TEXT, "
        "\"flvid\" TEXT, \"pic\" TEXT, \"progress\" REAL, \"size\" REAL, \"state\" INTEGER, "
        "\"textid\" TEXT, \"title\" TEXT, \"date\" REAL, \"url\" TEXT, \"status\" TEXT, "
        "\"type\" INTEGER, \"singer\" TEXT, \"duration\" TEXT, \"opera_id\" TEXT, "
        "\"vtype\" INTEGER, \"definition\" TEXT)");
    auto start = std::chrono::steady_clock::now();
    // Without an explicit transaction each insert would commit by itself, and FULL would sync the
    // log 10,000 times.
    run(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* insert =
        prepared(db,
                 "INSERT INTO \"DownloadItem\" (\"cid\", \"flvid\", \"pic\", \"progress\", \"size\", "
                 "\"state\", \"textid\", \"title\", \"date\", \"url\", \"status\", \"type\", \"singer\", "
                 "\"duration\", \"opera_id\", \"vtype\", \"definition\") "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so the strings must
    // stay unchanged until the step has run. They do, since they belong to the records vector.
    auto text = [&](int index, const std::string& value) {
        sqlite3_bind_text(insert, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    };
    for (const auto& r : records) {
        text(1, r.cid);
        text(2, r.flvid);
        text(3, r.pic);
        sqlite3_bind_double(insert, 4, r.progress);
        sqlite3_bind_double(insert, 5, r.size);
        sqlite3_bind_int(insert, 6, r.state);
        text(7, r.textid);
        text(8, r.title);
        sqlite3_bind_double(insert, 9, r.date);
        text(10, r.url);
        text(11, r.status);
        sqlite3_bind_int(insert, 12, r.type);
        text(13, r.singer);
        text(14, r.duration);
        text(15, r.operaId);
        sqlite3_bind_int64(insert, 16, r.vtype);
        text(17, r.definition);
        check(sqlite3_step(insert), db, "insert");
        // A statement must be reset before it can be bound again. Reset keeps the old bindings,
        // but the loop overwrites all 17 for the next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    run(db, "COMMIT");

    // Result columns count from 0 and bound parameters from 1, so with _id in column 0 the numbers
    // 1 to 17 mean the same fields in both loops.
    sqlite3_stmt* select = prepared(db,
                                    "SELECT \"_id\", \"cid\", \"flvid\", \"pic\", \"progress\", \"size\", \"state\", "
                                    "\"textid\", \"title\", \"date\", \"url\", \"status\", \"type\", \"singer\", "
                                    "\"duration\", \"opera_id\", \"vtype\", \"definition\" FROM \"DownloadItem\" "
                                    "ORDER BY \"status\" DESC, \"date\" DESC, \"_id\" ASC");
    std::vector<Record> rows;
    // The text is fetched before its length, so the length is that of the UTF-8 form. The bytes
    // are copied because the next step invalidates the pointer; a NULL column becomes an empty
    // string.
    auto column = [&](int index) {
        auto bytes = reinterpret_cast<const char*>(sqlite3_column_text(select, index));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(select, index)))
                     : std::string();
    };
    int code;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        Record r;
        r.cid = column(1);
        r.flvid = column(2);
        r.pic = column(3);
        r.progress = sqlite3_column_double(select, 4);
        r.size = sqlite3_column_double(select, 5);
        r.state = sqlite3_column_int(select, 6);
        r.textid = column(7);
        r.title = column(8);
        r.date = sqlite3_column_double(select, 9);
        r.url = column(10);
        r.status = column(11);
        r.type = sqlite3_column_int(select, 12);
        r.singer = column(13);
        r.duration = column(14);
        r.operaId = column(15);
        r.vtype = sqlite3_column_int64(select, 16);
        r.definition = column(17);
        rows.push_back(std::move(r));
    }
    // The loop also ends on an error, and only SQLITE_DONE means that all rows were read.
    check(code, db, "select");
    sqlite3_finalize(select);
    // Title bytes plus state: record 0 adds 28 + 2 = 30.
    for (const auto& r : rows) checksum += r.title.size() + static_cast<std::size_t>(r.state);
    // Taken before the close, so the work SQLite does on closing is not counted.
    double elapsed = millisecondsSince(start);
    sqlite3_close(db);
    return elapsed;
}

// Takes a copy, so the caller's order survives the sort. The list must not be empty; an even count
// would give the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-bench-store-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the path can be built from the string
    // only afterwards.
    if (!mkdtemp(pattern.data())) fail("cannot make a temporary folder");
    std::filesystem::path root = pattern;
    auto records = makeRecords();
    std::vector<double> ours, baseline;
    for (int run = 0; run < kRuns; ++run) {
        std::size_t ourSum = 0, baseSum = 0;
        // A new folder per run means both tables start empty; in a reused one, CREATE TABLE IF NOT
        // EXISTS would keep the earlier rows and each fetch would grow.
        auto folder = root / std::to_string(run);
        std::filesystem::create_directories(folder);
        // Alternate which side goes first, so neither always meets a warmer disk cache.
        if (run % 2) baseline.push_back(runBaseline(folder, records, baseSum));
        // Runs 0, 2 and so on to 14 start with this side, eight in all, and the other seven start
        // with the baseline.
        ours.push_back(runOurs(folder, records, ourSum));
        if (run % 2 == 0) baseline.push_back(runBaseline(folder, records, baseSum));
        if (ourSum != baseSum) fail("the two sides read different rows");
        std::printf("run %d: ours %.1f ms, baseline %.1f ms\n", run + 1, ours.back(), baseline.back());
    }
    std::filesystem::remove_all(root);
    double o = median(ours), b = median(baseline);
    // A ratio above 1 means the object store was slower: 30 ms against 20 ms prints 1.50.
    std::printf("store ours=%.1f baseline=%.1f ratio=%.2f unit=ms\n", o, b, o / b);
    return 0;
}
