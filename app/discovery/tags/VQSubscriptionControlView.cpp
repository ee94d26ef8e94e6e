/*
 * Runs a two-page panel, my tags on the left and recommended tags on the right, under a bar with
 * two tabs. Tab taps and scrolling both end in the same selected state on the tabs. Both pages
 * draw from two optional lists, where a missing list, unlike an empty one, can cause a fetch.
 * Adding or deleting a tag moves it between the lists and redraws before the request is sent, and
 * a failure moves it back. The layout must run before any page change, which uses the tabs and
 * pages without checking them.
 */
#include "app/discovery/tags/VQSubscriptionControlView.h"

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/tags/TagsTexts.h"
#include "app/discovery/tags/VQSubscriptionMeView.h"
#include "app/discovery/tags/VQSubscriptionRecommandView.h"
#include "app/services/Tools.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kShortToast = 0.5;
constexpr double kBottomGap = 28;
// Compared with the failure type passed to listFailed; it is not a duration.
constexpr std::int64_t kTimeOut = 5;
}  // namespace

std::shared_ptr<VQSubscriptionControlView> VQSubscriptionControlView::sharedSubscriptionControlView() {
    return make<VQSubscriptionControlView>();
}

void VQSubscriptionControlView::layoutSubviewsWithFrame(const Rect& frame) {
    setFrame(frame);
    setBackgroundColor(Color::whiteColor());
    const double width = frame.width();
    // Children are made on the first layout only; later calls give the bar, scroll view and pages
    // new frames and keep their content.
    if (!pageControlView_) {
        pageControlView_ = make<View>(Rect{0, 0, width, kBarHeight});
        auto tab = [&](const char* title, double x, int tag) {
            auto button = make<Button>(Rect{x, 8, width / 2, kBarHeight - 16});
            button->setTitle(title);
            button->setFont(Font::boldSystemFont(14));
            button->setTitleColor(Color::rgb255(128, 128, 128));
            button->setTitleColor(Color::rgb255(23, 158, 237), ControlStateSelected);
            button->setTag(tag);
            // Weak, since the panel holds the button that holds this handler. The tab reacts on
            // touch down, before the finger lifts.
            button->addTarget(
                this,
                [weak = weakFromThis<VQSubscriptionControlView>()](Control& sender) {
                    if (auto self = weak.lock()) self->pageControlIndexChange(static_cast<Button&>(sender));
                },
                ControlEventTouchDown);
            pageControlView_->addSubview(button);
            return button;
        };
        mySubscriptionBtn_ = tab(tags::kMyTagsTitle, 0, kMinePage);
        recommandSubscriptionBtn_ = tab(tags::kRecommendedTagsTitle, width / 2, kRecommendPage);
        addSubview(pageControlView_);
    }
    pageControlView_->setFrame({0, 0, width, kBarHeight});
    mySubscriptionBtn_->setSelected(true);

    const Rect pages{0, kBarHeight, width, frame.height() - kBarHeight - kBottomGap};
    if (!contentScrollView_) {
        contentScrollView_ = make<ScrollView>(pages);
        contentScrollView_->setPagingEnabled(true);
        contentScrollView_->setShowsHorizontalScrollIndicator(false);
        contentScrollView_->setDelegate(weakFromThis<VQSubscriptionControlView>());
        addSubview(contentScrollView_);
    }
    contentScrollView_->setFrame(pages);
    // Twice the width gives the paged scroll view exactly two stops.
    contentScrollView_->setContentSize({width * 2, pages.height()});
    const Rect pageFrame{0, 0, width, pages.height()};
    if (!subscriptMeView_) {
        subscriptMeView_ = VQSubscriptionMeView::sharedSubscriptionMeView();
        subscriptMeView_->setTag(kMinePage);
        // Bound before the layout call below, so the page can already reach its panel then.
        subscriptMeView_->bindControlView(weakFromThis<VQSubscriptionControlView>().lock());
        contentScrollView_->addSubview(subscriptMeView_);
    }
    subscriptMeView_->layoutSubviewsWithFrame(pageFrame);
    if (!subscriptRecommandView_) {
        subscriptRecommandView_ = VQSubscriptionRecommandView::sharedSubscriptionRecommandView();
        subscriptRecommandView_->setTag(kRecommendPage);
        subscriptRecommandView_->bindControlView(weakFromThis<VQSubscriptionControlView>().lock());
        contentScrollView_->addSubview(subscriptRecommandView_);
    }
    subscriptRecommandView_->layoutSubviewsWithFrame({width, 0, width, pages.height()});
    if (!statusView_) {
        // Added last, which puts it above the bar and the pages. Its retry fetches only if both
        // lists are missing; otherwise it just redraws.
        statusView_ = VQStatusView::statusViewWithFrame(bounds());
        statusView_->setTouchEvent([weak = weakFromThis<VQSubscriptionControlView>()] {
            if (auto self = weak.lock()) self->refreshCurrentPageControlIndex();
        });
        addSubview(statusView_);
    }
}

