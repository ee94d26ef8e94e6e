// The offline downloads' scripted run (docs/screenshots/offline/offline-run.txt) through the
// driver against the in-process stand-in server, whose media comes at 150 kB/s as in the
// file's header. TAVO_SCREENSHOT_DIR=docs/screenshots/offline refreshes the screenshots;
// otherwise they go to the test's home.
#include <gtest/gtest.h>

#include "app/transfer/DataManager.h"
#include "app/transfer/DownloadItem.h"
#include "platform/net/Reachability.h"
#include "server/Fault.h"
#include "tests/app/shellstart/ShellLaunchWorld.h"

namespace tavo::testing {
namespace {

class OfflineScriptedRunTest : public ShellLaunchTest {};

TEST_F(OfflineScriptedRunTest, ThreeQueuedOnCellularRunOnWifiOnePlaysWithTheSiteDownAndIsDeleted) {
    server_->faults().setForPath("/media/", server::Fault::throttle(150000));
    launch();
    driver_->setNetworkHandler([](int kind) { platform::Reachability::setForcedStatus(kind); });
    driver_->setServerHandler([this](bool up) {
        server_->faults().setDown(!up);
        return true;
    });
    runDriverScript(readScript("offline", "offline-run.txt"), [](const std::string&) { return nullptr; },
                    "offline-run-failed.png");
    if (HasFatalFailure()) return;

    // The one finished video went with its file; the other two are still the queue's.
    auto view = DataManager::sharedInstance()->fetchedResultsController();
    std::size_t rows = 0;
    for (const auto& section : view->sections()) {
        EXPECT_EQ(section.name, kDownloadUnfinishedStatus);
        rows += section.objects.size();
    }
    EXPECT_EQ(rows, 2u);
    const auto finishedFolder = std::filesystem::path(*DownloadItem::finishedPathForId("any")).parent_path();
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(finishedFolder, ec)) << finishedFolder;
    server_->faults().clear();
}

}  // namespace
}  // namespace tavo::testing
