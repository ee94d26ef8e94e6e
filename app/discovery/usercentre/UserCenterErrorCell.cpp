/*
 * Makes a new row of fixed size with one centred message; it attaches no tap handler, so the list
 * that shows the row has to react to its selection.
 */
#include "app/discovery/usercentre/UserCenterErrorCell.h"

#include "app/discovery/usercentre/UserCenterTexts.h"
#include "platform/ui/Label.h"

namespace tavo {

using namespace platform;

std::shared_ptr<TableViewCell> UserCenterErrorCell::netWorkErrorCell() {
    auto cell = make<TableViewCell>(TableViewCellStyle::Default, "netWorkErrorCell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setFrame({0, 0, 320, kHeight});
    cell->layoutIfNeeded();
    cell->contentView()->setBackgroundColor(Color::hex(0xf2f3f5));
    // Margins of 20 on both sides fill the 320-point width, and the text sits at 80 to 104 of the
    // 220 points.
    auto label = make<Label>(Rect{20, 80, 280, 24});
    label->setText(usercenter::kNetworkErrorText);
    label->setFont(Font::systemFont(15));
    label->setTextColor(Color::hex(0x7a7a7a));
    label->setTextAlignment(TextAlignment::Center);
    cell->contentView()->addSubview(label);
    return cell;
}

}  // namespace tavo
