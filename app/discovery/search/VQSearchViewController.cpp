#include "app/discovery/search/VQSearchViewController.h"

#include <algorithm>

#include "app/discovery/search/VQNormalCell.h"
#include "app/discovery/search/VQSearchHistory.h"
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
constexpr double kTitleBarHeight = 44;
constexpr double kSortBarHeight = 88;  // title bar and sort bar
constexpr const char* kTipsType = "get_search_tips";
constexpr const char* kVideosType = "get_search_videos";
constexpr const char* kSeriesType = "get_search_series_videos";
constexpr std::int64_t kNoNetwork = 0;
const Color kGray92 = Color::rgb255(92, 92, 92);
const Color kHistoryButton = Color::rgb255(170, 170, 183);
const Color kBrand = Color::rgb255(23, 158, 237);

std::string keywordOf(const Value& entry) {
    return entry.isText() ? entry.stringValue() : entry["keyword"].stringValue();
}

bool isBlank(const std::string& text) { return trimmed(text).empty(); }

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

void VQSearchViewController::initTitleBar() {
    const double width = view()->bounds().width();
    titleBar_ = make<View>(Rect{0, statusBarOffset(), width, kTitleBarHeight});
    titleBar_->setBackgroundColor(Color::rgb255(250, 251, 252));
    auto underline = make<View>(Rect{0, kTitleBarHeight - 2, width, 2});
    underline->setBackgroundColor(kBrand);
    titleBar_->addSubview(underline);
    backBtn_ = make<Button>(Rect{0, 0, 44, kTitleBarHeight});
    backBtn_->setImage(imageNamed("actionbar_ic_back_normal.png"), ControlStateNormal);
    backBtn_->setImage(imageNamed("actionbar_ic_back_pressed.png"), ControlStateHighlighted);
    backBtn_->addTarget(
        this,
        [weak = weakFromThis<VQSearchViewController>()](Control&) {
            if (auto self = weak.lock()) self->didClickBackBtn();
        },
        ControlEventTouchUpInside);
    auto fieldBack = make<View>(Rect{44, 7, width - 44 - 56, 30});
    fieldBack->setBackgroundColor(Color::rgb255(236, 238, 241));
    fieldBack->setCornerRadius(4);
    searchTF_ = make<TextField>(Rect{8, 0, fieldBack->bounds().width() - 8 - 28, 30});
    searchTF_->setFont(Font::systemFont(14));
    searchTF_->setTextColor(kGray92);
    searchTF_->setPlaceholder("搜索视频、剧集、兴趣点");
    searchTF_->setReturnKeyType(ReturnKeyType::Search);
    searchTF_->addTarget(
        this,
        [weak = weakFromThis<VQSearchViewController>()](Control&) {
            if (auto self = weak.lock()) self->textChanged();
        },
        ControlEventEditingChanged);
    clearInputBtn_ = make<Button>(Rect{fieldBack->bounds().width() - 28, 1, 28, 28});
    clearInputBtn_->setImage(imageNamed("search_clear.png"), ControlStateNormal);
    clearInputBtn_->setHidden(true);
    clearInputBtn_->addTarget(
        this,
        [weak = weakFromThis<VQSearchViewController>()](Control&) {
            if (auto self = weak.lock()) self->didClearInput();
        },
        ControlEventTouchUpInside);
    fieldBack->addSubview(searchTF_);
    fieldBack->addSubview(clearInputBtn_);
    searchCancelBtn_ = make<Button>(Rect{width - 52, 7, 48, 30});
    showSearchCancelImages(kSearchImages);
    searchCancelBtn_->addTarget(
        this,
        [weak = weakFromThis<VQSearchViewController>()](Control&) {
            if (auto self = weak.lock()) self->didClickSearchCancelBtn();
        },
        ControlEventTouchUpInside);
    titleBar_->addSubview(backBtn_);
    titleBar_->addSubview(fieldBack);
    titleBar_->addSubview(searchCancelBtn_);
    view()->addSubview(titleBar_);
}

void VQSearchViewController::initUI() {
    const auto& root = view();
    root->setBackgroundColor(Color::whiteColor());
    isHasNormalData_ = kFailed;
    isHasImportantData_ = kFailed;
    currentSearchStr_.clear();
    initTitleBar();
    const double top = statusBarOffset() + kTitleBarHeight;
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
    resultTV_ = table(kSuggestionTable);
    resultTV_->setHidden(true);
    protocol_ = ProtocolTools::sharedProtocolTools();
    protocol_->setDelegate(weakFromThis<VQSearchViewController>());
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
    currentSort_ = VQNormalSectionV::kAll;
}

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
        {0, offset + kTitleBarHeight, view()->bounds().width(), view()->bounds().height() - 20 - offset});
    allTagsV_->setHidden(true);  // the no-results panel, until a search finds nothing
}

