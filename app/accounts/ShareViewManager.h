#pragma once
// The one share flow of the application. A sharing screen binds it to itself on every
// appearance (initWithViewController, then setDelegate) and opens the target panel from its
// share button (addShareView). The six targets go to the outside-service bridge or to the
// Moxtel client share; a microblog, QQ Zone or Moxtel web share swaps in the text panel
// once the service has authorised it. The bridge's results come back here: a toast, an
// analytics event "share" with the target's label, and the panel closes. While a panel is
// up the flow is the bridge's delegate, and only then. The panels move with the flow from
// screen to screen, so a screen that comes back gets the open panel back. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/accounts/ShareViewManagerDelegate.h"
#include "app/accounts/ThirdSDKManagerDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/InterfaceOwner.h"

namespace platform {
class View;
class ViewController;
}  // namespace platform

namespace tavo {

class ShareContentView;
class ShareView;

class ShareViewManager : public platform::Object, public ThirdSDKManagerDelegate, public platform::InterfaceOwner {
    TAVO_OBJECT(ShareViewManager, platform::Object)
public:
    // What is shared.
    static constexpr int kTypeTopic = 0;
    static constexpr int kTypeVideo = 1;
    // Which panel is up.
    static constexpr int kTargetPanel = 0;
    static constexpr int kTextPanel = 1;
    static constexpr int kNoPanel = 2;

    static std::shared_ptr<ShareViewManager> sharedInstance();
    ShareViewManager() = default;
    ShareViewManager(const ShareViewManager&) = delete;  // one for the process
    ShareViewManager& operator=(const ShareViewManager&) = delete;

    void initWithViewController(const std::shared_ptr<platform::ViewController>& controller, int type);
    void addShareView();
    void addShareViewForExit();
    void addShareContentView();
    void disMissShareView(platform::View* sender);
    void disMissShareContentView(platform::View* sender);
    // Back on `screen`: the panel open over it closes as its cancel button closes it. False
    // when none is open over it.
    bool closePanelOver(const platform::ViewController& screen);

    // The target panel's buttons.
    void qqButtonPressed(platform::View* sender);
    void weixinButtonPressed(platform::View* sender);
    void weixinFriendsButtonPressed(platform::View* sender);
    void weiboButtonPressed(platform::View* sender);
    void moxtelButtonPressed(platform::View* sender);
    void moxtelBuddyShareButtonPressed(platform::View* sender);
    // The text panel's share button.
    void shareContentViewShareButtonPressed(platform::View* sender);

    // ThirdSDKManagerDelegate
    void qqShareSuccess() override;
    void qqShareFailed(int code) override;
    void qqAuthWithWebFinish() override;
    void weixinShareSuccess() override;
    void weixinShareFailed(int code) override;
    void sinaWeiboAuthWithWeb() override {}
    void sinaWeiboAuthWithWebFinish(bool cancelled) override;
    void sinaWeiboShareSuccess() override;
    void sinaWeiboShareFailed(int code) override;
    void moxtelAuthWithWeb() override {}
    void moxtelAuthWithWebFinish(bool cancelled) override;
    void moxtelShareSuccess() override;
    void moxtelShareFailed(int code) override;

    void addNotificationObserver();
    void removeNotificationObserver();
    void notifyBecomeActive();
    void receivedMoxtSSOShareBack();

    // InterfaceOwner: the panels' buttons reach the operations above by name.
    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override;

    // Empty until a panel is first shown.
    const std::shared_ptr<ShareView>& shareView() const { return shareView_; }
    const std::shared_ptr<ShareContentView>& shareContentView() const { return shareContentView_; }
    std::shared_ptr<ShareViewManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ShareViewManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    int shareViewManagerType() const { return shareViewManagerType_; }
    void setShareViewManagerType(int type) { shareViewManagerType_ = type; }
    int shareViewManagerUIType() const { return shareViewManagerUIType_; }
    std::shared_ptr<platform::ViewController> controller() const { return controller_.lock(); }
    bool isWeixin() const { return isWeixin_; }
    int playerState() const { return playerState_; }

private:
    void init();
    void loadPanelsOnce();
    void loadPanels();
    void fitPanels();
    void showPanel(const std::shared_ptr<platform::View>& panel, int uiType);
    void closeOpenPanel();
    void closed();
    void fillTextPanel(int kind);
    // The item of the delegate; false (and nothing done) when there is none to share.
    template <typename OnVideo, typename OnTopic>
    bool withItem(OnVideo onVideo, OnTopic onTopic);
    bool networkAvailableAtTarget();
    void succeeded(const std::string& label);
    void failed(std::string_view toast);
    void enableShareButton();
    void toast(std::string_view text) const;

    bool initialised_ = false;
    bool panelsLoaded_ = false;
    std::optional<platform::Rect> panelFrame_;  // set by the screen bound last
    std::shared_ptr<ShareView> shareView_;
    std::shared_ptr<ShareContentView> shareContentView_;
    std::weak_ptr<ShareViewManagerDelegate> delegate_;
    int shareViewManagerType_ = kTypeVideo;
    int shareViewManagerUIType_ = kNoPanel;
    std::weak_ptr<platform::ViewController> controller_;
    bool isWeixin_ = false;
    int playerState_ = 0;
    platform::OutletTable actions_;
    platform::Subscription becomeActive_;
    platform::Subscription moxtelShareBack_;
};

}  // namespace tavo
