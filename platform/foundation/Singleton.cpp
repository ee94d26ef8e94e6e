/*
 * Keeps the list of singleton resets and runs it newest first. The list is swapped out under the
 * lock and run outside it, so a destructor may register a new reset without deadlock.
 */
#include "platform/foundation/Singleton.h"

#include <vector>

namespace platform {
namespace {
std::mutex resetMutex;
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void detail::registerSingletonReset(std::function<void()> reset) {
    std::lock_guard lock(resetMutex);
    resets().push_back(std::move(reset));
}

void testing::resetWorld() {
    std::vector<std::function<void()>> pending;
    {
        std::lock_guard lock(resetMutex);
        pending.swap(resets());
    }
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)();
}

}  // namespace platform
