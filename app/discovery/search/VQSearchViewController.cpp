#include "app/discovery/search/VQSearchViewController.h"

#include "app/discovery/search/SearchTexts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kSortBarHeight = 88;  // title bar and sort bar
constexpr std::int64_t kNoNetwork = 0;
}  // namespace

VQSearchViewController::VQSearchViewController() : VQBaseViewController("VQSearchViewController") {}

VQSearchViewController::~VQSearchViewController() {
    if (protocol_) protocol_->setDelegate({});
    RunLoop::main().cancelDelayedCalls(this);
}

void VQSearchViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    Analytics::sharedInstance()->event("searchButtonPressed");
    initUI();
    initGesture();
    initImportantShow();
    initNormalSectionV();
    changeSortBtnState(VQNormalSectionV::kAll);
    addTableHeaderView();
    initMyTagV();
    initStausView();
    initGuideView();
    allTagsV_->viewDidLoad();
}

void VQSearchViewController::wire(Control& control, unsigned events, void (VQSearchViewController::*action)()) {
    control.addTarget(
        this,
        [weak = weakFromThis<VQSearchViewController>(), action](Control&) {
            if (auto self = weak.lock()) (self.get()->*action)();
        },
        events);
}

void VQSearchViewController::initTitleBar() {
    titleBar_ = VQSearchTitleBar::titleBarWithFrame(statusBarOffset(), view()->bounds().width());
    wire(*titleBar_->backBtn(), ControlEventTouchUpInside, &VQSearchViewController::didClickBackBtn);
    wire(*titleBar_->searchTF(), ControlEventEditingChanged, &VQSearchViewController::textChanged);
    wire(*titleBar_->clearInputBtn(), ControlEventTouchUpInside, &VQSearchViewController::didClearInput);
    wire(*titleBar_->searchCancelBtn(), ControlEventTouchUpInside, &VQSearchViewController::didClickSearchCancelBtn);
    view()->addSubview(titleBar_);
}

void VQSearchViewController::initUI() {
    const auto& root = view();
    root->setBackgroundColor(Color::whiteColor());
    pager_.setIsHasNormalData(kFailed);
    pager_.setIsHasImportantData(kFailed);
    currentSearchStr_.clear();
    initTitleBar();
    const double top = statusBarOffset() + VQSearchTitleBar::kHeight;
    const Rect below{0, top, root->bounds().width(), root->bounds().height() - top};
    auto table = [&](int tag) {
        auto made = make<TableView>(below);
        made->setTag(tag);
        made->setSeparatorStyle(TableViewCellSeparatorStyle::None);
        made->setDataSource(weakFromThis<VQSearchViewController>());
        made->setDelegate(weakFromThis<VQSearchViewController>());
        made->setBackgroundColor(Color::whiteColor());
        root->addSubview(made);
        return made;
    };
    showTV_ = table(kResultTable);
    showTV_->setHidden(true);
    results_.emplace(showTV_, pager_, weakFromThis<VQSearchViewController>());
    resultTV_ = table(kSuggestionTable);
    resultTV_->setHidden(true);
    protocol_ = ProtocolTools::sharedProtocolTools();
    protocol_->setDelegate(weakFromThis<VQSearchViewController>());
    input_.emplace(titleBar_, resultTV_, root, protocol_, weakFromThis<VQSearchViewController>());
}

void VQSearchViewController::initGesture() {
    for (SwipeDirection direction : {SwipeDirectionRight, SwipeDirectionLeft}) {
        auto swipe = make<SwipeGestureRecognizer>(
            [weak = weakFromThis<VQSearchViewController>(), direction](GestureRecognizer&) {
                if (auto self = weak.lock()) self->didSwipe(direction);
            });
        swipe->direction = direction;
        showTV_->addGestureRecognizer(swipe);
    }
}

void VQSearchViewController::initImportantShow() {
    results_->initImportantShow(weakFromThis<VQSearchViewController>(), weakFromThis<VQSearchViewController>());
}

