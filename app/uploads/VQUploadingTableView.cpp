/*
 * Lists unfinished uploads in day sections and turns taps, swipes and edit mode into calls on the
 * shared upload queue. Queue callbacks lead either to a refresh, which fetches the sections again,
 * or to a redraw of the sections already held; both end in a reload posted to the main run loop.
 * The list makes itself the queue's delegate before it refreshes, toggles or deletes an upload,
 * and gives the role up when it disappears. Deferred blocks hold the list weakly and check that it
 * still exists.
 */
#include "app/uploads/VQUploadingTableView.h"

#include "app/kit/AppContext.h"
#include "app/kit/VQBaseViewController.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/services/Tools.h"
#include "app/transfer/upload/UploadManager.h"
#include "app/uploads/UploadsTexts.h"
#include "app/uploads/VQDateTableSectionView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {

std::shared_ptr<UploadManager> queue() { return UploadManager::sharedUploadManager(); }

}  // namespace

std::shared_ptr<VQUploadingTableView> VQUploadingTableView::sharedUploadingTableView() {
    return make<VQUploadingTableView>();
}

// Delayed calls are registered with this object as their owner, so this drops those still waiting.
// Blocks sent with post have no owner and rely on their weak pointer alone.
VQUploadingTableView::~VQUploadingTableView() { RunLoop::main().cancelDelayedCalls(this); }

void VQUploadingTableView::becomeQueueDelegate() { queue()->setDelegate(weakFromThis<VQUploadingTableView>()); }

// The false marks a pause the user did not ask for. The queue is suspended before the running
// transfer is closed.
void VQUploadingTableView::pausePassively() {
    queue()->suspendLoginUsersUploadVideoWithActivePause(false);
    queue()->closeCurrentUploading();
}

// MARK: - Loading

void VQUploadingTableView::refreshData() {
    becomeQueueDelegate();
    // Refreshing happens often, so the observer is added only when none is active. A new thumbnail
    // does not change which records are listed, so it causes a redraw and no new fetch.
    if (!thumbnailObservation_.active())
        thumbnailObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
            this, VQUploadVideo::kThumbnailStoredNotification, nullptr,
            [weak = weakFromThis<VQUploadingTableView>()](const platform::Notification&) {
                if (auto self = weak.lock()) self->reloadOnNextTurn(true);
            });
    sectionList_ = queue()->getUnfinishedUploadSectionList();
    // The date texts are rebuilt together with the sections, one for each in the same order, so
    // that one index fits both lists.
    sectionDateList_.clear();
    for (const auto& section : sectionList_)
        sectionDateList_.push_back(formatDate(section->sectionDate(), VQDateTableSectionView::kDayFormat));
    reloadOnNextTurn(false);
}

// The block reads the sections when it runs, not when it is posted, so it shows the newest ones.
// With rows present the screen is told to leave its edit state, except after a plain refresh while
// the table is editing, which must not end the user's editing. Without rows the guide appears with
// this list as its target.
void VQUploadingTableView::reloadOnNextTurn(bool fromRecordChange) {
    RunLoop::main().post([weak = weakFromThis<VQUploadingTableView>(), fromRecordChange] {
        auto self = weak.lock();
        if (!self || !self->videoTableView()) return;
        self->videoTableView()->reloadData();
        auto screen = self->delegate();
        if (!self->sectionList_.empty()) {
            self->setGuideViewHide(true, {});
            if (screen && (fromRecordChange || !self->videoTableView()->isEditing())) screen->statusChangeToEdit(false);
        } else {
            self->setGuideViewHide(false, self->weakFromThis<VQUploadingTableView>());
            if (screen) screen->hasNoUploadViewChangeToLocal();
        }
    });
}

// A change to one record redraws the sections already held. The two callbacks below fetch again,
// because records may have joined or left the list.
void VQUploadingTableView::uploadVideosHasChangeWithVideo(const std::shared_ptr<VQUploadVideo>&) {
    reloadOnNextTurn(true);
}

void VQUploadingTableView::uploadVideosHasChange() { refreshData(); }

void VQUploadingTableView::uploadFinishWithVideo(const std::shared_ptr<VQUploadVideo>&) { refreshData(); }

void VQUploadingTableView::viewWillAppear() {
    VQUploadBaseTableView::viewWillAppear();
    // This does more than reset the table: for a signed-in user it also resumes the uploads.
    setEdit(false);
    becomeQueueDelegate();
    refreshData();
}

void VQUploadingTableView::viewWillDisappear() {
    VQUploadBaseTableView::viewWillDisappear();
    // Another object may have become the delegate meanwhile, and its role must not be cleared. The
    // cast brings this to the base type the queue points to, so that the addresses can be
    // compared.
    if (queue()->delegate().get() == static_cast<UploadManagerDelegate*>(this)) queue()->setDelegate({});
}

// MARK: - Edit mode and swipes

void VQUploadingTableView::setEdit(bool editing) {
    if (UploadManager::isLogin()) {
        if (editing)
            pausePassively();
        else
            queue()->resumeAllUploadVideo();
    }
    videoTableView()->setEditing(editing, true);
    // Rows read the edit mode when they are bound, so they need a reload after it changes. The
    // delay lets the animated change go first.
    RunLoop::main().after(
        kEditReloadDelay,
        [weak = weakFromThis<VQUploadingTableView>()] {
            if (auto self = weak.lock()) self->videoTableView()->reloadData();
        },
        this);
}

