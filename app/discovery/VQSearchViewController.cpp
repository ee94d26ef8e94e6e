/*
 * Runs the search screen, from typing through suggestions to a paged and sortable result list. The
 * ways into a search set currentSearchStr_ first and then call searchVideo(), which sends two
 * requests, one for videos and one for series cards. Answers come back through the protocol
 * delegate methods, which sort them by the "protocol" entry and drop results that no longer belong
 * to the current search. Both paths end in scheduleStopLoading(), which frees the spinner and the
 * pull views. hasSearched_ tells whether the status overlay serves the guide or the results, and
 * the pager holds the list, page and sort state.
 */
#include "app/discovery/VQSearchViewController.h"

#include <algorithm>

#include "app/discovery/VQNormalCell.h"
#include "platform/services/Analytics.h"
#include "app/services/Tools.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kSortBarHeight = 88;  // title bar and sort bar
// The "NetworkResultType" value that protocolErrorWithResult() treats as being offline.
constexpr std::int64_t kNoNetwork = 0;
const Color kGray92 = Color::rgb255(92, 92, 92);
const Color kHistoryButton = Color::rgb255(170, 170, 183);
const Color kBrand = Color::rgb255(23, 158, 237);

bool isBlank(const std::string& text) { return trimmed(text).empty(); }

// Sorts without an event of their own, such as kAll, give null, and changeSortBtnState() then logs
// nothing.
const char* sortEvent(int sort) {
    switch (sort) {
        case VQNormalSectionV::kHot: return "hottestButtonPressed";
        case VQNormalSectionV::kFresh: return "latestButtonPressed";
        case VQNormalSectionV::kDuration: return "durationButtonPressed";
        default: return nullptr;
    }
}
}  // namespace

VQSearchViewController::VQSearchViewController() : VQBaseViewController("VQSearchViewController") {}

// The protocol tool is shared, so it has to let go of this delegate. Delayed calls are cancelled
// by owner, which is why scheduleStopLoading() registers them with this.
VQSearchViewController::~VQSearchViewController() {
    if (protocol_) protocol_->setDelegate({});
    RunLoop::main().cancelDelayedCalls(this);
}

// The order matters: initUI() makes the tables that the gestures and the pull header attach to,
// the sort bar must exist before its buttons are set, and initGuideView() uses the status view
// made just before it.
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

// Holds the controller weakly, so a control's handler does not keep the screen alive and does
// nothing once it is gone.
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
    // Both tables use this controller as data source and delegate, and the tag is how the table
    // methods tell them apart. They fill the same area, so whichever is shown has to be brought
    // forward or the other hidden.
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
    resultTV_ = table(kSuggestionTable);
    resultTV_->setHidden(true);
    protocol_ = ProtocolTools::sharedProtocolTools();
    protocol_->setDelegate(weakFromThis<VQSearchViewController>());
}

void VQSearchViewController::initGesture() {
    // A recogniser is made for each direction, and its closure carries that direction to
    // didSwipe().
    for (SwipeDirection direction : {SwipeDirectionRight, SwipeDirectionLeft}) {
        auto swipe = make<SwipeGestureRecognizer>(
            [weak = weakFromThis<VQSearchViewController>(), direction](GestureRecognizer&) {
                if (auto self = weak.lock()) self->didSwipe(direction);
            });
        swipe->direction = direction;
        showTV_->addGestureRecognizer(swipe);
    }
}

// Starts over with a new card stack, so that cards from an earlier search do not mix with the next
// ones. It does not put the stack on screen; showImportantShow() does that by making it the
// table's header.
void VQSearchViewController::initImportantShow() {
    if (importantShow_) {
        importantShow_->setDelegate({});
        importantShow_->removeFromSuperview();
    }
    importantShow_ = VQSearchImportantShow::fromInterface();
    importantShow_->setDelegate(weakFromThis<VQSearchViewController>());
    importantShow_->setParentVC(weakFromThis<VQSearchViewController>());
    importantShow_->initUI();
}

void VQSearchViewController::showImportantShow() { showTV_->setTableHeaderView(importantShow_); }

