#include "app/services/ToastPresenter.h"

#include "platform/foundation/Log.h"

namespace tavo {
namespace {
ToastPresenter::Sink& sinkSlot() {
    static ToastPresenter::Sink sink;  // main thread
    return sink;
}
}  // namespace

void ToastPresenter::present(const Toast& toast) {
    if (sinkSlot()) sinkSlot()(toast);
    else platform::logInfo("toast", toast.text);
}

void ToastPresenter::setSink(Sink sink) { sinkSlot() = std::move(sink); }

}  // namespace tavo
