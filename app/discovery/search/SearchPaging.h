#pragma once
// The requests of a search's results, sent through the screen's request object for the
// keyword searched: the first pages of a search, a sort and the next series cards, and the
// paging of the videos by the pull-down refresh and the pull-up load-more. Main thread only.

#include <memory>
#include <string>

#include "app/discovery/search/SearchResultsList.h"
#include "app/discovery/search/SearchResultsPager.h"
#include "app/services/ProtocolTools.h"

namespace tavo {

class SearchPaging {
public:
    // All four are the screen's, which outlive this.
    SearchPaging(SearchResultsPager& pager, SearchResultsList& results, ProtocolTools& protocol,
                 const std::string& keyword)
        : pager_(pager), results_(results), protocol_(protocol), keyword_(keyword) {}

    // The first page of videos in the current sort and the first series cards.
    void askFirstPages();
    // The first page of videos in `sort`.
    void askSort(int sort) { pager_.askVideos(protocol_, keyword_, sort, 0); }
    // The next series cards; the videos count as loading meanwhile.
    void askMoreCards();
    // The list pulled up past its end: the footer loads and the page number moves on.
    void beginLoadMore();
    // The next page while the pager offers more; otherwise the page goes back, never
    // fetched, and the footer stops loading.
    void requestMore();
    // The list pulled down: the header loads and the paging starts over.
    void beginRefresh();

private:
    SearchResultsPager& pager_;
    SearchResultsList& results_;
    ProtocolTools& protocol_;
    const std::string& keyword_;  // the screen's `currentSearchStr`
};

}  // namespace tavo
