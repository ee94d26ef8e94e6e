#pragma once
// The offline tab: the download queue's rows as two pages, the videos still being cached
// (page 0, the unfinished section) and the downloaded ones (page 1, the finished section).
// The user pauses and resumes a row by tapping it, deletes one by a swipe or in edit mode,
// and plays a downloaded video without the network. Rows are read through the queue's
// fetched-results view and changed only through the queue. While on screen the tab is the
// queue's delegate and the view's; edit mode holds the queue's rows (1 → 7, 4 → 6) so
// nothing starts under the user's finger, and leaving it gives them back. While the
// database cannot be opened (a full disk at launch) the list says why and tries again on
// a tap and each time the tab comes on screen. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/ContainerSizeObserver.h"
#include "app/kit/VQBaseViewController.h"
#include "app/offline/OfflineLongCell.h"
#include "app/offline/OfflinePages.h"
#include "app/offline/OfflineTexts.h"
#include "app/transfer/DataManager.h"
#include "app/transfer/DataManagerDelegate.h"
#include "platform/store/FetchedResultsController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace tavo {

class OfflineViewController : public VQBaseViewController,
                              public ContainerSizeObserver,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public DataManagerDelegate,
                              public platform::FetchedResultsControllerDelegate {
    TAVO_OBJECT(OfflineViewController, VQBaseViewController)
public:
    // The pages' rules and the rows' size texts are OfflinePages and OfflineSizeTexts.
    using Page = OfflinePages::Page;
    static constexpr Page kCachingPage = OfflinePages::kCachingPage;
    static constexpr Page kDownloadedPage = OfflinePages::kDownloadedPage;
    using Row = DataManager::Row;

    static constexpr const char* kNoNetworkKey = "nonetwork";

    OfflineViewController();

    // --- lifecycle
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void containerSizeHeightChanged(float height) override;

    // --- actions
    void changeState(platform::View* sender);
    void editTableStyle();
    void changeEdithState(bool edit);
    void didEndEditTableView();
    // The featured-apps page, over the root navigation.
    void goTOUMengVC();

    // --- table
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void configureCell(OfflineLongCell& cell, platform::IndexPath path);
    bool canEditRowAtIndexPath(platform::TableView&, platform::IndexPath) override { return true; }
    void commitEditingStyle(platform::TableView& table, platform::TableViewCellEditingStyle style,
                            platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView&, platform::IndexPath) override {
        return OfflineLongCell::kHeight;
    }
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView&, platform::IndexPath) override {
        return offline::kDeleteButtonTitle;
    }
    void willBeginEditingRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void didEndEditingRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;

    // --- the queue and its view
    void updateAvailableDiskSpace(const std::string& text) override;
    void tipDownloadType(int type) override;
    void didChangeObject(platform::FetchedResultsController& controller,
                         const std::shared_ptr<platform::StoreObject>& object,
                         std::optional<platform::IndexPath> indexPath, platform::FetchedResultsChangeType type,
                         std::optional<platform::IndexPath> newIndexPath) override;
    void didChangeSection(platform::FetchedResultsController& controller,
                          const platform::FetchedResultsSection& section, std::size_t index,
                          platform::FetchedResultsChangeType type) override;

    // --- state, for the tests and the scripted run
    int offlineViewControllerType() const { return offlineViewControllerType_; }
    bool isEdit() const { return isEdit_; }
    bool usedToDesideWeatherIsLeftSlideDelete() const { return swiping_; }
    int action() const { return action_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::Button>& downloadingButton() const { return downloadingButton_; }
    const std::shared_ptr<platform::Button>& downloadedButton() const { return downloadedButton_; }
    const std::shared_ptr<platform::Button>& eidtButton() const { return eidtButton_; }
    const std::shared_ptr<platform::Label>& totalSizeLabel() const { return totalSizeLabel_; }
    const std::shared_ptr<platform::ImageView>& shadowImageView() const { return shadowImageView_; }
    const std::shared_ptr<platform::Button>& uMengButton() const { return uMengButton_; }

private:
    std::vector<Row> pageRows() const;
    const std::vector<platform::FetchedResultsSection>& sections() const;
    // The row's place in the fetched-results view for a table row of the current page.
    platform::IndexPath storeIndexPath(std::size_t row) const;
    void dataChange(std::size_t row);
    void updateState(const Row& row);
    void applyTap(const Row& row);
    // The edit button shows a check mark while editing, else a pencil.
    void setEditImages(bool complete);
    void confirmDelete(platform::IndexPath path);
    // Opens the download database again when it could not be, and shows its rows if it opens.
    void reopenStore();
    // The cover of a list whose database is closed: the reason and a tap that tries again.
    void showStoreUnavailable(platform::TableView& table);
    std::shared_ptr<OfflineViewController> self();

    std::shared_ptr<DataManager> dataManager_;
    std::shared_ptr<platform::FetchedResultsController> fetchedResultsController_;
    std::shared_ptr<platform::TableView> tableView_;  // outlets, owned by the view; main thread
    std::shared_ptr<platform::Button> downloadingButton_;
    std::shared_ptr<platform::Button> downloadedButton_;
    std::shared_ptr<platform::Button> eidtButton_;
    std::shared_ptr<platform::Label> totalSizeLabel_;
    std::shared_ptr<platform::ImageView> shadowImageView_;
    std::shared_ptr<platform::Button> uMengButton_;
    int offlineViewControllerType_ = kDownloadedPage;
    bool isEdit_ = false;
    bool swiping_ = false;  // a swipe-to-delete of one row is in progress
    int action_ = 0;        // 1 after a downloaded video was opened: coming back keeps the scroll
    std::optional<platform::IndexPath> indexPath_;  // the row whose deletion awaits the answer
    Row wwanObject_;                                // the row whose resume awaits the cellular answer
};

}  // namespace tavo
