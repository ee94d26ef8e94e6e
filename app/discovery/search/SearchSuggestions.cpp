/*
 * Fills one array from either the stored history or a server answer, with isReloadHistoryWords_
 * telling which. The text sent along by ask comes back in the user-info, where takeAnswer compares
 * it with the field.
 */
#include "app/discovery/search/SearchSuggestions.h"

#include "app/discovery/search/VQSearchHistory.h"

namespace tavo {

using namespace platform;

void SearchSuggestions::showHistory() {
    keywordsArray_.clear();
    for (const std::string& word : VQSearchHistory::words()) keywordsArray_.emplace_back(word);
    isReloadHistoryWords_ = true;
}

bool SearchSuggestions::clearHistory() {
    if (!VQSearchHistory::clear()) return false;
    keywordsArray_.clear();
    isReloadHistoryWords_ = true;
    return true;
}

void SearchSuggestions::ask(ProtocolTools& protocol, const std::string& text) {
    protocol.getSearchTips(Value(text), {{"keyword", text}});
}

bool SearchSuggestions::takeAnswer(const Dictionary& result, const Dictionary& userInfo, const std::string& fieldText) {
    if (userInfo.get("keyword").stringValue() != fieldText) return false;
    const Value& data = result.get("data");
    // An answer without a list empties the rows, so suggestions for an earlier text do not linger.
    keywordsArray_ = data.isArray() ? data.array() : Array();
    isReloadHistoryWords_ = false;
    return true;
}

std::string SearchSuggestions::keywordAt(std::size_t row) const {
    // `row` must satisfy isKeywordRow: the clear-history row has no entry here.
    const Value& entry = keywordsArray_[row];
    return entry.isText() ? entry.stringValue() : entry["keyword"].stringValue();
}

}  // namespace tavo
