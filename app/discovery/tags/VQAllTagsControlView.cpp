/*
 * Shows tags in one of two modes: the user's own tags in sideways pages above a recommended list,
 * or a no-result message with hot-word buttons. `buildAreas()` makes the views for both, and
 * `layoutSubviewsWithFrame` or `setNoSearchResultViewHidden` picks which is seen. The optional
 * lists `myTagsArray_` and `recommandTagsArray_` feed the drawing, where an absent list means not
 * yet loaded and differs from an empty one. Subscribing and removing change the lists and redraw
 * first, then send the request; the failure callbacks turn the change back.
 */
#include "app/discovery/tags/VQAllTagsControlView.h"

#include <cmath>

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/tags/TagsTexts.h"
#include "app/discovery/tags/VQSubscriptionMeView.h"
#include "app/discovery/tags/VQSubscriptionRecommandView.h"
#include "app/services/AccountTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Label.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kPanelToastTime = 0.5;
constexpr double kHotWordsTop = 60;  // below the two lines of the no-result message
constexpr double kRecommendTitleHeight = 40;
constexpr double kPageControlHeight = 26;
constexpr double kFirstPageInset = 15;
// The one failure type that `listFailed` reports to the user.
constexpr std::int64_t kPanelTimeOut = 5;
// The page count and the current page are kept in the scroll view's user info under these two
// keys, not in fields of the panel.
constexpr const char* kPageCountKey = "PageCount";
constexpr const char* kPageIndexKey = "PageIndex";

std::shared_ptr<Label> panelLabel(const Rect& frame, const char* text, double size, const Color& color) {
    auto label = make<Label>(frame);
    label->setText(text);
    label->setFont(Font::boldSystemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    return label;
}
}  // namespace

// Makes a new panel on each call, so two callers do not share tags, mode or hot words.
std::shared_ptr<VQAllTagsControlView> VQAllTagsControlView::sharedSubscriptionControlView() {
    return make<VQAllTagsControlView>();
}

void VQAllTagsControlView::buildAreas() {
    // Runs once; later calls return here. The areas take their sizes from the bounds at the first
    // call, so the frame has to be set before it.
    if (tagContentView_) return;
    const double width = bounds().width();
    setBackgroundColor(Color::whiteColor());
    tagContentView_ = make<View>(bounds());
    contentMyTagView_ = make<View>(Rect{0, 0, width, kMyTagsHeight});
    contentMyTagView_->addSubview(
        panelLabel({15, 10, width - 30, 20}, tags::kMyTagsTitle, 13, Color::rgb255(92, 92, 92)));
    // Fills the space between the title line and the page dots, so the dots stay clear of the
    // tags.
    contentScrollView_ = make<ScrollView>(Rect{0, kRecommendTitleHeight, width, kPageControlY - kRecommendTitleHeight});
    contentMyTagView_->addSubview(contentScrollView_);
    contentRecommendTagView_ = make<View>(Rect{0, kMyTagsHeight, width, bounds().height() - kMyTagsHeight});
    contentRecommendTagView_->addSubview(
        panelLabel({15, 10, width - 30, 20}, tags::kRecommendedTagsTitle, 13, Color::rgb255(92, 92, 92)));
    tagContentView_->addSubview(contentMyTagView_);
    tagContentView_->addSubview(contentRecommendTagView_);
    addSubview(tagContentView_);

    hotwordsView_ = make<View>(bounds());
    hotwordsView_->addSubview(
        panelLabel({15, 12, width - 30, 20}, tags::kNoResultTitle, 14, Color::rgb255(92, 92, 92)));
    hotwordsView_->addSubview(
        panelLabel({15, 36, width - 30, 18}, tags::kHotWordsTitle, 12, Color::rgb255(128, 128, 128)));
    contentBtnsView_ = make<View>(Rect{0, kHotWordsTop, width, bounds().height() - kHotWordsTop});
    hotwordsView_->addSubview(contentBtnsView_);
    addSubview(hotwordsView_);
}

