#pragma once
// The search screen's input flow: the title bar's field as the user types, the suggestion
// table under it (the history while the field is empty, the server's suggestions
// otherwise), the search/cancel button, the return key and the clear buttons. A keyword
// given here goes to the screen as a search. The screen stays the delegate of the field
// and of the suggestion table and passes their events on. Main thread only.

#include <cstddef>
#include <memory>
#include <string>

#include "app/discovery/search/SearchInputDelegate.h"
#include "app/discovery/search/SearchSuggestions.h"
#include "app/discovery/search/VQSearchTitleBar.h"
#include "app/services/ProtocolTools.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace tavo {

class SearchInputController {
public:
    static constexpr std::size_t kInputLimit = 20;  // UTF-16 units
    static constexpr double kSuggestionRowHeight = 33;

    // `root` is the screen's view, which the suggestion table comes to the front of.
    SearchInputController(std::shared_ptr<VQSearchTitleBar> titleBar, std::shared_ptr<platform::TableView> resultTV,
                          std::shared_ptr<platform::View> root, std::shared_ptr<ProtocolTools> protocol,
                          std::weak_ptr<SearchInputDelegate> delegate);

    // Every edit, and the start of editing: suggestions for the text, the clear button by
    // its length.
    void textChanged();
    // Suggestions for a non-empty text; the history for an empty one.
    void requestAssociate(const std::string& text);
    // The suggestion table shows while the field is being edited.
    void beginInput();
    void cancleInput();
    void didClearInput();
    void requestHotWords();
    // Searches for the field's text while the suggestions are hidden; always ends the
    // editing.
    void didClickSearchCancelBtn();
    // Clears the stored history; false when there was none (then nothing changes).
    bool clearHistory();
    // The return key: a search for any text but a blank one.
    bool textFieldShouldReturn(platform::TextField& field);
    // The input limit: deletions always; other edits while the text holds an emoji, or
    // when the result stays within 20 UTF-16 units. An edit over the limit is refused
    // whole, so no character is ever cut.
    static bool acceptsEdit(const std::string& text, platform::TextRange range, const std::string& replacement);

    // A suggestions answer; one for a text the field no longer holds changes nothing.
    void suggestionsArrived(const platform::Dictionary& result, const platform::Dictionary& userInfo);
    std::size_t numberOfRows() const { return suggestions_.rowCount(); }
    std::shared_ptr<platform::TableViewCell> cell(std::size_t row);
    void didSelectRow(std::size_t row);

    const SearchSuggestions& suggestions() const { return suggestions_; }
    const std::shared_ptr<platform::TableView>& resultTV() const { return resultTV_; }
    const std::shared_ptr<VQSearchTitleBar>& titleBar() const { return titleBar_; }

private:
    // The suggestion table reloaded and in front, shown while editing.
    void showSuggestions();
    const std::shared_ptr<platform::TextField>& searchTF() const { return titleBar_->searchTF(); }

    std::shared_ptr<VQSearchTitleBar> titleBar_;  // the screen's views; main thread
    std::shared_ptr<platform::TableView> resultTV_;
    std::shared_ptr<platform::View> root_;
    std::shared_ptr<ProtocolTools> protocol_;  // the screen's request object
    std::weak_ptr<SearchInputDelegate> delegate_;
    SearchSuggestions suggestions_;  // the suggestion table's rows
    std::shared_ptr<platform::Button> cleanSearchHistoryBtn_;
};

}  // namespace tavo
