#pragma once
// Base of the full screens that lay themselves out: portrait only, and from system
// version "7.0" on (compared as plain text) laid out under the status bar, with a
// 20-point offset that subclasses add to their top positions; before it, the view is 20
// points shorter than the screen and the offset is 0.

#include <string>

#include "platform/ui/ViewController.h"

namespace tavo {

class VQBaseViewController : public platform::ViewController {
    TAVO_OBJECT(VQBaseViewController, platform::ViewController)
public:
    VQBaseViewController();
    explicit VQBaseViewController(std::string interfaceName);

    float statusBarOffset() const { return statusBarOffset_; }
    void setStatusBarOffset(float offset) { statusBarOffset_ = offset; }

    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) const override;

    // Whether the system version text sorts at or after "7.0".
    static bool isSevenOrLater();

private:
    void applyVersionRule();

    float statusBarOffset_ = 0;  // 20 under a see-through status bar
};

}  // namespace tavo