void VQSearchViewController::showImportantShow() { results_->showImportantShow(); }

void VQSearchViewController::initMyTagV() {
    if (allTagsV_) return;
    allTagsV_ = VQAllTagsControlView::sharedSubscriptionControlView();
    view()->addSubview(allTagsV_);
    allTagsV_->addSearchTarget(weakFromThis<VQSearchViewController>(),
                               [weak = weakFromThis<VQSearchViewController>()](const std::string& word) {
                                   if (auto self = weak.lock()) self->didClickHotWords(word);
                               });
    const double offset = statusBarOffset();
    allTagsV_->layoutSubviewsWithFrame(
        {0, offset + VQSearchTitleBar::kHeight, view()->bounds().width(), view()->bounds().height() - 20 - offset});
    allTagsV_->setHidden(true);  // the no-results panel, until a search finds nothing
}

void VQSearchViewController::initStausView() {
    if (statusView_) return;
    const double top = statusBarOffset() + VQSearchTitleBar::kHeight;
    statusView_ =
        VQStatusView::statusViewWithFrame({0, top, view()->bounds().width(), view()->bounds().height() - top});
    statusView_->setTouchEvent([weak = weakFromThis<VQSearchViewController>()] {
        auto self = weak.lock();
        if (!self) return;
        if (self->hasSearched_) {
            if (!self->currentSearchStr_.empty()) self->searchVideo();
        } else if (!Tools::isNetworkAvailable()) {
            Tools::showToastInWindow(keys::kNoNetworkToast);
        } else {
            self->searchGuideV_->setHidden(true);
            self->initGuideView();
        }
    });
    view()->addSubview(statusView_);
    statusView_->setLoadingViewHidden(true);
}

void VQSearchViewController::initGuideView() {
    if (searchGuideV_) {
        searchGuideV_->clearDelegates();
        searchGuideV_->removeFromSuperview();
    }
    searchGuideV_ = VQSearchGuideView::fromInterface();
    searchGuideV_->setDelegate(weakFromThis<VQSearchViewController>());
    statusView_->setLoadingViewHidden(false);
    searchGuideV_->initUI(statusBarOffset());
    view()->addSubview(searchGuideV_);
    view()->bringSubviewToFront(statusView_.get());
}

void VQSearchViewController::reportDataResult(bool ok) {
    if (hasSearched_) return;
    if (ok)
        statusView_->setLoadingViewHidden(true);
    else
        statusView_->setNoNetworkViewHidden(false);
}

void VQSearchViewController::getHotWords(const Array& words) { allTagsV_->setHotwords(words); }

void VQSearchViewController::addTableHeaderView() { results_->addTableHeaderView(); }

void VQSearchViewController::addTableFooterView() { results_->addTableFooterView(); }

void VQSearchViewController::removeFooterV() { results_->removeFooterV(); }

void VQSearchViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    if (allTagsV_) allTagsV_->viewWillAppear();
    answerTo(weakFromThis<VQSearchViewController>());
}

void VQSearchViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    if (allTagsV_) allTagsV_->viewWillDisappear();
    answerTo({});
}

void VQSearchViewController::answerTo(const std::weak_ptr<VQSearchViewController>& self) {
    if (titleBar_) searchTF()->setDelegate(self);
    for (const auto& table : {resultTV_, showTV_})
        if (table) table->setDelegate(self);
    if (protocol_) protocol_->setDelegate(self);
    if (sortBar_) normalSectionV()->setDelegate(self);
    if (results_ && importantShow()) importantShow()->setDelegate(self);
}

void VQSearchViewController::viewDidDisappear(bool animated) {
    VQBaseViewController::viewDidDisappear(animated);
    // A spinner left turning behind another screen would keep the frames coming.
    if (statusView_) statusView_->releaseAllSubviews();
}

// Editing and suggestions

void VQSearchViewController::textFieldDidBeginEditing(TextField&) { textChanged(); }

