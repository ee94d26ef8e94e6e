#pragma once
// The base of the full screens that lay themselves out: portrait only, and from system
// version 7.0 on laid out under the status bar, 20 points (statusBarOffset) lower.

#include <string>

#include "platform/ui/ViewController.h"

namespace tavo {

class VQBaseViewController : public platform::ViewController {
    TAVO_OBJECT(VQBaseViewController, platform::ViewController)
public:
    VQBaseViewController();
    explicit VQBaseViewController(std::string interfaceName);

    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const override { return platform::OrientationMaskPortrait; }
    bool shouldAutorotate() const override { return true; }
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) const override {
        return orientation == platform::InterfaceOrientation::Portrait;
    }

    float statusBarOffset() const { return statusBarOffset_; }
    void setStatusBarOffset(float offset) { statusBarOffset_ = offset; }

private:
    float statusBarOffset_ = 0;
};

}  // namespace tavo
