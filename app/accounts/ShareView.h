#pragma once
// The target panel of the share flow: six target slots on a panel at the bottom, over a
// button that covers the screen and closes the panel when tapped. The interface file
// "ShareView" builds it; its buttons' actions go to the share flow. freshUI lays the
// panel out for the portrait screen (320 wide) or the full-screen player (568 or 480
// wide); any other width keeps the file's layout. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class ShareView : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(ShareView, platform::View)
public:
    ShareView();

    void freshUI();

    // Where the panel's buttons send their actions (the share flow).
    void setActionTarget(std::weak_ptr<platform::InterfaceOwner> target) { actionTarget_ = std::move(target); }

    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::View>& shareViewPanel() const { return shareViewPanel_; }
    const std::shared_ptr<platform::View>& shareViewItem() const { return shareViewItem_; }
    const std::shared_ptr<platform::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<platform::Button>& smallCloseButton() const { return smallCloseButton_; }
    const std::shared_ptr<platform::View>& qqBackView() const { return qqBackView_; }
    const std::shared_ptr<platform::View>& weiXinFriendCircleBackView() const { return weiXinFriendCircleBackView_; }
    const std::shared_ptr<platform::View>& weiXinFriendBackView() const { return weiXinFriendBackView_; }
    const std::shared_ptr<platform::View>& sinaWeiboBackView() const { return sinaWeiboBackView_; }
    const std::shared_ptr<platform::View>& moxtelBackView() const { return moxtelBackView_; }
    const std::shared_ptr<platform::View>& moxtelFriendBackView() const { return moxtelFriendBackView_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override;

private:
    platform::OutletTable outlets_;
    std::weak_ptr<platform::InterfaceOwner> actionTarget_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::View> shareViewPanel_;
    std::shared_ptr<platform::View> shareViewItem_;
    std::shared_ptr<platform::Label> tipLabel_;
    std::shared_ptr<platform::Button> smallCloseButton_;
    std::shared_ptr<platform::View> qqBackView_;
    std::shared_ptr<platform::View> weiXinFriendCircleBackView_;
    std::shared_ptr<platform::View> weiXinFriendBackView_;
    std::shared_ptr<platform::View> sinaWeiboBackView_;
    std::shared_ptr<platform::View> moxtelBackView_;
    std::shared_ptr<platform::View> moxtelFriendBackView_;
};

// An action that looks `name` up on `target` when it fires, so a panel's buttons reach
// the flow that owns the panel (nothing happens once the flow is gone).
platform::InterfaceAction forwardedAction(const std::weak_ptr<platform::InterfaceOwner>& target, std::string_view name);

}  // namespace tavo
