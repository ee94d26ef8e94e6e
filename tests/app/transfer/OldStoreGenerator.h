#pragma once
// Writes the download store of an older version as the phone's object store laid it out,
// for the migration tests: a table "Z<ENTITY>" per entity with "Z_PK", "Z_ENT", "Z_OPT" and
// a "Z<ATTRIBUTE>" column per attribute, the to-one "cacheInfo" as the "Z_PK" of its
// "CacheInfo" row, dates in seconds since 2001-01-01, flags as 0 and 1, and the metadata
// tables the store keeps beside them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/SqliteDatabase.h"

namespace tavo::testing {

struct OldItem {
    std::string flvid;
    std::optional<int> downloadStatus;  // nothing: the item has no cache information
    double createdSince2001 = 0;
    bool cache = true;
    std::string title = "旧视频";
    long long normaFilesize = 1234567;
    std::string videotype = "3";
};

inline bool writeOldStore(const std::filesystem::path& file, const std::vector<OldItem>& items) {
    auto opened = platform::SqliteDatabase::open(file);
    if (!opened) return false;
    auto& db = **opened;
    const char* schema[] = {
        "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER)",
        "CREATE TABLE Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB)",
        "CREATE TABLE ZCACHEINFO (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZDOWNLOADSTATUS INTEGER, "
        "ZITEMVIDEO INTEGER, ZCREATE_DATE TIMESTAMP)",
        "CREATE TABLE ZITEMVIDEO (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZCACHE INTEGER, "
        "ZCACHEINFO INTEGER, ZCID VARCHAR, ZDURATION VARCHAR, ZFLVID VARCHAR, ZMPIC VARCHAR, ZNORMA_FILESIZE INTEGER, "
        "ZOPERA_ID VARCHAR, ZTITLE VARCHAR, ZVIDEOTYPE VARCHAR, ZWEB_URL VARCHAR)",
    };
    for (const char* statement : schema)
        if (!db.execute(statement)) return false;
    int pk = 0;
    for (const auto& item : items) {
        ++pk;
        platform::Value cacheInfo;
        if (item.downloadStatus) {
            if (!db.execute("INSERT INTO ZCACHEINFO VALUES (?, 1, 1, ?, ?, ?)",
                            {pk, *item.downloadStatus, pk, item.createdSince2001}))
                return false;
            cacheInfo = platform::Value(pk);
        }
        if (!db.execute(
                "INSERT INTO ZITEMVIDEO VALUES (?, 2, 1, ?, ?, '7', '8000', ?, 'http://p/m.jpg', ?, '55', ?, ?, "
                "'http://w/v')",
                {pk, item.cache ? 1 : 0, cacheInfo, item.flvid, item.normaFilesize, item.title, item.videotype}))
            return false;
    }
    return true;
}

}  // namespace tavo::testing
