#pragma once
// Interim form until the offline download queue lands: the queue's place in the start-up
// and activation order, and a queue in memory that checks and takes new items (with the
// queue's toasts) but transfers nothing yet.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

namespace tavo {

class DownloadItem;

class DataManager : public platform::Object {
    TAVO_OBJECT(DataManager, platform::Object)
public:
    static std::shared_ptr<DataManager> sharedInstance();

    void startDownload() {}
    void resumeAllDownloadPassivePause() {}
    // Stops every running transfer and writes the queue's store before the process
    // leaves; nothing runs yet, so there is nothing to stop.
    void stopAllForExit() {}

    // The first item with that video id has finished.
    bool isVideoAlreadyDownload(const std::string& videoId) const;
    // False after a toast when the item has no video id, is downloaded or already queued.
    bool checkItem(const DownloadItem& item) const;
    // The same checks; then the item joins the queue (state 5, waiting for Wi-Fi, when
    // `isWWAN`) with a toast.
    void insertDownloadItem(const std::shared_ptr<DownloadItem>& item, bool isWWAN);
    const std::vector<std::shared_ptr<DownloadItem>>& items() const { return items_; }

private:
    std::vector<std::shared_ptr<DownloadItem>> items_;  // main thread
};

}  // namespace tavo