void VQSearchViewController::initNormalSectionV() {
    normalSectionV_ = VQNormalSectionV::fromInterface();
    normalSectionV_->setDelegate(weakFromThis<VQSearchViewController>());
    normalSectionV_->initUI();
}

void VQSearchViewController::initMyTagV() {
    if (allTagsV_) return;
    // The panel is a shared object, so the search target is handed over with a weak pointer and
    // the word handler checks that this screen still exists.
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
    // A touch on the overlay is a retry. After a search it repeats that search; before one it
    // rebuilds the guide, or only shows a toast when offline.
    statusView_->setTouchEvent([weak = weakFromThis<VQSearchViewController>()] {
        auto self = weak.lock();
        if (!self) return;
        if (self->hasSearched_) {
            if (!self->currentSearchStr_.empty()) self->searchVideo();
        } else if (!Tools::isNetworkAvailable()) {
            Tools::showToastInWindow(kNetworkFailed);
        } else {
            self->searchGuideV_->setHidden(true);
            self->initGuideView();
        }
    });
    view()->addSubview(statusView_);
    statusView_->setLoadingViewHidden(true);
}

// Replaces the guide when called again, cutting the old one's delegates first so that it can no
// longer report here. The status view must already exist.
void VQSearchViewController::initGuideView() {
    if (searchGuideV_) {
        searchGuideV_->clearDelegates();
        searchGuideV_->removeFromSuperview();
    }
    searchGuideV_ = VQSearchGuideView::fromInterface();
    searchGuideV_->setDelegate(weakFromThis<VQSearchViewController>());
    // Shown before initUI(), so that a result reported during that call can still hide the
    // spinner.
    statusView_->setLoadingViewHidden(false);
    searchGuideV_->initUI(statusBarOffset());
    view()->addSubview(searchGuideV_);
    // The guide was added last and would cover the spinner.
    view()->bringSubviewToFront(statusView_.get());
}

// Takes the guide's loading result. Once a search has begun the overlay belongs to the search, and
// a late report from the guide must not hide its spinner or show the no-network view over it.
void VQSearchViewController::reportDataResult(bool ok) {
    if (hasSearched_) return;
    if (ok)
        statusView_->setLoadingViewHidden(true);
    else
        statusView_->setNoNetworkViewHidden(false);
}

void VQSearchViewController::getHotWords(const Array& words) { allTagsV_->setHotwords(words); }

void VQSearchViewController::addTableHeaderView() {
    const double height = showTV_->bounds().height();
    // Sits just above the content, as tall as the table, so that pulling down uncovers it: for a
    // table 400 high it spans -400 to 0.
    refreshTableHeaderView_ = VQRefreshTableHeaderView::initWithFrame({0, -height, showTV_->bounds().width(), height});
    refreshTableHeaderView_->setDelegate(weakFromThis<VQSearchViewController>());
    showTV_->addSubview(refreshTableHeaderView_);
}

// Makes the footer anew, because its place is the end of the content, which moves as rows and
// cards change. The old one goes first so that two are not left in the table.
void VQSearchViewController::addTableFooterView() {
    if (refreshTableFooterView_) refreshTableFooterView_->removeFromSuperview();
    refreshTableFooterView_ = VQRefreshTableFooterView::initWithFrame(
        {0, showTV_->contentSize().height, showTV_->bounds().width(), showTV_->bounds().height()});
    refreshTableFooterView_->setDelegate(weakFromThis<VQSearchViewController>());
    showTV_->addSubview(refreshTableFooterView_);
}

// The pointer is cleared as well, since the scroll handlers and stopLoading() test it before using
// the footer. The inset goes back to zero so that no gap stays below the last row.
void VQSearchViewController::removeFooterV() {
    if (!refreshTableFooterView_) return;
    refreshTableFooterView_->removeFromSuperview();
    refreshTableFooterView_.reset();
    showTV_->setContentInset({});
}

