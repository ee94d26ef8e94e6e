#pragma once
// The search screen: a field with suggestions as the user types (the history while it is
// empty), the results of a keyword as the stack of series cards, a result count, the sort
// bar and rows of two video tiles, paged by 30 with pull-down refresh and pull-up
// load-more, a swipe across the list for the next or previous sort once the cards have
// scrolled away, and the hot words of the tag panel when nothing is found.
//
// The screen holds its parts (docs/search.md lists them) and wires them. A failed load-more
// gives the page back, so the next pull asks for it again; a failed request for more series
// cards keeps the cards shown and offers the button again. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/discovery/search/SearchGuideDelegates.h"
#include "app/discovery/search/SearchInputController.h"
#include "app/discovery/search/SearchOverlays.h"
#include "app/discovery/search/SearchPaging.h"
#include "app/discovery/search/SearchResultsList.h"
#include "app/discovery/search/SearchResultsPager.h"
#include "app/discovery/search/SearchSeriesCards.h"
#include "app/discovery/search/SearchSortBar.h"
#include "app/discovery/search/VQSearchTitleBar.h"
#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "app/services/ProtocolTools.h"

namespace tavo {

class VQSearchViewController : public VQBaseViewController,
                               public ProtocolToolsDelegate,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public platform::TextFieldDelegate,
                               public VQNormalSectionVDelegate,
                               public VQSearchImportantShowDelegate,
                               public VQRefreshTableDelegate,
                               public SearchGuideViewDelegate,
                               public SearchInputDelegate,
                               public VQSearchTitleBarDelegate {
    TAVO_OBJECT(VQSearchViewController, VQBaseViewController)
public:
    using enum SearchResultsPager::DataState;
    static constexpr int kSuggestionTable = 1;
    static constexpr int kResultTable = 2;
    static constexpr double kResultRowHeight = SearchResultsList::kRowHeight;
    static constexpr double kStopLoadingDelay = 0.5;

    VQSearchViewController();
    ~VQSearchViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Ways into a search: a word chosen elsewhere (a history or hot word), a hot word of
    // the no-results panel, a keyword given in the title bar.
    void searchByWord(const std::string& word) override;
    void reportDataResult(bool ok) override;
    void getHotWords(const platform::Array& words) override;
    void didClickHotWords(const std::string& word);
    void searchFromInput(const std::string& keyword, bool showsLoading) override;
    // The title bar's controls, passed on to the input flow.
    void didClickSearchCancelBtn() override { input_->didClickSearchCancelBtn(); }
    void textChanged() override { input_->textChanged(); }
    void didClearInput() override { input_->didClearInput(); }
    void didClickCleanSearchHistoryBtn() override;
    void didClickBackBtn() override;
    void searchVideo();
    // Enters the keyword searched into the history.
    void saveSearchStr();
    void requestMore() { paging_->requestMore(); }
    // The list pulled up past its end: the next page.
    void loadMore();
    // The list pulled down: the whole search again.
    void refresh();

    void onClickSortBtn(const std::string& sort, int sortNum) override;
    void onClickMoreBtn(bool fetchMore) override;
    // A horizontal swipe across the results: the previous sort (right) or the next (left),
    // wrapping round, once the series cards have scrolled out of view.
    void didSwipe(platform::SwipeDirection direction);
    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    std::size_t numberOfSectionsInTableView(platform::TableView& table) override;
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    double heightForHeaderInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& table, std::size_t section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool decelerate) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;

    void textFieldDidBeginEditing(platform::TextField& field) override;
    bool shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

