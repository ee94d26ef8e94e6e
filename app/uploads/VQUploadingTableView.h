#pragma once
// The unpublished list: this device's upload records not yet at their last step (of the
// signed-in user, or the signed-out ones), in day sections, newest first, as the upload
// queue hands them out. A tap on a row starts, pauses or retries its upload; edit mode and
// a row swipe pause the signed-in user's uploads passively and resume them afterwards.
// While the screen shows, the list is the queue's delegate and follows every save.
//
// Resuming from here goes through the queue, which asks the cellular question where it
// applies and pauses by the network rather than start on a network the user has not
// accepted today.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/VQStatusView.h"
#include "app/records/VideoSectionInfo.h"
#include "app/uploads/VQUploadBaseTableView.h"
#include "app/uploads/VQUploadingVideoCell.h"
#include "platform/foundation/Subscription.h"

namespace tavo {

class VQUploadingTableView : public VQUploadBaseTableView, public VQUploadGuideTarget {
    TAVO_OBJECT(VQUploadingTableView, VQUploadBaseTableView)
public:
    static constexpr const char* kCameraEvent = "unPublishCamButtonClick";
    static constexpr double kEditReloadDelay = 0.4;
    static constexpr double kSwipeTitleDelay = 0.3;
    static constexpr double kCloseDelay = 0.1;

    // A new list on every call.
    static std::shared_ptr<VQUploadingTableView> sharedUploadingTableView();
    ~VQUploadingTableView() override;

    void refreshData() override;
    void setEdit(bool editing) override;
    void cellItemClickWithButton(platform::View& button) override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    // The upload queue's callbacks.
    void uploadVideosHasChangeWithVideo(const std::shared_ptr<VQUploadVideo>& video) override;
    void uploadVideosHasChange() override;
    void uploadFinishWithVideo(const std::shared_ptr<VQUploadVideo>& video) override;
    bool respondsToUploadErrorWithVideo() const override { return false; }

    void deleteVideoAtIndexPath(platform::IndexPath path) override;
    void changeVideoStatus(platform::IndexPath path);
    void closeCurrentUploading();
    void changeCellStatuTitle(VQUploadingVideoCell& cell);
    void cameraDidClick(platform::Button& button) override;

    // Table.
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void willBeginEditingRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void didEndEditingRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;

private:
    std::shared_ptr<VQUploadVideo> videoAt(platform::IndexPath path) const { return memberAt<VQUploadVideo>(path); }
    // The table's reload and the button and guide that follow the rows, on a later turn.
    void reloadOnNextTurn(bool fromRecordChange);
    void becomeQueueDelegate();
    // Passive pause of the signed-in user's uploads and the running transfer closed.
    static void pausePassively();

    // A record's thumbnail, made after the record, redraws the rows.
    platform::Subscription thumbnailObservation_;
};

}  // namespace tavo
