#pragma once
// How the queue tells the rest of the app about one record (created, uploaded, failed,
// deleted): a broadcast with its "vmd5", and its "topic_id" when it has one. Main thread.

#include "app/records/VQUploadVideo.h"

namespace tavo {

class UploadRecordNotifications {
public:
    static void post(const char* name, const MaybeText& vmd5, const MaybeText& topic);
};

}  // namespace tavo