// Takes back the delegates that viewWillDisappear() released. This also runs after returning from
// a pushed page, when another screen may have taken the shared protocol tool.
void VQSearchViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    if (allTagsV_) allTagsV_->viewWillAppear();
    const auto self = weakFromThis<VQSearchViewController>();
    if (titleBar_) searchTF()->setDelegate(self);
    for (const auto& table : {resultTV_, showTV_})
        if (table) table->setDelegate(self);
    if (protocol_) protocol_->setDelegate(self);
    if (normalSectionV_) normalSectionV_->setDelegate(self);
    if (importantShow_) importantShow_->setDelegate(self);
}

// Gives up the delegates while the screen is away, the shared protocol tool's among them. The two
// lists must stay matched: a delegate cleared here and not set again in viewWillAppear() would
// leave that part dead on return.
void VQSearchViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    if (allTagsV_) allTagsV_->viewWillDisappear();
    if (titleBar_) searchTF()->setDelegate({});
    for (const auto& table : {resultTV_, showTV_})
        if (table) table->setDelegate({});
    if (protocol_) protocol_->setDelegate({});
    if (normalSectionV_) normalSectionV_->setDelegate({});
    if (importantShow_) importantShow_->setDelegate({});
}

void VQSearchViewController::viewDidDisappear(bool animated) {
    VQBaseViewController::viewDidDisappear(animated);
    // A spinner left turning behind another screen would keep the frames coming.
    if (statusView_) statusView_->releaseAllSubviews();
}

// Editing and suggestions

void VQSearchViewController::textFieldDidBeginEditing(TextField&) { textChanged(); }

void VQSearchViewController::textChanged() {
    requestAssociate(searchTF()->text());
    titleBar_->updateClearButton();
}

// With text, only the request goes out, and the table opens when the answer reaches
// protocolFinishWithResult(). An empty field needs no request, so the history is shown at once.
void VQSearchViewController::requestAssociate(const std::string& text) {
    if (!text.empty()) {
        SearchSuggestions::ask(*protocol_, text);
        return;
    }
    suggestions_.showHistory();
    resultTV_->reloadData();
    view()->bringSubviewToFront(resultTV_.get());
    beginInput();
}

// The focus test keeps a suggestion answer that arrives after the user has left the field from
// opening the table again.
void VQSearchViewController::beginInput() {
    if (!searchTF()->isFirstResponder()) return;
    resultTV_->setHidden(false);
    titleBar_->showCancelImages();
}

// Undoes beginInput(). Hiding the table also changes what the next tap on the search/cancel button
// means.
void VQSearchViewController::cancleInput() {
    searchTF()->resignFirstResponder();
    resultTV_->setHidden(true);
    titleBar_->showSearchImages();
}

bool VQSearchViewController::acceptsEdit(const std::string& text, TextRange range, const std::string& replacement) {
    if (Tools::stringContainsEmoji(text)) return true;
    if (replacement.empty()) return true;
    // Lengths are counted in UTF-16 units, and the range is clipped to the text before it is
    // subtracted. With 10 units, a range at 8 of length 5 removes only 2, leaving 8 plus the
    // replacement to compare with the limit; a range starting past the end removes 0, so the
    // unsigned subtraction cannot wrap.
    const std::size_t length = utf16Length(text);
    const std::size_t removed = std::min(range.length, length - std::min(range.location, length));
    return length - removed + utf16Length(replacement) <= kInputLimit;
}

bool VQSearchViewController::shouldChangeCharactersInRange(TextField& field, TextRange range,
                                                           const std::string& replacement) {
    return acceptsEdit(field.text(), range, replacement);
}

// Input is closed first, so a blank entry also ends editing, with a toast and no search. The text
// is tested trimmed but searched as typed.
bool VQSearchViewController::textFieldShouldReturn(TextField& field) {
    cancleInput();
    if (isBlank(field.text())) {
        Tools::showToast(kEmptyInput, view());
        return false;
    }
    currentSearchStr_ = field.text();
    statusView_->setLoadingViewHidden(false);
    searchVideo();
    return true;
}

// One button with two jobs, told apart by the suggestion table: while it is open the tap only
// cancels, and while it is hidden the tap searches. cancleInput() must come last because it hides
// that table; run first, it would turn each cancel into a search.
void VQSearchViewController::didClickSearchCancelBtn() {
    if (resultTV_->isHidden()) {
        const std::string text = searchTF()->text();
        if (text.empty()) {
            Tools::showToastInWindow(kEmptyInput);
        } else {
            currentSearchStr_ = text;
            titleBar_->clearInputBtn()->setHidden(false);
            searchVideo();
        }
    }
    cancleInput();
}

