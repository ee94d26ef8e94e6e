/*
 * Runs the offline screen: one table that shows either the unfinished or the finished downloads.
 * The results controller supplies the sections, OfflinePages picks the current page's rows from
 * them, and each reload passes through numberOfRowsInSection, which also refreshes the buttons and
 * the overlay. Taps, edits and deletions go to the data manager, and changes in the queue come
 * back through the didChange methods. While the screen is visible it is the delegate of both
 * objects; the controller may be null as long as the store cannot be opened.
 */
#include "app/offline/OfflineViewController.h"

#include "app/accounts/UMViewController.h"
#include "app/kit/AppContext.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQErrorView.h"
#include "app/offline/OfflinePages.h"
#include "app/offline/OfflineSizeTexts.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/player/PlayListManager.h"
#include "app/services/SwitchManager.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/services/WWANManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/AlertView.h"

namespace tavo {

namespace {

constexpr int kOfflineList = -1;  // the play list's kind of downloaded videos
constexpr double kBottomInset = 20;
constexpr double kSizeLabelPadding = 3, kSlantOverlap = 2;
constexpr const char* kFeaturedAppsEvent = "recommendAppButtonPressed";
constexpr const char* kFeaturedAppsLabel = "离线看";

void toastNoNetwork() {
    Tools::showToastInWindow(platform::Bundle::main()->localizedString(OfflineViewController::kNoNetworkKey));
}

// A record with every attribute of the row, for the video it plays.
std::shared_ptr<DownloadItem> recordOfRow(const platform::StoreObject& row) {
    // The values are copied attribute by attribute into a separate record, so building a video
    // from it does not touch the queue's own row.
    auto record = platform::make<DownloadItem>();
    for (const auto& attribute : row.entity().attributes()) record->setValue(attribute.name, row.value(attribute.name));
    return record;
}

// Keeps the label's origin and takes the size from the text, plus 3 points of width. The text must
// be set before this call, and labels placed beside this one can be moved only after it.
void fitToText(platform::Label& label) {
    const auto size = OfflineLongCell::getStringSize(label.text());
    auto frame = label.frame();
    label.setFrame({frame.x(), frame.y(), size.width + kSizeLabelPadding, size.height});
}

void moveX(platform::View& view, double x) {
    auto frame = view.frame();
    view.setFrame({x, frame.y(), frame.width(), frame.height()});
}

}  // namespace

// The names are the keys by which outlets and actions are looked up, so their spelling,
// "eidtButton" and "goTOUMengVC:" included, has to agree with the interface file.
OfflineViewController::OfflineViewController() : VQBaseViewController("OfflineViewController") {
    setTitle(offline::kTitle);
    outlets().bind("tableView", tableView_);
    outlets().bind("downloadingButton", downloadingButton_);
    outlets().bind("downloadedButton", downloadedButton_);
    outlets().bind("eidtButton", eidtButton_);
    outlets().bind("totalSizeLabel", totalSizeLabel_);
    outlets().bind("shadowImageView", shadowImageView_);
    outlets().bind("uMengButton", uMengButton_);
    outlets().bindAction("changeState:", [this](platform::View* sender) { changeState(sender); });
    outlets().bindAction("editTableStyle:", [this](platform::View*) { editTableStyle(); });
    outlets().bindAction("goTOUMengVC:", [this](platform::View*) { goTOUMengVC(); });
}

// shared_from_this needs an object already owned by a shared pointer, so this cannot be used in
// the constructor; the table's data source and delegate are set in viewDidLoad instead.
std::shared_ptr<OfflineViewController> OfflineViewController::self() {
    return std::static_pointer_cast<OfflineViewController>(shared_from_this());
}

// --- lifecycle

void OfflineViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    dataManager_ = DataManager::sharedInstance();
    // This may be null when the store is not open. viewWillAppear and reopenStore try again, and
    // sections() stands in with an empty list until then.
    fetchedResultsController_ = dataManager_->fetchedResultsController();
    offlineViewControllerType_ = kDownloadedPage;
    action_ = 0;
    if (!tableView_) return;
    tableView_->setRowHeight(OfflineLongCell::kHeight);
    tableView_->setDataSource(self());
    tableView_->setDelegate(self());
    auto footer = platform::make<platform::View>();
    footer->setBackgroundColor(platform::Color::clear());
    tableView_->setTableFooterView(footer);
    if (isSevenOrLater()) {
        auto inset = tableView_->contentInset();
        inset.bottom = kBottomInset;
        tableView_->setContentInset(inset);
    }
}

void OfflineViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    // A store that failed to open earlier gets another try at each appearance. This comes before
    // the delegates are set, so a controller obtained here is connected as well.
    if (dataManager_ && !fetchedResultsController_ && dataManager_->openStoreIfNeeded())
        fetchedResultsController_ = dataManager_->fetchedResultsController();
    if (dataManager_) dataManager_->setDelegate(self());
    if (fetchedResultsController_) fetchedResultsController_->setDelegate(self());
    // dataChange sets action_ to 1 when it opens the player. Coming back from there keeps the
    // scroll position once; any other appearance scrolls to the top, which lies at minus the top
    // inset.
    if (action_ == 1)
        action_ = 0;
    else if (tableView_)
        tableView_->setContentOffset({0, -tableView_->contentInset().top});
    updateAvailableDiskSpace({});
    if (uMengButton_) uMengButton_->setHidden(!SwitchManager::checkSwitchForlocaltion());
    // A null sender selects the downloaded page, so each appearance starts there, out of edit mode
    // and with a fresh reload.
    changeState(nullptr);
}

void OfflineViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    // The counterpart of viewWillAppear: the screen stops listening to the manager, and the
    // results controller reports to the manager again instead of to a hidden screen.
    if (dataManager_) dataManager_->setDelegate({});
    if (fetchedResultsController_) fetchedResultsController_->setDelegate(dataManager_);
}

void OfflineViewController::containerSizeHeightChanged(float height) {
    const auto& root = view();
    auto frame = root->frame();
    root->setFrame({frame.x(), frame.y(), frame.width(), height});
}

// --- pages and edit mode

void OfflineViewController::changeState(platform::View* sender) {
    // Edit mode ends before the page changes, so the downloads held for editing are released and
    // the new page opens with the normal edit button.
    if (tableView_) tableView_->setEditing(false);
    isEdit_ = false;
    changeEdithState(false);
    // The buttons' tags serve as page numbers: 0 is the caching page and 1 the downloaded page.
    offlineViewControllerType_ = sender ? sender->tag() : kDownloadedPage;
    auto pressed = platform::imageNamed("btn_movie_sort_pressed.png");
    auto normal = platform::imageNamed("btn_movie_sort_normal.png");
    const bool caching = offlineViewControllerType_ == kCachingPage;
    if (downloadingButton_) downloadingButton_->setBackgroundImage(caching ? pressed : normal);
    if (downloadedButton_) downloadedButton_->setBackgroundImage(caching ? normal : pressed);
    // changeEdithState has already asked for a reload, but before the page was switched. This one
    // comes after the switch and brings the new page's rows.
    if (tableView_) tableView_->reloadData();
}

void OfflineViewController::setEditImages(bool complete) {
    if (!eidtButton_) return;
    eidtButton_->setImage(
        platform::imageNamed(complete ? "actionbar_shooting_complete_normal.png" : "actionbar_site_normal.png"));
    eidtButton_->setImage(
        platform::imageNamed(complete ? "actionbar_shooting_complete_press.png" : "actionbar_shooting_site_press.png"),
        platform::ControlStateHighlighted);
}

// Brings the button images, the queue and the table in line with the edit mode, but sets neither
// isEdit_ nor the table's own editing flag. Callers change those two first.
void OfflineViewController::changeEdithState(bool edit) {
    setEditImages(edit);
    if (dataManager_) {
        if (edit)
            dataManager_->pauseAllEidtDownload();
        else
            dataManager_->resumeAllDownloadEditPause();
    }
    if (tableView_) tableView_->reloadData();
}