void VQAllTagsControlView::layoutSubviewsWithFrame(const Rect& frame) {
    // The frame comes first because `buildAreas()` measures the bounds. Calling this again resets
    // the page book to zero and returns to the tag areas, but keeps the recommended view made the
    // first time.
    setFrame(frame);
    buildAreas();
    contentScrollView_->setPagingEnabled(true);
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    contentScrollView_->setShowsVerticalScrollIndicator(false);
    contentScrollView_->setDelegate(weakFromThis<VQAllTagsControlView>());
    changePageCount(0, 0);
    layoutPageControlWithPageCount(0, 0);
    if (!subscriptRecommandView_) {
        subscriptRecommandView_ = VQSubscriptionRecommandView::sharedSubscriptionRecommandView();
        subscriptRecommandView_->setTag(VQSubscriptionRecommandView::kTableTag);
        contentRecommendTagView_->addSubview(subscriptRecommandView_);
        subscriptRecommandView_->bindControlView(weakFromThis<VQAllTagsControlView>().lock());
        subscriptRecommandView_->layoutSubviewsWithFrame({0, kRecommendTitleHeight, frame.width(), frame.height() / 2});
        subscriptRecommandView_->changeBtn()->setHidden(true);
    }
    hotwordsView_->setHidden(true);
    tagContentView_->setHidden(false);
}

void VQAllTagsControlView::viewDidLoad() {
    // The registration is held in `loginWatch_`, and the handler has a weak pointer, so the notice
    // does not keep the panel alive.
    loginWatch_ = NotificationCenter::defaultCenter().addObserver(
        this, "LoginSuccess", nullptr, [weak = weakFromThis<VQAllTagsControlView>()](const Notification&) {
            if (auto self = weak.lock()) self->loginSuccess();
        });
}

void VQAllTagsControlView::viewWillAppear() {
    takeAnswersAgain();
    // The user may have signed in or out while the panel was away, so the two areas are placed
    // again.
    layoutSubviewsWhenLogin();
}

void VQAllTagsControlView::viewWillDisappear() {
    VQTagControlView::viewWillDisappear();
    for (const auto& overlay : {myTagStatusView_, recommandStatusView_, fullScreenStatusView_}) {
        // An overlay is missing until `initStausView()` has made it. For the others, dropping the
        // tap handler and the subviews leaves no spinner turning while the panel is out of sight.
        if (!overlay) continue;
        overlay->setTouchEvent(nullptr);
        overlay->releaseAllSubviews();
    }
}

void VQAllTagsControlView::initStausView() {
    // Builds one status overlay over `host`; a tap on it loads the lists again. The checks below
    // make each overlay once, so repeated calls do not stack them.
    auto overlay = [weak = weakFromThis<VQAllTagsControlView>()](View& host, const Rect& frame) {
        auto view = VQStatusView::statusViewWithFrame(frame);
        view->setTouchEvent([weak] {
            if (auto self = weak.lock()) self->refreshNetworkData();
        });
        host.addSubview(view);
        return view;
    };
    if (!myTagStatusView_) myTagStatusView_ = overlay(*contentMyTagView_, contentScrollView_->frame());
    if (!recommandStatusView_)
        recommandStatusView_ = overlay(*contentRecommendTagView_, {0, 40, bounds().width(), 200});
    if (!fullScreenStatusView_) fullScreenStatusView_ = overlay(*tagContentView_, bounds());
}

void VQAllTagsControlView::refreshCurrentPageControlIndex() {
    // With neither list loaded there is nothing to draw, so the network is asked. If just one is
    // there, the panel is drawn from memory, which is what makes a changed tag show before the
    // server has answered.
    if (!myTagsArray_ && !recommandTagsArray_) {
        refreshNetworkData();
        return;
    }
    reloadSubscriptionMe();
    if (subscriptRecommandView_) subscriptRecommandView_->reloadData();
}

VQTagControlView::OptionalList VQAllTagsControlView::getSubscriptionMeTagListWithTag(const TagPtr& tag) {
    // Three outcomes. No list yet: it is requested and `nullopt` tells the caller not to draw.
    // Signed in with a count above zero but an empty list, say a count of 3 and no tags: it is
    // requested again and an empty list returned. Otherwise the window of tags belonging to `tag`
    // is returned.
    if (!myTagsArray_) {
        getMyTags();
        return std::nullopt;
    }
    if (AccountTools::isLogin() && myTagCount_ > 0 && myTagsArray_->empty()) {
        getMyTags();
        return List{};
    }
    return plainWindow(*myTagsArray_, tag);
}