void VQSearchViewController::didClearInput() {
    searchTF()->setText("");
    // Focus comes before requestAssociate(), because beginInput() refuses to open the history
    // table for a field without it.
    searchTF()->becomeFirstResponder();
    titleBar_->updateClearButton();
    requestAssociate("");
    requestHotWords();
}

void VQSearchViewController::requestHotWords() { protocol_->getKeyWords(); }

void VQSearchViewController::didClickCleanSearchHistoryBtn() {
    // When nothing was cleared there is nothing to redraw. Otherwise both places that show the
    // history, this table and the guide, are brought up to date.
    if (!suggestions_.clearHistory()) return;
    resultTV_->reloadData();
    searchGuideV_->updateHistoryWords();
}

// Other ways into a search

void VQSearchViewController::searchByWord(const std::string& word) {
    currentSearchStr_ = word;
    searchTF()->setText(word);
    titleBar_->updateClearButton();
    searchVideo();
    // searchVideo() returns early when offline, before it hides the guide, so the guide is hidden
    // here for that case too. The spinner shown here is then taken down by the delayed stop.
    statusView_->setLoadingViewHidden(false);
    searchGuideV_->setHidden(true);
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
    // Covers the view from y to its bottom, leaving what lies above y open to taps: y 108 in a
    // view 568 high gives an overlay 460 high.
    statusView_->setFrame({0, y, view()->bounds().width(), view()->bounds().height() - y});
    view()->bringSubviewToFront(statusView_.get());
}

void VQSearchViewController::saveSearchStr() { VQSearchHistory::save(currentSearchStr_); }

// Starts a search for currentSearchStr_, which the caller must have set. It asks for the first
// page of videos in the current sort and for the series cards; the two answers arrive separately
// and in either order.
void VQSearchViewController::searchVideo() {
    // Set before the network test, so that a touch on the overlay after an offline try repeats the
    // search instead of reloading the guide.
    hasSearched_ = true;
    saveSearchStr();
    titleBar_->updateClearButton();
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(kNetworkFailed);
        // No request means no answer to end the loading, yet the caller may have shown the spinner
        // or refresh() may have set headerLoading_.
        scheduleStopLoading();
        return;
    }
    searchGuideV_->setHidden(true);
    placeOverlay(showTV_->frame().y());
    // With rows still on screen, as in a pull to refresh, the pull header is sign enough and the
    // list stays visible.
    if (pager_.normalShowArray().empty()) statusView_->setLoadingViewHidden(false);
    scrollToTop();
    allTagsV_->setNoSearchResultViewHidden(true);
    pager_.begin();
    showTV_->setHidden(false);
    // The bar keeps its own sort besides the button looks, so both are set from the pager.
    normalSectionV_->setCurrentSort(pager_.currentSort());
    changeSortBtnState(pager_.currentSort());
    pager_.askVideos(*protocol_, currentSearchStr_, pager_.currentSort(), 0);
    pager_.askSeries(*protocol_, currentSearchStr_);
}

// A one-point rectangle at the origin is enough to bring the top of the content into view, without
// animation.
void VQSearchViewController::scrollToTop() { showTV_->scrollRectToVisible({0, 0, 1, 1}, false); }

void VQSearchViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    const std::string type = userInfo.get("protocol").stringValue();
    if (type == SearchSuggestions::kTipsType) {
        // Suggestions are handled before the isCurrent() test because they belong to the text in
        // the field, not to the word last searched. The pager of results has no say over them.
        if (!suggestions_.takeAnswer(result, userInfo, searchTF()->text())) return;
        resultTV_->reloadData();
        view()->bringSubviewToFront(resultTV_.get());
        beginInput();
    } else if (!pager_.isCurrent(userInfo, currentSearchStr_)) {
        return;
    } else if (type == SearchResultsPager::kVideosType) {
        videosArrived(result);
    } else if (type == SearchResultsPager::kSeriesType) {
        // The start offset comes from the request's own userInfo and tells a first page of cards
        // from a later one.
        seriesArrived(result, integerValueOfText(userInfo.get("start").stringValue()));
    }
}

