/*
 * Drives the search screen by handing events to its parts and carrying answers between them. A
 * keyword enters through the title bar, a suggestion, a history word or a hot word, is stored in
 * `currentSearchStr_`, and `searchVideo()` starts the requests through `paging_`. Answers come
 * back to `protocolFinishWithResult` or `protocolErrorWithResult`, which drop results for a search
 * no longer current, update `pager_` and redraw the table. Both paths end in a delayed
 * `stopLoading()`. The parts are optionals filled during `viewDidLoad`, so the set-up order
 * matters, and `hasSearched_` separates the guide state from the results state.
 */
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
// The `NetworkResultType` of a failure that is told with the offline toast and does not count as a
// poor network.
constexpr std::int64_t kNoNetwork = 0;
}  // namespace

VQSearchViewController::VQSearchViewController() : VQBaseViewController("VQSearchViewController") {}

// The request object is shared and outlives the screen, so it is told to stop answering here. The
// delayed calls cancelled are those that `scheduleStopLoading()` registered with `this` as their
// owner.
VQSearchViewController::~VQSearchViewController() {
    if (protocol_) protocol_->setDelegate({});
    RunLoop::main().cancelDelayedCalls(this);
}

// The order is fixed by what each step dereferences. `initUI()` fills the overlays, results,
// cards, paging and input parts; `initImportantShow()` needs the cards; `initNormalSectionV()`
// fills `sortBar_`, which `changeSortBtnState()` uses at once. The tag panel has to be made by
// `initMyTagV()` before its own `viewDidLoad()` is called in the last line.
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
    allTagsV()->viewDidLoad();
}

std::shared_ptr<VQSearchTitleBar> VQSearchViewController::initTitleBar() {
    auto bar = VQSearchTitleBar::titleBarWithFrame(statusBarOffset(), view()->bounds().width());
    bar->wireTo(weakFromThis<VQSearchViewController>());
    view()->addSubview(bar);
    return bar;
}

// Within this method `results_` must come first among the list parts: `showTV()` reads it, and
// `cards_` and `paging_` are built on `*results_`. `paging_` also needs `protocol_` to be set.
void VQSearchViewController::initUI() {
    const auto& root = view();
    root->setBackgroundColor(Color::whiteColor());
    overlays_.emplace(root, statusBarOffset());
    pager_.setIsHasNormalData(kFailed);
    pager_.setIsHasImportantData(kFailed);
    currentSearchStr_.clear();
    auto titleBar = initTitleBar();
    const double top = statusBarOffset() + VQSearchTitleBar::kHeight;
    const Rect below{0, top, root->bounds().width(), root->bounds().height() - top};
    // Makes the results table and the suggestion table alike, with this screen as data source and
    // delegate of both. The tag is what the table callbacks further down use to tell them apart.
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
    results_.emplace(table(kResultTable), pager_, weakFromThis<VQSearchViewController>());
    showTV()->setHidden(true);
    cards_.emplace(pager_, *results_, weakFromThis<VQSearchViewController>(), weakFromThis<VQSearchViewController>());
    auto suggestions = table(kSuggestionTable);
    suggestions->setHidden(true);
    protocol_ = ProtocolTools::sharedProtocolTools();
    protocol_->setDelegate(weakFromThis<VQSearchViewController>());
    paging_.emplace(pager_, *results_, *protocol_, currentSearchStr_);
    input_.emplace(titleBar, suggestions, root, protocol_, weakFromThis<VQSearchViewController>());
}

void VQSearchViewController::initGesture() {
    // The handler holds the screen weakly, so the list's gesture neither keeps the screen alive
    // nor calls into one that is gone.
    results_->addSwipes([weak = weakFromThis<VQSearchViewController>()](SwipeDirection direction) {
        if (auto self = weak.lock()) self->didSwipe(direction);
    });
}

void VQSearchViewController::initMyTagV() {
    overlays_->initMyTagV(weakFromThis<VQSearchViewController>(),
                          [weak = weakFromThis<VQSearchViewController>()](const std::string& word) {
                              if (auto self = weak.lock()) self->didClickHotWords(word);
                          });
}

