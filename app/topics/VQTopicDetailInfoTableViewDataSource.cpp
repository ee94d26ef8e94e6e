/*
 * Decides what each row of the topic table is from the data manager's state at the moment of the
 * call. The row count and the row itself are asked for separately, so both methods run the same
 * tests on the manager and its section and their answers agree. A missing table, manager or
 * section falls back to the single loading row. The loading row and the local-videos row report
 * back to this object, while video rows report straight to the detail table.
 */
#include "app/topics/VQTopicDetailInfoTableViewDataSource.h"

#include "app/topics/VQTopicDetailInfoTableView.h"
#include "app/topics/VQTopicVideoCell.h"

namespace tavo {

using namespace platform;

using Manager = VQTopicDetailInfoDataManager;

namespace {
// The data manager's status between an answer and its list being shown.
constexpr unsigned kStatusAnswered = 10002;
}  // namespace

std::size_t VQTopicDetailInfoTableViewDataSource::numberOfRowsInSection(TableView&, std::size_t) {
    auto table = detailInfoTableView_.lock();
    auto manager = table ? table->dataManager() : nullptr;
    if (!manager || manager->hasNoDataToShow()) return 1;
    auto section = manager->currentSectionInfo();
    if (!section) return 1;
    // The user's own videos share one row however many there are: 5 videos with local ones make 6
    // rows, without them 5.
    return section->videos.size() + (manager->hasLocalVideos() ? 1 : 0);
}

std::shared_ptr<TableViewCell> VQTopicDetailInfoTableViewDataSource::loadingCell(TableView& table, unsigned status) {
    auto cell = VQTopicLoadingCell::topicLoadingCellWithTableView(table);
    cell->setDelegate(weakFromThis<VQTopicDetailInfoTableViewDataSource>());
    const auto& statusView = cell->statusView();
    switch (status) {
        case Manager::kStatusLoading: statusView->setLoadingViewHidden(false); break;
        case Manager::kStatusEmpty: statusView->setNoContentViewHidden(false); break;
        case Manager::kStatusFailed: statusView->setNoNetworkViewHidden(false); break;
        case Manager::kStatusShown:
        case kStatusAnswered: statusView->setLoadingViewHidden(true); break;
        default: break;
    }
    return cell;
}

std::shared_ptr<TableViewCell> VQTopicDetailInfoTableViewDataSource::cellForRowAtIndexPath(TableView& table,
                                                                                           IndexPath path) {
    auto detail = detailInfoTableView_.lock();
    auto manager = detail ? detail->dataManager() : nullptr;
    auto section = manager ? manager->currentSectionInfo() : nullptr;
    // Without a manager there is no status to read, so the row shows as loading.
    if (!manager || manager->hasNoDataToShow() || !section)
        return loadingCell(table, manager ? manager->topicDataRequestStatus() : Manager::kStatusLoading);
    const bool hasLocalVideos = manager->hasLocalVideos();
    if (path.row == 0 && hasLocalVideos) {
        auto cell = VQTopicLocalVideoCell::topicLocalVideoCellWithTableView(table);
        if (!cell) return make<TableViewCell>();
        cell->setTopicItem(manager->topicItem());
        cell->setTopicDelegate(weakFromThis<VQTopicDetailInfoTableViewDataSource>());
        // The remembered card is handed over on each build, so a reload does not lose the user's
        // place.
        cell->reloadCellWithVideos(section->localVideos, path, &table, vmd5OflocatedVideo_);
        return cell;
    }
    auto cell = VQTopicVideoCell::topicVideoCellWithTableView(table);
    if (!cell) return make<TableViewCell>();
    cell->setTopicItem(manager->topicItem());
    cell->setTopicDelegate(std::weak_ptr<TopicCellDelegate>(detail));
    // The row number goes in unshifted together with the flag, because a local row at 0 pushes the
    // list down by one: row 3 then stands for videos[2].
    cell->reloadCellWithVideos(section->videos, path, hasLocalVideos, &table);
    return cell;
}

void VQTopicDetailInfoTableViewDataSource::noContentRefreshData() {
    if (auto table = detailInfoTableView_.lock()) table->refreshTopicVideos();
}

}  // namespace tavo