void OfflineViewController::editTableStyle() {
    // While a single row is open from a swipe, the edit button closes that row and does not toggle
    // the mode: isEdit_ stays as it was and the held downloads are released.
    if (swiping_) {
        didEndEditTableView();
        if (tableView_) tableView_->setEditing(false, true);
        return;
    }
    isEdit_ = !isEdit_;
    if (tableView_) tableView_->setEditing(isEdit_, true);
    changeEdithState(isEdit_);
}

// A swipe on one row holds the downloads just as full edit mode does, but it is tracked in
// swiping_ and leaves isEdit_ alone. Unlike changeEdithState it asks for no reload.
void OfflineViewController::willBeginEditingRowAtIndexPath(platform::TableView&, platform::IndexPath) {
    swiping_ = true;
    setEditImages(true);
    if (dataManager_) dataManager_->pauseAllEidtDownload();
}

void OfflineViewController::didEndEditingRowAtIndexPath(platform::TableView&, platform::IndexPath) {
    didEndEditTableView();
}

// Shared by the table's own end of a swipe and by the edit button that cuts one short. It undoes
// the three steps of willBeginEditingRowAtIndexPath.
void OfflineViewController::didEndEditTableView() {
    swiping_ = false;
    setEditImages(false);
    if (dataManager_) dataManager_->resumeAllDownloadEditPause();
}

// --- table

const std::vector<platform::FetchedResultsSection>& OfflineViewController::sections() const {
    // The method returns a reference, so the empty list has to outlive the call; a local vector
    // would leave the caller with a dangling one.
    static const std::vector<platform::FetchedResultsSection> none;
    return fetchedResultsController_ ? fetchedResultsController_->sections() : none;
}

// Returns a copy of the row pointers, so a caller can go on using its list even if the sections
// change meanwhile.
std::vector<OfflineViewController::Row> OfflineViewController::pageRows() const {
    return OfflinePages::rowsOfPage(sections(), offlineViewControllerType_);
}

// Does more than count. As each reload passes here, this is where both button titles, the shadow,
// scrolling, the edit button and the overlay follow the data. Both pages are counted whichever one
// is shown, because both titles carry a number.
std::size_t OfflineViewController::numberOfRowsInSection(platform::TableView& table, std::size_t) {
    const auto& all = sections();
    const std::size_t unfinished = OfflinePages::rowsOfPage(all, kCachingPage).size();
    const std::size_t finished = OfflinePages::rowsOfPage(all, kDownloadedPage).size();
    if (downloadingButton_)
        downloadingButton_->setTitle(platform::format(offline::kCachingPageFormat, int(unfinished)));
    // Without any section the downloaded title keeps its trailing blank, as it always had.
    if (downloadedButton_)
        downloadedButton_->setTitle(platform::format(
            all.empty() ? offline::kDownloadedPageEmptyFormat : offline::kDownloadedPageFormat, int(finished)));
    // The titles use both counts, while everything from here on follows the current page. With 2
    // unfinished and 0 finished rows, the downloaded page is empty: its shadow is hidden, and
    // scrolling and the edit button are off.
    const std::size_t count = offlineViewControllerType_ == kCachingPage ? unfinished : finished;
    if (shadowImageView_) shadowImageView_->setHidden(count == 0);
    table.setScrollEnabled(count != 0);
    if (eidtButton_) eidtButton_->setEnabled(count != 0);
    // Every reload asks again: one overlay at most, whatever the page showed before.
    VQErrorView::dismissForView(table);
    // No controller means the list could not be read, which is not the same as an empty list, so
    // it gets an overlay with a retry and not the plain empty text.
    if (!fetchedResultsController_)
        showStoreUnavailable(table);
    else if (!count)
        VQErrorView::showForView(table, offline::kEmptyPageText, nullptr);
    return count;
}

void OfflineViewController::showStoreUnavailable(platform::TableView& table) {
    // The overlay's handler and the posted task may both outlive the screen, so they hold it
    // weakly and do nothing once it is gone.
    std::weak_ptr<OfflineViewController> weak = self();
    auto retry = [weak](platform::Control&) {
        // After the touch: the cover that took it goes with the reload.
        platform::RunLoop::main().post([weak] {
            if (auto screen = weak.lock()) screen->reopenStore();
        });
    };
    // The reason is worked out each time the overlay is built. After a failed retry the reload
    // comes here again and may show the other text.
    if (!Tools::spaceForDownload(0))
        VQErrorView::showForView(table, offline::kNoSpaceText, offline::kFreeSpaceAndRetryText, retry);
    else
        VQErrorView::showForView(table, offline::kListUnreadableText, shell::kTapToRetry, retry);
}

