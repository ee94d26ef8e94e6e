#pragma once
// The series part of a search: the answers and failures of the series requests applied to
// the pager's series state and to the stack of series cards at the head of the results
// table. The screen then does what the outcome asks of the whole table. Main thread only.

#include <cstdint>
#include <memory>

#include "app/discovery/search/SearchResultsList.h"
#include "app/discovery/search/SearchResultsPager.h"
#include "app/discovery/search/VQSearchImportantShowDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class SearchSeriesCards {
public:
    // What an answer did: no more cards for a later page, no cards at all for the search,
    // or cards added.
    enum class Landing { kNoMore, kNone, kAdded };

    // The pager and the list are the screen's, which outlive this; new stacks report to
    // `delegate` and open their videos from `parent`.
    SearchSeriesCards(SearchResultsPager& pager, SearchResultsList& results,
                      std::weak_ptr<VQSearchImportantShowDelegate> delegate,
                      std::weak_ptr<platform::ViewController> parent)
        : pager_(pager), results_(results), delegate_(std::move(delegate)), parent_(std::move(parent)) {}

    // A new, empty stack in place of the old one, not yet shown.
    void initImportantShow() { results_.initImportantShow(delegate_, parent_); }
    // The answer for the page from `start`.
    Landing seriesArrived(const platform::Dictionary& result, std::int64_t start);
    // A failed request for the page from `start`: a later page keeps the cards shown and
    // the button asks again; a first page leaves an empty stack out of the table.
    void seriesFailed(std::int64_t start);

private:
    SearchResultsPager& pager_;
    SearchResultsList& results_;
    std::weak_ptr<VQSearchImportantShowDelegate> delegate_;
    std::weak_ptr<platform::ViewController> parent_;
};

}  // namespace tavo