bool VQSearchViewController::shouldChangeCharactersInRange(TextField& field, TextRange range,
                                                           const std::string& replacement) {
    return SearchInputController::acceptsEdit(field.text(), range, replacement);
}

bool VQSearchViewController::textFieldShouldReturn(TextField& field) { return input_->textFieldShouldReturn(field); }

void VQSearchViewController::didClickCleanSearchHistoryBtn() {
    if (input_->clearHistory()) searchGuideV_->updateHistoryWords();
}

// Other ways into a search

void VQSearchViewController::searchByWord(const std::string& word) {
    currentSearchStr_ = word;
    searchTF()->setText(word);
    titleBar_->updateClearButton();
    searchVideo();
    statusView_->setLoadingViewHidden(false);
    searchGuideV_->setHidden(true);
}

void VQSearchViewController::searchFromInput(const std::string& keyword, bool showsLoading) {
    currentSearchStr_ = keyword;
    if (showsLoading) statusView_->setLoadingViewHidden(false);
    searchVideo();
}

void VQSearchViewController::didClickHotWords(const std::string& word) {
    currentSearchStr_ = word;
    searchTF()->setText(word);
    titleBar_->updateClearButton();
    statusView_->setLoadingViewHidden(false);
    searchVideo();
}

// Searching

void VQSearchViewController::placeOverlay(double y) {
    statusView_->setFrame({0, y, view()->bounds().width(), view()->bounds().height() - y});
    view()->bringSubviewToFront(statusView_.get());
}

void VQSearchViewController::saveSearchStr() { VQSearchHistory::save(currentSearchStr_); }

void VQSearchViewController::searchVideo() {
    hasSearched_ = true;
    saveSearchStr();
    titleBar_->updateClearButton();
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        scheduleStopLoading();
        return;
    }
    searchGuideV_->setHidden(true);
    placeOverlay(showTV_->frame().y());
    if (pager_.normalShowArray().empty()) statusView_->setLoadingViewHidden(false);
    scrollToTop();
    allTagsV_->setNoSearchResultViewHidden(true);
    pager_.begin();
    showTV_->setHidden(false);
    sortBar_->showSort(pager_.currentSort());
    pager_.askVideos(*protocol_, currentSearchStr_, pager_.currentSort(), 0);
    pager_.askSeries(*protocol_, currentSearchStr_);
}

void VQSearchViewController::scrollToTop() { showTV_->scrollRectToVisible({0, 0, 1, 1}, false); }

void VQSearchViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    const std::string type = userInfo.get("protocol").stringValue();
    if (type == SearchSuggestions::kTipsType) {
        input_->suggestionsArrived(result, userInfo);
    } else if (!pager_.isCurrent(userInfo, currentSearchStr_)) {
        return;
    } else if (type == SearchResultsPager::kVideosType) {
        videosArrived(result);
    } else if (type == SearchResultsPager::kSeriesType) {
        seriesArrived(result, integerValueOfText(userInfo.get("start").stringValue()));
    }
}

void VQSearchViewController::videosArrived(const Dictionary& result) {
    const Array* data = pager_.takeVideos(result);
    if (!data) {
        scheduleStopLoading();
        showNoSearchResultV();
        showTV_->reloadData();
        return;
    }
    reloadNormalData(*data);
    cacheSortData(*data);
    scheduleStopLoading();
}

void VQSearchViewController::reloadNormalData(const Array& list) {
    pager_.reloadNormalData(list);
    showTV_->reloadData();
    footerRule();
}

void VQSearchViewController::footerRule() {
    if (pager_.offersMore())
        addTableFooterView();
    else
        removeFooterV();
}

void VQSearchViewController::cacheSortData(const Array& list) { pager_.cacheSortData(list); }

bool VQSearchViewController::checkData() const { return pager_.checkData(); }

