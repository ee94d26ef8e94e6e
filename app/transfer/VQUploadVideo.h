#pragma once
// Interim form until the upload queue lands: the fields the video record reads.

#include <string>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"

namespace tavo {

// One recording in the upload queue.
class VQUploadVideo : public platform::Object {
    TAVO_OBJECT(VQUploadVideo, platform::Object)
public:
    const MaybeText& subject() const { return subject_; }
    void setSubject(MaybeText subject) { subject_ = std::move(subject); }
    const MaybeText& local_path() const { return localPath_; }
    void setLocal_path(MaybeText name) { localPath_ = std::move(name); }

    // The recording's full path in the local-video folder; nothing for a name that would
    // leave that folder.
    static MaybeText absolutePathWithName(const std::string& name);

private:
    MaybeText subject_;    // title; main thread
    MaybeText localPath_;  // file name in the local-video folder; main thread
};

}  // namespace tavo
