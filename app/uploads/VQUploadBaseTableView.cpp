/*
 * Builds and feeds the parts both upload lists share: the table, the status overlay over it and
 * the API client. Layout creates the table and overlay, and the table then reads its sections and
 * headers from sectionList_ and sectionDateList_, which a subclass fills in matching order before
 * reloading. Deletes and taps are passed to virtual operations that are empty here.
 */
#include "app/uploads/VQUploadBaseTableView.h"

#include "app/kit/ShellKeys.h"
#include "app/services/AlertPresenter.h"
#include "app/uploads/VQDateTableSectionView.h"
#include "app/uploads/VQUploadListCell.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace tavo {

using namespace platform;

// The client exists only if initProtocols ran; it is detached so that it no longer reports to this
// list.
VQUploadBaseTableView::~VQUploadBaseTableView() {
    if (protocols_) protocols_->setDelegate({});
}

// The order matters: both builders size their view from frame(), and the overlay is added last so
// that it lies above the table.
void VQUploadBaseTableView::layoutSubviewsWithFrame(const Rect& frame) {
    setFrame(frame);
    initTableView();
    initStausView();
}

// A repeated layout replaces the old table instead of stacking a second one; the footer is set
// again at the next viewWillAppear.
void VQUploadBaseTableView::initTableView() {
    if (videoTableView_) videoTableView_->removeFromSuperview();
    videoTableView_ = make<TableView>(Rect{0, 0, frame().width(), frame().height()}, TableViewStyle::Plain);
    videoTableView_->setSeparatorStyle(TableViewCellSeparatorStyle::SingleLine);
    videoTableView_->setSeparatorColor(Color::white(240 / 255.0));
    videoTableView_->setDataSource(weakFromThis<VQUploadBaseTableView>());
    videoTableView_->setDelegate(weakFromThis<VQUploadBaseTableView>());
    addSubview(videoTableView_);
}

// The replacement starts afresh: what was shown or hidden on the old overlay is not carried over.
// The tap handler holds the list weakly, as the list owns the overlay and a strong capture would
// form a cycle.
void VQUploadBaseTableView::initStausView() {
    if (statusView_) statusView_->removeFromSuperview();
    statusView_ = VQStatusView::statusViewWithFrame({0, 0, frame().width(), frame().height()});
    statusView_->setTouchEvent([weak = weakFromThis<VQUploadBaseTableView>()] {
        if (auto self = weak.lock()) self->refreshData();
    });
    addSubview(statusView_);
}

void VQUploadBaseTableView::initProtocols() {
    if (protocols_) return;
    protocols_ = ProtocolTools::sharedProtocolTools();
    protocols_->setDelegate(weakFromThis<VQUploadBaseTableView>());
}

void VQUploadBaseTableView::viewWillAppear() {
    if (videoTableView_) setExtraCellLineHidden(*videoTableView_);
}

void VQUploadBaseTableView::setExtraCellLineHidden(TableView& table) {
    auto footer = make<View>();
    footer->setBackgroundColor(Color::clear());
    table.setTableFooterView(footer);
}

void VQUploadBaseTableView::viewWillDisappear() {
    if (statusView_) statusView_->releaseAllSubviews();
}

// This and the next three setters act on the current overlay; a call before the layout is dropped,
// not remembered.
void VQUploadBaseTableView::setNoContentViewHidden(bool hidden) {
    if (statusView_) statusView_->setNoContentViewHidden(hidden);
}

void VQUploadBaseTableView::setNoNetworkViewHidden(bool hidden) {
    if (statusView_) statusView_->setNoNetworkViewHidden(hidden);
}

void VQUploadBaseTableView::setLoadingViewHidden(bool hidden) {
    if (statusView_) statusView_->setLoadingViewHidden(hidden);
}

void VQUploadBaseTableView::setGuideViewHide(bool hidden, std::weak_ptr<VQUploadGuideTarget> sender) {
    if (statusView_) statusView_->setGuideViewHide(hidden, std::move(sender));
}

void VQUploadBaseTableView::cellGestureRecognizer(GestureRecognizer& recognizer) {
    if (!dynamic_cast<LongPressGestureRecognizer*>(&recognizer)) return;
    if (auto view = recognizer.view()) cellItemClickWithButton(*view);
}

// A section past the end has no rows, so a stale index does not read outside the vector.
std::size_t VQUploadBaseTableView::numberOfRowsInSection(TableView&, std::size_t section) {
    return section < sectionList_.size() ? sectionList_[section]->videosOfSection().size() : 0;
}

// The base has no cells to give, so a subclass that fills the sections has to override this.
std::shared_ptr<TableViewCell> VQUploadBaseTableView::cellForRowAtIndexPath(TableView&, IndexPath) { return nullptr; }

double VQUploadBaseTableView::heightForRowAtIndexPath(TableView&, IndexPath) {
    return VQUploadListCell::getDefaultHeight();
}

double VQUploadBaseTableView::heightForHeaderInSection(TableView&, std::size_t) {
    return VQDateTableSectionView::getDefaultHeight();
}

std::shared_ptr<View> VQUploadBaseTableView::viewForHeaderInSection(TableView& table, std::size_t section) {
    auto header = VQDateTableSectionView::sectionViewWithFrame(
        Rect{0, 0, table.frame().width(), VQDateTableSectionView::getDefaultHeight()});
    if (section < sectionList_.size())
        header->changeSectionDate(sectionList_[section]->sectionDate(), headerServerTime(), countsDaysFromServer());
    // `section` indexes the date list as well as sectionList_, so the two must keep the same
    // length and order.
    header->changeHeaderSectionDate(sectionDateList_, section);
    return header;
}

// The row is not removed here; that is up to the subclass's deleteVideoAtIndexPath.
void VQUploadBaseTableView::commitEditingStyle(TableView&, TableViewCellEditingStyle style, IndexPath path) {
    if (style == TableViewCellEditingStyle::Delete) deleteVideoAtIndexPath(path);
}

// Clears the highlight, which would otherwise stay on the tapped row; a subclass that reacts to
// row taps overrides this.
void VQUploadBaseTableView::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
}

// Deletes nothing itself: the caller puts the deletion in `confirmed`, and may leave `cancelled`
// empty if there is nothing to undo.
void VQUploadBaseTableView::askToDelete(std::function<void()> confirmed, std::function<void()> cancelled) {
    AlertPresenter::present(AlertPrompt{"", uploads::kDeleteQuestion, shell::kConfirmTitle, shell::kCancelTitle,
                                        std::move(confirmed), std::move(cancelled)});
}

}  // namespace tavo
