/*
 * Supplies the two-item rows of the guide, reusing a queued cell where there is one and building
 * the views only for a new one. A reused cell keeps its old texts, targets and hidden flags, so
 * the caller must set them all again.
 */
#include "app/discovery/search/VQSearchGuideCell.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQSearchGuideCell> VQSearchGuideCell::cellForTableView(TableView& table) {
    if (auto reused =
            std::dynamic_pointer_cast<VQSearchGuideCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    auto cell = make<VQSearchGuideCell>();
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->build();
    return cell;
}

void VQSearchGuideCell::build() {
    auto item = [&](double x, std::shared_ptr<Label>& label, std::shared_ptr<ImageView>& check,
                    std::shared_ptr<Button>& button) {
        check = make<ImageView>(Rect{x, 5, 15, 15});
        label = make<Label>(Rect{x + 20, 0, 125, kHeight});
        label->setFont(Font::systemFont(13));
        label->setTextColor(Color::rgb255(92, 92, 92));
        // The buttons span 10 to 160 and 160 to 310, so they meet without overlapping; added last,
        // each lies over its check mark and label.
        button = make<Button>(Rect{x - 5, 0, 150, kHeight});
        contentView()->addSubview(check);
        contentView()->addSubview(label);
        contentView()->addSubview(button);
    };
    item(15, leftL_, leftCheckIV_, leftBtn_);
    item(165, rightL_, rightCheckIV_, rightBtn_);
}

}  // namespace tavo
