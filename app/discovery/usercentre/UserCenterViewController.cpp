/*
 * Runs the user centre as a small state machine. getData() either shows the signed-out state or
 * has the counters view ask its counts; the subscription count's outcome returns through
 * notificationVCSubscritionNumber(), and showUI() then sets the table's data source, row height
 * and panels for the new state. userCenterUIType_ holds that state and steers later refreshes,
 * while action_ remembers that a page was opened from here. The parts are made in initData(),
 * which needs a bound table.
 */
#include "app/discovery/usercentre/UserCenterViewController.h"

#include "app/accounts/LoginViewController.h"
#include "app/discovery/usercentre/UserCenterErrorCell.h"
#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/usercentre/UserCenterPages.h"
#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/discovery/usercentre/UserCenterToast.h"
#include "app/kit/AppContext.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/services/AccountTools.h"
#include "app/services/SwitchManager.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kFeedRowHeight = 140, kNoSubscriptionRowHeight = 300, kErrorRowHeight = UserCenterErrorCell::kHeight;
constexpr const char* kAllSubscribedTags = "1000";

}  // namespace

UserCenterViewController::UserCenterViewController() : VQBaseViewController(interfaceName()) {
    setTitle(usercenter::kTabTitle);
    outlets().bind("tableView", tableView_);
    outlets().bind("unloginView", unloginView_);
    outlets().bind("uMengButton", uMengButton_);
    outlets().bind("settingButton", settingButton_);
    outlets().bindAction("loginIn:", [this](View*) { loginIn(); });
    outlets().bindAction("registerAction:", [this](View*) { registerAction(); });
    outlets().bindAction("goToSettingVC:", [this](View*) { goToSettingVC(); });
    outlets().bindAction("goTOUMengVC:", [this](View*) { goTOUMengVC(); });
}

// Drops the controller's own requests; the counters view cancels those of its request object in
// its own destructor.
UserCenterViewController::~UserCenterViewController() {
    if (protocolTools_) protocolTools_->cancelAllProtocolRequest();
}

// --- lifecycle

void UserCenterViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    initData();
}

// Builds the parts in the order they depend on each other. Without a table it stops early and
// leaves the header, the counters, the feed list and the locator unmade, which is why later
// methods test tableView_, feedList_ or locator_ first.
void UserCenterViewController::initData() {
    const auto& root = view();
    const float deltas = Tools::deltas();
    if (unloginView_) {
        unloginView_->setFrame(UserCenterLayout::signedOutPanelFrame(deltas, root->bounds().width()));
        unloginView_->setHidden(true);
    }
    if (!tableView_) return;
    userCenterHeaderView_ =
        UserCenterHeaderView::headerViewWithFrame({0, 0, root->bounds().width(), UserCenterHeaderView::kHeight});
    // The controller holds the header and the header holds this action, so a strong capture would
    // close a cycle and neither would be freed.
    userCenterHeaderView_->setLocationAction([weak = weakFromThis<UserCenterViewController>()] {
        if (auto me = weak.lock()) me->headerViewGotoNearByViewAction();
    });
    userCenterHeaderView_->setLocateAction([weak = weakFromThis<UserCenterViewController>()] {
        if (auto me = weak.lock()) me->headerViewStartLocateAction();
    });
    // The header is placed in the table before the buttons are carried over, since carry() keeps
    // each button where it shows and that depends on where the header lies.
    tableView_->setTableHeaderView(userCenterHeaderView_);
    // The featured-apps and settings buttons sit on the blue header: left floating over the
    // table, their white titles would lie on the counters once these are pinned at the top.
    for (const auto& button : {uMengButton_, settingButton_})
        if (button) userCenterHeaderView_->carry(button);
    tableView_->setSectionHeaderHeight(UserCenterSectionView::kHeight);
    tableView_->setShowsVerticalScrollIndicator(false);

    userCenterSectionView_ =
        UserCenterSectionView::sectionViewWithFrame({0, 0, root->bounds().width(), UserCenterSectionView::kHeight});
    userCenterSectionView_->initDataWithViewController(sharedFromThis<UserCenterViewController>());
    recheck_.setCounters(userCenterSectionView_);
    userCenterSectionView_->setItemAction([weak = weakFromThis<UserCenterViewController>()](Control& sender) {
        if (auto me = weak.lock()) me->userCenterItemAction(sender);
    });

    const Rect table = tableView_->frame();
    // Only the height shrinks by the status-bar offset; with a 20-point offset, a 460-point table
    // becomes 440 points high from the same top.
    tableView_->setFrame({table.x(), table.y(), table.width(), table.height() - deltas});

    dataSource_ = make<UserSubScriptionViewDataSource>();
    dataSource_->setDelegate(weakFromThis<UserCenterViewController>());
    // Until a content state names one, the controller's single row keeps the counters shown.
    tableView_->setDataSource(sharedFromThis<UserCenterViewController>());
    tableView_->setDelegate(sharedFromThis<UserCenterViewController>());
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);

    // The feed list takes the table and the data source, so both have to be set up by now.
    feedList_.emplace(tableView_, dataSource_, weakFromThis<UserCenterViewController>(), root->bounds().width());

    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(weakFromThis<UserCenterViewController>());
    // The locator keeps only a weak pointer to the request object, which therefore has to exist
    // first and stay owned by the controller.
    locator_.emplace(userCenterHeaderView_, protocolTools_);
    unsubscriptionView_ = UnSubScriptionView::unSubScriptionView();
    unsubscriptionView_->initData(sharedFromThis<UserCenterViewController>());
    netWorkErrorCell_ = UserCenterErrorCell::netWorkErrorCell();
    action_ = kNoPageOpened;
}

