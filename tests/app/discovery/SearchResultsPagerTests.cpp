// The search results pager on its own: which answers count (search, keyword, sort, page),
// the first page kept per sort, the footer rule, the count under "all" and the series count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/discovery/search/SearchResultsPager.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Drives a SearchResultsPager directly with hand-built answers, without a screen or a server. The
// helpers split an exchange in two: videos() records the search, sort and page a request was made
// for, and take() passes an answer through takeVideos, reloadNormalData and cacheSortData in that
// order. Tests that hold a pager call begin() first, which opens a new search, and then move the
// sort and the page to see which answers still count and what the list and the counts say. The
// pager is local to its test, so nothing carries over.
constexpr int kAll = VQNormalSectionV::kAll;
constexpr int kHot = VQNormalSectionV::kHot;
constexpr int kFresh = VQNormalSectionV::kFresh;
constexpr int kDuration = VQNormalSectionV::kDuration;

// A videos answer of `count` videos named from `first`, with the total `total`.
Dictionary answer(int first, int count, std::int64_t total) {
    // The id is the decimal text of the position, so answer(100, 30, 60) holds "100" to "129" and
    // the first id tells which answer is shown. The total is independent of the count, so a page
    // can claim more videos than it carries.
    Array data;
    for (int i = first; i < first + count; ++i) data.emplace_back(Dictionary{{"flvid", std::to_string(i)}});
    return {{"data", std::move(data)}, {"num", total}};
}

// What a videos request carried.
Dictionary videos(const SearchResultsPager& pager, const std::string& keyword, int sort, std::int64_t page) {
    // The result belongs to the search current at the moment of the call, so a later begin() makes
    // it out of date. Sort and page are arguments and need not be the pager's own.
    Dictionary info = pager.userInfoFor(keyword, sort, page);
    info.set("protocol", SearchResultsPager::kVideosType);
    return info;
}

// Hands a videos answer to the pager as the screen does.
void take(SearchResultsPager& pager, const Dictionary& result) {
    // On null neither the list nor the cache is touched here; emptying the list after an empty
    // first page happens inside takeVideos.
    if (const Array* data = pager.takeVideos(result)) {
        pager.reloadNormalData(*data);
        // Called for later pages too; the pager itself keeps only the first one under a sort.
        pager.cacheSortData(*data);
    }
}

std::string firstShown(const SearchResultsPager& pager) { return pager.normalShowArray().at(0)["flvid"].stringValue(); }

TEST(SearchResultsPager, AnAnswerCountsOnlyForTheSearchKeywordSortAndPageItWasAskedFor) {
    SearchResultsPager pager;
    pager.begin();
    // Same keyword, sort and page as `current`: only the begin() between the two sets them apart.
    const Dictionary earlierSearch = videos(pager, "美食", kAll, 0);
    pager.begin();
    const Dictionary current = videos(pager, "美食", kAll, 0);
    Dictionary series = pager.userInfoFor("美食", kAll, 0);
    series.set("protocol", SearchResultsPager::kSeriesType);
    struct Case {
        const char* name;
        Dictionary userInfo;
        std::string keyword;
        bool counts;
    };
    // The keyword beside each request is the one searched for now, so `current` paired with
    // another word stands for a search that has moved on.
    const std::vector<Case> cases = {
        {"the current request", current, "美食", true},
        {"a request of a search started again", earlierSearch, "美食", false},
        {"a request for another keyword", current, "样片", false},
        {"a request for another sort", videos(pager, "美食", kHot, 0), "美食", false},
        {"a request for another page", videos(pager, "美食", kAll, 1), "美食", false},
        {"series cards of the current search", series, "美食", true},
    };
    for (const Case& c : cases) EXPECT_EQ(pager.isCurrent(c.userInfo, c.keyword), c.counts) << c.name;

    pager.selectSort(kFresh);
    pager.nextPage();
    EXPECT_FALSE(pager.isCurrent(current, "美食")) << "the first page under all, after a sort and a pull";
    EXPECT_TRUE(pager.isCurrent(videos(pager, "美食", kFresh, 1), "美食"));
    EXPECT_TRUE(pager.isCurrent(series, "美食")) << "series cards do not follow the sort or the page";
}

TEST(SearchResultsPager, ASortAnswerForAnOlderQueryIsLateEvenUnderTheSameSort) {
    SearchResultsPager pager;
    pager.begin();
    pager.selectSort(kHot);
    // When this is judged below, the pager is again at the hottest sort and page 0, so only the
    // search it was asked in can rule it out.
    const Dictionary older = videos(pager, "样片", kHot, 0);
    pager.begin();  // a new keyword, then the same sort tapped
    pager.selectSort(kHot);
    EXPECT_FALSE(pager.isCurrent(older, "美食"));
    EXPECT_FALSE(pager.isCurrent(older, "样片")) << "the same keyword searched again";
    EXPECT_TRUE(pager.isCurrent(videos(pager, "美食", kHot, 0), "美食"));
}

