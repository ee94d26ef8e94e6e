#pragma once
// Interim form until its subsystem lands: a tab root that loads, follows the tab
// container's height and shows its title, with the way in to signing in (the login
// screen) and out.

#include <memory>
#include <vector>

#include "app/kit/InterimTabRoot.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace tavo {

class UserCenterViewController : public InterimTabRoot {
    TAVO_OBJECT(UserCenterViewController, InterimTabRoot)
public:
    UserCenterViewController();
    void viewDidLoad() override;
    // The interface file of the current screen height.
    static const char* interfaceName();

    void viewWillAppear(bool animated) override;

private:
    // Shows who is signed in and what the button does now.
    void showAccount();
    void accountButtonTapped();

    std::shared_ptr<platform::Label> accountLabel_;    // owned by the view
    std::shared_ptr<platform::Button> accountButton_;  // owned by the view
    std::vector<platform::Subscription> accountWatches_;  // signing in and out
};

}  // namespace tavo
