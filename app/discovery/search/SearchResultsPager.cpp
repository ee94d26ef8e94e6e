/*
 * Holds the paging, sort and load state of the running search and builds the requests that move it
 * on. The tag userInfoFor puts on a request is what isCurrent later compares with the live state,
 * so the two must change together. An answer goes to takeVideos before reloadNormalData, because
 * the first empties the list on page 0 and the second only appends.
 */
#include "app/discovery/search/SearchResultsPager.h"

#include <algorithm>

namespace tavo {

using namespace platform;

namespace {
constexpr int kFirstSort = VQNormalSectionV::kAll;
// Counts the sorts by subtraction, so the codes from kAll to kDuration must stay consecutive with
// these two at the ends.
constexpr int kSorts = VQNormalSectionV::kDuration - kFirstSort + 1;
}  // namespace

// The old videos and totals stay in place here; the list is emptied by takeVideos on page 0 or by
// clearVideos.
void SearchResultsPager::begin() {
    ++searchNumber_;
    isHasNormalData_ = kLoading;
    isHasImportantData_ = kLoading;
    pageNumber_ = 0;
    sortCacheArray_.clear();
    currentSort_ = VQNormalSectionV::kAll;
    seriesVideoPage_ = 0;
}

Dictionary SearchResultsPager::userInfoFor(const std::string& keyword, int sort, std::int64_t page) const {
    return {{"keyword", keyword}, {"sort", sort}, {"page", page}, {"search", searchNumber_}};
}

bool SearchResultsPager::isCurrent(const Dictionary& userInfo, const std::string& keyword) const {
    if (userInfo.get("search").integerValue() != searchNumber_ || userInfo.get("keyword").stringValue() != keyword)
        return false;
    // Series cards do not depend on the video sort or page, so a sort change or load-more while
    // they are on their way must not discard them.
    if (userInfo.get("protocol").stringValue() == kSeriesType) return true;
    return userInfo.get("sort").integerValue() == currentSort_ && userInfo.get("page").integerValue() == pageNumber_;
}

void SearchResultsPager::askVideos(ProtocolTools& protocol, const std::string& keyword, int sort,
                                   std::int64_t page) const {
    // The server is asked by item offset, not page number: page 2 starts at "60".
    protocol.getSearchVideoWith(Value(keyword), sort, Value(std::to_string(page * kPageSize)),
                                userInfoFor(keyword, sort, page));
}

void SearchResultsPager::askSeries(ProtocolTools& protocol, const std::string& keyword) const {
    protocol.getSearchSeriesVideoWith(Value(keyword), Value("all"),
                                      Value(std::to_string(seriesVideoPage_ * kSeriesPageSize)),
                                      userInfoFor(keyword, currentSort_, pageNumber_));
}

const Array* SearchResultsPager::takeVideos(const Dictionary& result) {
    num_ = result.get("num").integerValue();
    if (currentSort_ == VQNormalSectionV::kAll) resultNum_ = num_;
    if (pageNumber_ == 0) normalShowArray_.clear();
    const Value& data = result.get("data");
    // The pointer reaches into `result`, so it must be used while that dictionary is alive.
    if (data.isArray() && !data.array().empty()) return &data.array();
    isHasNormalData_ = kEmpty;
    return nullptr;
}

void SearchResultsPager::reloadNormalData(const Array& list) {
    isHasNormalData_ = kHasData;
    normalShowArray_.insert(normalShowArray_.end(), list.begin(), list.end());
}

// The pointer aims into sortCacheArray_, so begin() or a later cacheSortData can invalidate it.
const Array* SearchResultsPager::cachedFirstPage(int sort) const {
    for (const auto& [code, list] : sortCacheArray_)
        if (code == sort) return &list;
    return nullptr;
}

void SearchResultsPager::cacheSortData(const Array& list) {
    if (sortCacheArray_.empty()) {
        sortCacheArray_.emplace_back(currentSort_, list);
        return;
    }
    if (pageNumber_ == 0 && !cachedFirstPage(currentSort_)) sortCacheArray_.emplace_back(currentSort_, list);
}

bool SearchResultsPager::checkData() const {
    const Array* cached = cachedFirstPage(currentSort_);
    return cached && !cached->empty();
}

bool SearchResultsPager::offersMore() const {
    const auto shown = static_cast<std::int64_t>(normalShowArray_.size());
    // 30 shown of 75 offers more; 60 of 60 does not, nor does a short list of 12 of 40.
    return shown < num_ && shown >= kPageSize;
}

const Array* SearchResultsPager::selectSort(int sort) {
    pageNumber_ = 0;
    currentSort_ = sort;
    const Array* cached = cachedFirstPage(sort);
    return cached && !cached->empty() ? cached : nullptr;
}

int SearchResultsPager::sortAfter(int step) const {
    // The remainder of a negative number is negative in C++, hence the added kSorts: one step back
    // from the first of four gives -1, then 3, the last sort.
    return kFirstSort + ((currentSort_ - kFirstSort + step) % kSorts + kSorts) % kSorts;
}

void SearchResultsPager::pageBack() { pageNumber_ = std::max(0, pageNumber_ - 1); }

void SearchResultsPager::videosFailed() {
    pageBack();
    isHasNormalData_ = kFailed;
}

std::int64_t SearchResultsPager::firstSeriesCount(std::int64_t held, std::int64_t total) {
    // 3 cards held of 12 count as 3, while a full page of 5 counts as 12.
    return held <= 4 && held < total ? held : total;
}

bool SearchResultsPager::loadingSettled() const {
    // One part with data is enough; if one failed or is empty, the other is still waited for.
    return isHasImportantData_ == kHasData || isHasNormalData_ == kHasData ||
           (isHasImportantData_ != kLoading && isHasNormalData_ != kLoading);
}

}  // namespace tavo