// getData() hides the failed-video badge and may stop at the cached counts, so the videos are
// asked separately afterwards to bring the badge back. The 45-second timer and a region ask start
// on each appearance.
void UserCenterViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    if (uMengButton_) uMengButton_->setHidden(!SwitchManager::checkSwitchForlocaltion());
    getData();
    if (userCenterSectionView_) userCenterSectionView_->getMyVideoData();
    startTimer();
    startGetLocation();
}

// Signed in, getData() in viewWillAppear() has already cleared action_, so nothing is loaded
// twice. The call here serves an appearance that came without that step, and the signed-out path,
// which leaves action_ set.
void UserCenterViewController::viewDidAppear(bool animated) {
    VQBaseViewController::viewDidAppear(animated);
    if (action_ != kNoPageOpened) getData();
}

void UserCenterViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    stopTimer();
}

void UserCenterViewController::containerSizeHeightChanged(float height) {
    const auto& root = view();
    const Rect frame = root->frame();
    root->setFrame({frame.x(), frame.y(), frame.width(), height});
}

void UserCenterViewController::startTimer() { recheck_.start(); }

// Ends the repeating timer only; a video ask already waiting out its 10 seconds still goes to the
// counters view.
void UserCenterViewController::stopTimer() { recheck_.stop(); }

// A single recheck after the delay, independent of the timer.
void UserCenterViewController::errorStatuVideo() { recheck_.recheckSoon(); }

// --- the heart of every refresh

void UserCenterViewController::scrollToTop() {
    // The top of the content lies at minus the top inset: with an inset of 60 the offset becomes
    // -60, and with none it is 0.
    if (tableView_) tableView_->setContentOffset({0, -tableView_->contentInset().top});
}

