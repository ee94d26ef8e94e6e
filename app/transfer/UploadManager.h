#pragma once
// Interim form until the upload queue lands: its place in the start-up order. It uploads
// nothing yet; both operations leave the stored uploads as they are.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class UploadManager : public platform::Object {
    TAVO_OBJECT(UploadManager, platform::Object)
public:
    static std::shared_ptr<UploadManager> sharedUploadManager();

    void initializer() {}
    void resumeAllUploadVideo() {}
    // Stops every running transfer and writes the queue's store before the process
    // leaves; nothing runs yet, so there is nothing to stop.
    void stopAllForExit() {}
};

}  // namespace tavo
