// The offline downloads' scripted run (docs/screenshots/offline/offline-run.txt) through the
// driver against the in-process stand-in server, whose media comes at 150 kB/s as in the
// file's header. TAVO_SCREENSHOT_DIR=docs/screenshots/offline refreshes the screenshots;
// otherwise they go to the test's home.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/records/DownloadItem.h"
#include "app/transfer/DataManager.h"
#include "platform/net/Reachability.h"
#include "server/Fault.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {
namespace {

class OfflineScriptedRunTest : public ShellLaunchTest {};

TEST_F(OfflineScriptedRunTest,
       ThreeQueuedOnCellularAllFinishThroughPausesAndNetworkChangesOnePlaysWithTheSiteDownAndIsDeleted) {
    server_->faults().setForPath("/media/", server::Fault::throttle(150000));
    launch();
    driver_->setNetworkHandler([](int kind) { platform::Reachability::setForcedStatus(kind); });
    driver_->setServerHandler([this](bool up) {
        server_->faults().setDown(!up);
        return true;
    });
    runDriverScript(
        readScript("offline", "offline-run.txt"),
        [this](const std::string& line) -> std::function<void()> {
            if (line == "# stall the media") return [this] { server_->faults().stallThrottledBodies(true); };
            if (line == "# let the media go") return [this] { server_->faults().stallThrottledBodies(false); };
            return nullptr;
        },
        "offline-run-failed.png");
    if (HasFatalFailure()) return;

    // All three finished; the one deleted went with its file, the other two keep theirs.
    auto view = DataManager::sharedInstance()->fetchedResultsController();
    std::size_t rows = 0;
    std::set<std::string> kept;
    for (const auto& section : view->sections()) {
        EXPECT_EQ(section.name, kDownloadFinishedStatus);
        rows += section.objects.size();
        for (const auto& row : section.objects) kept.insert(*DownloadItem::fileNameForId(row->text("flvid")));
    }
    EXPECT_EQ(rows, 2u);
    const auto finishedFolder = std::filesystem::path(*DownloadItem::finishedPathForId("any")).parent_path();
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(finishedFolder)) files.insert(entry.path().filename());
    EXPECT_EQ(files, kept);
    const auto partialFolder = std::filesystem::path(*DownloadItem::partialPathForId("any")).parent_path();
    EXPECT_TRUE(!std::filesystem::exists(partialFolder) || std::filesystem::is_empty(partialFolder)) << partialFolder;
    server_->faults().clear();
}

}  // namespace
}  // namespace tavo::testing
