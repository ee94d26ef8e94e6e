#pragma once
// Interim form until the offline download queue lands: the queue's place in the start-up
// and activation order. It transfers nothing yet; both operations leave the stored items
// as they are.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class DataManager : public platform::Object {
    TAVO_OBJECT(DataManager, platform::Object)
public:
    static std::shared_ptr<DataManager> sharedInstance();

    void startDownload() {}
    void resumeAllDownloadPassivePause() {}
    // Stops every running transfer and writes the queue's store before the process
    // leaves; nothing runs yet, so there is nothing to stop.
    void stopAllForExit() {}
};

}  // namespace tavo
