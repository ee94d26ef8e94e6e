/*
 * Sends each request with the keyword as it stands at that moment, since it is held by reference.
 * A load-more takes two calls in order: beginLoadMore advances the page number, then requestMore
 * asks for that page or takes the step back.
 */
#include "app/discovery/search/SearchPaging.h"

namespace tavo {

void SearchPaging::askFirstPages() {
    pager_.askVideos(protocol_, keyword_, pager_.currentSort(), 0);
    pager_.askSeries(protocol_, keyword_);
}

void SearchPaging::askMoreCards() {
    pager_.askSeries(protocol_, keyword_);
    pager_.setIsHasNormalData(SearchResultsPager::kLoading);
}

void SearchPaging::beginLoadMore() {
    results_.setFooterLoading(true);
    pager_.nextPage();
}

void SearchPaging::requestMore() {
    if (pager_.offersMore()) {
        pager_.askVideos(protocol_, keyword_, pager_.currentSort(), pager_.pageNumber());
    } else {
        pager_.pageBack();  // nothing more to ask: the page was never fetched
        results_.setFooterLoading(false);
    }
}

void SearchPaging::beginRefresh() {
    results_.setHeaderLoading();
    pager_.resetPage();
}

}  // namespace tavo
