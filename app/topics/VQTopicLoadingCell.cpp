/*
 * Makes the row that stands in for a topic's videos and wires its status view to the delegate. The
 * factory takes a row from the table's queue if it can and otherwise builds one that starts out
 * loading.
 */
#include "app/topics/VQTopicLoadingCell.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQTopicLoadingCell> VQTopicLoadingCell::initWithStyle(TableViewCellStyle style,
                                                                      std::string reuseIdentifier) {
    auto cell = make<VQTopicLoadingCell>(style, std::move(reuseIdentifier));
    cell->setFrame({0, 0, 320, getDefaultHeight()});
    cell->statusView_ = VQStatusView::statusViewWithFrame({9, 0, 302, getDefaultHeight()});
    cell->statusView_->setLoadingViewHidden(false);
    // The status view lives inside the cell and runs its block only while it lives.
    cell->statusView_->setTouchEvent([self = cell.get()] {
        // The weak delegate is locked for the length of the call. If it is gone the state stays as
        // it is, because a loading state would have nobody to end it.
        auto receiver = self->delegate();
        if (!receiver) return;
        self->statusView_->setLoadingViewHidden(false);
        receiver->noContentRefreshData();
    });
    cell->addSubview(cell->statusView_);
    return cell;
}

std::shared_ptr<VQTopicLoadingCell> VQTopicLoadingCell::topicLoadingCellWithTableView(TableView& table) {
    // A reused row is handed back without a reset here, so its status and delegate are the
    // caller's to set.
    if (auto cell = std::dynamic_pointer_cast<VQTopicLoadingCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return cell;
    auto cell = initWithStyle(TableViewCellStyle::Default, kIdentifier);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Color::rgb255(236, 236, 236));
    return cell;
}

}  // namespace tavo
