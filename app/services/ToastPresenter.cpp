#include "app/services/ToastPresenter.h"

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

void showToast(const Toast& toast) {
    platform::ToastOptions options;
    options.duration = toast.duration;
    options.yOffset = toast.yOffset;
    options.catchesTouches = !toast.touchesPassThrough;
    if (auto view = toast.view.lock())
        platform::Toast::show(toast.text, view, options);
    else
        platform::Toast::showInKeyWindow(toast.text, options);
}

void hideToast(const std::shared_ptr<platform::View>& view) {
    std::shared_ptr<platform::View> host = view ? view : platform::Window::keyWindow();
    if (host) platform::ProgressOverlay::hideFor(*host, true);
}

}  // namespace

void ToastPresenter::present(const Toast& toast) {
    if (sinkSlot()) sinkSlot()(toast);
    else showToast(toast);
}

void ToastPresenter::hide(const std::shared_ptr<platform::View>& view) {
    if (hideSlot()) hideSlot()(view);
    else hideToast(view);
}

void ToastPresenter::setSink(Sink sink, HideSink hideSink) {
    sinkSlot() = std::move(sink);
    hideSlot() = std::move(hideSink);
}

}  // namespace tavo
