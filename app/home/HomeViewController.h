#pragma once
// The home tab's root: one content list at a time under its own title bar (the recommend
// feed for the home entry, or one channel's videos), and the channel navigator hidden
// behind the bar. The navigator button, or a vertical drag on the bar, slides the bar
// down by the navigator's height, the content moving with it; choosing a channel switches
// the content and slides the bar back.
//
// The navigator is open exactly when the bar's y is below its closed position; every
// slide is clamped between the two positions. While it is open a clear cover over the
// content closes it on a touch, and a dark strip fills the status bar. A newer channel
// list that arrives while the navigator is open waits for its next opening, so the grid
// never changes under the user's finger. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/home/ChannelViewDelegate.h"
#include "app/kit/ContainerSizeObserver.h"
#include "app/kit/TabSubBaseViewController.h"
#include "app/services/RecordValue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Control.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace tavo {

class Channel;
class ChannelView;
class ChannelsVideosViewController;
class CustomNavigationBar;
class RecommendViewController;

class HomeViewController : public TabSubBaseViewController, public ChannelViewDelegate, public ContainerSizeObserver {
    TAVO_OBJECT(HomeViewController, TabSubBaseViewController)
public:
    using Channels = std::vector<std::shared_ptr<Channel>>;

    static constexpr double kNavigatorHeight = 298;
    static constexpr double kSlideDuration = 0.4;
    static constexpr double kSwitchDuration = 0.3;
    static constexpr std::uint32_t kNoSelection = UINT32_MAX;

    HomeViewController() = default;
    ~HomeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The navigator grid, rebuilt here when a newer list waits and the navigator is closed.
    const std::shared_ptr<ChannelView>& channelView();
    void initNavBar();
    Channels getChannelList();
    // Index of the first list entry with the same channel id; kNoSelection when none.
    std::uint32_t channelViewSeletedIndexWith(const MaybeText& channelId) const;
    void showChannelsVideosVCWithChannel(const std::shared_ptr<Channel>& channel, bool animated);
    void layoutSubViewReferNavBar();
    void navBarToTop(bool animated);
    void addOrRemoveMaskView();
    void setMaskViewFrame();

    void leftButtonAction();
    void otherBtnButtonAction();
    void rightButtonAction();
    void panGestureHandler(platform::PanGestureRecognizer& recognizer);
    void selectedAtIndex(ChannelView& channelView, std::uint32_t index) override;
    void selectChannel(const platform::Notification& notification);
    void channelListUpdated();

    // What the tab shell lays over the home tab's button while this tab is shown.
    std::shared_ptr<platform::View> customTabBarOverView();
    void handleTabBarOverViewAction();

    void observeValueForKeyPath(const std::string& keyPath, const platform::Value& change) override;
    void containerSizeHeightChanged(float height) override;

    bool isNavigatorOpen() const;

    const std::shared_ptr<CustomNavigationBar>& navBar() const { return navBar_; }
    const std::shared_ptr<platform::View>& containerView() const { return containerView_; }
    const Channels& channelList() const { return channelList_; }
    const std::shared_ptr<platform::PanGestureRecognizer>& panGestureRecognizer() const {
        return panGestureRecognizer_;
    }
    const std::shared_ptr<RecommendViewController>& recommendVC() const { return recommendVC_; }
    const std::shared_ptr<ChannelsVideosViewController>& channelsVideosVC() const { return channelsVideosVC_; }
    std::shared_ptr<TabSubBaseViewController> selectedVC() const { return selectedVC_.lock(); }
    const MaybeText& selectedChannelCid() const { return selectedChannelCid_; }
    const std::shared_ptr<platform::Control>& maskView() const { return maskView_; }
    const std::shared_ptr<platform::View>& statusBarBG() const { return statusBarBG_; }
    bool needToTop() const { return needToTop_; }
    bool needUpdateChannelView() const { return needUpdateChannelView_; }

private:
    double closedY() const { return statusBarOffset(); }
    double openY() const { return statusBarOffset() + kNavigatorHeight; }
    // Moves the bar by `offset` within its two positions and lays the content out after it.
    void slideBar(double offset);
    void hideStatusStripUnlessOpen();
    platform::Control::Action action(void (HomeViewController::*method)());

    std::shared_ptr<CustomNavigationBar> navBar_;                           // owned subview
    std::shared_ptr<platform::View> containerView_;                         // owned subview; holds the shown list
    Channels channelList_;                                                  // the list the grid was built from
    std::shared_ptr<ChannelView> channelView_;                              // owned subview, behind the bar
    std::shared_ptr<platform::PanGestureRecognizer> panGestureRecognizer_;  // owned; on the bar
    std::shared_ptr<RecommendViewController> recommendVC_;                  // owned; made once
    std::shared_ptr<ChannelsVideosViewController> channelsVideosVC_;        // owned; one per channel choice
    std::weak_ptr<TabSubBaseViewController> selectedVC_;                    // one of the two above
    MaybeText selectedChannelCid_;                                          // "-1" for the home entry
    std::shared_ptr<platform::Control> maskView_;                           // owned; over the content while open
    std::shared_ptr<platform::View> statusBarBG_;                           // owned subview; from system 7.0 on
    bool needToTop_ = false;
    bool needUpdateChannelView_ = false;
    platform::Subscriptions subscriptions_;
};

}  // namespace tavo
