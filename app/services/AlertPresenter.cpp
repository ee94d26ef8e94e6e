#include "app/services/AlertPresenter.h"

#include "platform/foundation/Log.h"

namespace tavo {
namespace {
AlertPresenter::Sink& sinkSlot() {
    static AlertPresenter::Sink sink;  // main thread
    return sink;
}
}  // namespace

void AlertPresenter::present(const AlertPrompt& prompt) {
    if (sinkSlot()) sinkSlot()(prompt);
    else platform::logInfo("alert", prompt.title.empty() ? prompt.message : prompt.title);
}

void AlertPresenter::setSink(Sink sink) { sinkSlot() = std::move(sink); }

}  // namespace tavo
