/*
 * Holds one process-wide callback that opens the login screen, run at once or after a cancellable
 * delay.
 */
#include "app/transfer/upload/UploadLoginScreen.h"

#include "platform/foundation/RunLoop.h"

namespace tavo {

namespace {

std::function<void()>& presenter() {
    static std::function<void()> presenter;
    return presenter;
}

// The target of the delayed prompt (RunLoop::after), which cancelLater() cancels.
constexpr char kLaterCalls = 0;

}  // namespace

void UploadLoginScreen::setPresenter(std::function<void()> openScreen) { presenter() = std::move(openScreen); }

void UploadLoginScreen::show() {
    // With no presenter set, this does nothing.
    if (presenter()) presenter()();
}

void UploadLoginScreen::showLater() {
    // The presenter is looked up when the delay ends, so one set meanwhile is used.
    platform::RunLoop::main().after(
        kDelay, [] { show(); }, &kLaterCalls);
}

void UploadLoginScreen::cancelLater() { platform::RunLoop::main().cancelDelayedCalls(&kLaterCalls); }

}  // namespace tavo
