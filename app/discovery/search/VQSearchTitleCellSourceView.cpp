/*
 * Shows a card's source sites in a table and reports the chosen row to the delegate. The owner
 * builds it with fromInterface(), connects the table with initUI(), hands over the sources,
 * reloads the table and sets the height from heightFor(). Taps end in choose(), which hides the
 * picker before it calls the delegate.
 */
#include "app/discovery/search/VQSearchTitleCellSourceView.h"

#include <algorithm>

#include "app/services/Tools.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQSearchTitleCellSourceView> VQSearchTitleCellSourceView::fromInterface() {
    auto picker = make<VQSearchTitleCellSourceView>();
    picker->setFrame({0, 0, kWidth, kRowHeight * kMaxVisibleRows});
    picker->setBackgroundColor(Color::whiteColor());
    picker->setCornerRadius(4);
    picker->setClipsToBounds(true);
    picker->sourceTV_ = make<TableView>(picker->bounds());
    // The table follows the picker when the card sets its final height.
    picker->sourceTV_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    picker->sourceTV_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    picker->addSubview(picker->sourceTV_);
    return picker;
}

VQSearchTitleCellSourceView::~VQSearchTitleCellSourceView() {
    if (sourceTV_) {
        sourceTV_->setDataSource({});
        sourceTV_->setDelegate({});
    }
}

void VQSearchTitleCellSourceView::initUI() {
    sourceTV_->setDataSource(weakFromThis<VQSearchTitleCellSourceView>());
    sourceTV_->setDelegate(weakFromThis<VQSearchTitleCellSourceView>());
}

// Two sources give 3 * 29 = 87 points; five or more give the limit of 6 * 29 = 174.
double VQSearchTitleCellSourceView::heightFor(std::size_t sources) {
    return kRowHeight * static_cast<double>(std::min(sources + 1, kMaxVisibleRows));
}

std::size_t VQSearchTitleCellSourceView::numberOfRowsInSection(TableView&, std::size_t) { return sourceArray_.size(); }

std::shared_ptr<TableViewCell> VQSearchTitleCellSourceView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, kCellIdentifier);
    // Set for reused cells as well as new ones; the text must be replaced, as a reused cell still
    // shows another row's site.
    cell->setSelectionStyle(TableViewCellSelectionStyle::Gray);
    const auto& label = cell->textLabel();
    label->setFont(Font::boldSystemFont(11));
    label->setTextColor(Color::rgb255(128, 128, 128));
    label->setTextAlignment(TextAlignment::Center);
    label->setText(Tools::changeWorld(sourceArray_[path.row]["site"].stringValue()));
    return cell;
}

double VQSearchTitleCellSourceView::heightForRowAtIndexPath(TableView&, IndexPath) { return kRowHeight; }

void VQSearchTitleCellSourceView::didSelectRowAtIndexPath(TableView&, IndexPath path) { choose(path.row); }

void VQSearchTitleCellSourceView::didClickCell(Button& sender) {
    // A negative tag would turn into a huge row number in the cast.
    if (sender.tag() >= 0) choose(static_cast<std::size_t>(sender.tag()));
}

// The delegate call has to stay last: the card drops its pointer to this picker during it, so no
// member may be touched afterwards.
void VQSearchTitleCellSourceView::choose(std::size_t row) {
    if (row >= sourceArray_.size()) return;
    setHidden(true);
    if (auto delegate = delegate_.lock()) delegate->onClickSourceTV(row);
}

}  // namespace tavo
