#pragma once
// The rows of the search screen's suggestion table (reuse identifier "resultCell", no
// selection highlight): a keyword over a dotted line, or the extra last row of the
// history holding the clear-history button, which the screen wires. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class VQSearchSuggestionCell {
public:
    static std::shared_ptr<platform::TableViewCell> keywordCell(const std::string& keyword);
    // The clear-history button, titled by whether there is a history to clear.
    static std::shared_ptr<platform::Button> clearHistoryButton(bool hasHistory);
    static std::shared_ptr<platform::TableViewCell> cellHolding(const std::shared_ptr<platform::Button>& button);
};

}  // namespace tavo
