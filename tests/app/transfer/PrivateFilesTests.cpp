// Everything the client keeps under its home is the user's alone: its folders 0700, the
// files in them 0600, whoever else can log in to the machine.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/services/DatabaseOperation.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Paths.h"
#include "platform/services/Analytics.h"
#include "tests/app/transfer/DownloadQueueWorld.h"

namespace tavo::testing {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

class PrivateFilesTest : public DownloadQueueTest {};

TEST_F(PrivateFilesTest, TheHomeItsFoldersAndItsFilesAreTheUsersAlone) {
    // Folders an earlier version left open to others are closed at the next launch.
    for (const char* folder : {"Documents", "Library"}) {
        fs::create_directories(home_ / folder);
        ::chmod((home_ / folder).c_str(), 0755);
    }
    platform::paths::setHome(home_);

    queue()->insertDownloadItem(record(kCatalogueVideo), false);
    ASSERT_TRUE(waitForState(kCatalogueVideo, {DownloadItem::kFinished}));
    storedRow("paused", DownloadItem::kPausedByUser);
    auto beacon = DatabaseOperation::initWithDbName("vv.db");
    ASSERT_TRUE(beacon->openOrCreateDatabase());
    platform::Analytics::sharedInstance()->event("offlineTabPressed");
    StorageTools::saveValueWithKey("videoQuality", "high");

    std::size_t files = 0;
    for (const fs::path& sandbox : {platform::paths::documents(), platform::paths::library()}) {
        EXPECT_EQ(modeOf(sandbox), 0700u) << sandbox;
        for (const auto& entry : fs::recursive_directory_iterator(sandbox)) {
            const mode_t mode = modeOf(entry.path());
            if (entry.is_directory()) {
                EXPECT_EQ(mode, 0700u) << entry.path();
            } else {
                EXPECT_EQ(mode & 077, 0u) << entry.path() << " is open to others: " << std::oct << mode;
                ++files;
            }
        }
    }
    for (const fs::path& kept : {platform::paths::documents() / "Vimbrel.sqlite",
                                 platform::paths::documents() / "vv.db", fs::path(finishedFile(kCatalogueVideo))})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_GE(files, 5u);
}

}  // namespace
}  // namespace tavo::testing
