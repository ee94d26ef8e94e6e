/*
 * Builds the placeholder row in code at a fixed 320 by 25, starting with the loading text.
 */
#include "app/discovery/search/VQLoadingCellView.h"

#include "app/discovery/search/SearchTexts.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQLoadingCellView> VQLoadingCellView::fromInterface() {
    auto row = make<VQLoadingCellView>();
    row->setFrame({0, 0, 320, 25});
    row->errorL_ = make<Label>(Rect{15, 0, 290, 25});
    row->errorL_->setFont(Font::systemFont(12));
    row->errorL_->setTextColor(Color::rgb255(150, 150, 160));
    row->errorL_->setText(search::kLoadingText);
    row->addSubview(row->errorL_);
    // Added after the label and as large as the row, so it lies on top and takes taps anywhere.
    row->errorBtn_ = make<Button>(row->bounds());
    row->addSubview(row->errorBtn_);
    return row;
}

}  // namespace tavo
