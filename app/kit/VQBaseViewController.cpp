/*
 * Settles how a screen deals with the status bar, from the system version text. Both constructors
 * choose the offset, so it is ready before the view loads; viewDidLoad repeats the version test
 * instead of reading the offset, so setStatusBarOffset does not affect the view's size.
 */
#include "app/kit/VQBaseViewController.h"

#include "platform/foundation/Device.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {
constexpr float kStatusBarOffset = 20;
}

VQBaseViewController::VQBaseViewController() { applyVersionRule(); }

VQBaseViewController::VQBaseViewController(std::string interfaceName) : ViewController(std::move(interfaceName)) {
    applyVersionRule();
}

bool VQBaseViewController::isSevenOrLater() {
    // Plain text order, as every screen decides it: "10.0" sorts before "7.0".
    return !(Device::current()->systemVersion() < std::string("7.0"));
}

void VQBaseViewController::applyVersionRule() {
    if (isSevenOrLater()) {
        statusBarOffset_ = kStatusBarOffset;
    } else {
        statusBarOffset_ = 0;
    }
}

void VQBaseViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (isSevenOrLater()) return;
    Rect frame = view()->frame();
    // Replaces the origin and height but keeps the width: a 480-point screen with a 20-point bar
    // gives a view 460 high.
    view()->setFrame({0, 0, frame.width(), Screen::bounds().height() - Screen::statusBarHeight()});
}

unsigned VQBaseViewController::supportedInterfaceOrientations() const { return OrientationMaskPortrait; }

bool VQBaseViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
    // Upside-down portrait is refused as well.
    return orientation == InterfaceOrientation::Portrait;
}

}  // namespace tavo
