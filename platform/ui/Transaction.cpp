/*
 * Keeps a stack with one frame for each open transaction; settings are written to and read from
 * the top frame. commit() pops it, passes its longest animation time down and schedules its
 * completion. With no transaction open, setters do nothing and getters give defaults.
 */
#include "platform/ui/Transaction.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace platform {
namespace {
struct Frame {
    std::optional<double> duration;
    bool disableActions = false;
    std::function<void()> completion;
    double longest = 0;
};
std::vector<Frame>& frames() {
    static std::vector<Frame> stack;  // main thread only
    return stack;
}
}  // namespace

void Transaction::begin() {
    // The completion and the longest time are not inherited; they start empty.
    Frame frame;
    // An inner transaction starts with the outer one's settings.
    if (!frames().empty()) {
        frame.duration = frames().back().duration;
        frame.disableActions = frames().back().disableActions;
    }
    frames().push_back(std::move(frame));
}

void Transaction::commit() {
    // A commit without a matching begin is ignored.
    if (frames().empty()) return;
    Frame frame = std::move(frames().back());
    frames().pop_back();
    // The outer completion waits for inner animations too: 0.4 s inside and 0.25 s outside make it
    // wait 0.4 s.
    if (!frames().empty()) frames().back().longest = std::max(frames().back().longest, frame.longest);
    // Goes through the run loop even when nothing was animated and the wait is 0.
    if (frame.completion) RunLoop::main().after(frame.longest, std::move(frame.completion));
}

void Transaction::setAnimationDuration(double seconds) {
    if (!frames().empty()) frames().back().duration = seconds;
}
double Transaction::animationDuration() { return frames().empty() ? 0.25 : frames().back().duration.value_or(0.25); }
void Transaction::setDisableActions(bool disable) {
    if (!frames().empty()) frames().back().disableActions = disable;
}
bool Transaction::disableActions() { return !frames().empty() && frames().back().disableActions; }
void Transaction::setCompletionBlock(std::function<void()> block) {
    if (!frames().empty()) frames().back().completion = std::move(block);
}
void Transaction::noteAnimation(double seconds) {
    if (!frames().empty()) frames().back().longest = std::max(frames().back().longest, seconds);
}

}  // namespace platform
