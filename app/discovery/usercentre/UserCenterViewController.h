#pragma once
// The user-centre tab: the profile header, the four counters, and under them one of four
// contents (`userCenterUIType`): 0 signed out (a panel with the login and registration
// buttons), 1 the subscription feed (paged by 30, pull to refresh, pull up for more),
// 2 no subscribed tag (six recommended tags to subscribe to), 3 a network error (a tap
// retries). Only `showUI` changes the state. Every appearance refreshes the counts; the
// whole centre reloads only when the subscriptions changed (`UserCenterFreshManager`), and
// a 45-second timer asks the user's videos again so the failed-upload badge follows the
// site. The tab shell creates it and tells it the height left for a tab. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/discovery/usercentre/UnSubScriptionView.h"
#include "app/discovery/usercentre/UnSubScriptionViewDelegate.h"
#include "app/discovery/usercentre/UserCenterFeedList.h"
#include "app/discovery/usercentre/UserCenterHeaderView.h"
#include "app/discovery/usercentre/UserCenterLayout.h"
#include "app/discovery/usercentre/UserCenterLocator.h"
#include "app/discovery/usercentre/UserCenterSectionView.h"
#include "app/discovery/usercentre/UserCenterSectionViewDelegate.h"
#include "app/discovery/usercentre/UserCenterVideoRecheck.h"
#include "app/discovery/usercentre/UserSubScriptionViewDataSource.h"
#include "app/discovery/usercentre/UserSubScriptionViewDataSourceDelegate.h"
#include "app/kit/ContainerSizeObserver.h"
#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace tavo {

class UserCenterViewController : public VQBaseViewController,
                                 public ContainerSizeObserver,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public ProtocolToolsDelegate,
                                 public VQRefreshTableDelegate,
                                 public UserCenterSectionViewDelegate,
                                 public UnSubScriptionViewDelegate,
                                 public UserSubScriptionViewDataSourceDelegate {
    TAVO_OBJECT(UserCenterViewController, VQBaseViewController)
public:
    enum UIType { kSignedOut = 0, kFeed = 1, kNoSubscription = 2, kNetworkError = 3 };
    enum Action { kNoPageOpened = -1, kVideoOpened = 0, kPageOpened = 1 };
    static constexpr double kTimerInterval = UserCenterVideoRecheck::kTimerInterval;
    static constexpr double kVideoRecheckDelay = UserCenterVideoRecheck::kVideoRecheckDelay;
    static constexpr double kLocationDelay = UserCenterLocator::kDelay;

    UserCenterViewController();
    ~UserCenterViewController() override;
    // The interface file of the current screen height.
    static const char* interfaceName() { return UserCenterLayout::interfaceName(); }

    // --- lifecycle
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void containerSizeHeightChanged(float height) override;

    // --- actions
    void userCenterItemAction(const platform::View& sender);
    void loginIn();
    void registerAction();
    void goToSettingVC();
    void goTOUMengVC();
    void headerViewGotoNearByViewAction();
    void headerViewStartLocateAction();

    // --- content
    void getData();
    void showUI(int state);
    void refreshData();
    void loadMoreData();
    void finishRefreshData();
    void finishLoadMoreData();
    void addTableFooterView();
    void startGetLocation();
    void startTimer();
    void stopTimer();
    void errorStatuVideo();

    // --- delegates
    void notificationVCSubscritionNumber(int result) override;
    void notificationToVCOver(bool loaded) override;
    void subToUser() override;
    void goToPlayVCWithVideo(const std::shared_ptr<Video>& video, std::size_t index) override;
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;
    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForHeaderInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& table, std::size_t section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    // --- state, for the tests and the scripted run
    int userCenterUIType() const { return userCenterUIType_; }
    int action() const { return action_; }
    bool refreshReloading() const { return feedList_ && feedList_->refreshing(); }
    bool moreReloading() const { return feedList_ && feedList_->loadingMore(); }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::View>& unloginView() const { return unloginView_; }
    const std::shared_ptr<platform::Button>& uMengButton() const { return uMengButton_; }
    const std::shared_ptr<UserCenterHeaderView>& userCenterHeaderView() const { return userCenterHeaderView_; }
    const std::shared_ptr<UserCenterSectionView>& userCenterSectionView() const { return userCenterSectionView_; }
    const std::shared_ptr<UnSubScriptionView>& unsubscriptionView() const { return unsubscriptionView_; }
    const std::shared_ptr<platform::TableViewCell>& netWorkErrorCell() const { return netWorkErrorCell_; }
    const std::shared_ptr<UserSubScriptionViewDataSource>& dataSource() const { return dataSource_; }
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView() const {
        return feedList_ ? feedList_->footer() : nullptr;
    }
    const std::shared_ptr<platform::Timer>& myTimer() const { return recheck_.timer(); }

private:
    void initData();
    // Hides what the content area shows before the loading overlay goes over it.
    void showLoadingView();
    void dismissLoadingView();
    void getMyTags();
    void feedAnswer(const platform::Dictionary& result, const platform::Dictionary& userInfo);
    void scrollToTop();

    std::shared_ptr<platform::TableView> tableView_;  // outlets, owned by the view; main thread
    std::shared_ptr<platform::View> unloginView_;
    std::shared_ptr<platform::Button> uMengButton_;
    std::shared_ptr<platform::Button> settingButton_;
    std::shared_ptr<UserCenterHeaderView> userCenterHeaderView_;    // the table's header
    std::shared_ptr<UserCenterSectionView> userCenterSectionView_;  // the section's header
    std::shared_ptr<UnSubScriptionView> unsubscriptionView_;        // the row of state 2
    std::shared_ptr<platform::TableViewCell> netWorkErrorCell_;     // the row of state 3
    std::shared_ptr<ProtocolTools> protocolTools_;                  // owned
    std::shared_ptr<UserSubScriptionViewDataSource> dataSource_;
    std::optional<UserCenterLocator> locator_;    // the region on the header
    std::optional<UserCenterFeedList> feedList_;  // the refresh views and the paging of `dataSource_`
    UserCenterVideoRecheck recheck_;              // its timer runs while the centre shows
    int userCenterUIType_ = kSignedOut;
    int action_ = kNoPageOpened;
};

}  // namespace tavo
