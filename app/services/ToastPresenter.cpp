#include "app/services/ToastPresenter.h"

#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace tavo {
namespace {

ToastPresenter::Sink& sinkSlot() {
    static ToastPresenter::Sink sink;  // main thread
    return sink;
}
ToastPresenter::HideSink& hideSlot() {
    static ToastPresenter::HideSink sink;  // main thread
    return sink;
}

// The screen in front, when it is turned in the window (the full-screen player turns its
// root view a quarter): a window toast goes over it, so that it reads the way the screen
// does instead of lying sideways over it. Toasts already shown do not count as screens.
std::shared_ptr<platform::View> turnedScreenInFront(const platform::Window& window) {
    const auto& views = window.subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const platform::View& view = **it;
        if (view.isHidden() || dynamic_cast<const platform::ProgressOverlay*>(&view)) continue;
        const platform::AffineTransform& turn = view.transform();
        return turn.b != 0 || turn.c != 0 ? *it : nullptr;
    }
    return nullptr;
}

std::shared_ptr<platform::View> windowToastHost() {
    auto window = platform::Window::keyWindow();
    auto turned = window ? turnedScreenInFront(*window) : nullptr;
    return turned ? turned : window;
}

void showToast(const Toast& toast) {
    platform::ToastOptions options;
    options.duration = toast.duration;
    options.yOffset = toast.yOffset;
    options.catchesTouches = !toast.touchesPassThrough;
    auto view = toast.view.lock();
    platform::Toast::show(toast.text, view ? view : windowToastHost(), options);
}

void hideToast(const std::shared_ptr<platform::View>& view) {
    if (view) {
        platform::ProgressOverlay::hideFor(*view, true);
        return;
    }
    // A window toast may stand over a turned screen, or over the window itself.
    if (auto window = platform::Window::keyWindow()) {
        if (auto turned = turnedScreenInFront(*window)) platform::ProgressOverlay::hideFor(*turned, true);
        platform::ProgressOverlay::hideFor(*window, true);
    }
}

}  // namespace

void ToastPresenter::present(const Toast& toast) {
    if (sinkSlot())
        sinkSlot()(toast);
    else
        showToast(toast);
}

void ToastPresenter::hide(const std::shared_ptr<platform::View>& view) {
    if (hideSlot())
        hideSlot()(view);
    else
        hideToast(view);
}

void ToastPresenter::setSink(Sink sink, HideSink hideSink) {
    sinkSlot() = std::move(sink);
    hideSlot() = std::move(hideSink);
}

}  // namespace tavo