// Starts every refresh from the zeroed counters and then goes one of three ways: signed out, it
// shows the panel; signed in with nothing to renew, it stops after the cached counts; otherwise it
// asks all counts and lets the subscription outcome choose the content.
void UserCenterViewController::getData() {
    if (!tableView_) return;
    userCenterSectionView_->freshUI();
    // A stored but empty "user_hex" is what a sign-out through an outside service can leave
    // behind: nobody is signed in then, and the site would refuse every request as such.
    if (!AccountTools::isLogin()) {
        scrollToTop();
        userCenterHeaderView_->freshUI(false);
        showUI(kSignedOut);
        return;
    }
    // An ordinary appearance starts at the top, while a return from a page keeps the scroll
    // position. Clearing the mark here makes it count for one refresh only.
    if (action_ == kNoPageOpened)
        scrollToTop();
    else
        action_ = kNoPageOpened;  // back from a page the tab opened: keep the place
    userCenterSectionView_->freshLoginUI();
    // Without this gate every visit would ask the counts again and, through their outcome, reload
    // the feed.
    if (!UserCenterFreshManager::sharedInstance()->isNeedFresh()) return;
    // A full refresh goes to the top even after a return from a page, and the loading overlay
    // below is centred from the resulting offset.
    scrollToTop();
    // With videos already listed, the refresh indicator is enough and the list stays visible; the
    // overlay is for an empty list.
    if (!dataSource_->videoList().empty()) {
        feedList_->showRefreshing();
    } else {
        showLoadingView();
        LoadingViewUtil::showLoadingViewForView(
            *view(), std::string(usercenter::kLoadingText),
            UserCenterLayout::loadingCentre(view()->bounds().height(), tableView_->contentOffset().y));
    }
    userCenterHeaderView_->freshUI(true);
    // The feed is not asked here. It follows when the subscription count comes back as 1 and
    // showUI(kFeed) runs.
    userCenterSectionView_->getData();
}

// Only clears away the panel and the two content cells; the caller puts up the overlay itself.
void UserCenterViewController::showLoadingView() {
    if (unloginView_) unloginView_->setHidden(true);
    netWorkErrorCell_->setHidden(true);
    unsubscriptionView_->setHidden(true);
}

void UserCenterViewController::dismissLoadingView() { LoadingViewUtil::dismissLoadingViewForView(*view()); }

// The state is stored before anything else because the row count, the cell choice and
// refreshData() all read it, the last two from within this call or the reload it causes.
void UserCenterViewController::showUI(int state) {
    if (!tableView_) return;
    userCenterUIType_ = state;
    switch (state) {
        case kSignedOut:
            if (unloginView_) unloginView_->setHidden(false);
            tableView_->setScrollEnabled(false);
            userCenterSectionView_->failedStatusImage()->setHidden(true);
            break;
        // The loading overlay stays up in this state until the feed answers or fails, as the list
        // may still be empty here.
        case kFeed:
            tableView_->setDataSource(dataSource_);
            tableView_->setRowHeight(kFeedRowHeight);
            if (unloginView_) unloginView_->setHidden(true);
            tableView_->setScrollEnabled(true);
            tableView_->reloadData();
            refreshData();
            break;
        // The controller becomes the data source again and supplies a single 300-point row holding
        // the no-subscription cell.
        case kNoSubscription:
            tableView_->setDataSource(sharedFromThis<UserCenterViewController>());
            tableView_->setRowHeight(kNoSubscriptionRowHeight);
            tableView_->setScrollEnabled(true);
            dismissLoadingView();
            unsubscriptionView_->setHidden(false);
            tableView_->reloadData();
            refreshData();
            if (unloginView_) unloginView_->setHidden(true);
            break;
        // No refresh starts from here. In this state refreshData() asks the counts, a failed
        // subscription count reports 2, and 2 leads back to this case, so offline it would go
        // round without end.
        case kNetworkError:
            tableView_->setDataSource(sharedFromThis<UserCenterViewController>());
            tableView_->setRowHeight(kErrorRowHeight);
            if (unloginView_) unloginView_->setHidden(true);
            netWorkErrorCell_->setHidden(false);
            tableView_->setScrollEnabled(true);
            tableView_->reloadData();
            break;
        default: break;
    }
}

// --- counters and the no-subscription cell

void UserCenterViewController::notificationVCSubscritionNumber(int result) {
    switch (result) {
        case 1: showUI(kFeed); break;
        case 0: showUI(kNoSubscription); break;
        case 2:
            if (!Tools::isNetworkAvailable()) usercenter::toastNoNetwork();
            dismissLoadingView();
            // Called before the state changes, so the feed list is told whether the state being
            // left was the feed.
            finishRefreshData();
            showUI(kNetworkError);
            break;
        default: break;
    }
}

// Ends a load with its result. The state changes first here, so after a failure
// finishRefreshData() already passes false for the feed.
void UserCenterViewController::notificationToVCOver(bool loaded) {
    dismissLoadingView();
    if (!loaded) showUI(kNetworkError);
    finishRefreshData();
    if (tableView_) tableView_->reloadData();
}

