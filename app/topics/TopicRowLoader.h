#pragma once
// The topic screen's rows laid out by interface files: a reused row of the table, or a new
// one whose file's row view fills its content view, on the screen's grey, without a
// selection look. A file that did not connect every part gives no row (null).

#include <memory>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/TableView.h"

namespace tavo {

// `Cell` names its file's parts complete with isWhole() and hands out its rowView().
template <typename Cell>
std::shared_ptr<Cell> loadTopicRow(platform::TableView& table, double height) {
    if (auto reused = platform::objectCast<Cell>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier)))
        return reused;
    auto cell = platform::make<Cell>();
    if (!platform::InterfaceLoader::load(Cell::kInterfaceName, cell) || !cell->isWhole()) {
        platform::logError("topics", std::string("the interface file ") + Cell::kInterfaceName + " did not load whole");
        return nullptr;
    }
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(platform::Color::rgb255(236, 236, 236));
    cell->setFrame({0, 0, cell->rowView()->frame().width(), height});
    cell->layoutIfNeeded();
    cell->rowView()->setFrame(cell->contentView()->bounds());
    cell->contentView()->addSubview(cell->rowView());
    return cell;
}

}  // namespace tavo
