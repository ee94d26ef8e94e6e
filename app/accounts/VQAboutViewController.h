#pragma once
// The about page: the application version and a button that follows the site's official
// microblog account through the outside-service bridge. The microblog's answer is shown as
// what it is: "already followed" only for its own code for that (20506); any other refusal
// or a failed request is a failure to follow. Loaded from "VQAboutViewController" (its
// "_p5" form on the 568-point screen); portrait only. Main thread.

#include <memory>

#include "app/accounts/ThirdSDKManagerDelegate.h"
#include "app/kit/VQBaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQAboutViewController : public VQBaseViewController, public ThirdSDKManagerDelegate {
    TAVO_OBJECT(VQAboutViewController, VQBaseViewController)
public:
    // The microblog's error code for an account that is followed already.
    static constexpr int kAlreadyFollowedCode = 20506;

    VQAboutViewController();
    ~VQAboutViewController() override;

    void viewDidLoad() override;
    void didClickFocusBtn();
    void didClickBackBtn();
    void sinaWeiboFocusSuccess() override;
    void sinaWeiboFocusError(int code) override;

    const std::shared_ptr<platform::Button>& focusBtn() const { return focusBtn_; }
    const std::shared_ptr<platform::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<platform::Label>& versionL() const { return versionL_; }

private:
    std::shared_ptr<platform::Button> focusBtn_;  // outlets, owned through the view; main thread
    std::shared_ptr<platform::Button> backBtn_;
    std::shared_ptr<platform::Label> versionL_;
};

}  // namespace tavo
