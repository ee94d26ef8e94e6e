#include "app/transfer/UpdateManager.h"

#include "app/records/DownloadItem.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/transfer/DataManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/SqliteDatabase.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMigrationLogArea = "migration";
constexpr const char* kOldTicketKey = "LoginTicket";
constexpr const char* kOldUserIdKey = "LoginUserID";
constexpr const char* kOldDisplayNameKey = "LoginDisplayName";
constexpr const char* kOldWwanKey = "2G_3G_notification";

// The downloads of the old store, in the phone's object-store layout: a table "Z<ENTITY>"
// per entity, a column "Z<ATTRIBUTE>" per attribute, a to-one relation as the "Z_PK" of
// its target. Columns are renamed to the old attribute names.
constexpr const char* kOldDownloadsQuery =
    "SELECT v.ZCID AS cid, v.ZFLVID AS flvid, v.ZMPIC AS mpic, v.ZTITLE AS title, v.ZDURATION AS duration, "
    "v.ZWEB_URL AS web_url, v.ZOPERA_ID AS opera_id, v.ZVIDEOTYPE AS videotype, "
    "v.ZNORMA_FILESIZE AS norma_filesize, c.ZDOWNLOADSTATUS AS downloadStatus, c.ZCREATE_DATE AS create_date "
    "FROM ZITEMVIDEO v LEFT JOIN ZCACHEINFO c ON c.Z_PK = v.ZCACHEINFO "
    "WHERE v.ZCACHE = 1 ORDER BY c.ZCREATE_DATE ASC, v.Z_PK ASC";

void removeStoreFiles(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
}

}  // namespace

std::shared_ptr<UpdateManager> UpdateManager::sharedInstance() { return platform::make<UpdateManager>(); }

fs::path UpdateManager::applicationDocumentsDirectory() { return platform::paths::documents(); }

fs::path UpdateManager::persistentStorePath() {
    const fs::path folder = applicationDocumentsDirectory();
    for (const char* name :
         {"TavoClientDataBooks-2.0.3.sqlite", "TavoClientDataBooks-2.0.2.sqlite", "TavoClientDataBooks-2.0.1.sqlite"}) {
        std::error_code ec;
        if (fs::exists(folder / name, ec)) return folder / name;
    }
    return folder / "TavoClientDataBooks.sqlite";
}

void UpdateManager::dataMigration() {
    const fs::path file = persistentStorePath();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return;
    std::vector<platform::Dictionary> items;
    {
        auto store = platform::SqliteDatabase::open(file, {.create = false, .readOnly = true});
        auto read = store ? (*store)->query(kOldDownloadsQuery)
                          : platform::Result<std::vector<platform::Dictionary>>(store.error());
        if (!read) {
            // Not read is not lost: the file stays aside for whoever can read it.
            platform::logError(kMigrationLogArea, "Unresolved error " + read.error().domain + " " +
                                                      std::to_string(read.error().code) + ", " + read.error().message);
            if (auto aside = platform::PersistentStore::setFileAside(file); !aside)
                platform::logError(kMigrationLogArea, aside.error().message);
            return;
        }
        items = std::move(read).value();
    }
    auto queue = DataManager::sharedInstance();
    // Without the new store nothing moves: the old one and the partial files wait.
    if (!queue->fetchedResultsController()) {
        platform::logError(kMigrationLogArea, "the download database is not open; " + file.filename().string() +
                                                  " stays for the next launch");
        return;
    }
    std::vector<std::shared_ptr<DownloadItem>> records;
    for (const platform::Dictionary& old : items) {
        records.push_back(DownloadItem::intWithManageObject(old, DownloadItem::kOwnType));
        // Unfinished items start again from nothing: their old partial file goes.
        if (auto partial = DownloadItem::partialPathForId(records.back()->flvid())) fs::remove(*partial, ec);
    }
    // The old file goes only once its rows are on disk in the new one; a launch killed in
    // between reads it again and finds them queued already.
    if (auto saved = queue->insertDataForUpdate(records); !saved) {
        platform::logError(kMigrationLogArea, "Unresolved error " + saved.error().message + "; " +
                                                  file.filename().string() + " stays for the next launch");
        return;
    }
    removeStoreFiles(file);
}

void UpdateManager::loginMigration() {
    platform::Value ticket = StorageTools::valueForKey(kOldTicketKey);
    platform::Value userId = StorageTools::valueForKey(kOldUserIdKey);
    if (ticket.isNil() || userId.isNil()) return;
    StorageTools::saveValueWithKey(keys::kUserId, userId);
    StorageTools::saveValueWithKey(keys::kUserHex, ticket);
    StorageTools::saveValueWithKey(keys::kNickname, StorageTools::valueForKey(kOldDisplayNameKey));
    for (const char* key : {kOldTicketKey, kOldUserIdKey, kOldDisplayNameKey}) StorageTools::removeValueForKey(key);
}

void UpdateManager::wwanMigration() {
    if (!StorageTools::valueForKey(keys::kWwan).isNil()) return;
    platform::Value old = StorageTools::valueForKey(kOldWwanKey);
    bool off = !old.isNil() && !old.boolValue();
    StorageTools::saveValueWithKey(keys::kWwan, off ? "NO" : "YES");
}

}  // namespace tavo