// A null list means there is nothing to show from this answer; the no-results panel then appears
// only if the pager agrees. A list is shown and also cached, so that onClickSortBtn() can bring it
// back without waiting.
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
    // Comes after the reload, since a new footer is placed by the table's content height.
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

// Handles one page of series cards. An empty first page removes the header, while an empty later
// page keeps the cards already shown. A page with cards is appended to the stack, after a new
// stack is made for a first page.
void VQSearchViewController::seriesArrived(const Dictionary& result, std::int64_t start) {
    const Value& data = result.get("data");
    if (!data.isArray() || data.array().empty()) {
        scheduleStopLoading();
        if (start != 0 && importantShow_) {
            // No more cards after all: the stack counts what it holds and the button goes.
            pager_.setIsHasImportantData(kHasData);
            importantShow_->setCount(static_cast<std::int64_t>(importantShow_->array().size()));
            importantShow_->reloadData();
            showImportantShow();
        } else {
            if (importantShow_) importantShow_->removeFromSuperview();
            // With the pointer cleared, the next page that brings cards builds a new stack,
            // whatever its start.
            importantShow_.reset();
            showTV_->setTableHeaderView(nullptr);
            pager_.setIsHasImportantData(kEmpty);
            showNoSearchResultV();
        }
        return;
    }
    pager_.seriesPageArrived();
    const Array& cards = data.array();
    std::int64_t count = result.get("num").integerValue();
    if (start == 0 || !importantShow_) {
        initImportantShow();
        // For a first page the count is worked out from both the cards received and the "num" of
        // the answer; later pages use "num" as it came.
        count = SearchResultsPager::firstSeriesCount(static_cast<std::int64_t>(cards.size()), count);
    }
    pager_.setIsHasImportantData(kHasData);
    importantShow_->setCount(count);
    // Later pages go behind the cards already held: 10 held and 10 received make 20, in order of
    // arrival.
    importantShow_->array().insert(importantShow_->array().end(), cards.begin(), cards.end());
    importantShow_->reloadData();
    showImportantShow();
    footerRule();
    scheduleStopLoading();
}

// Reached from both the videos and the series answers. The pager decides whether the search as a
// whole found nothing, so an empty half does not by itself cover the other half's results.
void VQSearchViewController::showNoSearchResultV() {
    if (!allTagsV_ || !pager_.nothingFound()) return;
    pager_.clearVideos();
    showTV_->reloadData();
    allTagsV_->setNoSearchResultViewHidden(false);
    view()->bringSubviewToFront(allTagsV_.get());
    // The panel turns visible without the screen appearing again, so it is told by hand.
    allTagsV_->viewWillAppear();
}

// The video and series answers each schedule a stop, so stopLoading() may run more than once for a
// search and must bear it.
void VQSearchViewController::scheduleStopLoading() {
    RunLoop::main().after(
        kStopLoadingDelay,
        [weak = weakFromThis<VQSearchViewController>()] {
            if (auto self = weak.lock()) self->stopLoading();
        },
        this);
}

void VQSearchViewController::stopLoading() {
    // The overlay waits until the pager calls loading settled, so the first of two answers need
    // not end the spinner. The flags and pull views below are released in any case.
    if (pager_.loadingSettled()) {
        statusView_->setLoadingViewHidden(true);
        if (pager_.bothFailed()) {
            placeOverlay(showTV_->frame().y());
            statusView_->setNoNetworkViewHidden(false);
        }
    }
    // Cleared before the pull views are told, so that one asking whether loading goes on gets the
    // new answer.
    headerLoading_ = false;
    footerLoading_ = false;
    refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*showTV_);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*showTV_);
}

// Sorting and paging