    const std::string& currentSearchStr() const { return currentSearchStr_; }
    const platform::Array& keywordsArray() const { return input_->suggestions().keywordsArray(); }
    bool isReloadHistoryWords() const { return input_->suggestions().isReloadHistoryWords(); }
    const platform::Array& normalShowArray() const { return pager_.normalShowArray(); }
    const std::shared_ptr<VQSearchImportantShow>& importantShow() const { return results_->importantShow(); }
    std::int64_t num() const { return pager_.num(); }
    std::int64_t resultNum() const { return pager_.resultNum(); }
    int currentSort() const { return pager_.currentSort(); }
    int pageNumber() const { return pager_.pageNumber(); }
    int isHasNormalData() const { return pager_.isHasNormalData(); }
    int isHasImportantData() const { return pager_.isHasImportantData(); }
    bool hasSearched() const { return hasSearched_; }
    bool showsLoadMore() const { return results_->showsLoadMore(); }
    bool isLoadingMore() const { return results_->isLoadingMore(); }
    const std::shared_ptr<platform::TextField>& searchTF() const { return input_->titleBar()->searchTF(); }
    const std::shared_ptr<platform::Button>& searchCancelBtn() const { return input_->titleBar()->searchCancelBtn(); }
    const std::shared_ptr<platform::TableView>& resultTV() const { return input_->resultTV(); }
    const std::shared_ptr<platform::TableView>& showTV() const { return results_->table(); }
    const std::shared_ptr<VQNormalSectionV>& normalSectionV() const { return sortBar_->normalSectionV(); }
    const std::shared_ptr<VQAllTagsControlView>& allTagsV() const { return overlays_->allTagsV(); }
    const std::shared_ptr<VQStatusView>& statusView() const { return overlays_->statusView(); }
    const std::shared_ptr<VQSearchGuideView>& searchGuideV() const { return overlays_->searchGuideV(); }
    const std::shared_ptr<ProtocolTools>& protocol() const { return protocol_; }

private:
    // The field, both tables, the request object, the sort bar and the card stack answer to
    // `self`: the screen while it shows, nobody while another screen covers it.
    void answerTo(const std::weak_ptr<VQSearchViewController>& self);
    void initUI();
    std::shared_ptr<VQSearchTitleBar> initTitleBar();
    void initGesture();
    void initImportantShow() { cards_->initImportantShow(); }
    // Sets the card stack again as the results table's header, so its height takes effect.
    void showImportantShow() { results_->showImportantShow(); }
    void initNormalSectionV() { sortBar_.emplace(weakFromThis<VQSearchViewController>()); }
    void initMyTagV();
    void initStausView();
    void initGuideView() { overlays_->initGuideView(weakFromThis<VQSearchViewController>()); }
    void addTableHeaderView() { results_->addTableHeaderView(); }
    void addTableFooterView() { results_->addTableFooterView(); }
    void removeFooterV() { results_->removeFooterV(); }
    void videosArrived(const platform::Dictionary& result);
    void seriesArrived(const platform::Dictionary& result, std::int64_t start);
    void reloadNormalData(const platform::Array& list);
    void cacheSortData(const platform::Array& list) { pager_.cacheSortData(list); }
    bool checkData() const { return pager_.checkData(); }
    void changeSortBtnState(int sort) { sortBar_->changeSortBtnState(sort); }
    void scrollToTop() { showTV()->scrollRectToVisible({0, 0, 1, 1}, false); }
    void scheduleStopLoading();
    void stopLoading();
    void showNoSearchResultV();
    void placeOverlay(double y) { overlays_->placeOverlay(y); }
    void exit();
    // The input flow's steps, done by `SearchInputController`.
    void cancleInput() { input_->cancleInput(); }
    // Kept for callers to come; nothing in the app calls these yet.
    void requestAssociate(const std::string& text) { input_->requestAssociate(text); }
    void requestHotWords() { input_->requestHotWords(); }
    void beginInput() { input_->beginInput(); }

    std::string currentSearchStr_;
    SearchResultsPager pager_;  // what the results table shows
    bool hasSearched_ = false;

    std::optional<SearchOverlays> overlays_;      // the guide, the no-results panel and the status overlay
    std::optional<SearchResultsList> results_;    // the results table, its refresh views and rows
    std::optional<SearchPaging> paging_;          // the results' requests
    std::optional<SearchSeriesCards> cards_;      // the series answers, on the card stack of `results_`
    std::optional<SearchSortBar> sortBar_;        // the results table's section header
    std::optional<SearchInputController> input_;  // the title bar's field, the suggestion table
    std::shared_ptr<ProtocolTools> protocol_;
};

}  // namespace tavo
