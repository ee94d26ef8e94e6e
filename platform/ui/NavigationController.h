#pragma once
// A stack of screens, the top one shown. Pushing slides the new screen in from the right
// over 0.35 s while the old one moves a third of the width to the left; popping does the
// reverse. The order of calls, as screens rely on it: the old top hears will-disappear,
// the new one will-appear, the slide runs, then the old one hears did-disappear and the
// new one did-appear (only while the navigation controller itself is on screen; when it
// appears later, its top screen hears it then). A screen that leaves the stack loses its
// parent when the slide ends; its view leaves the hierarchy.
//
// The bar (hidden or shown, with a background picture and a title offset) names the top
// screen. Orientations and autorotation are the top screen's. Main thread only.

#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace platform {

class NavigationController : public ViewController {
    TAVO_OBJECT(NavigationController, ViewController)
public:
    static constexpr double kSlideDuration = 0.35;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The screen that left, or null when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    // Nothing when `controller` is not in the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                     bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;
    // What the top screen presents, else the top screen.
    std::shared_ptr<ViewController> visibleViewController() override;

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    const std::shared_ptr<NavigationBar>& navigationBar();

    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const override;
    StatusBarStyle preferredStatusBarStyle() const override;
    bool prefersStatusBarHidden() const override;

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
    std::vector<std::shared_ptr<ViewController>> rotationChildren() const override;

private:
    friend class ViewController;
    enum class Motion { None, Push, Pop };

    void show(std::shared_ptr<ViewController> from, std::vector<std::shared_ptr<ViewController>> leaving, Motion motion,
              bool animated);
    void titleChanged(const ViewController& controller);
    void updateBar();
    Rect contentFrame() const;
    void layoutContent();

    std::vector<std::shared_ptr<ViewController>> stack_;  // also the children, bottom first
    std::shared_ptr<View> content_;                       // subview: holds the top screen's view
    std::shared_ptr<NavigationBar> bar_;                  // subview; made on first use
    bool barHidden_ = false;
    bool sliding_ = false;  // appearance goes to the sliding screens, not to the top
};

}  // namespace platform
