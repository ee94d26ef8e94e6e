/*
 * Fades the background of an alert-level window between clear and the dim colour. open() makes the
 * window visible before it animates, and close() ends both its animated and its immediate path in
 * one shared step that hides the window and then reports.
 */
#include "platform/ui/OverlayWindow.h"

namespace platform {
namespace {
const Color kDim = Color::black().withAlpha(0.4);
}

OverlayWindow::OverlayWindow() {
    setWindowLevel(kWindowLevelAlert);
    setBackgroundColor(Color::clear());
}

void OverlayWindow::open(bool animated) {
    makeVisible();
    if (!animated) {
        setBackgroundColor(kDim);
        return;
    }
    View::animate(kFadeDuration, [this] { setBackgroundColor(kDim); });
}

bool OverlayWindow::handleBack() {
    if (back_) back_();
    return true;
}

void OverlayWindow::close(bool animated, std::function<void()> done) {
    // `done` still runs when the window was released before the fade ended; only the hiding needs
    // it alive.
    auto finish = [weak = weakFromThis<OverlayWindow>(), done = std::move(done)] {
        if (auto self = weak.lock()) self->setHidden(true);
        if (done) done();
    };
    if (!animated) {
        finish();
        return;
    }
    View::animate(
        kFadeDuration,
        [this] {
            setBackgroundColor(Color::clear());
            for (auto& sub : subviews()) sub->setAlpha(0);
        },
        [finish](bool) { finish(); });
}

}  // namespace platform
