/*
 * Runs a change's animations and keeps its end work in a shared holder, reached both by the
 * animation's callback and by finishRunning(); whichever comes first empties it, and the other
 * finds nothing to do.
 */
#include "platform/ui/ScreenTransition.h"

#include <memory>

#include "platform/ui/View.h"

namespace platform {
namespace {
using Pending = std::shared_ptr<std::function<void()>>;
Pending& running() {
    static Pending pending;  // main thread only
    return pending;
}
void finish(const Pending& pending) {
    if (!pending || !*pending) return;
    // Moved out and cleared before it runs, so work that starts or finishes a transition cannot
    // run it twice.
    auto work = std::move(*pending);
    *pending = nullptr;
    if (running() == pending) running().reset();
    work();
}
}  // namespace

void ScreenTransition::run(bool animated, double duration, const std::function<void()>& animations,
                           std::function<void()> done) {
    finishRunning();
    if (!animated || !View::areAnimationsEnabled()) {
        View::performWithoutAnimation(animations);
        if (done) done();
        return;
    }
    auto pending = std::make_shared<std::function<void()>>(std::move(done));
    running() = pending;
    View::animate(duration, 0, {AnimationCurve::EaseInOut}, animations, [pending](bool) { finish(pending); });
}

void ScreenTransition::finishRunning() { finish(running()); }

bool ScreenTransition::isRunning() { return running() && *running(); }

}  // namespace platform
