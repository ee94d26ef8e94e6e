#pragma once
// What the uploader tells the upload queue. Every call comes on the main thread; the queue
// implements all four, so the uploader calls them without asking.

#include <memory>

#include "app/records/VQUploadVideo.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace tavo {

class VideoUploaderDelegate {
public:
    virtual ~VideoUploaderDelegate() = default;
    // Save the record; refresh the list when `refreshUI`.
    virtual void saveInUploaderWithUploadVideo(const std::shared_ptr<VQUploadVideo>& video, bool refreshUI) = 0;
    // Never sent; kept for the queue's side of the conversation.
    virtual void deleteInUploaderWithUploadVideo(const std::shared_ptr<VQUploadVideo>& video) = 0;
    // Every step is done; the record has status 1.
    virtual void finishedUploadWithVideo(const std::shared_ptr<VQUploadVideo>& video,
                                         const platform::Dictionary& userInfo) = 0;
    // The record failed with `error` (domain "NSVideoUploadDomain"); its status is already set.
    virtual void failUploadWithVideo(const std::shared_ptr<VQUploadVideo>& video, const platform::Error& error,
                                     const platform::Dictionary& userInfo) = 0;
};

}  // namespace tavo
