#pragma once
// What the upload queue tells the one list screen that is shown. Every operation is
// optional: the queue asks `responds...` before calling. Main thread.

#include <memory>

#include "app/records/VQUploadVideo.h"
#include "platform/foundation/Error.h"

namespace tavo {

class UploadManagerDelegate {
public:
    virtual ~UploadManagerDelegate() = default;
    // A record was saved through the queue (its status, step or progress changed).
    virtual void uploadVideosHasChangeWithVideo(const std::shared_ptr<VQUploadVideo>&) {}
    // The list changed as a whole (a record was deleted).
    virtual void uploadVideosHasChange() {}
    // The uploader failed the current upload (which may be none).
    virtual void uploadErrorWithVideo(const std::shared_ptr<VQUploadVideo>&, const platform::Error&) {}
    // An upload finished every step; its record is already deleted, so none is given.
    virtual void uploadFinishWithVideo(const std::shared_ptr<VQUploadVideo>&) {}

    virtual bool respondsToUploadVideosHasChangeWithVideo() const { return true; }
    virtual bool respondsToUploadVideosHasChange() const { return true; }
    virtual bool respondsToUploadErrorWithVideo() const { return true; }
    virtual bool respondsToUploadFinishWithVideo() const { return true; }
};

}  // namespace tavo