void VQAllTagsControlView::addTag(const TagPtr& tag) {
    Tools::showToastInWindow(tags::kSubscribedToast, kPanelToastTime);
    // A tag can be added before the list has loaded; the list is then started with this one tag.
    if (!myTagsArray_) myTagsArray_.emplace();
    myTagsArray_->insert(myTagsArray_->begin(), tag);
    ++myTagCount_;
    // The tag moves from one list to the other and the count goes with it. `subscribeFailed`
    // reverses these three changes, so a change to one must be matched in the other.
    removeFrom(recommandTagsArray_, tag);
    refreshCurrentPageControlIndex();
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
    subscriptionTag(tag);
}

void VQAllTagsControlView::deleteTag(const TagPtr& tag) {
    append(recommandTagsArray_, tag);
    removeFrom(myTagsArray_, tag);
    --myTagCount_;
    refreshCurrentPageControlIndex();
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
    // Sent last, when the lists already show the tag as removed; `unsubscribeFailed` puts it back
    // and restores the count.
    unSubscriptionTag(tag);
}

void VQAllTagsControlView::addSearchTarget(std::weak_ptr<void> target,
                                           std::function<void(const std::string&)> selector) {
    // The target is not called; it is held weakly to tell whether the receiver still lives when a
    // button is tapped.
    searchTarget_ = std::move(target);
    searchAction_ = std::move(selector);
}

void VQAllTagsControlView::setNoSearchResultViewHidden(bool hidden) {
    buildAreas();
    // The mode is entered even when `hidden` is true. The panel as a whole is then out of sight,
    // with the hot-word area already chosen for the time it is shown.
    hotWordMode_ = true;
    tagContentView_->setHidden(true);
    hotwordsView_->setHidden(false);
    setHidden(hidden);
    if (!hidden) reloadHotWords();
}

void VQAllTagsControlView::setHotwords(Array words) {
    hotwords_ = std::move(words);
    // Words that arrive while the panel is hidden or in tag mode are just stored. Showing the
    // no-result panel later builds the buttons from them.
    if (hotWordMode_ && !isHidden()) reloadHotWords();
}

void VQAllTagsControlView::reloadHotWords() {
    // Walks a copy of the subviews, because removing a button changes the list being walked. The
    // old buttons go even if the new list is empty.
    for (const auto& button : std::vector<std::shared_ptr<View>>(contentBtnsView_->subviews()))
        button->removeFromSuperview();
    if (hotwords_.empty()) return;
    auto normal = imageNamed("tag_bg_normal@2x.png");
    auto pressed = imageNamed("tag_bg_pressed@2x.png");
    // The buttons take the size of their background image; the fixed size keeps the layout working
    // when the image cannot be loaded.
    const Size size = normal ? normal->size() : Size{138, 31};
    const double areaWidth = contentBtnsView_->bounds().width();
    const double areaHeight = contentBtnsView_->bounds().height();
    for (std::size_t j = 0; j < hotwords_.size(); ++j) {
        // Two words share a row: indexes 0 and 1 give row 0, 2 and 3 give row 1. At a height of
        // 31, row 1 starts at 31 plus two gaps.
        const double row = std::floor(static_cast<double>(j / 2));
        const double top = kHotWordGap + row * (size.height + kHotWordGap);
        // The area does not scroll and takes no tap below its bottom edge: the words from the
        // first row that starts there on could never be seen nor tapped, so a list of
        // thousands of words makes only the buttons the area holds.
        if (top >= areaHeight) break;
        // Even indexes stand at the left margin and odd ones end at the right margin. In an area
        // 320 wide with buttons of 138, the right column starts at 182 less the margin.
        const double x = j % 2 == 0 ? kHotWordMargin : areaWidth - kHotWordMargin - size.width;
        auto button = make<Button>(Rect{x, top, size.width, size.height});
        button->setBackgroundImage(normal, ControlStateNormal);
        button->setBackgroundImage(pressed, ControlStateHighlighted);
        button->setTitle(hotwords_[j]["keyword"].stringValue());
        button->setTitleColor(Color::rgb255(170, 170, 183));
        button->setTitleColor(Color::whiteColor(), ControlStateHighlighted);
        button->setFont(Font::systemFont(13));
        button->addTarget(
            this,
            [weak = weakFromThis<VQAllTagsControlView>()](Control& sender) {
                if (auto self = weak.lock()) self->searchText(static_cast<Button&>(sender));
            },
            ControlEventTouchUpInside);
        contentBtnsView_->addSubview(button);
    }
}

