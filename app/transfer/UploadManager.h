#pragma once
// Interim form until the upload queue lands: its place in the start-up order, and the two
// ways a recording's record reaches the store. It uploads nothing yet: a queued record is
// stored waiting for the queue, a kept one as an unpublished draft.

#include <memory>

#include "app/records/VQUploadVideo.h"
#include "platform/foundation/Object.h"

namespace tavo {

class UploadManager : public platform::Object {
    TAVO_OBJECT(UploadManager, platform::Object)
public:
    static std::shared_ptr<UploadManager> sharedUploadManager();

    void initializer() {}
    // Queued: waiting, marked as saved, with the time it started waiting.
    void addToUploadQueueWithVideo(const std::shared_ptr<VQUploadVideo>& video);
    // Kept without queueing it.
    void saveOrInsertVideo(const std::shared_ptr<VQUploadVideo>& video);
    void resumeAllUploadVideo() {}
    // Stops every running transfer and writes the queue's store before the process
    // leaves; nothing runs yet, so there is nothing to stop.
    void stopAllForExit() {}
};

}  // namespace tavo
