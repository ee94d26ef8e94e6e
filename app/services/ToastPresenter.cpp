#include "app/services/ToastPresenter.h"

#include "platform/foundation/Log.h"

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
}  // namespace

void ToastPresenter::present(const Toast& toast) {
    if (sinkSlot()) sinkSlot()(toast);
    else platform::logInfo("toast", toast.text);
}

void ToastPresenter::hide(const std::shared_ptr<platform::View>& view) {
    if (hideSlot()) hideSlot()(view);
}

void ToastPresenter::setSink(Sink sink, HideSink hideSink) {
    sinkSlot() = std::move(sink);
    hideSlot() = std::move(hideSink);
}

}  // namespace tavo