TEST(SearchResultsPager, EachSortKeepsItsFirstAnswerForTheSearch) {
    SearchResultsPager pager;
    pager.begin();
    take(pager, answer(0, 30, 60));
    // selectSort does two things: it switches the sort and returns the page kept for it, or null
    // when there is none.
    EXPECT_FALSE(pager.selectSort(kHot)) << "not fetched yet";
    EXPECT_FALSE(pager.checkData());
    take(pager, answer(100, 30, 60));
    EXPECT_TRUE(pager.checkData());
    const Array* all = pager.selectSort(kAll);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->at(0)["flvid"].stringValue(), "0");
    // List and cache part here: the list shows the new page from "200", while the kept page still
    // starts at "0".
    take(pager, answer(200, 30, 60));  // a fresher first page under all
    EXPECT_EQ(firstShown(pager), "200");
    ASSERT_TRUE(pager.selectSort(kAll));
    EXPECT_EQ(pager.selectSort(kAll)->at(0)["flvid"].stringValue(), "0") << "the first answer stays kept";
    ASSERT_TRUE(pager.selectSort(kHot));
    EXPECT_EQ(pager.selectSort(kHot)->at(0)["flvid"].stringValue(), "100");

    // From page 1 on, an answer is added to what is shown: 30 held and 30 taken make 60.
    pager.nextPage();
    take(pager, answer(130, 30, 60));  // a second page under the hottest
    EXPECT_EQ(pager.normalShowArray().size(), 60u);
    EXPECT_EQ(pager.selectSort(kHot)->size(), 30u) << "only first pages are kept";

    pager.begin();
    EXPECT_FALSE(pager.selectSort(kHot)) << "a new search starts with nothing kept";
}

TEST(SearchResultsPager, LoadMoreIsOfferedOnlyAfterAFullPageWhenTheTotalSaysMore) {
    struct Case {
        int shown;
        std::int64_t total;
        bool offered;
    };
    // Two conditions have to hold. 29 of 40 fails because the page is short, although 11 videos
    // remain; 30 of 30 fails because nothing remains; 30 of 31 passes with a single video left.
    for (const Case& c : std::vector<Case>{{29, 40, false}, {30, 31, true}, {30, 30, false}, {60, 90, true}}) {
        SearchResultsPager pager;
        pager.begin();
        take(pager, answer(0, c.shown, c.total));
        EXPECT_EQ(pager.offersMore(), c.offered) << c.shown << " of " << c.total;
    }
}

TEST(SearchResultsPager, AnEmptyAnswerEmptiesAFirstPageOnlyAndTheCountFollowsAll) {
    SearchResultsPager pager;
    pager.begin();
    take(pager, answer(0, 30, 45));
    EXPECT_EQ(pager.resultNum(), 45);
    pager.nextPage();
    EXPECT_FALSE(pager.takeVideos(answer(0, 0, 45)));
    // The state describes the last answer, not the list, which still holds 30 videos.
    EXPECT_EQ(pager.isHasNormalData(), SearchResultsPager::kEmpty);
    EXPECT_EQ(pager.normalShowArray().size(), 30u) << "a later empty page keeps what is shown";

    // Switching the sort also returns to page 0, so the 12 videos replace the 30 and the empty
    // answer further down counts as a first page.
    pager.selectSort(kDuration);
    take(pager, answer(0, 12, 12));
    EXPECT_EQ(pager.num(), 12);
    EXPECT_EQ(pager.resultNum(), 45) << "the count is that of the last answer under all";
    EXPECT_EQ(pager.isHasNormalData(), SearchResultsPager::kHasData);
    // Null data is handled like an empty array.
    EXPECT_FALSE(pager.takeVideos(Dictionary{{"data", Value()}, {"num", 0}}));
    EXPECT_TRUE(pager.normalShowArray().empty()) << "an empty first page empties the list";
}

TEST(SearchResultsPager, PagesStepBackNeverBelowTheFirstAndSortsWrapRound) {
    SearchResultsPager pager;
    pager.begin();
    pager.nextPage();
    // A failure takes back the step made by nextPage, from 1 to 0, so the next pull asks for the
    // same page.
    pager.videosFailed();
    EXPECT_EQ(pager.pageNumber(), 0);
    EXPECT_EQ(pager.isHasNormalData(), SearchResultsPager::kFailed);
    pager.pageBack();
    EXPECT_EQ(pager.pageNumber(), 0);

    // sortAfter steps from the selected sort without selecting the result: both calls after
    // selectSort(kDuration) start from the duration.
    EXPECT_EQ(pager.sortAfter(-1), kDuration) << "before all comes the duration";
    pager.selectSort(kDuration);
    EXPECT_EQ(pager.sortAfter(1), kAll);
    EXPECT_EQ(pager.sortAfter(-1), kFresh);
}

TEST(SearchResultsPager, AFirstSeriesAnswerOfAtMostFourCardsCountsOnlyThose) {
    // The arguments are the cards in the answer and the total. Up to four cards give the smaller
    // of the two, so 3 of 9 is 3 and 4 of 2 is 2; a fifth card switches to the total, so 5 of 9 is
    // 9.
    EXPECT_EQ(SearchResultsPager::firstSeriesCount(3, 9), 3);
    EXPECT_EQ(SearchResultsPager::firstSeriesCount(5, 9), 9);
    EXPECT_EQ(SearchResultsPager::firstSeriesCount(4, 4), 4);
    EXPECT_EQ(SearchResultsPager::firstSeriesCount(4, 2), 2) << "never more than the total";
}

TEST(SearchResultsPager, TheOverlayWaitsWhileAPartLoadsWithNothingToShow) {
    SearchResultsPager pager;
    pager.begin();
    EXPECT_FALSE(pager.loadingSettled());
    pager.setIsHasImportantData(SearchResultsPager::kEmpty);
    EXPECT_FALSE(pager.loadingSettled()) << "the videos still load";
    take(pager, answer(0, 3, 3));
    EXPECT_TRUE(pager.loadingSettled());
    // Two failures are kept apart from two empty answers: bothFailed holds and nothingFound does
    // not.
    pager.setIsHasNormalData(SearchResultsPager::kFailed);
    pager.setIsHasImportantData(SearchResultsPager::kFailed);
    EXPECT_TRUE(pager.bothFailed());
    EXPECT_FALSE(pager.nothingFound());
}

}  // namespace
}  // namespace tavo::testing