void VQSearchViewController::initStausView() {
    // A tap on the status overlay means "try again", and what is tried depends on the state. After
    // a search the same keyword is searched again, unless it is empty. Before one, the guide is
    // built anew if the network is there, with the old guide hidden first; offline, a toast is the
    // whole answer.
    overlays_->initStausView([weak = weakFromThis<VQSearchViewController>()] {
        auto self = weak.lock();
        if (!self) return;
        if (self->hasSearched_) {
            if (!self->currentSearchStr_.empty()) self->searchVideo();
        } else if (!Tools::isNetworkAvailable()) {
            Tools::showToastInWindow(keys::kNoNetworkToast);
        } else {
            self->searchGuideV()->setHidden(true);
            self->initGuideView();
        }
    });
}

void VQSearchViewController::reportDataResult(bool ok) {
    // The guide's outcome matters only while the guide is what the user sees. Once a search has
    // begun, a late report must not change the overlays over the results.
    if (!hasSearched_) overlays_->reportDataResult(ok);
}

void VQSearchViewController::getHotWords(const Array& words) { allTagsV()->setHotwords(words); }

void VQSearchViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    // The overlays exist only after `viewDidLoad()`, hence the check before asking them for the
    // tag panel.
    if (overlays_ && allTagsV()) allTagsV()->viewWillAppear();
    answerTo(weakFromThis<VQSearchViewController>());
}

void VQSearchViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    if (overlays_ && allTagsV()) allTagsV()->viewWillDisappear();
    answerTo({});
}

// Called with this screen on appearing and with an empty pointer on disappearing. The shared
// request object is the reason it is set again on return: another screen may have taken its
// delegate meanwhile. Each part is tested before its accessor is used, because the accessors
// dereference the optionals.
void VQSearchViewController::answerTo(const std::weak_ptr<VQSearchViewController>& self) {
    if (input_) searchTF()->setDelegate(self);
    if (input_) resultTV()->setDelegate(self);
    if (results_) showTV()->setDelegate(self);
    if (protocol_) protocol_->setDelegate(self);
    if (sortBar_) normalSectionV()->setDelegate(self);
    if (results_ && importantShow()) importantShow()->setDelegate(self);
}

void VQSearchViewController::viewDidDisappear(bool animated) {
    VQBaseViewController::viewDidDisappear(animated);
    // A spinner left turning behind another screen would keep the frames coming.
    if (overlays_ && statusView()) statusView()->releaseAllSubviews();
}

// Editing and suggestions

void VQSearchViewController::textFieldDidBeginEditing(TextField&) { textChanged(); }

bool VQSearchViewController::shouldChangeCharactersInRange(TextField& field, TextRange range,
                                                           const std::string& replacement) {
    return SearchInputController::acceptsEdit(field.text(), range, replacement);
}

bool VQSearchViewController::textFieldShouldReturn(TextField& field) { return input_->textFieldShouldReturn(field); }

void VQSearchViewController::didClickCleanSearchHistoryBtn() {
    // The guide lists the history words too, so it is refreshed when the input flow reports that
    // it did clear them.
    if (input_->clearHistory()) searchGuideV()->updateHistoryWords();
}

// Other ways into a search

void VQSearchViewController::searchByWord(const std::string& word) {
    didClickHotWords(word);
    searchGuideV()->setHidden(true);  // also when offline, when the search itself leaves it
}

void VQSearchViewController::searchFromInput(const std::string& keyword, bool showsLoading) {
    // The keyword is stored before `searchVideo()`, which takes no argument and reads it from this
    // field, as do the history entry and the check for stale answers.
    currentSearchStr_ = keyword;
    if (showsLoading) statusView()->setLoadingViewHidden(false);
    searchVideo();
}

void VQSearchViewController::didClickHotWords(const std::string& word) {
    // Does by hand what typing would have done: the word goes into the field and the clear button
    // follows it. The spinner is raised here even when earlier rows are still shown, while
    // `searchVideo()` alone raises it just for an empty list.
    currentSearchStr_ = word;
    searchTF()->setText(word);
    input_->titleBar()->updateClearButton();
    statusView()->setLoadingViewHidden(false);
    searchVideo();
}

// Searching

void VQSearchViewController::saveSearchStr() { VQSearchHistory::save(currentSearchStr_); }

