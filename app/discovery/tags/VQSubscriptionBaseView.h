#pragma once
// The base of a list page of tags: the manager it belongs to (not owned) and its own
// status overlay, whose retry asks the page for fresh data.

#include <memory>

#include "app/kit/VQStatusView.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace tavo {

class VQTagControlView;

class VQSubscriptionBaseView : public platform::View {
    TAVO_OBJECT(VQSubscriptionBaseView, platform::View)
public:
    virtual void layoutSubviewsWithFrame(const platform::Rect& frame);
    virtual void refreshData() {}
    virtual void reloadData() {}
    void bindControlView(const std::shared_ptr<VQTagControlView>& manager) { baseView_ = manager; }
    virtual void cellClickWithSender(platform::Button& sender) {}
    // Kept for callers to come; nothing in the app calls these yet.
    void layoutSubviewsWithNoNetworkHidden(bool hidden) { setNoNetworkViewHidden(hidden); }
    void layoutSubviewsWithLoadingHidden(bool hidden) { setLoadingViewHidden(hidden); }
    void layoutSubviewsWithNoContentHidden(bool hidden) { setNoContentViewHidden(hidden); }
    // Creates the overlay once, over the whole page.
    void initStausView();
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}
    void setNoContentViewHidden(bool hidden);
    void setLoadingViewHidden(bool hidden);
    void setNoNetworkViewHidden(bool hidden);

    std::shared_ptr<VQTagControlView> baseView() const { return baseView_.lock(); }
    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }

private:
    std::weak_ptr<VQTagControlView> baseView_;  // the manager owns the page
    std::shared_ptr<VQStatusView> statusView_;  // owned; made once
};

}  // namespace tavo