void OfflineViewController::reopenStore() {
    // Returns at once when a controller is already there, so a second tap posted before the
    // overlay went away has no effect.
    if (!dataManager_ || fetchedResultsController_) return;
    if (dataManager_->openStoreIfNeeded()) {
        fetchedResultsController_ = dataManager_->fetchedResultsController();
        // viewWillAppear had no controller to connect when it ran, so the delegate is set here;
        // without it the reopened list would not report its changes to this screen.
        if (fetchedResultsController_) fetchedResultsController_->setDelegate(self());
    }
    updateAvailableDiskSpace({});
    // The reload runs after a failure too, since it is what replaces the overlay.
    if (tableView_) tableView_->reloadData();
}

std::shared_ptr<platform::TableViewCell> OfflineViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                                      platform::IndexPath path) {
    // A reused cell comes first, then a new one from the interface file. If that fails to load, a
    // plain cell is returned, so the table still gets one for the row.
    auto cell = std::dynamic_pointer_cast<OfflineLongCell>(
        table.dequeueReusableCellWithIdentifier(OfflineLongCell::kReuseIdentifier));
    if (!cell) cell = OfflineLongCell::load();
    if (!cell) return platform::make<platform::TableViewCell>(platform::TableViewCellStyle::Default, "");
    configureCell(*cell, path);
    return cell;
}

void OfflineViewController::configureCell(OfflineLongCell& cell, platform::IndexPath path) {
    const auto rows = pageRows();
    // The table or a change notice may name a row that the page no longer has; the cell then keeps
    // its content.
    if (path.row >= rows.size()) return;
    const auto& row = *rows[path.row];
    cell.setTitleLabelText(row.text("title"));
    cell.setImageWithURL(row.text("pic"));
    const bool caching = offlineViewControllerType_ == kCachingPage;
    // Cells are reused across both pages, so visibility is set in both directions; hiding alone
    // would leave a cell from the downloaded page without its state on the caching page.
    cell.totalSizeLabel()->setHidden(!caching);
    cell.statusView()->setHidden(!caching);
    cell.downloadingFlagLabel()->setHidden(!caching);
    cell.slantLineLabel()->setHidden(!caching);
    // The downloaded page shows the size in the label that holds the downloaded amount on the
    // caching page, and needs nothing placed beside it.
    if (!caching) {
        cell.downLoadedSizeLabel()->setText(OfflineSizeTexts::downloadedSizeText(row.real("size")));
        fitToText(*cell.downLoadedSizeLabel());
        return;
    }
    const auto texts = OfflineSizeTexts::cachingTexts(static_cast<std::int32_t>(row.integer("state")), row.real("size"),
                                                      row.real("progress"));
    cell.downLoadedSizeLabel()->setText(texts.downloaded);
    cell.totalSizeLabel()->setText(texts.total);
    cell.downloadingFlagLabel()->setText(texts.state);
    fitToText(*cell.downLoadedSizeLabel());
    fitToText(*cell.totalSizeLabel());
    // The three labels are laid out from left to right, after the texts have been fitted. If the
    // downloaded text measures 40 points, its label is 43 wide, the slant line starts at 41, and
    // with a slant line of 5 points the total starts at 48.
    const double downloadedWidth = cell.downLoadedSizeLabel()->frame().width();
    moveX(*cell.slantLineLabel(), downloadedWidth - kSlantOverlap);
    moveX(*cell.totalSizeLabel(), downloadedWidth + cell.slantLineLabel()->frame().width());
}

// The table shows one page as a flat list, while the controller counts by section. Row 3 of the
// downloaded page is {1, 3} when there are two sections, but {0, 3} when the finished rows form
// the only one. The caching page is section 0 in both cases.
platform::IndexPath OfflineViewController::storeIndexPath(std::size_t row) const {
    const std::size_t section = sections().size() == 1 || offlineViewControllerType_ == kCachingPage ? 0 : 1;
    return {section, row};
}

