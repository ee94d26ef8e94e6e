/*
 * Answers the table's questions about heights and the section header, and turns a change of sort
 * into a fresh load. The detail table is held weakly and looked up on each call, so after
 * clearDelegates scroll events go nowhere and a sort change does nothing. The chosen sort is
 * stored on the video table itself through TableViewAdditional.
 */
#include "app/topics/VQTopicDetailInfoTableViewDelegate.h"

#include "app/services/TableViewAdditional.h"
#include "app/topics/VQTopicDetailInfoTableView.h"
#include "app/topics/VQTopicLoadingCell.h"
#include "app/topics/VQTopicLocalVideoCell.h"
#include "app/topics/VQTopicVideoCell.h"

namespace tavo {

using namespace platform;

bool VQTopicDetailInfoTableViewDelegate::isCollectTopic() const {
    auto table = detailInfoTableView_.lock();
    return table && table->topicVideoType() == VQTopicDetailInfoTableView::kCollectTopic;
}

double VQTopicDetailInfoTableViewDelegate::heightForRowAtIndexPath(TableView&, IndexPath path) {
    auto table = detailInfoTableView_.lock();
    auto manager = table ? table->dataManager() : nullptr;
    if (!manager || manager->hasNoDataToShow()) return VQTopicLoadingCell::getDefaultHeight();
    // Row 0 is the local-videos row only while such videos exist; otherwise it is an ordinary
    // video row.
    if (path.row == 0 && manager->hasLocalVideos()) return VQTopicLocalVideoCell::getDefaultHeight();
    return VQTopicVideoCell::getDefaultHeight();
}

double VQTopicDetailInfoTableViewDelegate::heightForHeaderInSection(TableView&, std::size_t) {
    return isCollectTopic() ? VQTopicTypeSectionView::getSectionViewHeight() : 0;
}

std::shared_ptr<View> VQTopicDetailInfoTableViewDelegate::viewForHeaderInSection(TableView& table,
                                                                                 std::size_t section) {
    // Stored before the early return, so scrollToSectionView gets its table even for a topic
    // without sort tabs.
    videoTableView_ = table.weakFromThis<TableView>();
    if (section != 0 || !isCollectTopic()) return nullptr;
    if (!sectionView_) {
        sectionView_ = VQTopicTypeSectionView::topicTypeSectionView();
        // The first sort is set before the block is attached, so this setup cannot start a reload.
        sectionView_->setVideoSortType(VQTopicTypeSectionView::kSortLatest);
        // This object owns the tab view, so a strong capture here would keep both alive for ever.
        sectionView_->setSortTypeChangeBlock(
            [weak = weakFromThis<VQTopicDetailInfoTableViewDelegate>()](unsigned sortType, bool refresh) {
                if (auto self = weak.lock()) self->sortTypeChanged(sortType, refresh);
            });
    }
    return sectionView_;
}

void VQTopicDetailInfoTableViewDelegate::sortTypeChanged(unsigned sortType, bool refresh) {
    auto table = detailInfoTableView_.lock();
    auto manager = table ? table->dataManager() : nullptr;
    if (!manager) return;
    const auto& list = *table->videoTableView();
    if (!refresh) {
        // A report of the sort already stored is dropped; a refresh skips this test, as it is
        // meant to reload the same tab.
        if (static_cast<int>(sortType) == TableViewAdditional::tableViewTabType(list)) return;
        TableViewAdditional::setTableViewTabType(list, static_cast<std::int32_t>(sortType));
    }
    // Cancelling has to come before the new request, or it would cancel that one too. The flag
    // then brings the table back to its loading row, and the player stops because its row is about
    // to go.
    manager->cancelAllOperations();
    manager->setHasNoDataToShowFlag(true);
    if (table->playManager()) table->playManager()->stopPlayer();
    if (refresh)
        table->refreshData();
    else
        table->refreshTopicVideos();
}

void VQTopicDetailInfoTableViewDelegate::scrollToSectionView() {
    auto table = videoTableView_.lock();
    // Scrolling to row 0 needs that row to exist.
    if (!table || table->numberOfSections() == 0 || table->numberOfRowsInSection(0) == 0) return;
    const auto& header = table->tableHeaderView();
    const double headerBottom = header ? header->frame().y() + header->frame().height() : 0;
    // Jumps only when the list has scrolled past the header: with a header bottom of 344, an
    // offset of 500 jumps and one of 100 stays, so a user still reading the header is not moved.
    if (table->contentOffset().y > headerBottom)
        table->scrollToRowAtIndexPath({0, 0}, TableViewScrollPosition::Top, false);
}

void VQTopicDetailInfoTableViewDelegate::scrollViewDidScroll(ScrollView& scrollView) {
    if (auto table = detailInfoTableView_.lock()) table->scrollViewDidScroll(scrollView);
}

void VQTopicDetailInfoTableViewDelegate::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
    if (auto table = detailInfoTableView_.lock()) table->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void VQTopicDetailInfoTableViewDelegate::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    if (auto table = detailInfoTableView_.lock()) table->scrollViewDidEndDecelerating(scrollView);
}

}  // namespace tavo