void VQAllTagsControlView::searchText(Button& button) {
    // Without a living target and an action the tap is ignored. The word passed on is the button's
    // normal title, the same text that `reloadHotWords()` took from the list.
    if (searchTarget_.expired() || !searchAction_) return;
    searchAction_(button.titleForState(ControlStateNormal));
}

Dictionary VQAllTagsControlView::pageBook() const {
    const Value& info = contentScrollView_->userInfo();
    // Returns a copy, so changes count only once `changePageCount` stores them back. A scroll view
    // without a book yet starts with a page count of 0.
    return info.isDictionary() ? info.dictionary() : Dictionary{{kPageCountKey, 0}};
}

int VQAllTagsControlView::pageCount() const {
    return contentScrollView_ ? static_cast<int>(pageBook().get(kPageCountKey).integerValue()) : 0;
}

int VQAllTagsControlView::pageIndex() const {
    return contentScrollView_ ? static_cast<int>(pageBook().get(kPageIndexKey).integerValue()) : 0;
}

void VQAllTagsControlView::changePageCount(int count, int index) {
    Dictionary book = pageBook();
    // -1 means "leave as it is". `changePageCount(3, -1)` sets three pages and keeps the current
    // one, while `changePageCount(-1, 2)` just moves to page index 2.
    if (count != -1) book.set(kPageCountKey, count);
    if (index != -1) book.set(kPageIndexKey, index);
    contentScrollView_->setUserInfo(Value(std::move(book)));
}

void VQAllTagsControlView::layoutPageControlWithPageCount(int count, int index) {
    // The dots are made for a given count, so a new control replaces the old one, which is removed
    // first or the two would lie on top of each other.
    if (pageControl_) pageControl_->removeFromSuperview();
    pageControl_ = CustomPageControl::tagPageDots(
        {0, kPageControlY, tagContentView_->bounds().width(), kPageControlHeight}, count, index);
    tagContentView_->addSubview(pageControl_);
}

void VQAllTagsControlView::changePageControlToIndex(int index) {
    // The book and the dots are changed together, as `layoutSubscriptionMe()` later rebuilds the
    // dots from the book.
    changePageCount(-1, index);
    if (pageControl_) pageControl_->setCurrentPage(index);
}

void VQAllTagsControlView::layoutSubviewsWhenLogin() {
    if (!contentMyTagView_) return;
    const bool signedIn = AccountTools::isLogin();
    contentMyTagView_->setHidden(!signedIn);
    Rect recommend = contentRecommendTagView_->frame();
    // Signed out, the user's own tags are hidden and the recommended area moves up into their
    // place, from `kMyTagsHeight` to 0. Its height stays the same.
    contentRecommendTagView_->setFrame({recommend.x(), signedIn ? kMyTagsHeight : contentMyTagView_->frame().y(),
                                        recommend.width(), recommend.height()});
}

std::shared_ptr<VQSubscriptionMeView> VQAllTagsControlView::addMyTagsPage(const Rect& frame) {
    auto page = VQSubscriptionMeView::sharedSubscriptionMeView();
    contentScrollView_->addSubview(page);
    page->bindControlView(weakFromThis<VQAllTagsControlView>().lock());
    page->layoutSubviewsWithFrame(frame);
    // The outer scroll view does the paging, so the table inside a page must not scroll by itself.
    page->tagTableView()->setScrollEnabled(false);
    return page;
}

void VQAllTagsControlView::reloadSubscriptionMe() {
    // `nullopt` means the list has just been requested, so the pages on screen stay as they are.
    // An empty list does count as a result and is laid out.
    if (getSubscriptionMeTagListWithTag(nullptr)) layoutSubscriptionMe();
}