void VQSearchViewController::changeSortBtnState(int sort) {
    // Relies on the sort codes running without gaps from kAll to kDuration. Each button is set
    // both ways, so the one selected before loses its image and selection.
    for (int code = VQNormalSectionV::kAll; code <= VQNormalSectionV::kDuration; ++code) {
        const auto button = normalSectionV_->buttonForSort(code);
        button->setBackgroundImage(code == sort ? imageNamed("menu_pressed.png") : nullptr, ControlStateNormal);
        button->setSelected(code == sort);
        button->setTitleColor(kBrand, ControlStateSelected);
    }
    if (const char* event = sortEvent(sort)) Analytics::sharedInstance()->event(event);
}

void VQSearchViewController::onClickSortBtn(const std::string&, int sortNum) {
    // Row 0 of section 1 exists only when there are videos, so an empty list must not be scrolled
    // to it.
    if (!pager_.normalShowArray().empty()) showTV_->scrollToRowAtIndexPath({1, 0}, TableViewScrollPosition::Top, false);
    const double offset = statusBarOffset();
    // Keeps the overlay below the sort bar so that the sorts stay tappable. With a status bar
    // offset of 20 it starts at 108, and lower by the count header when the list is at its very
    // top.
    placeOverlay(offset + kSortBarHeight + (showTV_->contentOffset().y == 0 ? kCountHeaderHeight : 0));
    bool found = false;
    // A cached list is shown at once, even offline, and the first page is still asked for again
    // when there is a network. The pointer is used after clearVideos(), so that call must leave
    // the cached lists alone.
    if (const Array* cached = pager_.selectSort(sortNum)) {
        pager_.clearVideos();
        reloadNormalData(*cached);
        changeSortBtnState(sortNum);
        found = true;
    }
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(kNetworkFailed);
        return;
    }
    if (!found) statusView_->setLoadingViewHidden(false);
    changeSortBtnState(sortNum);
    pager_.askVideos(*protocol_, currentSearchStr_, sortNum, 0);
}

void VQSearchViewController::didSwipe(SwipeDirection direction) {
    const auto& header = showTV_->tableHeaderView();
    // With a header 200 high, a swipe at offset 150 is ignored and one at 200 changes the sort;
    // without a header the limit is 0.
    if (showTV_->contentOffset().y < (header ? header->frame().height() : 0)) return;  // the cards are in view
    // A right swipe goes one sort back and a left swipe one forward. The change then goes through
    // the bar's own click method, as a tap would.
    normalSectionV_->setCurrentSort(pager_.sortAfter(direction == SwipeDirectionRight ? -1 : 1));
    normalSectionV_->didClickSortBtn(nullptr);
}

void VQSearchViewController::onClickMoreBtn(bool fetchMore) {
    if (fetchMore) {
        pager_.askSeries(*protocol_, currentSearchStr_);
        pager_.setIsHasNormalData(kLoading);
    } else {
        showImportantShow();
    }
    // The footer has to be placed again because the height of the header moves the end of the
    // content.
    footerRule();
}

// The page moves on before the request is made, and requestMore() takes it back if there is
// nothing to ask: from page 0 it goes to 1 and returns to 0.
void VQSearchViewController::loadMore() {
    footerLoading_ = true;
    pager_.nextPage();
    requestMore();
}

// Repeats the whole search, series cards included. headerLoading_ stays set until the delayed
// stop, which searchVideo() also schedules when offline.
void VQSearchViewController::refresh() {
    headerLoading_ = true;
    pager_.resetPage();
    searchVideo();
}

void VQSearchViewController::requestMore() {
    if (pager_.offersMore()) {
        pager_.askVideos(*protocol_, currentSearchStr_, pager_.currentSort(), pager_.pageNumber());
    } else {
        pager_.pageBack();  // nothing more to ask: the page was never fetched
        // No request went out, so no answer will come to clear the flag, and a flag left set would
        // block later pulls.
        footerLoading_ = false;
    }
}

void VQSearchViewController::vqRefreshTableHeaderDidTriggerRefresh(View& source) {
    // The header and footer share this delegate method, so the sender's address tells them apart;
    // a source other than the header loads more.
    if (&source == refreshTableHeaderView_.get())
        refresh();
    else
        loadMore();
}

// Either flag counts as busy for both ends, so a refresh and a load-more do not overlap.
bool VQSearchViewController::vqRefreshTableHeaderDataSourceIsLoading(View&) { return headerLoading_ || footerLoading_; }