void VQSearchViewController::initStausView() {
    if (statusView_) return;
    const double top = statusBarOffset() + kTitleBarHeight;
    statusView_ =
        VQStatusView::statusViewWithFrame({0, top, view()->bounds().width(), view()->bounds().height() - top});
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

void VQSearchViewController::addTableHeaderView() {
    const double height = showTV_->bounds().height();
    refreshTableHeaderView_ = VQRefreshTableHeaderView::initWithFrame({0, -height, showTV_->bounds().width(), height});
    refreshTableHeaderView_->setDelegate(weakFromThis<VQSearchViewController>());
    showTV_->addSubview(refreshTableHeaderView_);
}

void VQSearchViewController::addTableFooterView() {
    if (refreshTableFooterView_) refreshTableFooterView_->removeFromSuperview();
    refreshTableFooterView_ = VQRefreshTableFooterView::initWithFrame(
        {0, showTV_->contentSize().height, showTV_->bounds().width(), showTV_->bounds().height()});
    refreshTableFooterView_->setDelegate(weakFromThis<VQSearchViewController>());
    showTV_->addSubview(refreshTableFooterView_);
}

void VQSearchViewController::removeFooterV() {
    if (!refreshTableFooterView_) return;
    refreshTableFooterView_->removeFromSuperview();
    refreshTableFooterView_.reset();
    showTV_->setContentInset({});
}

void VQSearchViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    if (allTagsV_) allTagsV_->viewWillAppear();
    const auto self = weakFromThis<VQSearchViewController>();
    if (searchTF_) searchTF_->setDelegate(self);
    for (const auto& table : {resultTV_, showTV_})
        if (table) table->setDelegate(self);
    if (protocol_) protocol_->setDelegate(self);
    if (normalSectionV_) normalSectionV_->setDelegate(self);
    if (importantShow_) importantShow_->setDelegate(self);
}

void VQSearchViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    if (allTagsV_) allTagsV_->viewWillDisappear();
    if (searchTF_) searchTF_->setDelegate({});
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

void VQSearchViewController::updateClearButton() { clearInputBtn_->setHidden(searchTF_->text().empty()); }

void VQSearchViewController::textFieldDidBeginEditing(TextField&) { textChanged(); }

void VQSearchViewController::textChanged() {
    requestAssociate(searchTF_->text());
    updateClearButton();
}

void VQSearchViewController::requestAssociate(const std::string& text) {
    if (!text.empty()) {
        protocol_->getSearchTips(Value(text), {{"keyword", text}});
        return;
    }
    keywordsArray_.clear();
    for (const std::string& word : VQSearchHistory::words()) keywordsArray_.emplace_back(word);
    isReloadHistoryWords_ = true;
    resultTV_->reloadData();
    view()->bringSubviewToFront(resultTV_.get());
    beginInput();
}

void VQSearchViewController::showSearchCancelImages(const ButtonImages& images) {
    searchCancelBtn_->setImage(imageNamed(images.normal), ControlStateNormal);
    searchCancelBtn_->setImage(imageNamed(images.pressed), ControlStateHighlighted);
}

void VQSearchViewController::beginInput() {
    if (!searchTF_->isFirstResponder()) return;
    resultTV_->setHidden(false);
    showSearchCancelImages(kCancelImages);
}

void VQSearchViewController::cancleInput() {
    searchTF_->resignFirstResponder();
    resultTV_->setHidden(true);
    showSearchCancelImages(kSearchImages);
}

bool VQSearchViewController::acceptsEdit(const std::string& text, TextRange range, const std::string& replacement) {
    if (Tools::stringContainsEmoji(text)) return true;
    if (replacement.empty()) return true;
    const std::size_t length = utf16Length(text);
    const std::size_t removed = std::min(range.length, length - std::min(range.location, length));
    return length - removed + utf16Length(replacement) <= kInputLimit;
}

bool VQSearchViewController::shouldChangeCharactersInRange(TextField& field, TextRange range,
                                                           const std::string& replacement) {
    return acceptsEdit(field.text(), range, replacement);
}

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

