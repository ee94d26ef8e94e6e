#include "app/topics/VQTopicLoadingCell.h"

namespace tavo {

using namespace platform;

VQTopicLoadingCell::VQTopicLoadingCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    setFrame({0, 0, 320, getDefaultHeight()});
    statusView_ = VQStatusView::statusViewWithFrame({9, 0, 302, getDefaultHeight()});
    statusView_->setLoadingViewHidden(false);
    // The status view lives inside the cell and runs its block only while it lives.
    statusView_->setTouchEvent([this] {
        auto receiver = delegate();
        if (!receiver) return;
        statusView_->setLoadingViewHidden(false);
        receiver->noContentRefreshData();
    });
    addSubview(statusView_);
}

std::shared_ptr<VQTopicLoadingCell> VQTopicLoadingCell::topicLoadingCellWithTableView(TableView& table) {
    if (auto cell = std::dynamic_pointer_cast<VQTopicLoadingCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return cell;
    auto cell = make<VQTopicLoadingCell>(TableViewCellStyle::Default, kIdentifier);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Color::rgb255(236, 236, 236));
    return cell;
}

}  // namespace tavo
