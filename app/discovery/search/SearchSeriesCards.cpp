#include "app/discovery/search/SearchSeriesCards.h"

#include <algorithm>

namespace tavo {

using namespace platform;

SearchSeriesCards::Landing SearchSeriesCards::seriesArrived(const Dictionary& result, std::int64_t start) {
    const Value& data = result.get("data");
    if (!data.isArray() || data.array().empty()) {
        if (start != 0 && results_.importantShow()) {
            // No more cards after all: the stack counts what it holds and the button goes.
            pager_.setIsHasImportantData(SearchResultsPager::kHasData);
            results_.countHeldCards();
            return Landing::kNoMore;
        }
        results_.dropImportantShow();
        pager_.setIsHasImportantData(SearchResultsPager::kEmpty);
        return Landing::kNone;
    }
    pager_.seriesPageArrived();
    // A page is asked kSeriesPageSize cards at a time: the cards of a broken server's longer
    // answer past it are not of that page and are left out, so that "展开更多" never builds
    // thousands of cards (and asks for their covers) at once.
    const Array& answered = data.array();
    const auto taken = static_cast<std::ptrdiff_t>(
        std::min(answered.size(), static_cast<std::size_t>(SearchResultsPager::kSeriesPageSize)));
    const Array cards(answered.begin(), answered.begin() + taken);
    std::int64_t count = result.get("num").integerValue();
    if (start == 0 || !results_.importantShow()) {
        initImportantShow();
        count = SearchResultsPager::firstSeriesCount(static_cast<std::int64_t>(cards.size()), count);
    }
    pager_.setIsHasImportantData(SearchResultsPager::kHasData);
    results_.appendCards(cards, count);
    return Landing::kAdded;
}

void SearchSeriesCards::seriesFailed(std::int64_t start) {
    if (start != 0 && results_.importantShow()) {
        pager_.setIsHasImportantData(SearchResultsPager::kHasData);
        results_.reloadCards();
        return;
    }
    initImportantShow();
    results_.hideImportantShow();
    pager_.setIsHasImportantData(SearchResultsPager::kFailed);
}

}  // namespace tavo
