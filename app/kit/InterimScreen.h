#pragma once
// Interim form: the common body of screens whose subsystems are not built yet. A title bar
// with the screen's name and a back button; back pops the navigation controller when the
// screen was pushed, else leaves the application's modal stack and dismisses the screen.

#include <memory>
#include <string>

#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQNavgationBarView.h"

namespace tavo {

class InterimScreen : public VQBaseViewController {
    TAVO_OBJECT(InterimScreen, VQBaseViewController)
public:
    InterimScreen() = default;
    // An empty interface name builds a plain white view.
    InterimScreen(std::string interfaceName, std::string title);

    void viewDidLoad() override;
    // What the back button does.
    virtual void goBack();

    const std::shared_ptr<VQNavgationBarView>& navigationBarView() const { return navigationBarView_; }

private:
    std::shared_ptr<VQNavgationBarView> navigationBarView_;  // owned by the view; main thread
};

}  // namespace tavo
