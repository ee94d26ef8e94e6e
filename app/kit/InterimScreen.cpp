/*
 * Gives a screen a white view and a title bar whose back button leads to goBack. Leaving depends
 * on how the screen was shown: popped from a navigation controller or dismissed by its presenter.
 */
#include "app/kit/InterimScreen.h"

#include "app/kit/AppContext.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

InterimScreen::InterimScreen(std::string interfaceName, std::string title)
    : VQBaseViewController(std::move(interfaceName)) {
    setTitle(std::move(title));
}

void InterimScreen::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(platform::Color::whiteColor());
    navigationBarView_ = VQNavgationBarView::sharedNavgationBarView();
    // Without a bar the screen stays plain white and has no back button.
    if (!navigationBarView_) return;
    auto frame = navigationBarView_->frame();
    navigationBarView_->setFrame({0, statusBarOffset(), root->bounds().width(), frame.height()});
    navigationBarView_->titleLabel()->setText(title());
    navigationBarView_->backBtn()->addTarget(
        this,
        [weak = weakFromThis<InterimScreen>()](platform::Control&) {
            if (auto self = weak.lock()) self->goBack();
        },
        platform::ControlEventTouchUpInside);
    root->addSubview(navigationBarView_);
}

void InterimScreen::goBack() {
    auto navigation = navigationController();
    // Pops only when this screen is on top and another lies beneath it. A navigation root falls
    // through to the dismissal.
    if (navigation && navigation->viewControllers().size() > 1 && navigation->topViewController().get() == this) {
        navigation->popViewController(true);
        return;
    }
    if (!presentingViewController()) return;
    // The application's stack is popped only if this screen is its top entry, so another screen's
    // entry is left alone.
    if (auto app = AppContext::shared(); app && app->stack()->topViewController().get() == this) {
        app->stack()->popViewController();
    }
    dismissViewController(true);
}

}  // namespace tavo
