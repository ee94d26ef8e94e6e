#pragma once
// The nearby page ("身边的事"): the videos of the region the site places the user in, 30 a
// page, with the region in a bar at the bottom and a button there to locate again. The
// client sends no position; the site names the region beside every page, or says it cannot
// tell ("unknowlocal"), and then a panel covers the list. A camera button in the title bar
// opens the recording screen.
//
// The region is outside input: a text is shown as it is, a number as its decimal text, and
// any other value counts as a region the site cannot tell. Only the answer to the page
// awaited lands: a later page overtaken by a refresh is dropped, and still ends the list's
// load-more. The `statusBarOffset` the page carries is its base screen's; like the rest of
// the page's layout it goes by Tools::deltas() and nothing reads it. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/discovery/nearby/NearByLocationViewDelegate.h"
#include "app/kit/CustomNavigationBar.h"
#include "app/kit/VQBaseViewController.h"
#include "app/services/ProtocolToolsDelegate.h"

namespace tavo {

class NearByContentView;
class NearByLocationView;
class NearByUnknowRegionView;
class ProtocolTools;
class Video;

class VQNearByThingsViewController : public VQBaseViewController,
                                     public ProtocolToolsDelegate,
                                     public NearByLocationViewDelegate {
    TAVO_OBJECT(VQNearByThingsViewController, VQBaseViewController)
public:
    static constexpr double kTallViewHeight = 548;
    static constexpr double kShortViewHeight = 460;

    VQNearByThingsViewController() = default;
    explicit VQNearByThingsViewController(std::string locateText) : userCenterLocateText_(std::move(locateText)) {}
    static std::shared_ptr<VQNearByThingsViewController> initWithUserCenterLocate(const std::string& text);
    ~VQNearByThingsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void refreshDataWithFirstIn(bool firstIn);
    // The list's pull-down: a refresh without the full-page overlay.
    void refreshData() { refreshDataWithFirstIn(false); }
    void loadMoreData();
    bool isHasMoreData() const { return hasMore_; }
    void requestFrom(std::int32_t start);
    void requestGetLocation();
    void rightButtonAction();
    void leftButtonAction();
    void loadingFailAndNeedReloadView();
    void disMissLoadingFailView();
    void addUnknowRegionView();

    // NearByLocationViewDelegate.
    void startLocation() override;
    void showLoadingFailView() override;

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    // The region an answer names, as text; nothing when the site cannot tell.
    static std::optional<std::string> regionOf(const platform::Value& location);

    const std::string& userCenterLocateText() const { return userCenterLocateText_; }
    const std::shared_ptr<NearByContentView>& contentView() const { return contentView_; }
    const std::shared_ptr<NearByLocationView>& locationView() const { return locationView_; }
    const std::shared_ptr<NearByUnknowRegionView>& unKnowRegionView() const { return unKnowRegionView_; }
    const std::string& lastLocation() const { return lastLocation_; }
    bool firstLoad() const { return firstLoad_; }
    std::int32_t currentPage() const { return currentPage_; }
    bool failViewShown() const { return failViewShown_; }

private:
    using Videos = std::vector<std::shared_ptr<Video>>;

    void initNavBar();
    void showRegion(const std::string& text);
    void goToUnknownRegion();
    void stopSpinning();
    // Without a network a load shows the failure card over an emptied list.
    void showNoNetwork();
    void emptyList();
    void finishRefreshData(const std::optional<Videos>& videos);
    void finishLoadMoreData(const std::optional<Videos>& videos);
    // A later page a refresh overtook (or a newer load-more replaced): dropped.
    bool dropsOvertakenPage(const std::string& protocol, std::int64_t start);
    void locationAnswered(const platform::Dictionary& result);
    void videosAnswered(const platform::Dictionary& result, std::int64_t start);

    std::string userCenterLocateText_;                          // given at creation
    std::shared_ptr<ProtocolTools> protocolTools_;              // owned; this page is its delegate
    std::shared_ptr<CustomNavigationBar> navBar_;               // owned subview
    std::shared_ptr<NearByContentView> contentView_;            // owned subview
    std::shared_ptr<NearByLocationView> locationView_;          // owned subview
    std::shared_ptr<NearByUnknowRegionView> unKnowRegionView_;  // owned; made when first needed
    std::shared_ptr<platform::View> statusBarBG_;               // owned subview, from 7.0 on
    std::string lastLocation_;
    double viewHeight_ = kShortViewHeight;
    bool firstLoad_ = false;
    bool hasMore_ = false;
    std::int32_t currentPage_ = 0;
    bool failViewShown_ = false;
    std::int64_t awaitedMoreStart_ = -1;  // the later page awaited; -1 when none
};

}  // namespace tavo
