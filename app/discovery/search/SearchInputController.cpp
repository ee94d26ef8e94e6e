/*
 * Turns what happens in the title bar's field into rows of the suggestion table or into a search
 * handed to the delegate. An edit either asks the server, whose answer comes back later through
 * suggestionsArrived, or fills the rows from the history at once; both ways end in
 * showSuggestions, which reveals the table only while the field has the focus. The delegate is
 * held weakly and locked at each use, so a search is dropped once the screen is gone.
 */
#include "app/discovery/search/SearchInputController.h"

#include <algorithm>

#include "app/discovery/search/SearchTexts.h"
#include "app/discovery/search/VQSearchSuggestionCell.h"
#include "app/services/Tools.h"
#include "platform/foundation/Text.h"

namespace tavo {

using namespace platform;

SearchInputController::SearchInputController(std::shared_ptr<VQSearchTitleBar> titleBar,
                                             std::shared_ptr<TableView> resultTV, std::shared_ptr<View> root,
                                             std::shared_ptr<ProtocolTools> protocol,
                                             std::weak_ptr<SearchInputDelegate> delegate)
    : titleBar_(std::move(titleBar)),
      resultTV_(std::move(resultTV)),
      root_(std::move(root)),
      protocol_(std::move(protocol)),
      delegate_(std::move(delegate)) {}

void SearchInputController::textChanged() {
    requestAssociate(searchTF()->text());
    titleBar_->updateClearButton();
}

void SearchInputController::requestAssociate(const std::string& text) {
    if (!text.empty()) {
        // The rows stay as they are until the answer arrives.
        SearchSuggestions::ask(*protocol_, text);
        return;
    }
    suggestions_.showHistory();
    showSuggestions();
}

void SearchInputController::suggestionsArrived(const Dictionary& result, const Dictionary& userInfo) {
    if (suggestions_.takeAnswer(result, userInfo, searchTF()->text())) showSuggestions();
}

void SearchInputController::showSuggestions() {
    resultTV_->reloadData();
    root_->bringSubviewToFront(resultTV_.get());
    beginInput();
}

void SearchInputController::beginInput() {
    // An answer can land after the editing has ended; without this test the table would come up
    // again over the results.
    if (!searchTF()->isFirstResponder()) return;
    resultTV_->setHidden(false);
    titleBar_->showCancelImages();
}

void SearchInputController::cancleInput() {
    searchTF()->resignFirstResponder();
    resultTV_->setHidden(true);
    titleBar_->showSearchImages();
}

bool SearchInputController::acceptsEdit(const std::string& text, TextRange range, const std::string& replacement) {
    if (Tools::stringContainsEmoji(text)) return true;
    if (replacement.empty()) return true;
    const std::size_t length = utf16Length(text);
    // Clamped to the text, since these lengths are unsigned and would wrap. With 18 units held and
    // a range of length 5 at 16, min(5, 18 - 16) = 2 units go, so up to 4 new ones fit: 18 - 2 + 4
    // = 20.
    const std::size_t removed = std::min(range.length, length - std::min(range.location, length));
    return length - removed + utf16Length(replacement) <= kInputLimit;
}

bool SearchInputController::textFieldShouldReturn(TextField& field) {
    cancleInput();
    // Trimmed for the test only; the delegate gets the text with its spaces.
    if (trimmed(field.text()).empty()) {
        Tools::showToast(search::kEmptyInput, root_);
        return false;
    }
    if (auto delegate = delegate_.lock()) delegate->searchFromInput(field.text(), true);
    return true;
}

void SearchInputController::didClickSearchCancelBtn() {
    // The table's state tells the button's two roles apart, so this test has to come before
    // cancleInput, which hides the table.
    if (resultTV_->isHidden()) {
        const std::string text = searchTF()->text();
        if (text.empty()) {
            Tools::showToastInWindow(search::kEmptyInput);
        } else if (auto delegate = delegate_.lock()) {
            titleBar_->clearInputBtn()->setHidden(false);
            delegate->searchFromInput(text, false);
        }
    }
    cancleInput();
}

void SearchInputController::didClearInput() {
    searchTF()->setText("");
    searchTF()->becomeFirstResponder();
    titleBar_->updateClearButton();
    // Brings back the history rows; the focus has to be taken before this, or beginInput would
    // leave the table hidden.
    requestAssociate("");
    requestHotWords();
}

void SearchInputController::requestHotWords() { protocol_->getKeyWords(); }

bool SearchInputController::clearHistory() {
    if (!suggestions_.clearHistory()) return false;
    resultTV_->reloadData();
    return true;
}

std::shared_ptr<TableViewCell> SearchInputController::cell(std::size_t row) {
    if (suggestions_.isKeywordRow(row)) return VQSearchSuggestionCell::keywordCell(suggestions_.keywordAt(row));
    cleanSearchHistoryBtn_ = VQSearchSuggestionCell::clearHistoryButton(!suggestions_.keywordsArray().empty());
    // The handler captures a copy of the weak delegate, so a button that outlives the screen
    // neither keeps it alive nor calls into it.
    cleanSearchHistoryBtn_->addTarget(
        this,
        [delegate = delegate_](Control&) {
            if (auto screen = delegate.lock()) screen->didClickCleanSearchHistoryBtn();
        },
        ControlEventTouchUpInside);
    return VQSearchSuggestionCell::cellHolding(cleanSearchHistoryBtn_);
}

void SearchInputController::didSelectRow(std::size_t row) {
    // The row with the clear button is no keyword, and its button handles the tap itself.
    if (!suggestions_.isKeywordRow(row)) return;
    cancleInput();
    const std::string keyword = suggestions_.keywordAt(row);
    searchTF()->setText(keyword);
    if (auto delegate = delegate_.lock()) delegate->searchFromInput(keyword, true);
}

}  // namespace tavo