void OfflineViewController::didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // Playing a finished download needs no network. On the caching page each tap asks for one,
    // even a tap that would only pause.
    if (offlineViewControllerType_ == kDownloadedPage) {
        dataChange(path.row);
        return;
    }
    if (!Tools::isNetworkAvailable()) {
        toastNoNetwork();
        return;
    }
    const auto rows = pageRows();
    if (path.row < rows.size()) updateState(rows[path.row]);
}

void OfflineViewController::dataChange(std::size_t index) {
    const auto rows = pageRows();
    if (index >= rows.size()) return;
    PlayListManager::Videos videos;
    // The whole page becomes the play list, in the order of the rows, so the tapped index is valid
    // in videos as well.
    for (const auto& row : rows) videos.push_back(Video::videoWithManagedObject(*recordOfRow(*row)));
    // Tells the next viewWillAppear to keep the scroll position.
    action_ = 1;
    // Played from the file: no network is asked for, so this does not go through the
    // dispatch of the site's items, which refuses without one.
    PlayListManager::sharedInstance()->initPlayListManagerWithStartVideo(videos[index], static_cast<int>(index), videos,
                                                                         static_cast<int>(videos.size()), kOfflineList);
    auto page = platform::make<VideoDetailViewController>(videos[index]);
    page->setIsPush(true);
    auto delegate = AppContext::shared();
    if (auto navigation = delegate ? delegate->rootNavigationController() : nullptr)
        navigation->pushViewController(page, true);
}

void OfflineViewController::updateState(const Row& row) {
    const auto state = static_cast<std::int32_t>(row->integer("state"));
    // These are the states that stateAfterTap turns into waiting. Only such a tap can start
    // traffic, so pausing goes through without the cellular question. A state added to one list
    // has to be added to the other.
    const bool resumes = state == DownloadItem::kPausedByUser || state == DownloadItem::kPausedBySystem ||
                         state == DownloadItem::kWaitingHeldForEdit || state == DownloadItem::kDownloadingHeldForEdit;
    if (resumes && Tools::isWWANNetWork() && WWANManager::sharedInstance()->isDownloadShouldShowDialog()) {
        // The row is kept until the answer comes, and applyTap is left to the button's handler.
        wwanObject_ = row;
        auto alert = platform::make<platform::AlertView>(shell::kNoticeTitle, offline::kCellularQuestion);
        std::weak_ptr<OfflineViewController> weak = self();
        alert->setCancelButtonTitle(offline::kCellularLater);
        alert->addButtonWithTitle(offline::kCellularContinue, [weak] {
            auto screen = weak.lock();
            // The handler acts only while a row is still held. The exchange below empties
            // wwanObject_ as it hands the row over, so the same answer cannot apply twice.
            if (!screen || !screen->wwanObject_) return;
            WWANManager::sharedInstance()->saveDownloadState(false);
            screen->applyTap(std::exchange(screen->wwanObject_, nullptr));
        });
        alert->show();
        return;
    }
    applyTap(row);
}

void OfflineViewController::applyTap(const Row& row) {
    // A row deleted while the question was open is no longer the queue's.
    if (!row || row->isDeleted() || !dataManager_) return;
    // The state is read again here because it may have changed while the question was open. A
    // paused row becomes waiting, a waiting or downloading one becomes paused by the user, and a
    // state without an answer leaves the row untouched.
    if (auto next = OfflinePages::stateAfterTap(static_cast<std::int32_t>(row->integer("state"))))
        dataManager_->updateDownloadItemWithNSManagedObject(row, platform::Value(*next), "state");
}

void OfflineViewController::commitEditingStyle(platform::TableView&, platform::TableViewCellEditingStyle style,
                                               platform::IndexPath path) {
    if (style != platform::TableViewCellEditingStyle::Delete) return;
    // The table's path counts within the page, so it is translated before the controller is asked
    // for the object.
    confirmDelete(storeIndexPath(path.row));
}

