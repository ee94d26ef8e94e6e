#include "app/discovery/usercentre/UserCenterViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/accounts/LoginViewController.h"
#include "app/discovery/usercentre/UserCenterErrorCell.h"
#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/usercentre/UserCenterPages.h"
#include "app/discovery/usercentre/UserCenterRegion.h"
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
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kFeedRowHeight = 140, kNoSubscriptionRowHeight = 300, kErrorRowHeight = UserCenterErrorCell::kHeight;
// The signed-out panel lies under the counters: full height on the tall screen.
constexpr double kTallPanelTop = 273, kTallPanelHeight = 275, kPanelTop = 276, kPanelHeight = 142;
// The loading overlay centres in what is left under the counters once the table scrolled
// by at most the header's height.
constexpr double kLoadingTop = 272, kMaxHeaderScroll = 143;
constexpr const char* kAllSubscribedTags = "1000";

bool isTallScreen() { return std::fabs(Screen::bounds().height() - 568) < std::numeric_limits<double>::epsilon(); }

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

UserCenterViewController::~UserCenterViewController() {
    stopTimer();
    RunLoop::main().cancelDelayedCalls(this);
    if (protocolTools_) protocolTools_->cancelAllProtocolRequest();
}

const char* UserCenterViewController::interfaceName() {
    return isTallScreen() ? "UserCenterViewController_p5" : "UserCenterViewController";
}

std::shared_ptr<UserCenterViewController> UserCenterViewController::self() {
    return std::static_pointer_cast<UserCenterViewController>(shared_from_this());
}

// --- lifecycle

void UserCenterViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    initData();
}

void UserCenterViewController::initData() {
    const auto& root = view();
    const float deltas = Tools::deltas();
    if (unloginView_) {
        unloginView_->setFrame(isTallScreen() ? Rect{0, deltas + kTallPanelTop, 320, kTallPanelHeight}
                                              : Rect{0, deltas + kPanelTop, root->bounds().width(), kPanelHeight});
        unloginView_->setHidden(true);
    }
    if (!tableView_) return;
    userCenterHeaderView_ =
        UserCenterHeaderView::headerViewWithFrame({0, 0, root->bounds().width(), UserCenterHeaderView::kHeight});
    userCenterHeaderView_->setLocationAction([weak = weakFromThis<UserCenterViewController>()] {
        if (auto me = weak.lock()) me->headerViewGotoNearByViewAction();
    });
    userCenterHeaderView_->setLocateAction([weak = weakFromThis<UserCenterViewController>()] {
        if (auto me = weak.lock()) me->headerViewStartLocateAction();
    });
    tableView_->setTableHeaderView(userCenterHeaderView_);
    // The featured-apps and settings buttons sit on the blue header: left floating over the
    // table, their white titles would lie on the counters once these are pinned at the top.
    for (const auto& button : {uMengButton_, settingButton_}) {
        if (!button) continue;
        const Rect onHeader = button->superview()->convertRectToView(button->frame(), userCenterHeaderView_.get());
        userCenterHeaderView_->addSubview(button);
        button->setFrame(onHeader);
    }
    tableView_->setSectionHeaderHeight(UserCenterSectionView::kHeight);
    tableView_->setShowsVerticalScrollIndicator(false);

    userCenterSectionView_ =
        UserCenterSectionView::sectionViewWithFrame({0, 0, root->bounds().width(), UserCenterSectionView::kHeight});
    userCenterSectionView_->initDataWithViewController(self());
    for (const auto& item : {userCenterSectionView_->subscriptionButton(), userCenterSectionView_->myVideoButton(),
                             userCenterSectionView_->unpublishedButton(), userCenterSectionView_->favButton()}) {
        item->addTarget(
            this,
            [weak = weakFromThis<UserCenterViewController>()](Control& sender) {
                if (auto me = weak.lock()) me->userCenterItemAction(sender);
            },
            ControlEventTouchUpInside);
    }

    const Rect table = tableView_->frame();
    tableView_->setFrame({table.x(), table.y(), table.width(), table.height() - deltas});

    dataSource_ = make<UserSubScriptionViewDataSource>();
    dataSource_->setDelegate(weakFromThis<UserCenterViewController>());
    feedPager_.emplace(dataSource_);
    // Until a content state names one, the controller's single row keeps the counters shown.
    tableView_->setDataSource(self());
    tableView_->setDelegate(self());
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);

    const double height = tableView_->frame().height();
    refreshTableHeaderView_ = VQRefreshTableHeaderView::initWithFrame({0, -height, root->bounds().width(), height});
    refreshTableHeaderView_->setDelegate(weakFromThis<UserCenterViewController>());
    tableView_->addSubview(refreshTableHeaderView_);

    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(weakFromThis<UserCenterViewController>());
    unsubscriptionView_ = UnSubScriptionView::unSubScriptionView();
    unsubscriptionView_->initData(self());
    netWorkErrorCell_ = UserCenterErrorCell::netWorkErrorCell();
    action_ = kNoPageOpened;
}

void UserCenterViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    if (uMengButton_) uMengButton_->setHidden(!SwitchManager::checkSwitchForlocaltion());
    getData();
    if (userCenterSectionView_) userCenterSectionView_->getMyVideoData();
    startTimer();
    startGetLocation();
}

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

void UserCenterViewController::startTimer() {
    stopTimer();
    myTimer_ = RunLoop::main().scheduleTimer(
        kTimerInterval, true,
        [weak = weakFromThis<UserCenterViewController>()](Timer&) {
            if (auto me = weak.lock()) me->errorStatuVideo();
        },
        this);
}

void UserCenterViewController::stopTimer() {
    if (myTimer_) myTimer_->invalidate();
    myTimer_.reset();
}

void UserCenterViewController::errorStatuVideo() {
    RunLoop::main().after(
        kVideoRecheckDelay,
        [weak = std::weak_ptr<UserCenterSectionView>(userCenterSectionView_)] {
            if (auto counters = weak.lock()) counters->getMyVideoData();
        },
        this);
}

// --- the heart of every refresh

void UserCenterViewController::scrollToTop() {
    if (tableView_) tableView_->setContentOffset({0, -tableView_->contentInset().top});
}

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
    if (action_ == kNoPageOpened)
        scrollToTop();
    else
        action_ = kNoPageOpened;  // back from a page the tab opened: keep the place
    userCenterSectionView_->freshLoginUI();
    if (!UserCenterFreshManager::sharedInstance()->isNeedFresh()) return;
    scrollToTop();
    if (!dataSource_->videoList().empty()) {
        refreshTableHeaderView_->vqRefreshLoading(*tableView_);
    } else {
        showLoadingView();
        const double offset = std::min(tableView_->contentOffset().y, kMaxHeaderScroll);
        const double height = view()->bounds().height();
        LoadingViewUtil::showLoadingViewForView(*view(), std::string(usercenter::kLoadingText),
                                                static_cast<float>(kLoadingTop + (height - kLoadingTop - offset) / 2));
    }
    userCenterHeaderView_->freshUI(true);
    userCenterSectionView_->getData();
}

void UserCenterViewController::showLoadingView() {
    if (unloginView_) unloginView_->setHidden(true);
    netWorkErrorCell_->setHidden(true);
    unsubscriptionView_->setHidden(true);
}

void UserCenterViewController::dismissLoadingView() { LoadingViewUtil::dismissLoadingViewForView(*view()); }

void UserCenterViewController::showUI(int state) {
    if (!tableView_) return;
    userCenterUIType_ = state;
    switch (state) {
        case kSignedOut:
            if (unloginView_) unloginView_->setHidden(false);
            tableView_->setScrollEnabled(false);
            userCenterSectionView_->failedStatusImage()->setHidden(true);
            break;
        case kFeed:
            tableView_->setDataSource(dataSource_);
            tableView_->setRowHeight(kFeedRowHeight);
            if (unloginView_) unloginView_->setHidden(true);
            tableView_->setScrollEnabled(true);
            tableView_->reloadData();
            refreshData();
            break;
        case kNoSubscription:
            tableView_->setDataSource(self());
            tableView_->setRowHeight(kNoSubscriptionRowHeight);
            tableView_->setScrollEnabled(true);
            dismissLoadingView();
            unsubscriptionView_->setHidden(false);
            tableView_->reloadData();
            refreshData();
            if (unloginView_) unloginView_->setHidden(true);
            break;
        case kNetworkError:
            tableView_->setDataSource(self());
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
            finishRefreshData();
            showUI(kNetworkError);
            break;
        default: break;
    }
}

