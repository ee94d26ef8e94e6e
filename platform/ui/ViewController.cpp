/*
 * Runs a screen's life: it builds the view on demand, passes appearance, rotation and memory
 * warnings down to other screens, and slides modal screens in and out. Appearance changes come as
 * a begin call and a matching end call, and state_ decides which of them count. Modal links sit on
 * the topmost parent, whose presented_ holds the covering screen while presenting_ points back.
 * Presenting and dismissing take the same path: settle any running transition, change the view
 * tree, begin both appearances, slide, then end both in the transition's closing block.
 * Controllers must be held by a shared_ptr before most of these calls.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {
constexpr double kModalSlide = 0.4;  // seconds for a cover-vertical slide
}

ViewController::ViewController() = default;
ViewController::ViewController(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
ViewController::~ViewController() {
    // The view is shared and can outlive its controller in a superview's list, so its link in the
    // responder chain is taken out here.
    if (view_) view_->setNextResponderOverride({});
}

// Loads on first use, falling back to a plain view of the screen's size when loadView sets none.
// view_ is set before viewDidLoad, so that hook may call view(). A loadView that calls view()
// before setting one would start the load again.
const std::shared_ptr<View>& ViewController::view() {
    if (!view_) {
        TAVO_ASSERT_MAIN_THREAD();
        loadView();
        if (!view_) setView(make<View>(Screen::bounds()));
        viewDidLoad();
    }
    return view_;
}

// Clearing comes before setting, so passing the view already held leaves it linked to this
// controller.
void ViewController::setView(std::shared_ptr<View> view) {
    if (view_) view_->setNextResponderOverride({});
    view_ = std::move(view);
    if (view_) view_->setNextResponderOverride(weakFromThis<ViewController>());
}

void ViewController::loadView() {
    if (interfaceName_.empty()) return;
    // Inside a constructor no shared_ptr owns the object yet, so the lock yields null; view() then
    // falls back to the plain view.
    auto shared = weakFromThis<ViewController>().lock();
    if (!shared) {
        logError("ui", "screen " + className() + " asked for its view before it was made; its interface is not loaded");
        return;
    }
    auto self = std::static_pointer_cast<InterfaceOwner>(shared);
    auto loaded = InterfaceLoader::load(interfaceName_, self);
    if (!loaded) {
        logError("ui", "screen " + className() + " could not load its interface: " + loaded.error().description());
        return;
    }
    // A view already set, for example through the "view" outlet, wins over the first loaded one.
    if (!view_ && !loaded->empty()) setView(loaded->front());
}

bool ViewController::setOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    if (name == "view") {
        setView(view);
        return true;
    }
    return outlets_.set(name, view);
}

void ViewController::didReceiveMemoryWarning() {
    // Only a loaded view that is out of the window and off screen is dropped. The next view() call
    // builds a new one and runs viewDidLoad again, so the outlets into the old view are cleared
    // too.
    if (!view_ || view_->window() || isOnScreen()) return;
    setView(nullptr);
    outlets_.clearOutlets();
    viewDidUnload();
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    if (auto nav = navigationController()) nav->titleChanged(*this);
}

// A repeated begin in the same direction returns early and doesn't reach the children. A begin in
// the opposite direction is accepted midway: Disappearing goes straight to Appearing, without a
// viewDidDisappear between.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    TAVO_ASSERT_MAIN_THREAD();
    if (appearing) {
        if (state_ == AppearState::Appearing || state_ == AppearState::Appeared) return;
        // Loading first makes viewDidLoad run before viewWillAppear.
        view();
        state_ = AppearState::Appearing;
        viewWillAppear(animated);
    } else {
        if (state_ == AppearState::Disappearing || state_ == AppearState::Disappeared) return;
        state_ = AppearState::Disappearing;
        viewWillDisappear(animated);
    }
    appearingAnimated_ = animated;
    for (auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

// Uses the animated flag kept by the begin call. Without a begin pending it does nothing, for the
// children as well.
void ViewController::endAppearanceTransition() {
    TAVO_ASSERT_MAIN_THREAD();
    if (state_ == AppearState::Appearing) {
        state_ = AppearState::Appeared;
        viewDidAppear(appearingAnimated_);
    } else if (state_ == AppearState::Disappearing) {
        state_ = AppearState::Disappeared;
        viewDidDisappear(appearingAnimated_);
    } else {
        return;
    }
    for (auto& child : appearanceChildren()) child->endAppearanceTransition();
}

// Null, itself and a child it already has are ignored. The child leaves its former parent before
// the new link is made, so it is never in two lists.
void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this) return;
    if (child->parentViewController().get() == this) return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(sharedFromThis<ViewController>());
    child->parent_ = weakFromThis<ViewController>();
    children_.push_back(std::move(child));
}

// The hook runs once both links are gone, so navigationController() is already null inside it.
void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    auto self = sharedFromThis<ViewController>();  // the parent may hold the last reference
    std::erase(parent->children_, self);
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

// The search starts at the parent, so a navigation controller doesn't find itself; handleBack
// tests for that case separately.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    if (auto p = presenting_.lock()) return p;
    auto parent = parent_.lock();
    return parent ? parent->presentingViewController() : nullptr;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    if (presented_) return presented_;
    auto parent = parent_.lock();
    return parent ? parent->presentedViewController() : nullptr;
}

// Presenting from a nested child therefore covers the whole container.
std::shared_ptr<ViewController> ViewController::presentationHost() {
    auto host = sharedFromThis<ViewController>();
    while (auto parent = host->parentViewController()) host = parent;
    return host;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
    // A dismissal clears presented_ only in its closing block, so a running transition is dealt
    // with before the links are read.
    ScreenTransition::finishRunning();
    auto host = presentationHost();
    // Checking isViewLoaded avoids building a view merely to refuse the request.
    auto hostView = host->isViewLoaded() ? host->view() : nullptr;
    auto window = hostView ? hostView->window() : nullptr;
    // The null test must stay first, as later tests dereference controller. A refusal doesn't run
    // completion.
    const char* refusal = !controller        ? "nothing to present"
                          : host->presented_ ? "it presents another screen already"
                          : controller->presenting_.lock() || controller->parentViewController()
                              ? "the screen is shown elsewhere"
                          : !window ? "it is not in a window"
                                    : nullptr;
    if (refusal) {
        logWarning("ui", "refused to present on " + host->className() + ": " + refusal);
        return;
    }
    // The links are set before view() loads, so viewDidLoad can already ask for its presenter.
    host->presented_ = controller;
    controller->presenting_ = host;
    controller->beingPresented_ = true;
    auto shown = controller->view();
    Rect bounds = window->bounds();
    shown->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // When animated, the view starts one window height down: in a window 480 high its y is 480,
    // and the slide brings it to 0.
    View::performWithoutAnimation([&] { shown->setFrame(animated ? bounds.offsetBy(0, bounds.height()) : bounds); });
    window->addSubview(shown);
    host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    // The slide moves the view by its centre: a screen that turned its root view in its
    // appearance (a landscape screen) keeps its own bounds and turn.
    ScreenTransition::run(
        animated, kModalSlide, [&] { shown->setCenter(bounds.center()); },
        [host, controller, hostView, completion = std::move(completion)] {
            // The covered screen leaves the window until it is uncovered.
            if (host->presented_ == controller) hostView->removeFromSuperview();
            // Cleared before the end calls, so viewDidAppear sees the presentation as over,
            // whereas viewWillAppear saw it under way.
            controller->beingPresented_ = false;
            host->endAppearanceTransition();
            controller->endAppearanceTransition();
            Application::shared().updateStatusBarAppearance();
            if (completion) completion();
        });
}

// Works from either side. If A presents B and B presents C, A's call removes B and C, while a call
// on B or C removes only C.
void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ScreenTransition::finishRunning();
    auto host = presentationHost();
    auto target = host->presented_ ? host : host->presenting_.lock();
    if (!target || !target->presented_) {
        // Posted rather than called, so completion runs after this call has returned, even with
        // nothing to dismiss.
        if (completion) RunLoop::main().post(std::move(completion));
        return;
    }
    // The top screen slides away; screens between it and the target leave with it.
    std::vector<std::shared_ptr<ViewController>> chain;
    // Runs from the screen nearest the target up to the top, and its references keep the screens
    // alive while the links are cut.
    for (auto c = target->presented_; c; c = c->presented_) chain.push_back(c);
    auto top = chain.back();
    auto topView = top->view();
    auto window = topView->window();
    auto targetView = target->view();
    // Presenting took the target's view out of the window, so it goes back beneath the top view
    // before the slide uncovers it.
    if (window) {
        Rect bounds = window->bounds();
        View::performWithoutAnimation([&] { targetView->setFrame(bounds); });
        window->insertSubviewBelow(targetView, topView.get());
    }
    // Screens in between had their disappearance when they were covered, so only the top one gets
    // appearance calls.
    for (auto& c : chain)
        if (c != top && c->isViewLoaded()) c->view()->removeFromSuperview();
    top->beingDismissed_ = true;
    top->beginAppearanceTransition(false, animated);
    target->beginAppearanceTransition(true, animated);
    // Without a window the view's own frame is used, so its centre stays put.
    Rect away = window ? window->bounds().offsetBy(0, window->bounds().height()) : topView->frame();
    ScreenTransition::run(
        animated, kModalSlide, [&] { topView->setCenter(away.center()); },
        [target, chain, top, topView, completion = std::move(completion)] {
            topView->removeFromSuperview();
            target->presented_.reset();
            for (auto& c : chain) {
                c->presenting_.reset();
                c->presented_.reset();
            }
            top->beingDismissed_ = false;
            top->endAppearanceTransition();
            target->endAppearanceTransition();
            Application::shared().updateStatusBarAppearance();
            if (completion) completion();
        });
}

void ViewController::setNeedsStatusBarAppearanceUpdate() { Application::shared().updateStatusBarAppearance(); }

// Tries the screen's own back control, then a pop, and returns false when neither applies. With a
// control present it returns true whether or not the tap was sent. A stack of one screen isn't
// popped.
bool ViewController::handleBack() {
    if (auto control = backControl()) {
        control->sendTapIfReachable();
        return true;
    }
    auto nav = std::dynamic_pointer_cast<NavigationController>(sharedFromThis<ViewController>());
    if (!nav) nav = navigationController();
    if (!nav || nav->viewControllers().size() < 2) return false;
    nav->popViewController(true);
    return true;
}

std::shared_ptr<ViewController> ViewController::visibleViewController() {
    if (presented_) return presented_->visibleViewController();
    return sharedFromThis<ViewController>();
}

// willRotate sees the old orientation_ and didRotate the new one, with the old passed in. Children
// complete their rotation between the two.
void ViewController::rotate(InterfaceOrientation to, double duration) {
    TAVO_ASSERT_MAIN_THREAD();
    auto from = orientation_;
    willRotateToInterfaceOrientation(to, duration);
    orientation_ = to;
    for (auto& child : rotationChildren()) child->rotate(to, duration);
    didRotateFromInterfaceOrientation(from);
}

void ViewController::receiveMemoryWarning() {
    TAVO_ASSERT_MAIN_THREAD();
    // The copy keeps the loop valid if a child's handler changes children_.
    for (auto& child : std::vector(children_)) child->receiveMemoryWarning();
    if (presented_) presented_->receiveMemoryWarning();
    didReceiveMemoryWarning();
}

// The view points to this controller as its next responder, so the chain runs view, controller,
// superview. The parent takes over only when there is no superview.
std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (view_)
        if (auto super = view_->superview()) return super;
    return parent_.lock();
}

}  // namespace platform