void VQSearchViewController::searchVideo() {
    // Set before the network check, so an offline attempt counts as a search too: the keyword
    // enters the history, and a tap on the status overlay repeats it.
    hasSearched_ = true;
    saveSearchStr();
    input_->titleBar()->updateClearButton();
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        // A pull-down refresh or a hot word may already have started a spinner, and no answer will
        // come to end it.
        scheduleStopLoading();
        return;
    }
    searchGuideV()->setHidden(true);
    // The status overlay is set to start where the results table starts, undoing a lower or higher
    // position left by a sort choice.
    placeOverlay(showTV()->frame().y());
    // With rows from an earlier search still there, no spinner covers them. The test reads the
    // rows before `pager_.begin()` starts the new search.
    if (pager_.normalShowArray().empty()) statusView()->setLoadingViewHidden(false);
    scrollToTop();
    allTagsV()->setNoSearchResultViewHidden(true);
    pager_.begin();
    showTV()->setHidden(false);
    sortBar_->showSort(pager_.currentSort());
    paging_->askFirstPages();
}

void VQSearchViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    const std::string type = userInfo.get("protocol").stringValue();
    // Suggestions are handled ahead of the `isCurrent` check, since they answer the text being
    // typed and not the keyword searched. For the other types, an answer that belongs to another
    // search is dropped without a trace.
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
    // A null list means the answer held no videos to show. That alone does not prove an empty
    // search, as the series may have found something, so `showNoSearchResultV()` decides.
    const Array* data = pager_.takeVideos(result);
    if (!data) {
        scheduleStopLoading();
        showNoSearchResultV();
        showTV()->reloadData();
        return;
    }
    reloadNormalData(*data);
    // Kept for the current sort, so that `onClickSortBtn` can show these rows at once when the
    // user comes back to it.
    cacheSortData(*data);
    scheduleStopLoading();
}

void VQSearchViewController::reloadNormalData(const Array& list) {
    pager_.reloadNormalData(list);
    showTV()->reloadData();
    results_->footerRule();
}

void VQSearchViewController::seriesArrived(const Dictionary& result, std::int64_t start) {
    scheduleStopLoading();
    // `start` tells the cards which request this answers, the first or one for more. Of the
    // landings, `kNone` may lead to the no-results panel and `kAdded` has the footer checked
    // again; others need nothing more here.
    const SearchSeriesCards::Landing landing = cards_->seriesArrived(result, start);
    if (landing == SearchSeriesCards::Landing::kNone) showNoSearchResultV();
    if (landing == SearchSeriesCards::Landing::kAdded) results_->footerRule();
}

void VQSearchViewController::showNoSearchResultV() {
    // Videos and series answer separately, and either may arrive first. Both come through here,
    // and the panel appears only once the pager says that nothing was found.
    if (!allTagsV() || !pager_.nothingFound()) return;
    pager_.clearVideos();
    showTV()->reloadData();
    overlays_->showNoResults();
}

void VQSearchViewController::scheduleStopLoading() {
    // Loading ends 0.5 after the answer and not with it. The weak pointer covers a screen that is
    // gone, and `this` as owner lets the destructor cancel the call.
    RunLoop::main().after(
        kStopLoadingDelay,
        [weak = weakFromThis<VQSearchViewController>()] {
            if (auto self = weak.lock()) self->stopLoading();
        },
        this);
}

void VQSearchViewController::stopLoading() {
    // The status overlay waits until the pager reports loading as settled, whereas the list's
    // refresh views are released on each call, so the next pull can start.
    if (pager_.loadingSettled()) overlays_->settleLoading(pager_.bothFailed(), showTV()->frame().y());
    results_->finishLoading();
}

// Sorting and paging

void VQSearchViewController::onClickSortBtn(const std::string&, int sortNum) {
    results_->scrollToSortBar();
    placeOverlay(results_->sortOverlayTop(statusBarOffset()));
    // Null when this sort has no stored rows. Stored rows are shown straight away, even offline,
    // and online the request still goes out to renew them.
    const Array* cached = pager_.selectSort(sortNum);
    if (cached) {
        // `cached` is read again on the next line, so clearing the shown videos must leave the
        // stored sort lists untouched.
        pager_.clearVideos();
        reloadNormalData(*cached);
        changeSortBtnState(sortNum);
    }
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return;
    }
    if (!cached) statusView()->setLoadingViewHidden(false);
    changeSortBtnState(sortNum);
    paging_->askSort(sortNum);
}