void VQSubscriptionControlView::viewWillAppear() {
    // Answers are accepted again before the new requests go out. Both lists are dropped so that
    // each appearance starts from fresh data.
    takeAnswersAgain();
    myTagsArray_.reset();
    recommandTagsArray_.reset();
    refreshNetworkData();
}

void VQSubscriptionControlView::viewWillDisappear() {
    VQTagControlView::viewWillDisappear();
    if (statusView_) statusView_->releaseAllSubviews();
}

void VQSubscriptionControlView::refreshCurrentPageControlIndex() {
    // One list is enough to skip this fetch and redraw both pages with what is there.
    if (!myTagsArray_ && !recommandTagsArray_) {
        refreshNetworkData();
        return;
    }
    if (subscriptMeView_) subscriptMeView_->reloadData();
    if (subscriptRecommandView_) subscriptRecommandView_->reloadData();
}

// The fetch is started but not waited for, so the caller must cope with a missing list.
VQTagControlView::OptionalList VQSubscriptionControlView::getSubscriptionMeTagList() {
    if (!myTagsArray_) getMyTags();
    return myTagsArray_;
}

VQTagControlView::OptionalList VQSubscriptionControlView::getSubscriptionRecommandTagListWithTag(const TagPtr& tag) {
    // The interest-tag page de-duplicates first: a tag put back by a failed unsubscribe may
    // meet the same tag from a fresh answer.
    if (recommandTagsArray_ && !recommandTagsArray_->empty())
        recommandTagsArray_ = VQSubscriptionTag::distinct(*recommandTagsArray_);
    return VQTagControlView::getSubscriptionRecommandTagListWithTag(tag);
}

// The tag changes sides on screen at once. The request goes last, so that a failure, however
// early, finds the move already made and subscribeFailed can reverse it.
void VQSubscriptionControlView::addTag(const TagPtr& tag) {
    append(myTagsArray_, tag);
    removeFrom(recommandTagsArray_, tag);
    refreshCurrentPageControlIndex();
    subscriptionTag(tag);
}

// Mirror of addTag: the tag is offered as a recommendation again right away, and unsubscribeFailed
// takes it back.
void VQSubscriptionControlView::deleteTag(const TagPtr& tag) {
    removeFrom(myTagsArray_, tag);
    append(recommandTagsArray_, tag);
    refreshCurrentPageControlIndex();
    unSubscriptionTag(tag);
}

void VQSubscriptionControlView::pageControlIndexChange(Button& button) {
    // A tap on the selected tab neither reloads nor scrolls.
    if (button.isSelected()) return;
    pageControlChangeToIndex(button.tag());
}

void VQSubscriptionControlView::pageControlChangeToIndex(int page) {
    mySubscriptionBtn_->setSelected(page == kMinePage);
    recommandSubscriptionBtn_->setSelected(page == kRecommendPage);
    // The target page is redrawn before it slides in; with no list at all, a fetch takes the place
    // of the redraw.
    if (myTagsArray_ || recommandTagsArray_) {
        if (page == kMinePage)
            subscriptMeView_->reloadData();
        else
            subscriptRecommandView_->reloadData();
    } else {
        refreshNetworkData();
    }
    // The last three digits of the page tag give its position, counted from one. A tag ending in
    // 002 at a width of 320 gives (2 - 1) * 320 = 320, the second page.
    contentScrollView_->setContentOffset({bounds().width() * (page % 1000 - 1), 0}, true);
}