void UserCenterViewController::subToUser() { getData(); }

// A tap counts only on the error cell, where it means a retry. The tags are marked as changed
// before getData(), which goes on to the site only if isNeedFresh() holds; the counters view
// clears the mark when the count arrives.
void UserCenterViewController::didSelectRowAtIndexPath(TableView&, IndexPath) {
    if (userCenterUIType_ != kNetworkError) return;
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
    netWorkErrorCell_->setHidden(true);
    getData();
}

// --- the table in states 2 and 3

// Signed out, the panel covers the content: no row shows under the counters.
std::size_t UserCenterViewController::numberOfRowsInSection(TableView&, std::size_t) {
    // Asked only while the controller is the table's data source; in the feed state dataSource_
    // supplies the rows.
    return userCenterUIType_ == kSignedOut ? 0 : 1;
}

// Any state but the error one gets the no-subscription cell. Both cells are single instances kept
// by the controller, not taken from a reuse queue.
std::shared_ptr<TableViewCell> UserCenterViewController::cellForRowAtIndexPath(TableView&, IndexPath) {
    if (userCenterUIType_ == kNetworkError) return netWorkErrorCell_;
    return unsubscriptionView_;
}

double UserCenterViewController::heightForHeaderInSection(TableView&, std::size_t) {
    return UserCenterSectionView::kHeight;
}

// The same counters view is handed out each time, fitted to the present width, so its numbers and
// badge survive a table reload.
std::shared_ptr<View> UserCenterViewController::viewForHeaderInSection(TableView&, std::size_t) {
    userCenterSectionView_->setFrame({0, 0, view()->bounds().width(), UserCenterSectionView::kHeight});
    return userCenterSectionView_;
}

// --- the subscription feed

void UserCenterViewController::refreshData() {
    feedList_->beginRefresh();
    switch (userCenterUIType_) {
        case kNetworkError:
            userCenterHeaderView_->freshUI(true);
            userCenterSectionView_->getData();
            break;
        case kFeed:
            getMyTags();
            feedList_->askFirstPage(*protocolTools_);
            break;
        default: unsubscriptionView_->refreshData(false); break;
    }
}

// Uses a request name of its own, so the answer reaches this controller's handler and corrects the
// counter without going through the outcome codes.
void UserCenterViewController::getMyTags() {
    protocolTools_->getSubscribeTagsWithStart("0", kAllSubscribedTags, {{"protocol", usercenter::kMyTagsProtocol}}, 0);
}

void UserCenterViewController::loadMoreData() { feedList_->loadMore(*protocolTools_); }

// The feed list is absent until initData() has completed, and a finish can be requested without
// one.
void UserCenterViewController::finishRefreshData() {
    if (feedList_) feedList_->finishRefresh(userCenterUIType_ == kFeed);
}

void UserCenterViewController::finishLoadMoreData() {
    if (feedList_) feedList_->finishLoadMore(userCenterUIType_ == kFeed);
}

void UserCenterViewController::addTableFooterView() { feedList_->addTableFooterView(userCenterUIType_ == kFeed); }

// takeAnswer() tells which load the answer belonged to: true ends loading more, false ends a
// refresh.
void UserCenterViewController::feedAnswer(const Dictionary& result, const Dictionary& userInfo) {
    dismissLoadingView();
    if (feedList_->takeAnswer(result, userInfo))
        finishLoadMoreData();
    else
        finishRefreshData();
}

// Routes an answer by its request name to the locator, the subscription counter or the feed;
// unknown names are ignored.
void UserCenterViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == usercenter::kLocationProtocol) {
        locator_->locationAnswer(result);
    } else if (protocol == usercenter::kMyTagsProtocol) {
        const std::int64_t number = result.get("num").integerValue();
        userCenterSectionView_->subscriptionButton()->numberLabel()->setText(std::to_string(number));
        // The feed was opened on an earlier count, so a zero here moves the screen to the
        // no-subscription state. A count above zero leaves the state alone, which avoids asking
        // the feed twice.
        if (number == 0) showUI(kNoSubscription);
    } else if (protocol == usercenter::kFeedProtocol) {
        feedAnswer(result, userInfo);
    }
}