void VQSearchViewController::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    const std::string type = userInfo.get("protocol").stringValue();
    const bool resultsRequest = type == SearchResultsPager::kVideosType || type == SearchResultsPager::kSeriesType;
    if (!resultsRequest) return;  // suggestions and hot words fail quietly
    // A failure of a search no longer shown changes nothing.
    if (!pager_.isCurrent(userInfo, currentSearchStr_)) return;
    if (type == SearchResultsPager::kVideosType) {
        pager_.videosFailed();  // the next pull asks for the same page again
    } else if (integerValueOfText(userInfo.get("start").stringValue()) != 0 && importantShow_) {
        // A failed request for more cards keeps those shown; the button asks again.
        pager_.setIsHasImportantData(kHasData);
        importantShow_->reloadData();
        showImportantShow();
    } else {
        // A failed first page leaves a new stack in place of the old cards, but the table gets no
        // header, so nothing of it shows.
        initImportantShow();
        showTV_->setTableHeaderView(nullptr);
        pager_.setIsHasImportantData(kFailed);
    }
    const std::int64_t failure = result["NetworkResultType"].integerValue();
    if (pager_.currentSort() != VQNormalSectionV::kAll)
        Tools::showToastInWindow(failure == kNoNetwork ? kNetworkFailed : kLoadFailed);
    if (failure != kNoNetwork && checkData()) Tools::showToastInWindow(kPoorNetwork);
    // Every failure frees the list: a load-more that failed offline must not block the next pull.
    scheduleStopLoading();
}

// Back and exit

