#pragma once
// What the search screen shows of one search, without its views: the video results in
// pages of 30 under four sort orders with the first page of each sort kept for the search,
// the series cards asked 5 at a time, the state of both, and the check that keeps late
// answers out. The screen owns one, asks through it and hands it the answers; it draws
// what the pager holds. Main thread only.
//
// Every results request carries in its user-info the keyword, the sort, the page and the
// number of the search it belongs to, and an answer counts only while the screen still
// wants exactly that: a late answer for an older keyword, sort or page, or of a search
// started again, is dropped. A series answer need only belong to the search and keyword.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/discovery/search/VQNormalSectionV.h"
#include "app/services/ProtocolTools.h"
#include "platform/foundation/Value.h"

namespace tavo {

class SearchResultsPager {
public:
    enum DataState { kEmpty = -1, kFailed = 0, kLoading = 1, kHasData = 2 };
    static constexpr std::int64_t kPageSize = 30;
    static constexpr std::int64_t kSeriesPageSize = 5;
    static constexpr const char* kVideosType = "get_search_videos";
    static constexpr const char* kSeriesType = "get_search_series_videos";

    // A new search: answers of the earlier ones become late; both parts loading, page 0,
    // sort "all", the sort cache emptied, no series page received.
    void begin();

    // The requests, through the screen's request object.
    void askVideos(ProtocolTools& protocol, const std::string& keyword, int sort, std::int64_t page) const;
    void askSeries(ProtocolTools& protocol, const std::string& keyword) const;
    // The user-info of a results request of the current search.
    platform::Dictionary userInfoFor(const std::string& keyword, int sort, std::int64_t page) const;
    // Whether an answer (or a failure) with this user-info is for what the screen wants now.
    bool isCurrent(const platform::Dictionary& userInfo, const std::string& keyword) const;

    // A videos answer: keeps its total (the count shown follows the answers under "all")
    // and empties the list for a first page. Gives the answer's videos, or none when it
    // holds none (the video part is then empty).
    const platform::Array* takeVideos(const platform::Dictionary& result);
    // Appends a page of videos; the video part has data.
    void reloadNormalData(const platform::Array& list);
    // Keeps `list` as the current sort's first page: the first answer of the search always,
    // later ones only for a first page of a sort not yet kept.
    void cacheSortData(const platform::Array& list);
    // Whether the current sort's first page is kept and not empty.
    bool checkData() const;
    // The footer rule: fewer videos shown than the total, and at least one full page.
    bool offersMore() const;
    void clearVideos() { normalShowArray_.clear(); }

    // A sort chosen: page 0 under it. Gives its kept first page when it is not empty.
    const platform::Array* selectSort(int sort);
    // The sort `step` places after the current one, wrapping round the four.
    int sortAfter(int step) const;

    // Page 0 again (a pull-down, before its search starts).
    void resetPage() { pageNumber_ = 0; }
    // The page after the last, for a load-more.
    void nextPage() { ++pageNumber_; }
    // A page that was never fetched, or failed: the next pull asks for it again.
    void pageBack();
    void videosFailed();

    // A non-empty series page arrived.
    void seriesPageArrived() { ++seriesVideoPage_; }
    // The cards a first answer of `held` cards with the total `total` counts: a first
    // answer of at most 4 cards counts only those.
    static std::int64_t firstSeriesCount(std::int64_t held, std::int64_t total);

    // The loading overlay may go: a part has data, or neither is loading.
    bool loadingSettled() const;
    bool bothFailed() const { return isHasNormalData_ == kFailed && isHasImportantData_ == kFailed; }
    bool nothingFound() const { return isHasNormalData_ == kEmpty && isHasImportantData_ == kEmpty; }

    const platform::Array& normalShowArray() const { return normalShowArray_; }
    std::int64_t num() const { return num_; }
    std::int64_t resultNum() const { return resultNum_; }
    int currentSort() const { return currentSort_; }
    int pageNumber() const { return pageNumber_; }
    std::int64_t seriesVideoPage() const { return seriesVideoPage_; }
    int isHasNormalData() const { return isHasNormalData_; }
    int isHasImportantData() const { return isHasImportantData_; }
    void setIsHasNormalData(int state) { isHasNormalData_ = state; }
    void setIsHasImportantData(int state) { isHasImportantData_ = state; }

private:
    const platform::Array* cachedFirstPage(int sort) const;

    platform::Array normalShowArray_;  // the videos shown, in answer order
    std::int64_t num_ = 0;             // "num" of the last videos answer
    std::int64_t resultNum_ = 0;       // the count shown: "num" of the last answer under "all"
    int currentSort_ = VQNormalSectionV::kAll;
    int pageNumber_ = 0;
    std::vector<std::pair<int, platform::Array>> sortCacheArray_;  // first page per sort, first answer kept
    std::int64_t seriesVideoPage_ = 0;                             // non-empty series pages of this search
    int isHasNormalData_ = kFailed;
    int isHasImportantData_ = kFailed;
    std::int64_t searchNumber_ = 0;  // counts searches: an answer of an older one is late
};

}  // namespace tavo