void UserCenterViewController::notificationToVCOver(bool loaded) {
    dismissLoadingView();
    if (!loaded) showUI(kNetworkError);
    finishRefreshData();
    if (tableView_) tableView_->reloadData();
}

void UserCenterViewController::subToUser() { getData(); }

void UserCenterViewController::didSelectRowAtIndexPath(TableView&, IndexPath) {
    if (userCenterUIType_ != kNetworkError) return;
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
    netWorkErrorCell_->setHidden(true);
    getData();
}

// --- the table in states 2 and 3

// Signed out, the panel covers the content: no row shows under the counters.
std::size_t UserCenterViewController::numberOfRowsInSection(TableView&, std::size_t) {
    return userCenterUIType_ == kSignedOut ? 0 : 1;
}

std::shared_ptr<TableViewCell> UserCenterViewController::cellForRowAtIndexPath(TableView&, IndexPath) {
    if (userCenterUIType_ == kNetworkError) return netWorkErrorCell_;
    return unsubscriptionView_;
}

double UserCenterViewController::heightForHeaderInSection(TableView&, std::size_t) {
    return UserCenterSectionView::kHeight;
}

std::shared_ptr<View> UserCenterViewController::viewForHeaderInSection(TableView&, std::size_t) {
    userCenterSectionView_->setFrame({0, 0, view()->bounds().width(), UserCenterSectionView::kHeight});
    return userCenterSectionView_;
}

// --- the subscription feed

void UserCenterViewController::refreshData() {
    refreshReloading_ = true;
    switch (userCenterUIType_) {
        case kNetworkError:
            userCenterHeaderView_->freshUI(true);
            userCenterSectionView_->getData();
            break;
        case kFeed:
            getMyTags();
            feedPager_->askFirstPage(*protocolTools_);
            break;
        default: unsubscriptionView_->refreshData(false); break;
    }
}

void UserCenterViewController::getMyTags() {
    protocolTools_->getSubscribeTagsWithStart("0", kAllSubscribedTags, {{"protocol", usercenter::kMyTagsProtocol}}, 0);
}

void UserCenterViewController::loadMoreData() {
    moreReloading_ = true;
    feedPager_->askNextPage(*protocolTools_);
}

void UserCenterViewController::finishRefreshData() {
    refreshReloading_ = false;
    if (!tableView_) return;
    refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*tableView_, Tools::isNetworkAvailable());
    tableView_->reloadData();
    addTableFooterView();
}

void UserCenterViewController::finishLoadMoreData() {
    moreReloading_ = false;
    if (!tableView_) return;
    if (refreshTableFooterView_)
        refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*tableView_,
                                                                                 Tools::isNetworkAvailable());
    tableView_->reloadData();
    addTableFooterView();
}

void UserCenterViewController::addTableFooterView() {
    if (refreshTableFooterView_) {
        refreshTableFooterView_->removeFromSuperview();
        refreshTableFooterView_.reset();
    }
    if (userCenterUIType_ != kFeed || !feedPager_->offersMore()) return;
    const double height = tableView_->frame().height();
    refreshTableFooterView_ = VQRefreshTableFooterView::initWithFrame(
        {0, tableView_->contentSize().height, view()->bounds().width(), height});
    refreshTableFooterView_->setDelegate(weakFromThis<UserCenterViewController>());
    tableView_->addSubview(refreshTableFooterView_);
}

void UserCenterViewController::feedAnswer(const Dictionary& result, const Dictionary& userInfo) {
    dismissLoadingView();
    if (feedPager_->takeAnswer(result, userInfo))
        finishLoadMoreData();
    else
        finishRefreshData();
}

void UserCenterViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == usercenter::kLocationProtocol) {
        locationAnswer(result);
    } else if (protocol == usercenter::kMyTagsProtocol) {
        const std::int64_t number = result.get("num").integerValue();
        userCenterSectionView_->subscriptionButton()->numberLabel()->setText(std::to_string(number));
        if (number == 0) showUI(kNoSubscription);
    } else if (protocol == usercenter::kFeedProtocol) {
        feedAnswer(result, userInfo);
    }
}

void UserCenterViewController::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() == usercenter::kLocationProtocol) {
        userCenterHeaderView_->endButtonAnimation();
        userCenterHeaderView_->refreshUIWithLocation(usercenter::kLocateFailedText);
        return;
    }
    dismissLoadingView();
    const bool offline = !Tools::isNetworkAvailable();
    if (offline) usercenter::toastNoNetwork();
    if (dataSource_->videoList().empty()) showUI(kNetworkError);
    finishRefreshData();
    finishLoadMoreData();
}

// --- refresh views and scrolling

void UserCenterViewController::vqRefreshTableHeaderDidTriggerRefresh(View& source) {
    if (&source == refreshTableHeaderView_.get()) {
        startGetLocation();
        refreshData();
    } else {
        loadMoreData();
    }
}

bool UserCenterViewController::vqRefreshTableHeaderDataSourceIsLoading(View& source) {
    return &source == refreshTableHeaderView_.get() ? refreshReloading_ : moreReloading_;
}

void UserCenterViewController::scrollViewDidScroll(ScrollView& scrollView) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidScroll(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidScroll(scrollView);
}

void UserCenterViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

void UserCenterViewController::goToPlayVCWithVideo(const std::shared_ptr<Video>& video, std::size_t) {
    action_ = kVideoOpened;
    if (auto app = AppContext::shared()) app->playVideo(video);
}

// --- region

void UserCenterViewController::startGetLocation() {
    if (!userCenterHeaderView_) return;
    userCenterHeaderView_->startButtonAnimation();
    // Every ask sends its own request, the answers landing in turn on the same label.
    RunLoop::main().after(
        kLocationDelay,
        [weak = weakFromThis<UserCenterViewController>()] {
            if (auto me = weak.lock())
                me->protocolTools_->getCurrentLocationWithUserInfo({{"protocol", usercenter::kLocationProtocol}});
        },
        this);
}

void UserCenterViewController::locationAnswer(const Dictionary& result) {
    userCenterHeaderView_->endButtonAnimation();
    userCenterHeaderView_->refreshUIWithLocation(UserCenterRegion::textOfAnswer(result));
}

void UserCenterViewController::headerViewStartLocateAction() {
    Analytics::sharedInstance()->event(usercenter::kRelocateEvent);
    if (Tools::isNetworkAvailable()) {
        startGetLocation();
        return;
    }
    usercenter::toastNoNetwork();
    userCenterHeaderView_->refreshUIWithLocation(usercenter::kLocateFailedText);
}

void UserCenterViewController::headerViewGotoNearByViewAction() {
    Analytics::sharedInstance()->event(usercenter::kNearbyEvent);
    if (!Tools::isNetworkAvailable()) {
        usercenter::toastNoNetwork();
        return;
    }
    auto page = UserCenterPages::nearbyPage(userCenterHeaderView_->userLocationLabel()->text());
    if (auto navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        UserCenterPages::push(page);
}

// --- items and other actions

void UserCenterViewController::userCenterItemAction(const View& sender) {
    action_ = kPageOpened;
    static constexpr const char* events[] = {usercenter::kSubscribeEvent, usercenter::kMyVideoEvent,
                                             usercenter::kNoPublishEvent, usercenter::kMyFavEvent};
    const int tag = sender.tag();
    if (tag < UserCenterSectionView::kSubscriptionItem || tag > UserCenterSectionView::kFavItem) return;
    Analytics::sharedInstance()->event(events[tag]);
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

void UserCenterViewController::goToSettingVC() {
    action_ = kPageOpened;
    UserCenterPages::pushSettings();
}

void UserCenterViewController::goTOUMengVC() {
    Analytics::sharedInstance()->event(usercenter::kFeaturedAppsEvent, usercenter::kFeaturedAppsLabel);
    UserCenterPages::pushFeaturedApps();
}

}  // namespace tavo