void VQSearchViewController::didClickBackBtn() {
    // While the guide is hidden, back returns to it and stays on this screen; only with the guide
    // in view does it leave.
    if (searchGuideV_->isHidden()) {
        cancleInput();
        // Gives the overlay back to the guide, so that its reports and the retry touch count
        // again.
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

// Cuts the callbacks before the pop, so that a touch or a late answer during the animation does
// not act on a screen that is leaving.
void VQSearchViewController::exit() {
    statusView_->setTouchEvent(nullptr);
    searchGuideV_->clearDelegates();
    if (protocol_) protocol_->setDelegate({});
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Tables

std::size_t VQSearchViewController::numberOfSectionsInTableView(TableView& table) {
    // In the result table, section 0 carries only the count header and has no rows; section 1
    // holds the videos under the sort bar.
    return table.tag() == kResultTable ? 2 : 1;
}

std::size_t VQSearchViewController::numberOfRowsInSection(TableView& table, std::size_t section) {
    if (table.tag() == kSuggestionTable) return suggestions_.rowCount();
    // Two videos share a row, rounded up: 5 videos make 3 rows, 4 make 2 and none makes 0.
    return section == 0 ? 0 : (pager_.normalShowArray().size() + 1) / 2;
}

double VQSearchViewController::heightForRowAtIndexPath(TableView& table, IndexPath) {
    return table.tag() == kSuggestionTable ? kSuggestionRowHeight : kResultRowHeight;
}

double VQSearchViewController::heightForHeaderInSection(TableView& table, std::size_t section) {
    if (table.tag() == kSuggestionTable) return 0;
    return section == 0 ? kCountHeaderHeight : VQNormalSectionV::kHeight;
}

std::shared_ptr<View> VQSearchViewController::viewForHeaderInSection(TableView& table, std::size_t section) {
    if (table.tag() == kSuggestionTable) return nullptr;
    // The same bar is returned each time, so its selected sort lasts across reloads.
    if (section == 1) return normalSectionV_;
    auto header = make<View>(Rect{0, 0, 320, kCountHeaderHeight});
    auto label = make<Label>(Rect{13, 0, 320, kCountHeaderHeight});
    label->setFont(Font::boldSystemFont(12));
    label->setTextColor(Color::rgb255(128, 128, 128));
    label->setText("共找到 " + std::to_string(pager_.resultNum()) + " 条结果");
    header->addSubview(label);
    return header;
}

std::shared_ptr<TableViewCell> VQSearchViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    return table.tag() == kSuggestionTable ? suggestionCell(path.row) : resultCell(table, path.row);
}

std::shared_ptr<TableViewCell> VQSearchViewController::suggestionCell(std::size_t row) {
    auto cell = make<TableViewCell>(TableViewCellStyle::Default, "resultCell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    if (suggestions_.isKeywordRow(row)) {
        auto line = make<ImageView>(Rect{0, 32, 315, 1});
        line->setImage(imageNamed("search_dottedline.png"));
        // If the dotted-line image cannot be loaded, a plain grey line stands in for it.
        line->setBackgroundColor(line->image() ? Color::clear() : Color::rgb255(230, 230, 230));
        auto label = make<Label>(Rect{15, 0, 290, 32});
        label->setFont(Font::boldSystemFont(12));
        label->setTextColor(kGray92);
        label->setText(suggestions_.keywordAt(row));
        cell->contentView()->addSubview(label);
        cell->contentView()->addSubview(line);
        return cell;
    }
    // The row that is not a keyword carries the history button. It is made again with the row, so
    // its title follows whether there are keywords to clear.
    cleanSearchHistoryBtn_ = make<Button>(Rect{0, 0, 320, 30});
    cleanSearchHistoryBtn_->setBackgroundColor(Color::whiteColor());
    cleanSearchHistoryBtn_->setFont(Font::boldSystemFont(13));
    cleanSearchHistoryBtn_->setTitleColor(kHistoryButton);
    cleanSearchHistoryBtn_->setTitle(suggestions_.keywordsArray().empty() ? kNoHistory : kCleanHistory);
    wire(*cleanSearchHistoryBtn_, ControlEventTouchUpInside, &VQSearchViewController::didClickCleanSearchHistoryBtn);
    cell->contentView()->addSubview(cleanSearchHistoryBtn_);
    return cell;
}

std::shared_ptr<TableViewCell> VQSearchViewController::resultCell(TableView& table, std::size_t row) {
    const std::size_t left = row * 2;
    const Array& videos = pager_.normalShowArray();
    // With 5 videos, row 2 starts at index 4 and 5 < 5 fails, so the row has a left video only and
    // index 5 is not read.
    const bool pair = left + 1 < videos.size();
    std::shared_ptr<VQNormalCell> cell;
    if (pair)
        cell =
            std::dynamic_pointer_cast<VQNormalCell>(table.dequeueReusableCellWithIdentifier(VQNormalCell::kIdentifier));
    if (!cell) cell = make<VQNormalCell>();
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setParentVC(weakFromThis<VQSearchViewController>());
    cell->setVideoCellAtPos(left, videos[left].dictionary());
    if (pair) cell->setVideoCellAtPos(left + 1, videos[left + 1].dictionary());
    // Set both ways, so that a reused cell does not keep the right half hidden or shown from its
    // earlier row.
    if (cell->cellR()) cell->cellR()->setHidden(!pair);
    return cell;
}

void VQSearchViewController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    // Taps count only on keyword rows; the history button has its own handler, and result rows are
    // not opened from here.
    if (table.tag() != kSuggestionTable || !suggestions_.isKeywordRow(path.row)) return;
    cancleInput();
    const std::string keyword = suggestions_.keywordAt(path.row);
    currentSearchStr_ = keyword;
    statusView_->setLoadingViewHidden(false);
    searchTF()->setText(keyword);
    searchVideo();
}

void VQSearchViewController::scrollViewWillBeginDragging(ScrollView& scrollView) {
    // Drops the focus to put the keyboard away but leaves the table open, unlike cancleInput(), so
    // the list can be read while scrolling.
    if (&scrollView == resultTV_.get()) searchTF()->resignFirstResponder();
}

void VQSearchViewController::scrollViewDidScroll(ScrollView& scrollView) {
    // Both tables report their scrolling here, but the pull header and footer belong to the result
    // table alone.
    if (&scrollView != showTV_.get()) return;
    refreshTableHeaderView_->vqRefreshScrollViewDidScroll(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidScroll(scrollView);
}

void VQSearchViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (&scrollView != showTV_.get()) return;
    refreshTableHeaderView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

}  // namespace tavo
