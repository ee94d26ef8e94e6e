/*
 * Fills a table row with up to two tag chips and sends taps on their buttons to the page that owns
 * the row. Cells are reused, so each fill resets visibility, text, stored tag and tap handler.
 */
#include "app/discovery/tags/VQSubscriptionCell.h"

#include "app/discovery/tags/VQSubscriptionBaseView.h"
#include "app/services/ButtonAdditional.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQSubscriptionCell> VQSubscriptionCell::cellForTableView(TableView& table) {
    if (auto reused =
            std::dynamic_pointer_cast<VQSubscriptionCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    auto cell = make<VQSubscriptionCell>();
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    return cell;
}

void VQSubscriptionCell::resetCell() {
    if (itemView1_) itemView1_->setHidden(false);
    if (itemView2_) itemView2_->setHidden(true);
}

std::shared_ptr<VQSubscriptionTagView> VQSubscriptionCell::chipAt(std::shared_ptr<VQSubscriptionTagView>& chip,
                                                                  double x) {
    if (!chip) {
        chip = VQSubscriptionTagView::sharedSubscriptionTagView();
        chip->setFrame(
            {x, kChipY, VQSubscriptionTagView::getDefaultWidth(), VQSubscriptionTagView::getDefaultHeight()});
        contentView()->addSubview(chip);
    }
    return chip;
}

void VQSubscriptionCell::reloadCellWithVideos(const VQSubscriptionTag::List& tags, IndexPath path, TableView& table) {
    resetCell();
    // With three tags, row 1 starts at index 2: the left chip takes tags[2], and since 3 is not
    // below 3 the right chip stays hidden.
    const std::size_t first = path.row * 2;
    if (first < tags.size()) tagToView(*chipAt(itemView1_, kFirstChipX), tags[first], table);
    if (first + 1 < tags.size())
        tagToView(*chipAt(itemView2_, Screen::bounds().width() / 2 + 5), tags[first + 1], table);
}

void VQSubscriptionCell::tagToView(VQSubscriptionTagView& chip, const std::shared_ptr<VQSubscriptionTag>& tag,
                                   TableView& table) {
    // Undoes the hiding done by resetCell, which the second chip needs.
    chip.setHidden(false);
    chip.nameLabel()->setText(tag->name().value_or(""));
    const auto& button = chip.controlBtn();
    button->setEnabled(true);
    // The tap handler receives only the button, so the tag travels with it.
    ButtonAdditional::setUserInfo(*button, Dictionary{{"tag", Value(std::static_pointer_cast<Object>(tag))}});
    chip.resetControlBtnWithTag(table.tag() == VQSubscriptionTagView::kDeleteTag ? VQSubscriptionTagView::kDeleteTag
                                                                                 : VQSubscriptionTagView::kAddTag);
    // Without this, a reused row would report one tap several times, once per earlier fill.
    button->removeTarget(nullptr, ControlEventTouchUpInside);
    // The page is captured as it is now, so bindBaseTableView has to run before the row is filled.
    button->addTarget(
        this,
        [weak = baseView_](Control& sender) {
            if (auto page = weak.lock()) page->cellClickWithSender(static_cast<Button&>(sender));
        },
        ControlEventTouchUpInside);
}

}  // namespace tavo