// A failed region ask ends at the label and returns, leaving the content as it is. For other
// requests the error cell appears only if no videos are listed, so a failed refresh does not wipe
// a feed that is already showing.
void UserCenterViewController::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() == usercenter::kLocationProtocol) {
        locator_->locationFailed();
        return;
    }
    dismissLoadingView();
    const bool offline = !Tools::isNetworkAvailable();
    if (offline) usercenter::toastNoNetwork();
    if (dataSource_->videoList().empty()) showUI(kNetworkError);
    // Both indicators are ended whichever request failed, so neither is left turning.
    finishRefreshData();
    finishLoadMoreData();
}

// --- refresh views and scrolling

void UserCenterViewController::vqRefreshTableHeaderDidTriggerRefresh(View& source) {
    if (feedList_->isHeader(source)) {
        startGetLocation();
        refreshData();
    } else {
        loadMoreData();
    }
}

bool UserCenterViewController::vqRefreshTableHeaderDataSourceIsLoading(View& source) {
    return feedList_->isLoading(source);
}

void UserCenterViewController::scrollViewDidScroll(ScrollView& scrollView) {
    if (feedList_) feedList_->didScroll(scrollView);
}

void UserCenterViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (feedList_) feedList_->didEndDragging(scrollView);
}

// Marking the video as opened makes the next refresh keep the scroll position, so the user returns
// to the same place in the feed.
void UserCenterViewController::goToPlayVCWithVideo(const std::shared_ptr<Video>& video, std::size_t) {
    action_ = kVideoOpened;
    if (auto app = AppContext::shared()) app->playVideo(video);
}

// --- region

void UserCenterViewController::startGetLocation() {
    if (locator_) locator_->startGetLocation();
}

// The event is counted before the network is checked, so taps made offline are included.
void UserCenterViewController::headerViewStartLocateAction() {
    Analytics::sharedInstance()->event(usercenter::kRelocateEvent);
    locator_->relocate();
}

void UserCenterViewController::headerViewGotoNearByViewAction() {
    Analytics::sharedInstance()->event(usercenter::kNearbyEvent);
    if (!Tools::isNetworkAvailable()) {
        usercenter::toastNoNetwork();
        return;
    }
    // The region is taken from the label's present text; nearbyPage() opens without a region if
    // that is empty.
    UserCenterPages::pushNearby(userCenterHeaderView_->userLocationLabel()->text(), navigationController());
}

// --- items and other actions

void UserCenterViewController::userCenterItemAction(const View& sender) {
    action_ = kPageOpened;
    const int tag = sender.tag();
    // This check has to come before itemEvent(), which indexes a table of four by the tag: a tag
    // of 4 would read past its end.
    if (tag < UserCenterSectionView::kSubscriptionItem || tag > UserCenterSectionView::kFavItem) return;
    Analytics::sharedInstance()->event(UserCenterPages::itemEvent(tag));
    // The unpublished videos are on the device: only the other three need an account.
    if (tag != UserCenterSectionView::kUnpublishedItem && !AccountTools::isLogin())
        loginIn();
    else
        UserCenterPages::push(UserCenterPages::pageForItem(tag));
}

// The tab hears only that it appeared again when the login or registration screen closes:
// marking a page as opened makes that appearance reload the centre, signed in or not.
void UserCenterViewController::loginIn() {
    action_ = kPageOpened;
    LoginViewController::presentLogin();
}

void UserCenterViewController::registerAction() {
    action_ = kPageOpened;
    UserCenterPages::presentRegistration();
}

// As with the other pages, the mark makes the refresh on return keep the scroll position.
void UserCenterViewController::goToSettingVC() {
    action_ = kPageOpened;
    UserCenterPages::pushSettings();
}

void UserCenterViewController::goTOUMengVC() {
    Analytics::sharedInstance()->event(usercenter::kFeaturedAppsEvent, usercenter::kFeaturedAppsLabel);
    UserCenterPages::pushFeaturedApps();
}

}  // namespace tavo