void OfflineViewController::confirmDelete(platform::IndexPath path) {
    indexPath_ = path;
    // The row itself is remembered: the view may move rows before the answer comes.
    Row row = fetchedResultsController_ ? fetchedResultsController_->objectAtIndexPath(path) : nullptr;
    // The path may no longer lead to a row; then no question is asked.
    if (!row) return;
    auto alert = platform::make<platform::AlertView>("", offline::kDeleteQuestion);
    std::weak_ptr<OfflineViewController> weak = self();
    // The confirming button on the left, as in every confirming dialog of the app.
    alert->setCancelButtonTitle(shell::kConfirmTitle, [weak, row] {
        auto screen = weak.lock();
        // The row may have been deleted from elsewhere while the question was open. In that case
        // neither the toast nor a second deletion follows.
        if (!screen || !screen->dataManager_ || row->isDeleted()) return;
        Tools::showToastInWindow(offline::kDeletedToast);
        screen->dataManager_->deleteAllDownloadItemWithArray({row});
        screen->indexPath_.reset();
        // Only the disk line is refreshed here. The table follows when the controller reports the
        // deletion to didChangeObject.
        screen->updateAvailableDiskSpace({});
    });
    alert->addButtonWithTitle(shell::kCancelTitle);
    alert->show();
}

void OfflineViewController::goTOUMengVC() {
    platform::Analytics::sharedInstance()->event(kFeaturedAppsEvent, kFeaturedAppsLabel);
    auto delegate = AppContext::shared();
    if (auto navigation = delegate ? delegate->rootNavigationController() : nullptr)
        navigation->pushViewController(platform::make<UMViewController>(), true);
}

// --- the queue and its view

void OfflineViewController::updateAvailableDiskSpace(const std::string&) {
    // The text passed in is not used: both figures are asked from Tools on each call, which is why
    // callers can pass an empty one.
    if (!totalSizeLabel_) return;
    totalSizeLabel_->setText(OfflineSizeTexts::diskSpaceLine(Tools::usedDiskSpaceInApp(), Tools::availableDiskSpace()));
}

void OfflineViewController::tipDownloadType(int type) {
    // Other tip types are ignored on this screen.
    if (type == kTipNoNetwork) toastNoNetwork();
}

void OfflineViewController::didChangeSection(platform::FetchedResultsController&,
                                             const platform::FetchedResultsSection&, std::size_t,
                                             platform::FetchedResultsChangeType) {
    // A section that comes or goes shifts the others: the row that finished last may keep
    // its index path in the view (and be told as an update) while it changed page.
    if (tableView_) tableView_->reloadData();
}

void OfflineViewController::didChangeObject(platform::FetchedResultsController&,
                                            const std::shared_ptr<platform::StoreObject>&,
                                            std::optional<platform::IndexPath> indexPath,
                                            platform::FetchedResultsChangeType type,
                                            std::optional<platform::IndexPath>) {
    if (!tableView_) return;
    switch (type) {
        case platform::FetchedResultsChangeType::Insert:
        // Both can alter the row count or the order, so the whole page is read again, which also
        // updates the titles and the overlay.
        case platform::FetchedResultsChangeType::Move: tableView_->reloadData(); break;
        case platform::FetchedResultsChangeType::Delete:
            // The table follows the page, not the view's sections: reloading keeps the two in
            // step whichever section the row left.
            tableView_->reloadData();
            // numberOfRowsInSection disables the edit button on an empty page, so the user could
            // not leave edit mode with it. Leaving here also releases the downloads held for
            // editing.
            if (pageRows().empty() && isEdit_) {
                isEdit_ = false;
                tableView_->setEditing(false);
                changeEdithState(false);
            }
            break;
        case platform::FetchedResultsChangeType::Update:
            // Progress is shown on the caching page only, so updates are skipped elsewhere.
            if (offlineViewControllerType_ != kCachingPage || !indexPath) break;
            // A single cell is refilled in place, which spares a full reload for each step of
            // progress. configureCell reads the row from the current page, so a notice about
            // another section merely redraws that cell with its own values.
            if (auto cell =
                    std::dynamic_pointer_cast<OfflineLongCell>(tableView_->cellForRowAtIndexPath({0, indexPath->row})))
                configureCell(*cell, {0, indexPath->row});
            break;
    }
}

}  // namespace tavo
