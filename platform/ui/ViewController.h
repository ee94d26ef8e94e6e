#pragma once
// A screen: it owns a view tree, made on first use, and hears when that tree comes and
// goes (will/did appear, will/did disappear).
//
// Lifecycle: view() loads the view once (loadView: the interface file named at creation,
// else a plain view as large as the screen), then viewDidLoad. A memory warning drops the
// view of a screen that is not on screen (viewDidUnload follows) and view() loads it again.
//
// Appearance: every appearance change goes through beginAppearanceTransition /
// endAppearanceTransition, which call the will/did operations once per change (a second
// "appear" while appearing or appeared is ignored). Windows, navigation controllers and
// modal presentation make these calls; a custom container calls them on its children
// itself. A screen's appearance is forwarded only to the children appearanceChildren()
// names (none by default; a navigation controller names its top screen).
//
// Modal presentation: presentViewController covers the screen with another screen (the
// presenter is the outermost container of the caller), sliding it up from the bottom when
// animated; the covered view leaves the window until the dismissal brings it back.
// Completions run after the slide, on the run loop. A screen presents one screen at a
// time; a second present on it is refused with a log line.
//
// The controller comes after its view in the responder chain. Main thread only: the
// loading of the view and every appearance, rotation and memory-warning dispatch check it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Responder.h"
#include "platform/ui/StatusBarStyle.h"
#include "platform/ui/View.h"

namespace platform {

class Control;
class NavigationController;

class ViewController : public Responder, public InterfaceOwner {
    TAVO_OBJECT(ViewController, Responder)
public:
    ViewController();
    // A screen whose view comes from resources/interfaces/<interfaceName>.json, with this
    // screen as the file's owner ("view" is the outlet of its root view).
    explicit ViewController(std::string interfaceName);
    ~ViewController() override;

    // The view, loaded on first use.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);
    const std::string& interfaceName() const { return interfaceName_; }

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewDidUnload() {}
    // By default drops the view when it is not in a window.
    virtual void didReceiveMemoryWarning();

    const std::string& title() const { return title_; }
    virtual void setTitle(std::string title);

    // Appearance (see the header comment).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isAppearing() const { return state_ == AppearState::Appearing; }
    bool isVisible() const { return state_ == AppearState::Appeared; }
    bool isOnScreen() const { return state_ == AppearState::Appearing || state_ == AppearState::Appeared; }

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<ViewController>& parent) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>& parent) {}
    // The nearest navigation controller above this screen (itself excluded).
    std::shared_ptr<NavigationController> navigationController() const;

    // Modal presentation.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = nullptr);
    // Dismisses what this screen presents, or, when it presents nothing, this screen
    // itself; everything presented above goes with it.
    void dismissViewController(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<ViewController> presentingViewController() const;
    std::shared_ptr<ViewController> presentedViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // Orientation.
    virtual unsigned supportedInterfaceOrientations() const { return OrientationMaskPortrait; }
    virtual bool shouldAutorotate() const { return true; }
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
        return orientation == InterfaceOrientation::Portrait;
    }
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) {}
    InterfaceOrientation interfaceOrientation() const { return orientation_; }

    // Status bar preferences, read when the application follows its screens.
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    void setNeedsStatusBarAppearanceUpdate();
    bool wantsFullScreenLayout() const { return wantsFullScreenLayout_; }
    void setWantsFullScreenLayout(bool wants) { wantsFullScreenLayout_ = wants; }

    // "Back" from the keyboard or the driver. A screen with a back control does what a tap
    // on it does now, and nothing when a tap could not reach it (the screen keeps the back
    // all the same); else a navigation stack pops. Screens with a sheet up close it first.
    virtual bool handleBack();
    // The control that takes this screen back or closes it (its title bar's back or close
    // button), or null.
    virtual std::shared_ptr<Control> backControl() { return nullptr; }

    // The screen the user sees from here: what this one presents (all the way up), or
    // the visible screen of this container.
    virtual std::shared_ptr<ViewController> visibleViewController();

    // The platform calls these on the screens on screen.
    void rotate(InterfaceOrientation to, double duration);
    void receiveMemoryWarning();

    // Responder.
    std::shared_ptr<Responder> nextResponder() const override;

    // InterfaceOwner: "view" plus what subclasses bind in outlets().
    bool setOutlet(const std::string& name, const std::shared_ptr<View>& view) override;
    InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }

protected:
    // Children that hear this screen's appearance changes.
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const { return {}; }
    // Children that hear rotations (memory warnings go to every child).
    virtual std::vector<std::shared_ptr<ViewController>> rotationChildren() const { return children_; }
    OutletTable& outlets() { return outlets_; }

private:
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };
    friend class NavigationController;
    friend class Window;

    std::shared_ptr<ViewController> presentationHost();
    void finishPresentation(bool appearing);

    std::shared_ptr<View> view_;  // owned; loaded on first use
    std::string interfaceName_;
    std::string title_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;  // owned
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<ViewController> presented_;  // owned while it is presented
    OutletTable outlets_;
    AppearState state_ = AppearState::Disappeared;
    bool appearingAnimated_ = false;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    bool wantsFullScreenLayout_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
};

}  // namespace platform