void VQSearchViewController::didSwipe(SwipeDirection direction) {
    if (results_->cardsInView()) return;
    // Goes through the sort bar instead of calling the sort handler directly, so a swipe and a tap
    // share one path. A right swipe steps by -1, the other direction by 1.
    sortBar_->chooseSort(pager_.sortAfter(direction == SwipeDirectionRight ? -1 : 1));
}

void VQSearchViewController::onClickMoreBtn(bool fetchMore) {
    if (fetchMore)
        paging_->askMoreCards();
    else
        showImportantShow();
    // Either branch may change how much the list shows, so the footer is decided afterwards.
    results_->footerRule();
}

void VQSearchViewController::loadMore() {
    // Marks the load as begun before the request is sent; `stopLoading()` ends that state once the
    // answer or failure is in.
    paging_->beginLoadMore();
    requestMore();
}

void VQSearchViewController::refresh() {
    paging_->beginRefresh();
    searchVideo();
}

void VQSearchViewController::vqRefreshTableHeaderDidTriggerRefresh(View& source) {
    // Header and footer share this callback, and the view that sent it is the one thing that tells
    // a refresh from a load-more.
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
    } else {
        cards_->seriesFailed(integerValueOfText(userInfo.get("start").stringValue()));
    }
    const std::int64_t failure = result["NetworkResultType"].integerValue();
    // Two separate rules. Under a sort other than `kAll`, a failure is told with the offline or
    // the load-failed text. The poor-network text does not depend on the sort: it needs a failure
    // other than `kNoNetwork` and `checkData()` to hold. So an offline failure under `kAll` shows
    // no toast.
    if (pager_.currentSort() != VQNormalSectionV::kAll)
        Tools::showToastInWindow(failure == kNoNetwork ? keys::kNoNetworkToast : search::kLoadFailed);
    if (failure != kNoNetwork && checkData()) Tools::showToastInWindow(search::kPoorNetwork);
    // Every failure frees the list: a load-more that failed offline must not block the next pull.
    scheduleStopLoading();
}

// Back and exit

void VQSearchViewController::didClickBackBtn() {
    // Back works in two steps. With the guide hidden it ends the search and returns to the guide;
    // with the guide showing it leaves the screen. Clearing `hasSearched_` lets the guide's
    // reports and its retry tap work again.
    if (searchGuideV()->isHidden()) {
        cancleInput();
        hasSearched_ = false;
        searchTF()->setText("");
        input_->titleBar()->updateClearButton();
        overlays_->showGuideAgain();
        return;
    }
    exit();
}

void VQSearchViewController::exit() {
    overlays_->dismiss();
    // Detached before the pop starts, so answers that arrive during the animation do not reach a
    // screen on its way out.
    if (protocol_) protocol_->setDelegate({});
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Tables

std::size_t VQSearchViewController::numberOfSectionsInTableView(TableView& table) {
    // In the results table section 0 carries the result count as its header and section 1 the sort
    // bar; the header height and view methods rely on the same numbering.
    return table.tag() == kResultTable ? 2 : 1;
}

std::size_t VQSearchViewController::numberOfRowsInSection(TableView& table, std::size_t section) {
    if (table.tag() == kSuggestionTable) return input_->numberOfRows();
    return results_->numberOfRows(section);
}

double VQSearchViewController::heightForRowAtIndexPath(TableView& table, IndexPath) {
    return table.tag() == kSuggestionTable ? SearchInputController::kSuggestionRowHeight : kResultRowHeight;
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
    // Dragging the suggestions puts the keyboard away to make room. The results table reports here
    // as well and is left out.
    if (&scrollView == resultTV().get()) searchTF()->resignFirstResponder();
}

void VQSearchViewController::scrollViewDidScroll(ScrollView& scrollView) {
    // Both tables have this screen as delegate, so the sender is compared: scrolling the
    // suggestions must not move the results' refresh views.
    if (&scrollView == showTV().get()) results_->didScroll(scrollView);
}

void VQSearchViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (&scrollView == showTV().get()) results_->didEndDragging(scrollView);
}

}  // namespace tavo