void VQSearchViewController::didClickSearchCancelBtn() {
    if (resultTV_->isHidden()) {
        const std::string text = searchTF_->text();
        if (text.empty()) {
            Tools::showToastInWindow(kEmptyInput);
        } else {
            currentSearchStr_ = text;
            clearInputBtn_->setHidden(false);
            searchVideo();
        }
    }
    cancleInput();
}

void VQSearchViewController::didClearInput() {
    searchTF_->setText("");
    searchTF_->becomeFirstResponder();
    updateClearButton();
    requestAssociate("");
    requestHotWords();
}

void VQSearchViewController::requestHotWords() { protocol_->getKeyWords(); }

void VQSearchViewController::didClickCleanSearchHistoryBtn() {
    if (!VQSearchHistory::clear()) return;
    keywordsArray_.clear();
    isReloadHistoryWords_ = true;
    resultTV_->reloadData();
    searchGuideV_->updateHistoryWords();
}

// Other ways into a search

void VQSearchViewController::searchByWord(const std::string& word) {
    currentSearchStr_ = word;
    searchTF_->setText(word);
    updateClearButton();
    searchVideo();
    statusView_->setLoadingViewHidden(false);
    searchGuideV_->setHidden(true);
}

void VQSearchViewController::didClickHotWords(const std::string& word) {
    currentSearchStr_ = word;
    searchTF_->setText(word);
    updateClearButton();
    statusView_->setLoadingViewHidden(false);
    searchVideo();
}

// Searching

Dictionary VQSearchViewController::stamp(int sort, std::int64_t page) const {
    return {{"keyword", currentSearchStr_}, {"sort", sort}, {"page", page}, {"search", searchNumber_}};
}

bool VQSearchViewController::isCurrent(const Dictionary& userInfo) const {
    if (userInfo.get("search").integerValue() != searchNumber_ ||
        userInfo.get("keyword").stringValue() != currentSearchStr_)
        return false;
    if (userInfo.get("protocol").stringValue() == kSeriesType) return true;
    return userInfo.get("sort").integerValue() == currentSort_ && userInfo.get("page").integerValue() == pageNumber_;
}

void VQSearchViewController::sendVideoRequest(int sort, std::int64_t page) {
    protocol_->getSearchVideoWith(Value(currentSearchStr_), sort, Value(std::to_string(page * kPageSize)),
                                  stamp(sort, page));
}

void VQSearchViewController::sendSeriesRequest() {
    protocol_->getSearchSeriesVideoWith(Value(currentSearchStr_), Value("all"),
                                        Value(std::to_string(seriesVideoPage_ * kSeriesPageSize)),
                                        stamp(currentSort_, pageNumber_));
}

void VQSearchViewController::placeOverlay(double y) {
    statusView_->setFrame({0, y, view()->bounds().width(), view()->bounds().height() - y});
    view()->bringSubviewToFront(statusView_.get());
}

void VQSearchViewController::saveSearchStr() { VQSearchHistory::save(currentSearchStr_); }

void VQSearchViewController::searchVideo() {
    hasSearched_ = true;
    saveSearchStr();
    updateClearButton();
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(kNetworkFailed);
        scheduleStopLoading();
        return;
    }
    ++searchNumber_;
    searchGuideV_->setHidden(true);
    placeOverlay(showTV_->frame().y());
    if (normalShowArray_.empty()) statusView_->setLoadingViewHidden(false);
    scrollToTop();
    allTagsV_->setNoSearchResultViewHidden(true);
    isHasNormalData_ = kLoading;
    isHasImportantData_ = kLoading;
    showTV_->setHidden(false);
    pageNumber_ = 0;
    sortCacheArray_.clear();
    currentSort_ = VQNormalSectionV::kAll;
    normalSectionV_->setCurrentSort(currentSort_);
    changeSortBtnState(currentSort_);
    sendVideoRequest(currentSort_, 0);
    seriesVideoPage_ = 0;
    sendSeriesRequest();
}

void VQSearchViewController::scrollToTop() { showTV_->scrollRectToVisible({0, 0, 1, 1}, false); }

void VQSearchViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    const std::string type = userInfo.get("protocol").stringValue();
    if (type == kTipsType) {
        // Only while the field still holds the text asked about.
        if (userInfo.get("keyword").stringValue() != searchTF_->text()) return;
        const Value& data = result.get("data");
        keywordsArray_ = data.isArray() ? data.array() : Array();
        isReloadHistoryWords_ = false;
        resultTV_->reloadData();
        view()->bringSubviewToFront(resultTV_.get());
        beginInput();
    } else if (type == kVideosType) {
        if (isCurrent(userInfo)) videosArrived(result);
    } else if (type == kSeriesType) {
        if (isCurrent(userInfo)) seriesArrived(result, integerValueOfText(userInfo.get("start").stringValue()));
    }
}

void VQSearchViewController::videosArrived(const Dictionary& result) {
    num_ = result.get("num").integerValue();
    if (currentSort_ == VQNormalSectionV::kAll) resultNum_ = num_;
    const Value& data = result.get("data");
    if (!data.isArray() || data.array().empty()) {
        scheduleStopLoading();
        if (pageNumber_ == 0) normalShowArray_.clear();
        isHasNormalData_ = kEmpty;
        showNoSearchResultV();
        showTV_->reloadData();
        return;
    }
    if (pageNumber_ == 0) normalShowArray_.clear();
    reloadNormalData(data.array());
    cacheSortData(data.array());
    scheduleStopLoading();
}

void VQSearchViewController::reloadNormalData(const Array& list) {
    isHasNormalData_ = kHasData;
    normalShowArray_.insert(normalShowArray_.end(), list.begin(), list.end());
    showTV_->reloadData();
    footerRule();
}

void VQSearchViewController::footerRule() {
    const auto shown = static_cast<std::int64_t>(normalShowArray_.size());
    if (shown < num_ && shown >= kPageSize)
        addTableFooterView();
    else if (pageNumber_ > 0)
        removeFooterV();
    else if (refreshTableFooterView_)
        removeFooterV();  // a new first page that is the whole answer
}

const Array* VQSearchViewController::cachedFirstPage(int sort) const {
    for (const auto& [code, list] : sortCacheArray_)
        if (code == sort) return &list;
    return nullptr;
}

void VQSearchViewController::cacheSortData(const Array& list) {
    if (sortCacheArray_.empty()) {
        sortCacheArray_.emplace_back(currentSort_, list);
        return;
    }
    if (pageNumber_ == 0 && !cachedFirstPage(currentSort_)) sortCacheArray_.emplace_back(currentSort_, list);
}

bool VQSearchViewController::checkData() const {
    const Array* cached = cachedFirstPage(currentSort_);
    return cached && !cached->empty();
}

void VQSearchViewController::seriesArrived(const Dictionary& result, std::int64_t start) {
    const Value& data = result.get("data");
    if (!data.isArray() || data.array().empty()) {
        scheduleStopLoading();
        if (start != 0 && importantShow_) {
            // No more cards after all: the stack counts what it holds and the button goes.
            isHasImportantData_ = kHasData;
            importantShow_->setCount(static_cast<std::int64_t>(importantShow_->array().size()));
            importantShow_->reloadData();
            showImportantShow();
        } else {
            if (importantShow_) importantShow_->removeFromSuperview();
            importantShow_.reset();
            showTV_->setTableHeaderView(nullptr);
            isHasImportantData_ = kEmpty;
            showNoSearchResultV();
        }
        return;
    }
    ++seriesVideoPage_;
    const Array& cards = data.array();
    std::int64_t count = result.get("num").integerValue();
    if (start == 0 || !importantShow_) {
        initImportantShow();
        const auto held = static_cast<std::int64_t>(cards.size());
        if (held <= 4 && held < count) count = held;
    }
    isHasImportantData_ = kHasData;
    importantShow_->setCount(count);
    importantShow_->array().insert(importantShow_->array().end(), cards.begin(), cards.end());
    importantShow_->reloadData();
    showImportantShow();
    footerRule();
    scheduleStopLoading();
}

void VQSearchViewController::showNoSearchResultV() {
    if (!allTagsV_ || isHasNormalData_ != kEmpty || isHasImportantData_ != kEmpty) return;
    normalShowArray_.clear();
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
    if (isHasImportantData_ == kHasData || isHasNormalData_ == kHasData ||
        (isHasImportantData_ != kLoading && isHasNormalData_ != kLoading)) {
        statusView_->setLoadingViewHidden(true);
        if (isHasImportantData_ == kFailed && isHasNormalData_ == kFailed) {
            placeOverlay(showTV_->frame().y());
            statusView_->setNoNetworkViewHidden(false);
        }
    }
    headerLoading_ = false;
    footerLoading_ = false;
    refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*showTV_);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*showTV_);
}

