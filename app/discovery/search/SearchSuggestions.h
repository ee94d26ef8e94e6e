#pragma once
// The rows of the search screen's suggestion table, without their cells: the search
// history while the field is empty (then one extra last row holds the clear-history
// button), the server's suggestions for the text otherwise. A suggestions answer counts
// only while the field still holds the text it was asked for, so a late answer for an
// earlier text never replaces the current ones. Main thread only.

#include <cstddef>
#include <string>

#include "app/services/ProtocolTools.h"
#include "platform/foundation/Value.h"

namespace tavo {

class SearchSuggestions {
public:
    static constexpr const char* kTipsType = "get_search_tips";

    // The stored history, newest first.
    void showHistory();
    // Clears the stored history; false when there was none (then nothing changes).
    bool clearHistory();
    // Asks the server's suggestions for a non-empty text.
    static void ask(ProtocolTools& protocol, const std::string& text);
    // A suggestions answer while the field holds `fieldText`; false when it came too late.
    bool takeAnswer(const platform::Dictionary& result, const platform::Dictionary& userInfo,
                    const std::string& fieldText);

    // Entries, plus the clear-history row in history mode.
    std::size_t rowCount() const { return keywordsArray_.size() + (isReloadHistoryWords_ ? 1 : 0); }
    bool isKeywordRow(std::size_t row) const { return row < keywordsArray_.size(); }
    // The text of an entry: the entry, or its "keyword".
    std::string keywordAt(std::size_t row) const;

    const platform::Array& keywordsArray() const { return keywordsArray_; }
    bool isReloadHistoryWords() const { return isReloadHistoryWords_; }

private:
    platform::Array keywordsArray_;  // texts or {"keyword"} dictionaries
    bool isReloadHistoryWords_ = false;
};

}  // namespace tavo