void VQUploadingTableView::willBeginEditingRowAtIndexPath(TableView& table, IndexPath path) {
    pausePassively();
    if (auto screen = delegate()) screen->statusChangeToEdit(true);
    // The swiped row is left out of the reload so that it keeps its cell during the swipe; its
    // play button and status text are therefore changed by hand below.
    std::vector<IndexPath> others;
    for (const IndexPath& visible : table.indexPathsForVisibleRows())
        if (!(visible == path)) others.push_back(visible);
    table.reloadRowsAtIndexPaths(others, TableViewRowAnimation::None);
    auto cell = std::dynamic_pointer_cast<VQUploadingVideoCell>(table.cellForRowAtIndexPath(path));
    if (!cell) return;
    cell->vPlayBtn()->setHidden(true);
    RunLoop::main().after(
        kSwipeTitleDelay,
        [weak = weakFromThis<VQUploadingTableView>(), weakCell = std::weak_ptr(cell)] {
            auto self = weak.lock();
            auto row = weakCell.lock();
            if (self && row) self->changeCellStatuTitle(*row);
        },
        this);
}

void VQUploadingTableView::didEndEditingRowAtIndexPath(TableView& table, IndexPath path) {
    queue()->resumeAllUploadVideo();
    if (auto screen = delegate()) screen->statusChangeToEdit(false);
    if (auto cell = std::dynamic_pointer_cast<VQUploadingVideoCell>(table.cellForRowAtIndexPath(path)))
        cell->vPlayBtn()->setHidden(false);
}

void VQUploadingTableView::changeCellStatuTitle(VQUploadingVideoCell& cell) {
    if (!VQBaseViewController::isSevenOrLater()) return;
    std::string text = cell.vStatusLabel()->text();
    // Only the word is swapped, so the rest of the text, such as the percent, stays. The prefix
    // constant has to contain the word constant, since replace throws when find returns npos.
    if (text.find(uploads::kUploadingStatePrefix) != std::string::npos)
        text.replace(text.find(uploads::kUploadingWord), std::string(uploads::kUploadingWord).size(),
                     uploads::kPausedWord);
    if (auto at = text.find(uploads::kWaitingState); at != std::string::npos)
        text.replace(at, std::string(uploads::kWaitingState).size(), uploads::kPausedWord);
    cell.vStatusLabel()->setText(text);
}

// MARK: - Taps

void VQUploadingTableView::cellItemClickWithButton(View& button) {
    auto video = recordOf<VQUploadVideo>(button);
    if (!video) return;
    if (button.tag() == kStatusButtonTag) {
        becomeQueueDelegate();
        if (Tools::isNetworkAvailable())
            queue()->changeVideoStatus(video);
        else
            Tools::showToastInWindow(Bundle::main()->localizedString("nonetwork"));
    } else if (button.tag() == kPlayButtonTag) {
        if (auto screen = delegate()) screen->playWithUploadVideo(video);
    }
}

void VQUploadingTableView::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    changeVideoStatus(path);
}

void VQUploadingTableView::changeVideoStatus(IndexPath path) {
    becomeQueueDelegate();
    if (auto video = videoAt(path)) queue()->changeVideoStatus(video);
}

void VQUploadingTableView::cameraDidClick(Button&) {
    Analytics::sharedInstance()->event(kCameraEvent);
    auto app = AppContext::shared();
    // The event is recorded even when there is no app context or root controller to present the
    // camera on.
    auto root = app ? app->rootNavigationController() : nullptr;
    if (root) app->presentOnStack(make<VQCameraViewController>(), root);
}

// MARK: - Deleting

void VQUploadingTableView::deleteVideoAtIndexPath(IndexPath path) {
    becomeQueueDelegate();
    auto video = videoAt(path);
    if (!video) return;
    std::weak_ptr<VQUploadingTableView> weak = weakFromThis<VQUploadingTableView>();
    // The first block runs on consent, the second on refusal. The first holds the record, as its
    // index path may be out of date by then, and it deletes through the shared queue even if the
    // list is gone.
    askToDelete(
        [weak, video] {
            queue()->deleteUploadVideo(video);
            Tools::showToastInWindow(uploads::kDeletedToast, 1.0);
            auto self = weak.lock();
            // Before system 7.0 closeCurrentUploading paused the uploads for the question, so
            // either answer resumes them. In edit mode the pause stays until that mode ends.
            if (self && !VQBaseViewController::isSevenOrLater() && !self->videoTableView()->isEditing())
                queue()->resumeAllUploadVideo();
        },
        [weak, path] {
            auto self = weak.lock();
            if (!self || VQBaseViewController::isSevenOrLater() || self->videoTableView()->isEditing()) return;
            queue()->resumeAllUploadVideo();
            if (auto cell = std::dynamic_pointer_cast<VQUploadingVideoCell>(
                    self->videoTableView()->cellForRowAtIndexPath(path)))
                cell->vPlayBtn()->setHidden(false);
        });
    RunLoop::main().after(
        kCloseDelay,
        [weak] {
            if (auto self = weak.lock()) self->closeCurrentUploading();
        },
        this);
}

void VQUploadingTableView::closeCurrentUploading() {
    // From system 7.0 on the swipe itself has paused the uploads.
    if (!VQBaseViewController::isSevenOrLater()) pausePassively();
}

// MARK: - Table

std::shared_ptr<TableViewCell> VQUploadingTableView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = VQUploadingVideoCell::cellForTableView(table);
    // A refresh replaces the sections at once but reloads the table later, so the table may still
    // ask for a section that is gone. The row index is checked in the cell.
    if (path.section < sectionList_.size())
        cell->bindCellWithVideo(sectionList_[path.section]->videosOfSection(), path, table);
    return cell;
}

}  // namespace tavo
