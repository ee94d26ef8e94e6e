#pragma once
// The watch history page of the cloud-play screen: the device's own records while nobody
// is signed in, the site's records (30 a page) while someone is. Each tile carries where
// and how far the video was watched; opening one resumes it there (from the start once
// watched to the end), and in edit mode a tile deletes its record. `canEdit` (records
// held) is reported to the one observer, the cloud-play screen.
//
// A deletion names the record by its id as well as its place: a list reloaded while the
// site was answering removes the record that was deleted, not the one now in its place.
// Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/discovery/cloud/CloudPageBase.h"
#include "app/player/LocalPlayRecordManagerDelegate.h"
#include "platform/foundation/Subscription.h"

namespace tavo {

class PlayRecordViewController : public CloudPageBase, public LocalPlayRecordManagerDelegate {
    TAVO_OBJECT(PlayRecordViewController, CloudPageBase)
public:
    PlayRecordViewController() = default;
    ~PlayRecordViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void clearView();
    void doInit();
    void getLocalPlayRecords();
    void handlePlayTimeForRecord();
    // The caption of one record: where it was watched and how far.
    static std::string captionOf(const Video& record);
    void refreshData() override;
    void loadMoreData() override;
    void setEditing(bool editing);
    bool editing() const { return editing_; }
    void syncFinished(const std::string& name);

    const Videos& records() const { return items_; }
    bool canEdit() const { return canEdit_; }
    // The observer hears the current value at once and every change after.
    void observeCanEdit(std::function<void(bool)> observer);
    std::int32_t tag() const { return tag_; }

    void showHUD(const std::string& text);
    void hideHUD();

    // LocalPlayRecordManagerDelegate.
    void deletePlayRecordsComplete(bool success, const platform::Dictionary& userInfo) override;
    void getPlayRecordsComplete(bool success, const platform::Value& result,
                                const platform::Dictionary& userInfo) override;
    // VideoCellDelegate.
    void selectedAtIndex(VideoCell& cell, std::uint32_t index) override;
    void deletedAtIndex(VideoCell& cell, std::uint32_t index) override;

private:
    void configureCell(VideoCell& cell) override;
    void setCanEdit(bool canEdit);
    void requestFrom(std::int32_t start) override;
    void deleteRecord(const std::shared_ptr<Video>& record);
    void showEmpty();

    bool editing_ = false;
    bool canEdit_ = false;
    std::int32_t tag_ = 0;                       // 1 once an item was opened: the site's records are due on return
    std::function<void(bool)> canEditObserver_;  // the cloud-play screen, through a weak handle
    std::vector<platform::Subscription> syncWatches_;  // the two sync-end notifications
};

}  // namespace tavo
