#pragma once
// The screens presented modally, bottom first: a screen is pushed when it is presented and
// popped by its own code when it is dismissed, so the top one can present the next and a
// jump can find what is open. Lives as long as the process. Main thread only.

#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class ViewControllerStack : public platform::Object {
    TAVO_OBJECT(ViewControllerStack, platform::Object)
public:
    using Screens = std::vector<std::shared_ptr<platform::ViewController>>;

    void pushViewController(std::shared_ptr<platform::ViewController> controller);
    // Nothing when the stack is empty.
    void popViewController();
    // Null when the stack is empty.
    std::shared_ptr<platform::ViewController> topViewController() const;

    const Screens& controllerStack() const { return controllerStack_; }
    void setControllerStack(Screens screens) { controllerStack_ = std::move(screens); }

private:
    Screens controllerStack_;  // owned; main thread
};

}  // namespace tavo