void VQSearchViewController::seriesArrived(const Dictionary& result, std::int64_t start) {
    const Value& data = result.get("data");
    if (!data.isArray() || data.array().empty()) {
        scheduleStopLoading();
        if (start != 0 && importantShow()) {
            // No more cards after all: the stack counts what it holds and the button goes.
            pager_.setIsHasImportantData(kHasData);
            results_->countHeldCards();
        } else {
            results_->dropImportantShow();
            pager_.setIsHasImportantData(kEmpty);
            showNoSearchResultV();
        }
        return;
    }
    pager_.seriesPageArrived();
    const Array& cards = data.array();
    std::int64_t count = result.get("num").integerValue();
    if (start == 0 || !importantShow()) {
        initImportantShow();
        count = SearchResultsPager::firstSeriesCount(static_cast<std::int64_t>(cards.size()), count);
    }
    pager_.setIsHasImportantData(kHasData);
    results_->appendCards(cards, count);
    footerRule();
    scheduleStopLoading();
}

void VQSearchViewController::showNoSearchResultV() {
    if (!allTagsV_ || !pager_.nothingFound()) return;
    pager_.clearVideos();
    showTV_->reloadData();
    allTagsV_->setNoSearchResultViewHidden(false);
    view()->bringSubviewToFront(allTagsV_.get());
    allTagsV_->viewWillAppear();
}

void VQSearchViewController::scheduleStopLoading() {
    RunLoop::main().after(
        kStopLoadingDelay,
        [weak = weakFromThis<VQSearchViewController>()] {
            if (auto self = weak.lock()) self->stopLoading();
        },
        this);
}

void VQSearchViewController::stopLoading() {
    if (pager_.loadingSettled()) {
        statusView_->setLoadingViewHidden(true);
        if (pager_.bothFailed()) {
            placeOverlay(showTV_->frame().y());
            statusView_->setNoNetworkViewHidden(false);
        }
    }
    results_->finishLoading();
}

// Sorting and paging

void VQSearchViewController::onClickSortBtn(const std::string&, int sortNum) {
    results_->scrollToSortBar();
    placeOverlay(statusBarOffset() + kSortBarHeight +
                 (results_->isScrolledToTop() ? SearchResultsList::kCountHeaderHeight : 0));
    bool found = false;
    if (const Array* cached = pager_.selectSort(sortNum)) {
        pager_.clearVideos();
        reloadNormalData(*cached);
        changeSortBtnState(sortNum);
        found = true;
    }
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return;
    }
    if (!found) statusView_->setLoadingViewHidden(false);
    changeSortBtnState(sortNum);
    pager_.askVideos(*protocol_, currentSearchStr_, sortNum, 0);
}

void VQSearchViewController::didSwipe(SwipeDirection direction) {
    if (results_->cardsInView()) return;
    sortBar_->chooseSort(pager_.sortAfter(direction == SwipeDirectionRight ? -1 : 1));
}

void VQSearchViewController::onClickMoreBtn(bool fetchMore) {
    if (fetchMore) {
        pager_.askSeries(*protocol_, currentSearchStr_);
        pager_.setIsHasNormalData(kLoading);
    } else {
        showImportantShow();
    }
    footerRule();
}

void VQSearchViewController::loadMore() {
    results_->setFooterLoading(true);
    pager_.nextPage();
    requestMore();
}

void VQSearchViewController::refresh() {
    results_->setHeaderLoading();
    pager_.resetPage();
    searchVideo();
}

void VQSearchViewController::requestMore() {
    if (pager_.offersMore()) {
        pager_.askVideos(*protocol_, currentSearchStr_, pager_.currentSort(), pager_.pageNumber());
    } else {
        pager_.pageBack();  // nothing more to ask: the page was never fetched
        results_->setFooterLoading(false);
    }
}

void VQSearchViewController::vqRefreshTableHeaderDidTriggerRefresh(View& source) {
    if (results_->isHeader(source))
        refresh();
    else
        loadMore();
}

bool VQSearchViewController::vqRefreshTableHeaderDataSourceIsLoading(View&) { return results_->isLoading(); }

