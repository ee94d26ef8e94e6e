#pragma once
// For the players' download button on cellular data: the application delegate's download
// store, which the button queues into, made for one test and taken down with it, and the
// settings that leave only the download question to ask.

#include <cstdint>
#include <memory>
#include <string>

#include "app/services/StorageTools.h"
#include "app/services/WWANManager.h"
#include "app/shell/VQAppDelegate.h"
#include "app/transfer/DataManager.h"
#include "platform/ui/Application.h"

namespace tavo::testing {

class CellularDownloadWorld {
public:
    CellularDownloadWorld() {
        application_ = platform::make<VQAppDelegate>();
        platform::Application::shared().setDelegate(application_);
        StorageTools::saveValueWithKey("wwan", platform::Value("YES"));
        StorageTools::saveValueWithKey("playerDownloadState", platform::Value("YES"));
        WWANManager::sharedInstance()->savePlayerState(false);  // the play question is answered for today
    }
    ~CellularDownloadWorld() {
        if (auto queue = DataManager::sharedInstance()) queue->stopAllForExit();
        platform::Application::shared().resetForTesting();
    }
    CellularDownloadWorld(const CellularDownloadWorld&) = delete;
    CellularDownloadWorld& operator=(const CellularDownloadWorld&) = delete;

    // The offline queue's state of the video, -1 when it has no row.
    static std::int64_t downloadStateOf(const std::string& flvid) {
        for (const auto& row : DataManager::sharedInstance()->fetchedResultsController()->fetchedObjects())
            if (row->text("flvid") == flvid) return row->integer("state");
        return -1;
    }

private:
    std::shared_ptr<VQAppDelegate> application_;
};

}  // namespace tavo::testing
