/*
 * Lets a tab container report the controller it has just displayed; the default does nothing, so a
 * receiver overrides it only when interested.
 */
#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace tavo {

class CustomTabViewController;

// Hears which tab the container shows.
class CustomTabViewControllerDelegate {
public:
    virtual ~CustomTabViewControllerDelegate() = default;
    virtual void didSelectViewController(CustomTabViewController& container,
                                         const std::shared_ptr<platform::ViewController>& controller) {}
};

}  // namespace tavo
