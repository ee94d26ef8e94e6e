#include "platform/foundation/Clock.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace platform {
namespace {
std::mutex clockMutex;
std::shared_ptr<Clock>& installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

Clock& Clock::current() {
    std::lock_guard lock(clockMutex);
    return *installed();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex);
    // Callers hold plain references from current(); retired clocks stay alive for them.
    static std::vector<std::shared_ptr<Clock>> retired;
    retired.push_back(std::move(installed()));
    installed() = std::move(clock);
}

void Clock::installSystem() { install(std::make_shared<SystemClock>()); }

double SystemClock::monotonic() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::wallTime() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
