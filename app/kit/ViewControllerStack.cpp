/*
 * Keeps the presented screens in a vector whose back is the top one, so a pop removes the most
 * recent push and shares ownership until then.
 */
#include "app/kit/ViewControllerStack.h"

namespace tavo {

void ViewControllerStack::pushViewController(std::shared_ptr<platform::ViewController> controller) {
    controllerStack_.push_back(std::move(controller));
}

void ViewControllerStack::popViewController() {
    if (!controllerStack_.empty()) controllerStack_.pop_back();
}

std::shared_ptr<platform::ViewController> ViewControllerStack::topViewController() const {
    return controllerStack_.empty() ? nullptr : controllerStack_.back();
}

}  // namespace tavo