void VQSubscriptionControlView::pageControlChangeWithScrollView(ScrollView& scrollView) {
    const double x = scrollView.contentOffset().x;
    const double width = bounds().width();
    // Zero stands for no page. At a width of 320, offsets 0 to just under 320 select my tags and
    // 320 to just under 640 the recommended ones; a bounce to -10 or 640 leaves the tabs as they
    // were.
    int page = 0;
    if (x >= 0 && x < width)
        page = kMinePage;
    else if (x >= width && x < 2 * width)
        page = kRecommendPage;
    if (page == 0) return;
    mySubscriptionBtn_->setSelected(page == kMinePage);
    recommandSubscriptionBtn_->setSelected(page == kRecommendPage);
}

void VQSubscriptionControlView::pageControlEndDraggingWithScrollView(ScrollView& scrollView) {
    // Pulling the first page right makes the offset negative; the block runs only past the swipe
    // distance, and only if one is set.
    if (scrollView.contentOffset().x < -kSwipeDistance && swipeblock_) swipeblock_();
}

// Loading shows on the pages' own overlays, not on the panel's statusView_.
void VQSubscriptionControlView::setLoadingHidden(bool hidden) {
    if (subscriptMeView_) subscriptMeView_->setLoadingViewHidden(hidden);
    if (subscriptRecommandView_) subscriptRecommandView_->setLoadingViewHidden(hidden);
}

void VQSubscriptionControlView::showNoNetwork() {
    if (subscriptMeView_) subscriptMeView_->setNoNetworkViewHidden(false);
    if (subscriptRecommandView_) subscriptRecommandView_->setNoNetworkViewHidden(false);
}

void VQSubscriptionControlView::listArrived(const std::string& protocol, std::size_t count) {
    // Only the user's own list sets the tag number in the user center; the size of a recommended
    // list is ignored.
    if (protocol == kSubscribedProtocol)
        UserCenterFreshManager::sharedInstance()->setUserCenterSubTagNumber(static_cast<std::int64_t>(count));
}

// The change is flagged here rather than in addTag, so a request that fails never marks the user's
// tags as changed.
void VQSubscriptionControlView::subscribeSucceeded(const TagPtr&) {
    Tools::showToastInWindow(tags::kSubscribedToast, kShortToast);
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
}

void VQSubscriptionControlView::unsubscribeSucceeded(const TagPtr&) {
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
}

// Reverses the move made by addTag, then redraws both pages from the corrected lists.
void VQSubscriptionControlView::subscribeFailed(const TagPtr& tag) {
    Tools::showToastInWindow(tags::kSubscribeFailedToast, kShortToast);
    removeFrom(myTagsArray_, tag);
    append(recommandTagsArray_, tag);
    refreshCurrentPageControlIndex();
}

void VQSubscriptionControlView::unsubscribeFailed(const TagPtr& tag) {
    Tools::showToastInWindow(tags::kUnsubscribeFailedToast, kShortToast);
    append(myTagsArray_, tag);
    removeFrom(recommandTagsArray_, tag);
    refreshCurrentPageControlIndex();
}

void VQSubscriptionControlView::anyFailure() { Tools::showToastInWindow(noNetworkText()); }

void VQSubscriptionControlView::listFailed(const std::string&, std::int64_t failureType) {
    // Other failure types end here, without this toast or the no-network view.
    if (failureType != kTimeOut) return;
    Tools::showToastInWindow(noNetworkText());
    // Tags already loaded stay visible. A missing or empty list of my tags brings up the
    // no-network view on both pages, even if recommended tags are there.
    if (!myTagsArray_ || myTagsArray_->empty()) showNoNetwork();
}

}  // namespace tavo
