#pragma once
// What an upload list asks of the screen that shows it. Every operation is optional.

#include <memory>

#include "app/records/VQUploadVideo.h"
#include "app/services/Video.h"

namespace tavo {

class VQUploadBaseTableViewDelegate {
public:
    virtual ~VQUploadBaseTableViewDelegate() = default;
    // The unpublished list's play button: the local recording full screen.
    virtual void playWithUploadVideo(const std::shared_ptr<VQUploadVideo>& video) {}
    // The published list's play button or row.
    virtual void playWithVideo(const std::shared_ptr<Video>& video) {}
    // No list sends it; the published screen implements it.
    // Kept for callers to come; nothing in the app calls it yet.
    virtual void editWithVideo(const std::shared_ptr<Video>& video) {}
    // The list entered or left a row swipe, or its content changed: only the edit button
    // follows, the list's own edit mode stays.
    virtual void statusChangeToEdit(bool editing) {}
    // The unpublished list has no rows.
    virtual void hasNoUploadViewChangeToLocal() {}
    // The published list enables or disables the edit button.
    virtual void changeEditBtnUserinterfaceEnable(bool enabled) {}
};

}  // namespace tavo