// Sorting and paging

void VQSearchViewController::changeSortBtnState(int sort) {
    for (int code = VQNormalSectionV::kAll; code <= VQNormalSectionV::kDuration; ++code) {
        const auto button = normalSectionV_->buttonForSort(code);
        button->setBackgroundImage(code == sort ? imageNamed("menu_pressed.png") : nullptr, ControlStateNormal);
        button->setSelected(code == sort);
        button->setTitleColor(kBrand, ControlStateSelected);
    }
    if (const char* event = sortEvent(sort)) Analytics::sharedInstance()->event(event);
}

void VQSearchViewController::onClickSortBtn(const std::string&, int sortNum) {
    if (!normalShowArray_.empty()) showTV_->scrollToRowAtIndexPath({1, 0}, TableViewScrollPosition::Top, false);
    const double offset = statusBarOffset();
    placeOverlay(offset + kSortBarHeight + (showTV_->contentOffset().y == 0 ? kCountHeaderHeight : 0));
    pageNumber_ = 0;
    currentSort_ = sortNum;
    bool found = false;
    if (const Array* cached = cachedFirstPage(sortNum); cached && !cached->empty()) {
        normalShowArray_.clear();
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
    sendVideoRequest(sortNum, 0);
}

void VQSearchViewController::didSwipe(SwipeDirection direction) {
    const auto& header = showTV_->tableHeaderView();
    if (showTV_->contentOffset().y < (header ? header->frame().height() : 0)) return;  // the cards are in view
    const int first = VQNormalSectionV::kAll;
    const int sorts = VQNormalSectionV::kDuration - first + 1;
    const int step = direction == SwipeDirectionRight ? sorts - 1 : 1;
    normalSectionV_->setCurrentSort(first + (currentSort_ - first + step) % sorts);
    normalSectionV_->didClickSortBtn(nullptr);
}

void VQSearchViewController::onClickMoreBtn(bool fetchMore) {
    if (fetchMore) {
        sendSeriesRequest();
        isHasNormalData_ = kLoading;
    } else {
        showImportantShow();
    }
    footerRule();
}

void VQSearchViewController::loadMore() {
    footerLoading_ = true;
    ++pageNumber_;
    requestMore();
}

void VQSearchViewController::refresh() {
    headerLoading_ = true;
    pageNumber_ = 0;
    searchVideo();
}

void VQSearchViewController::requestMore() {
    const auto shown = static_cast<std::int64_t>(normalShowArray_.size());
    if (shown < num_ && shown >= kPageSize) {
        sendVideoRequest(currentSort_, pageNumber_);
    } else {
        // Nothing more to ask: the page was never fetched.
        pageNumber_ = std::max(0, pageNumber_ - 1);
        footerLoading_ = false;
    }
}

void VQSearchViewController::vqRefreshTableHeaderDidTriggerRefresh(View& source) {
    if (&source == refreshTableHeaderView_.get())
        refresh();
    else
        loadMore();
}

bool VQSearchViewController::vqRefreshTableHeaderDataSourceIsLoading(View&) { return headerLoading_ || footerLoading_; }

void VQSearchViewController::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    const std::string type = userInfo.get("protocol").stringValue();
    const bool resultsRequest = type == kVideosType || type == kSeriesType;
    if (!resultsRequest) return;       // suggestions and hot words fail quietly
    if (!isCurrent(userInfo)) return;  // a failure of a search no longer shown changes nothing
    if (type == kVideosType) {
        pageNumber_ = std::max(0, pageNumber_ - 1);  // the next pull asks for the same page again
        isHasNormalData_ = kFailed;
    } else if (integerValueOfText(userInfo.get("start").stringValue()) != 0 && importantShow_) {
        // A failed request for more cards keeps those shown; the button asks again.
        isHasImportantData_ = kHasData;
        importantShow_->reloadData();
        showImportantShow();
    } else {
        initImportantShow();
        showTV_->setTableHeaderView(nullptr);
        isHasImportantData_ = kFailed;
    }
    const std::int64_t failure = result["NetworkResultType"].integerValue();
    if (currentSort_ != VQNormalSectionV::kAll)
        Tools::showToastInWindow(failure == kNoNetwork ? kNetworkFailed : kLoadFailed);
    if (failure != kNoNetwork && checkData()) Tools::showToastInWindow(kPoorNetwork);
    // Every failure frees the list: a load-more that failed offline must not block the next pull.
    scheduleStopLoading();
}

