#pragma once
// The search screen: a field with suggestions as the user types (the history while it is
// empty), the results of a keyword as the stack of series cards, a result count, the sort
// bar and rows of two video tiles, paged by 30 with pull-down refresh and pull-up
// load-more, a swipe across the list for the next or previous sort once the cards have
// scrolled away, and the hot words of the tag panel when nothing is found.
//
// Every search request carries what it was asked for (keyword, sort, page and the search
// it belongs to) in its user-info, and an answer is applied only while the screen still
// wants exactly that: a late answer for an older keyword, sort or page, or of a search
// started again, is dropped, and a suggestions answer counts only while the field holds
// its text. A failed load-more gives the page back, so the next pull asks for it again;
// a failed request for more series cards keeps the cards shown and offers the button again.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/discovery/search/SearchGuideDelegates.h"
#include "app/discovery/search/VQNormalSectionV.h"
#include "app/discovery/search/VQSearchGuideView.h"
#include "app/discovery/search/VQSearchImportantShow.h"
#include "app/discovery/tags/VQAllTagsControlView.h"
#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "app/kit/VQStatusView.h"
#include "app/services/ProtocolTools.h"
#include "platform/ui/Button.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace tavo {

class VQSearchViewController : public VQBaseViewController,
                               public ProtocolToolsDelegate,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public platform::TextFieldDelegate,
                               public VQNormalSectionVDelegate,
                               public VQSearchImportantShowDelegate,
                               public VQRefreshTableDelegate,
                               public SearchGuideViewDelegate {
    TAVO_OBJECT(VQSearchViewController, VQBaseViewController)
public:
    enum DataState { kEmpty = -1, kFailed = 0, kLoading = 1, kHasData = 2 };
    static constexpr int kSuggestionTable = 1;
    static constexpr int kResultTable = 2;
    static constexpr std::int64_t kPageSize = 30;
    static constexpr std::int64_t kSeriesPageSize = 5;
    static constexpr std::size_t kInputLimit = 20;  // UTF-16 units
    static constexpr double kSuggestionRowHeight = 33;
    static constexpr double kResultRowHeight = 144;
    static constexpr double kCountHeaderHeight = 21;
    static constexpr double kStopLoadingDelay = 0.5;
    static constexpr const char* kEmptyInput = "请输入要搜索的内容";
    static constexpr const char* kNetworkFailed = "网络连接失败，请检查网络";
    static constexpr const char* kLoadFailed = "获取内容失败";
    static constexpr const char* kPoorNetwork = "网络不佳请稍后再试";
    static constexpr const char* kCleanHistory = "清空搜索记录";
    static constexpr const char* kNoHistory = "暂无搜索历史";

    VQSearchViewController();
    ~VQSearchViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Ways into a search: a word chosen elsewhere (a history or hot word), a hot word of
    // the no-results panel, the search button, the return key.
    void searchByWord(const std::string& word) override;
    void reportDataResult(bool ok) override;
    void getHotWords(const platform::Array& words) override;
    void didClickHotWords(const std::string& word);
    void didClickSearchCancelBtn();
    void textChanged();
    void didClearInput();
    void didClickCleanSearchHistoryBtn();
    void didClickBackBtn();
    void searchVideo();
    // Enters the keyword searched into the history.
    void saveSearchStr();
    void requestMore();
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
    // The input limit: deletions always; other edits while the text holds an emoji, or
    // when the result stays within 20 UTF-16 units. An edit over the limit is refused
    // whole, so no character is ever cut.
    static bool acceptsEdit(const std::string& text, platform::TextRange range, const std::string& replacement);

    const std::string& currentSearchStr() const { return currentSearchStr_; }
    const platform::Array& keywordsArray() const { return keywordsArray_; }
    bool isReloadHistoryWords() const { return isReloadHistoryWords_; }
    const platform::Array& normalShowArray() const { return normalShowArray_; }
    const std::shared_ptr<VQSearchImportantShow>& importantShow() const { return importantShow_; }
    std::int64_t num() const { return num_; }
    std::int64_t resultNum() const { return resultNum_; }
    int currentSort() const { return currentSort_; }
    int pageNumber() const { return pageNumber_; }
    int isHasNormalData() const { return isHasNormalData_; }
    int isHasImportantData() const { return isHasImportantData_; }
    bool hasSearched() const { return hasSearched_; }
    bool showsLoadMore() const { return refreshTableFooterView_ && refreshTableFooterView_->superview(); }
    bool isLoadingMore() const { return footerLoading_; }
    const std::shared_ptr<platform::TextField>& searchTF() const { return searchTF_; }
    const std::shared_ptr<platform::Button>& searchCancelBtn() const { return searchCancelBtn_; }
    const std::shared_ptr<platform::TableView>& resultTV() const { return resultTV_; }
    const std::shared_ptr<platform::TableView>& showTV() const { return showTV_; }
    const std::shared_ptr<VQNormalSectionV>& normalSectionV() const { return normalSectionV_; }
    const std::shared_ptr<VQAllTagsControlView>& allTagsV() const { return allTagsV_; }
    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }
    const std::shared_ptr<VQSearchGuideView>& searchGuideV() const { return searchGuideV_; }
    const std::shared_ptr<ProtocolTools>& protocol() const { return protocol_; }

