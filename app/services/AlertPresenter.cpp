#include "app/services/AlertPresenter.h"

#include "platform/ui/AlertView.h"

namespace tavo {
namespace {

AlertPresenter::Sink& sinkSlot() {
    static AlertPresenter::Sink sink;  // main thread
    return sink;
}

void showAlertView(const AlertPrompt& prompt) {
    auto alert = platform::make<platform::AlertView>(prompt.title, prompt.message);
    if (!prompt.cancelButtonTitle.empty()) alert->setCancelButtonTitle(prompt.cancelButtonTitle, prompt.onCancelButton);
    if (!prompt.otherButtonTitle.empty()) alert->addButtonWithTitle(prompt.otherButtonTitle, prompt.onOtherButton);
    alert->show();
}

}  // namespace

void AlertPresenter::present(const AlertPrompt& prompt) {
    if (sinkSlot())
        sinkSlot()(prompt);
    else
        showAlertView(prompt);
}

void AlertPresenter::setSink(Sink sink) { sinkSlot() = std::move(sink); }

}  // namespace tavo
