#pragma once
// What older versions left behind, carried over at every launch before the download queue
// first runs: their offline downloads (another store, read with the phone's object-store
// layout) become rows of the download database, their sign-in keys today's, their
// cellular-prompt flag today's "wwan". Each finds nothing to do once its old data is gone.
//
// The old download store is the first of "TavoClientDataBooks-2.0.3.sqlite", "-2.0.2",
// "-2.0.1" in the documents folder, else "TavoClientDataBooks.sqlite". Its downloads
// (entity "ItemVideo" with "cache" YES, oldest "cacheInfo"."create_date" first) are handed
// to the queue's insertDataForUpdate in one save, their old partial files removed, and the
// file is deleted only once that save is on disk. When the new store is not open or its
// save fails (a busy or full disk) the old file stays and the next launch tries again; a
// kill at any moment leaves every row in one store or the other. A file that cannot be
// read is set aside ("<name>.corrupt-<time>"), never deleted, and the launch goes on.
// Main thread.

#include <filesystem>
#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class UpdateManager : public platform::Object {
    TAVO_OBJECT(UpdateManager, platform::Object)
public:
    // A new instance on every call: the launch uses one for each migration.
    static std::shared_ptr<UpdateManager> sharedInstance();

    void dataMigration();
    // The sign-in keys of older versions become today's.
    void loginMigration();
    // The older cellular-prompt switch becomes "wwan".
    void wwanMigration();

    // The old download store to migrate (which may not exist).
    static std::filesystem::path persistentStorePath();
    static std::filesystem::path applicationDocumentsDirectory();
};

}  // namespace tavo