private:
    struct ButtonImages {
        const char* normal;
        const char* pressed;
    };
    static constexpr ButtonImages kSearchImages{"btn_search", "btn_search_pressed"};
    static constexpr ButtonImages kCancelImages{"btn_cancel", "btn_cancel_pressed"};

    void showSearchCancelImages(const ButtonImages& images);
    void initUI();
    void initTitleBar();
    void initGesture();
    void initImportantShow();
    // Sets the card stack again as the results table's header, so its height takes effect.
    void showImportantShow();
    void initNormalSectionV();
    void initMyTagV();
    void initStausView();
    void initGuideView();
    void addTableHeaderView();
    void addTableFooterView();
    void removeFooterV();
    void requestAssociate(const std::string& text);
    void requestHotWords();
    void beginInput();
    void cancleInput();
    void updateClearButton();
    void sendVideoRequest(int sort, std::int64_t page);
    void sendSeriesRequest();
    void videosArrived(const platform::Dictionary& result);
    void seriesArrived(const platform::Dictionary& result, std::int64_t start);
    void reloadNormalData(const platform::Array& list);
    void cacheSortData(const platform::Array& list);
    bool checkData() const;
    const platform::Array* cachedFirstPage(int sort) const;
    void footerRule();
    void changeSortBtnState(int sort);
    void scrollToTop();
    void scheduleStopLoading();
    void stopLoading();
    void showNoSearchResultV();
    void placeOverlay(double y);
    void exit();
    // The user-info a results request carries; an answer is current when it matches.
    platform::Dictionary stamp(int sort, std::int64_t page) const;
    bool isCurrent(const platform::Dictionary& userInfo) const;
    std::shared_ptr<platform::TableViewCell> suggestionCell(std::size_t row);
    std::shared_ptr<platform::TableViewCell> resultCell(platform::TableView& table, std::size_t row);

    std::string currentSearchStr_;
    platform::Array keywordsArray_;  // texts or {"keyword"} dictionaries
    bool isReloadHistoryWords_ = false;
    platform::Array normalShowArray_;
    std::int64_t num_ = 0;
    std::int64_t resultNum_ = 0;
    int currentSort_ = VQNormalSectionV::kAll;
    std::vector<std::pair<int, platform::Array>> sortCacheArray_;  // first page per sort, first answer kept
    std::int64_t seriesVideoPage_ = 0;
    int isHasNormalData_ = kFailed;
    int isHasImportantData_ = kFailed;
    bool hasSearched_ = false;
    int pageNumber_ = 0;
    bool headerLoading_ = false;
    bool footerLoading_ = false;
    std::int64_t searchNumber_ = 0;  // counts searches: an answer of an older one is stale

    std::shared_ptr<platform::View> titleBar_;  // owned by the tree
    std::shared_ptr<platform::Button> backBtn_;
    std::shared_ptr<platform::TextField> searchTF_;
    std::shared_ptr<platform::Button> clearInputBtn_;
    std::shared_ptr<platform::Button> searchCancelBtn_;
    std::shared_ptr<platform::TableView> resultTV_;
    std::shared_ptr<platform::TableView> showTV_;
    std::shared_ptr<VQSearchImportantShow> importantShow_;  // the table's header while it has cards
    std::shared_ptr<VQNormalSectionV> normalSectionV_;
    std::shared_ptr<VQAllTagsControlView> allTagsV_;
    std::shared_ptr<VQStatusView> statusView_;
    std::shared_ptr<VQSearchGuideView> searchGuideV_;
    std::shared_ptr<VQRefreshTableHeaderView> refreshTableHeaderView_;
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView_;
    std::shared_ptr<platform::Button> cleanSearchHistoryBtn_;
    std::shared_ptr<ProtocolTools> protocol_;
};

}  // namespace tavo