void VQAllTagsControlView::layoutSubscriptionMe() {
    // Walks a copy, as removal changes the subviews. The type test limits it to tag pages, so
    // other views inside the scroll view survive a redraw.
    for (const auto& view : std::vector<std::shared_ptr<View>>(contentScrollView_->subviews()))
        if (std::dynamic_pointer_cast<VQSubscriptionBaseView>(view)) view->removeFromSuperview();
    const Size size = contentScrollView_->bounds().size;
    if (!myTagsArray_ || myTagsArray_->empty()) {
        // Without tags there is still one page, loaded with a null tag and set lower by the inset.
        addMyTagsPage({0, kFirstPageInset, size.width, size.height})->reloadDataWithTag(nullptr);
        return;
    }
    // Rounds up, so a last page that is partly filled still counts. Were `kWindow` 6, 13 tags
    // would give (13 + 5) / 6 = 3 pages.
    const int pages = static_cast<int>((myTagsArray_->size() + kWindow - 1) / kWindow);
    changePageCount(pages, -1);
    contentScrollView_->setContentSize({size.width * pages, size.height});
    for (int i = 0; i < pages; ++i) {
        auto page = addMyTagsPage({size.width * i, 0, size.width, size.height});
        // A page is identified by its first tag, at index `i * kWindow`. The index stays inside
        // the list because the page count was rounded up from its size.
        page->reloadDataWithTag((*myTagsArray_)[static_cast<std::size_t>(i) * kWindow]);
    }
    layoutPageControlWithPageCount(pageCount(), pageIndex());
}

void VQAllTagsControlView::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    const double width = scrollView.bounds().width();
    // Whole widths scrolled give the page: an offset of 640 at a width of 320 is page 2. A view
    // without width is skipped, since dividing by it gives no page.
    if (width > 0) changePageControlToIndex(static_cast<int>(scrollView.contentOffset().x / width));
}

void VQAllTagsControlView::setLoadingHidden(bool hidden) {
    if (fullScreenStatusView_) fullScreenStatusView_->setLoadingViewHidden(hidden);
}

void VQAllTagsControlView::showNoNetwork() {
    if (fullScreenStatusView_) fullScreenStatusView_->setNoNetworkViewHidden(false);
}

void VQAllTagsControlView::listArrived(const std::string& protocol, std::size_t count) {
    // Only the signed-in user's subscribed list sets the counts. `myTagCount_` is what
    // `getSubscriptionMeTagListWithTag` later compares with the list to notice tags that are
    // missing.
    if (protocol != kSubscribedProtocol || !AccountTools::isLogin()) return;
    UserCenterFreshManager::sharedInstance()->setUserCenterSubTagNumber(static_cast<std::int64_t>(count));
    myTagCount_ = static_cast<std::int64_t>(count);
}

void VQAllTagsControlView::subscribeSucceeded(const TagPtr&) {
    // The lists were already changed in `addTag`, so success needs no redraw, just the mark that
    // the subscriptions differ.
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
}

void VQAllTagsControlView::unsubscribeSucceeded(const TagPtr&) {
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
}

void VQAllTagsControlView::subscribeFailed(const TagPtr& tag) {
    Tools::showToastInWindow(noNetworkText());
    // Undoes `addTag` in the lists and the count, then redraws, so the panel shows the tag as not
    // subscribed again.
    append(recommandTagsArray_, tag);
    removeFrom(myTagsArray_, tag);
    --myTagCount_;
    refreshCurrentPageControlIndex();
}

void VQAllTagsControlView::unsubscribeFailed(const TagPtr& tag) {
    Tools::showToastInWindow(noNetworkText());
    // The reverse of `deleteTag`: the tag leaves the recommended list before it rejoins the user's
    // own, and the count goes back up.
    removeFrom(recommandTagsArray_, tag);
    append(myTagsArray_, tag);
    ++myTagCount_;
    refreshCurrentPageControlIndex();
}

void VQAllTagsControlView::listFailed(const std::string& protocol, std::int64_t failureType) {
    // Loading ends for every failure type, including those that are not reported.
    setLoadingHidden(true);
    if (failureType != kPanelTimeOut) return;
    Tools::showToastInWindow(noNetworkText());
    // Picks the list the failed request was for. If it still holds tags from before, the toast is
    // enough and they stay visible; the no-network view is for a list that is absent or empty.
    const OptionalList& failed = protocol == kRecommendProtocol ? recommandTagsArray_ : myTagsArray_;
    if (!failed || failed->empty()) showNoNetwork();
}

}  // namespace tavo
