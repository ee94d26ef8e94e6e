/*
 * Keeps a stack of child screens and shows the view of the last one. Each push, pop or replacement
 * first finishes a running transition, then edits stack_, then calls show(), which places the
 * views, sends the appearance calls and drops the parents of screens that left. Before the view is
 * loaded only the stack and the parent links change; loadView() catches up with the top view and
 * the bar. The bar's texts are taken from the top two screens.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTransition.h"

namespace platform {
namespace {
constexpr const char* kDefaultBackTitle = "返回";
}

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    // The root becomes a child on first use: a weak handle to this object exists only
    // once construction is over.
    if (root) stack_.push_back(std::move(root));
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() {
    // Counts only when this controller is itself the presenter; otherwise the top screen answers,
    // or this controller when the stack is empty.
    if (auto presented = presentedViewController(); presented && presented->presentingViewController().get() == this)
        return presented->visibleViewController();
    auto top = topViewController();
    return top ? top->visibleViewController() : sharedFromThis<ViewController>();
}

void NavigationController::loadView() {
    Rect bounds = Screen::bounds();
    auto root = make<View>(bounds);
    root->setBackgroundColor(Color::whiteColor());
    content_ = make<View>(bounds);
    content_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    content_->setClipsToBounds(true);
    root->addSubview(content_);
    // Set before navigationBar() below, which adds the bar to view().
    setView(root);
    // Adopts the screen given to the constructor, which could not be made a child there; those
    // pushed since already have this parent.
    for (auto& c : stack_)
        if (c->parentViewController().get() != this) addChildViewController(c);
    if (!barHidden_) navigationBar();
    // After the bar is made, because contentFrame() takes the bar's height off the content, and
    // before the top view is fitted to content_.
    layoutContent();
    if (auto top = topViewController()) {
        auto topView = top->view();
        topView->setFrame(content_->bounds());
        topView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        content_->addSubview(topView);
    }
    updateBar();
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
    // Made on the first call even while the bar is hidden, so its look can be set before it is
    // shown.
    if (!bar_) {
        bar_ = make<NavigationBar>();
        // The controller owns the bar and the bar owns this action, so a strong handle would keep
        // both alive for good.
        bar_->setBackAction([weak = weakFromThis<NavigationController>()] {
            if (auto self = weak.lock()) self->popViewController(true);
        });
        bar_->setHidden(barHidden_);
        view()->addSubview(bar_);
        updateBar();
    }
    return bar_;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    barHidden_ = hidden;
    // Until the view is loaded only the flag is kept; loadView() reads it.
    if (!isViewLoaded()) return;
    if (!hidden) navigationBar();
    if (bar_) bar_->setHidden(hidden);
    layoutContent();
}

Rect NavigationController::contentFrame() const {
    Rect bounds = view_ ? view_->bounds() : Screen::bounds();
    // A shown bar 64 high over a 320 by 480 view leaves the content {0, 64, 320, 416}. Without one
    // the content gets the whole view.
    if (barHidden_ || !bar_) return bounds;
    double barHeight = bar_->frame().height();
    return {0, barHeight, bounds.width(), bounds.height() - barHeight};
}

void NavigationController::layoutContent() {
    if (!content_) return;
    // The frames take effect at once, even when the caller is inside an animation.
    View::performWithoutAnimation([&] {
        if (bar_) bar_->setFrame({0, 0, view_->bounds().width(), bar_->frame().height()});
        content_->setFrame(contentFrame());
    });
}

void NavigationController::updateBar() {
    if (!bar_) return;
    auto top = topViewController();
    std::string back;
    if (stack_.size() > 1) {
        // The back item names the screen just below the top; with a single screen `back` stays
        // empty, which hides the item.
        back = stack_[stack_.size() - 2]->title();
        if (back.empty()) back = kDefaultBackTitle;
    }
    bar_->setItems(top ? top->title() : "", back);
}

// Only the top screen's title and the one below it are on the bar, so a change further down needs
// no update.
void NavigationController::titleChanged(const ViewController& controller) {
    if (stack_.size() > 0 && stack_.back().get() == &controller) updateBar();
    if (stack_.size() > 1 && stack_[stack_.size() - 2].get() == &controller) updateBar();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::rotationChildren() const {
    if (stack_.empty()) return {};
    return {stack_.back()};
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    // While sliding_ holds, show() sends the appearance calls to both screens itself, so no child
    // is named here.
    if (sliding_ || stack_.empty()) return {};
    return {stack_.back()};
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    // Done before stack_ changes, since the end of a running slide compares its screens with
    // stack_ and clears sliding_.
    ScreenTransition::finishRunning();
    // Refuses null, a screen already in the stack and one that has another parent. One that is
    // still a child of this controller may be pushed.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end() ||
        (controller->parentViewController() && controller->parentViewController().get() != this)) {
        logWarning("ui", "refused to push a screen that is missing or already in a stack");
        return;
    }
    auto from = topViewController();
    stack_.push_back(controller);
    addChildViewController(controller);
    show(from, {}, Motion::Push, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    ScreenTransition::finishRunning();
    // The last screen cannot be popped.
    if (stack_.size() < 2) return nullptr;
    auto from = stack_.back();
    stack_.pop_back();
    show(from, {from}, Motion::Pop, animated);
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
    ScreenTransition::finishRunning();
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    // Nothing to do when the screen is not in the stack or is already the top.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // Copied before the erase, bottom first: from A, B, C, D, popping to B gives C, D and slides D
    // out.
    std::vector<std::shared_ptr<ViewController>> leaving(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    show(from, leaving, Motion::Pop, animated);
    return leaving;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    ScreenTransition::finishRunning();
    // Nulls are dropped, which may leave the stack empty; show() then has no screen to bring in.
    std::erase(controllers, nullptr);
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> leaving;
    for (auto& old : stack_)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) leaving.push_back(old);
    // Must be worked out before stack_ is replaced. A new top that was anywhere in the old stack
    // comes in as a pop, any other as a push: A, B, C to A, B pops, to A, D pushes.
    bool newTopWasHere =
        !controllers.empty() && std::find(stack_.begin(), stack_.end(), controllers.back()) != stack_.end();
    stack_ = std::move(controllers);
    for (auto& c : stack_)
        if (c->parentViewController().get() != this) addChildViewController(c);
    show(from, leaving, newTopWasHere ? Motion::Pop : Motion::Push, animated);
}

void NavigationController::show(std::shared_ptr<ViewController> from,
                                std::vector<std::shared_ptr<ViewController>> leaving, Motion motion, bool animated) {
    auto to = topViewController();
    // Holds its own copy of `leaving`, as it may run after show() has returned. A screen that is
    // back in the stack by then keeps its parent.
    auto finishLeaving = [this, leaving] {
        for (auto& c : leaving)
            if (std::find(stack_.begin(), stack_.end(), c) == stack_.end() && c->parentViewController().get() == this)
                c->removeFromParentViewController();
    };
    // With no view, or with the same top as before, no view has to move and no appearance call is
    // due.
    if (!isViewLoaded() || from == to) {
        finishLeaving();
        updateBar();
        return;
    }
    bool onScreen = isOnScreen();
    auto toView = to ? to->view() : nullptr;
    // A view that was never loaded is not loaded just to be taken away.
    auto fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    Rect frame = content_->bounds();
    double width = frame.width();
    bool slide = animated && onScreen && fromView && toView && motion != Motion::None;
    if (toView) {
        toView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        View::performWithoutAnimation([&] {
            // At a width of 320 a pushed screen starts at 320 and one uncovered by a pop at about
            // -106.7; both end at 0.
            double startX = !slide ? 0 : motion == Motion::Push ? width : -width / 3;
            toView->setFrame(frame.offsetBy(startX, 0));
        });
        // On a pop the new view goes beneath the leaving one, which slides off and uncovers it; on
        // a push it goes on top.
        if (motion == Motion::Pop && fromView && fromView->superview() == content_)
            content_->insertSubviewBelow(toView, fromView.get());
        else
            content_->addSubview(toView);
    }
    updateBar();
    // Set before the appearance calls, so that appearanceChildren() is already empty when screens
    // react to them.
    sliding_ = true;
    if (onScreen) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    auto self = sharedFromThis<NavigationController>();
    // The first function captures locals by reference and so must run before show() returns. The
    // second holds copies, and its `self` keeps this controller alive for the plain `this` in
    // finishLeaving.
    ScreenTransition::run(
        slide, kSlideDuration,
        [&] {
            if (toView) toView->setFrame(frame);
            // `slide` implies that fromView is not null. At 320 the old screen goes to about
            // -106.7 on a push and to 320 on a pop.
            if (slide) fromView->setFrame(frame.offsetBy(motion == Motion::Push ? -width / 3 : width, 0));
        },
        [self, from, to, fromView, onScreen, finishLeaving] {
            self->sliding_ = false;
            // The old view stays if its screen is the top again or if it has been moved to another
            // parent view.
            if (fromView && from != self->topViewController() && fromView->superview() == self->content_)
                fromView->removeFromSuperview();
            finishLeaving();
            if (onScreen) {
                if (from) from->endAppearanceTransition();
                if (to) to->endAppearanceTransition();
            }
            // The status bar's style and visibility follow the top screen, which has just changed.
            Application::shared().updateStatusBarAppearance();
        });
}

// Here and in the methods below the top screen decides; with an empty stack the base class's
// answer stands.
unsigned NavigationController::supportedInterfaceOrientations() const {
    auto top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

bool NavigationController::shouldAutorotate() const {
    auto top = topViewController();
    return top ? top->shouldAutorotate() : ViewController::shouldAutorotate();
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
    auto top = topViewController();
    return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
               : ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

StatusBarStyle NavigationController::preferredStatusBarStyle() const {
    auto top = topViewController();
    return top ? top->preferredStatusBarStyle() : ViewController::preferredStatusBarStyle();
}

bool NavigationController::prefersStatusBarHidden() const {
    auto top = topViewController();
    return top ? top->prefersStatusBarHidden() : ViewController::prefersStatusBarHidden();
}

}  // namespace platform