void VQSearchViewController::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    const std::string type = userInfo.get("protocol").stringValue();
    const bool resultsRequest = type == SearchResultsPager::kVideosType || type == SearchResultsPager::kSeriesType;
    if (!resultsRequest) return;  // suggestions and hot words fail quietly
    // A failure of a search no longer shown changes nothing.
    if (!pager_.isCurrent(userInfo, currentSearchStr_)) return;
    if (type == SearchResultsPager::kVideosType) {
        pager_.videosFailed();  // the next pull asks for the same page again
    } else if (integerValueOfText(userInfo.get("start").stringValue()) != 0 && importantShow()) {
        // A failed request for more cards keeps those shown; the button asks again.
        pager_.setIsHasImportantData(kHasData);
        results_->reloadCards();
    } else {
        initImportantShow();
        showTV_->setTableHeaderView(nullptr);
        pager_.setIsHasImportantData(kFailed);
    }
    const std::int64_t failure = result["NetworkResultType"].integerValue();
    if (pager_.currentSort() != VQNormalSectionV::kAll)
        Tools::showToastInWindow(failure == kNoNetwork ? keys::kNoNetworkToast : search::kLoadFailed);
    if (failure != kNoNetwork && checkData()) Tools::showToastInWindow(search::kPoorNetwork);
    // Every failure frees the list: a load-more that failed offline must not block the next pull.
    scheduleStopLoading();
}

// Back and exit

void VQSearchViewController::didClickBackBtn() {
    if (searchGuideV_->isHidden()) {
        cancleInput();
        hasSearched_ = false;
        searchTF()->setText("");
        searchGuideV_->setHidden(false);
        view()->bringSubviewToFront(searchGuideV_.get());
        statusView_->setLoadingViewHidden(true);
        titleBar_->updateClearButton();
        searchGuideV_->getLastestWords();
        return;
    }
    exit();
}

void VQSearchViewController::exit() {
    statusView_->setTouchEvent(nullptr);
    searchGuideV_->clearDelegates();
    if (protocol_) protocol_->setDelegate({});
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Tables

std::size_t VQSearchViewController::numberOfSectionsInTableView(TableView& table) {
    return table.tag() == kResultTable ? 2 : 1;
}

std::size_t VQSearchViewController::numberOfRowsInSection(TableView& table, std::size_t section) {
    if (table.tag() == kSuggestionTable) return input_->numberOfRows();
    return results_->numberOfRows(section);
}

double VQSearchViewController::heightForRowAtIndexPath(TableView& table, IndexPath) {
    return table.tag() == kSuggestionTable ? SearchInputController::kSuggestionRowHeight
                                           : SearchResultsList::kRowHeight;
}

double VQSearchViewController::heightForHeaderInSection(TableView& table, std::size_t section) {
    if (table.tag() == kSuggestionTable) return 0;
    return section == 0 ? SearchResultsList::kCountHeaderHeight : VQNormalSectionV::kHeight;
}

std::shared_ptr<View> VQSearchViewController::viewForHeaderInSection(TableView& table, std::size_t section) {
    if (table.tag() == kSuggestionTable) return nullptr;
    return section == 1 ? normalSectionV() : results_->countHeader();
}

std::shared_ptr<TableViewCell> VQSearchViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    if (table.tag() == kSuggestionTable) return input_->cell(path.row);
    return results_->cell(path.row, weakFromThis<VQSearchViewController>());
}

void VQSearchViewController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    if (table.tag() == kSuggestionTable) input_->didSelectRow(path.row);
}

void VQSearchViewController::scrollViewWillBeginDragging(ScrollView& scrollView) {
    if (&scrollView == resultTV_.get()) searchTF()->resignFirstResponder();
}

void VQSearchViewController::scrollViewDidScroll(ScrollView& scrollView) {
    if (&scrollView == showTV_.get()) results_->didScroll(scrollView);
}

void VQSearchViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (&scrollView == showTV_.get()) results_->didEndDragging(scrollView);
}

}  // namespace tavo
