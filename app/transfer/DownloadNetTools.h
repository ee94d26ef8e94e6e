#pragma once
// Interim form until the download queue lands: starts the process's only reachability
// notifier at launch; the queues' pause and resume on its changes come with them.

#include <memory>

#include "platform/foundation/Object.h"
#include "platform/net/Reachability.h"

namespace tavo {

class DownloadNetTools : public platform::Object {
    TAVO_OBJECT(DownloadNetTools, platform::Object)
public:
    static std::shared_ptr<DownloadNetTools> sharedInstance();

    // Starts the notifier (once); it posts the reachability change notification from then on.
    void networkChange();
    const std::shared_ptr<platform::Reachability>& reachability() const { return reachability_; }

private:
    std::shared_ptr<platform::Reachability> reachability_;  // owned; main thread
};

}  // namespace tavo