// Back and exit

void VQSearchViewController::didClickBackBtn() {
    if (searchGuideV_->isHidden()) {
        cancleInput();
        hasSearched_ = false;
        searchTF_->setText("");
        searchGuideV_->setHidden(false);
        view()->bringSubviewToFront(searchGuideV_.get());
        statusView_->setLoadingViewHidden(true);
        updateClearButton();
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
    if (table.tag() == kSuggestionTable) return keywordsArray_.size() + (isReloadHistoryWords_ ? 1 : 0);
    return section == 0 ? 0 : (normalShowArray_.size() + 1) / 2;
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
    if (section == 1) return normalSectionV_;
    auto header = make<View>(Rect{0, 0, 320, kCountHeaderHeight});
    auto label = make<Label>(Rect{13, 0, 320, kCountHeaderHeight});
    label->setFont(Font::boldSystemFont(12));
    label->setTextColor(Color::rgb255(128, 128, 128));
    label->setText("共找到 " + std::to_string(resultNum_) + " 条结果");
    header->addSubview(label);
    return header;
}

std::shared_ptr<TableViewCell> VQSearchViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    return table.tag() == kSuggestionTable ? suggestionCell(path.row) : resultCell(table, path.row);
}

std::shared_ptr<TableViewCell> VQSearchViewController::suggestionCell(std::size_t row) {
    auto cell = make<TableViewCell>(TableViewCellStyle::Default, "resultCell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    if (row < keywordsArray_.size()) {
        auto line = make<ImageView>(Rect{0, 32, 315, 1});
        line->setImage(imageNamed("search_dottedline.png"));
        line->setBackgroundColor(line->image() ? Color::clear() : Color::rgb255(230, 230, 230));
        auto label = make<Label>(Rect{15, 0, 290, 32});
        label->setFont(Font::boldSystemFont(12));
        label->setTextColor(kGray92);
        label->setText(keywordOf(keywordsArray_[row]));
        cell->contentView()->addSubview(label);
        cell->contentView()->addSubview(line);
        return cell;
    }
    cleanSearchHistoryBtn_ = make<Button>(Rect{0, 0, 320, 30});
    cleanSearchHistoryBtn_->setBackgroundColor(Color::whiteColor());
    cleanSearchHistoryBtn_->setFont(Font::boldSystemFont(13));
    cleanSearchHistoryBtn_->setTitleColor(kHistoryButton);
    cleanSearchHistoryBtn_->setTitle(keywordsArray_.empty() ? kNoHistory : kCleanHistory);
    cleanSearchHistoryBtn_->addTarget(
        this,
        [weak = weakFromThis<VQSearchViewController>()](Control&) {
            if (auto self = weak.lock()) self->didClickCleanSearchHistoryBtn();
        },
        ControlEventTouchUpInside);
    cell->contentView()->addSubview(cleanSearchHistoryBtn_);
    return cell;
}

std::shared_ptr<TableViewCell> VQSearchViewController::resultCell(TableView& table, std::size_t row) {
    const std::size_t left = row * 2;
    const bool pair = left + 1 < normalShowArray_.size();
    std::shared_ptr<VQNormalCell> cell;
    if (pair)
        cell =
            std::dynamic_pointer_cast<VQNormalCell>(table.dequeueReusableCellWithIdentifier(VQNormalCell::kIdentifier));
    if (!cell) cell = make<VQNormalCell>();
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setParentVC(weakFromThis<VQSearchViewController>());
    cell->setVideoCellAtPos(left, normalShowArray_[left].dictionary());
    if (pair) cell->setVideoCellAtPos(left + 1, normalShowArray_[left + 1].dictionary());
    if (cell->cellR()) cell->cellR()->setHidden(!pair);
    return cell;
}

void VQSearchViewController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    if (table.tag() != kSuggestionTable || path.row >= keywordsArray_.size()) return;
    cancleInput();
    const std::string keyword = keywordOf(keywordsArray_[path.row]);
    currentSearchStr_ = keyword;
    statusView_->setLoadingViewHidden(false);
    searchTF_->setText(keyword);
    searchVideo();
}

void VQSearchViewController::scrollViewWillBeginDragging(ScrollView& scrollView) {
    if (&scrollView == resultTV_.get()) searchTF_->resignFirstResponder();
}

void VQSearchViewController::scrollViewDidScroll(ScrollView& scrollView) {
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
