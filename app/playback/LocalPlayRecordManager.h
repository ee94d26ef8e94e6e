#pragma once
// Interim form until the play history lands: its launch step. Nothing is synced yet.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class LocalPlayRecordManager : public platform::Object {
    TAVO_OBJECT(LocalPlayRecordManager, platform::Object)
public:
    static std::shared_ptr<LocalPlayRecordManager> sharedInstance();

    void syncPlayRecords() {}
};

}  // namespace tavo
