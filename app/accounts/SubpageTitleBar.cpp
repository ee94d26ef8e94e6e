/*
 * Dresses a shared-layout title bar for one page and attaches it, and pops that page when its back
 * button asks.
 */
#include "app/accounts/SubpageTitleBar.h"

#include "app/kit/AppContext.h"
#include "app/kit/VQBaseViewController.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

std::shared_ptr<VQNavgationBarView> SubpageTitleBar::add(VQBaseViewController& screen, const std::string& title,
                                                         std::function<void()> back) {
    auto bar = VQNavgationBarView::sharedNavgationBarView();
    if (!bar) return nullptr;
    const auto size = bar->frame().size;
    // Only the origin changes: with an offset of 20 the bar sits at y 20, its own width and height
    // kept.
    bar->setFrame({0, screen.statusBarOffset(), size.width, size.height});
    bar->titleLabel()->setText(title);
    bar->rightBtn()->setHidden(true);
    bar->backBtn()->addTarget(
        &screen, [back = std::move(back)](platform::Control&) { back(); }, platform::ControlEventTouchUpInside);
    screen.view()->addSubview(bar);
    return bar;
}

void SubpageTitleBar::popPage() {
    // Without an application context or a root navigation the call does nothing.
    if (auto app = AppContext::shared())
        if (auto navigation = app->rootNavigationController()) navigation->popViewController(true);
}

}  // namespace tavo
