/*
 * Builds the rows in code, with a new cell at each call. The button row takes two steps, first the
 * button and then a cell to hold it, so the caller can attach its action in between.
 */
#include "app/discovery/search/VQSearchSuggestionCell.h"

#include "app/discovery/search/SearchTexts.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

using namespace platform;

namespace {
std::shared_ptr<TableViewCell> emptyCell() {
    auto cell = make<TableViewCell>(TableViewCellStyle::Default, "resultCell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    return cell;
}
}  // namespace

std::shared_ptr<TableViewCell> VQSearchSuggestionCell::keywordCell(const std::string& keyword) {
    auto cell = emptyCell();
    auto line = make<ImageView>(Rect{0, 32, 315, 1});
    line->setImage(imageNamed("search_dottedline.png"));
    // Without the image, the one-point view is filled with grey, so the row keeps a visible
    // separator.
    line->setBackgroundColor(line->image() ? Color::clear() : Color::rgb255(230, 230, 230));
    // The label fills the first 32 points and the line takes the next one, so a row needs 33 to
    // show both.
    auto label = make<Label>(Rect{15, 0, 290, 32});
    label->setFont(Font::boldSystemFont(12));
    label->setTextColor(Color::rgb255(92, 92, 92));
    label->setText(keyword);
    cell->contentView()->addSubview(label);
    cell->contentView()->addSubview(line);
    return cell;
}

std::shared_ptr<Button> VQSearchSuggestionCell::clearHistoryButton(bool hasHistory) {
    auto button = make<Button>(Rect{0, 0, 320, 30});
    button->setBackgroundColor(Color::whiteColor());
    button->setFont(Font::boldSystemFont(13));
    button->setTitleColor(Color::rgb255(170, 170, 183));
    // Only the title depends on the history; the button stays enabled either way, so its handler
    // has to cope with an empty history.
    button->setTitle(hasHistory ? search::kCleanHistoryTitle : search::kNoHistoryText);
    return button;
}

std::shared_ptr<TableViewCell> VQSearchSuggestionCell::cellHolding(const std::shared_ptr<Button>& button) {
    auto cell = emptyCell();
    cell->contentView()->addSubview(button);
    return cell;
}

}  // namespace tavo
