#pragma once
// The interest-tag page "兴趣点": the two-page tag manager under a title bar with a back
// button and, unless hidden, a search button. Both lists are asked afresh on every
// appearance. Portrait only.

#include <memory>

#include "app/discovery/search/SearchTexts.h"
#include "app/discovery/tags/VQSubscriptionControlView.h"
#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQNavgationBarView.h"

namespace tavo {

class VQMySubscriptionViewController : public VQBaseViewController {
    TAVO_OBJECT(VQMySubscriptionViewController, VQBaseViewController)
public:
    VQMySubscriptionViewController() { setTitle(search::kSubscriptionTitle); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setSearchButtonHidden(bool hidden);
    void backToPreNav();
    void gotoSearchVC();

    bool needHidenSearchButton() const { return needHidenSearchButton_; }
    const std::shared_ptr<VQNavgationBarView>& navgationBar() const { return navgationBar_; }
    const std::shared_ptr<VQSubscriptionControlView>& tagControlView() const { return tagControlView_; }

private:
    std::shared_ptr<VQNavgationBarView> navgationBar_;           // owned by the view
    std::shared_ptr<VQSubscriptionControlView> tagControlView_;  // made once
    bool needHidenSearchButton_ = false;
};

}  // namespace tavo
