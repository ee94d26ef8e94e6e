#include "platform/foundation/Clock.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/foundation/ClockedWork.h"
#include "platform/foundation/Log.h"

namespace platform {
namespace {
std::mutex clockMutex;
// How long a step's work may take before the clock goes on without it (a test that hangs
// says so rather than waiting for good).
constexpr double kStepWorkSeconds = 60;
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

// The clock goes on only once the work handed on so far is done, whoever handed it on (a
// step, or the main thread answering one: a finish that closes a movie).
void ManualClock::settle() const {
    if (!ClockedWork::waitUntilIdle(kStepWorkSeconds))
        logError("clock", "work handed on at " + std::to_string(elapsed_.load()) + " s is still running");
}

void ManualClock::advance(double seconds) {
    settle();
    const double target = elapsed_.load() + seconds;
    for (;;) {
        Step step;
        double due = 0;
        {
            std::lock_guard lock(tickersMutex_);
            auto next = std::min_element(tickers_.begin(), tickers_.end(),
                                         [](const Ticker& a, const Ticker& b) { return a.due < b.due; });
            if (next == tickers_.end() || next->due > target) break;
            due = next->due;
            next->due += next->interval;
            step = next->step;
            running_ = next->id;
            runner_ = std::this_thread::get_id();
            if (due > elapsed_.load()) elapsed_.store(due);
        }
        step(due);
        settle();
        {
            std::lock_guard lock(tickersMutex_);
            running_ = 0;
        }
        stepped_.notify_all();
    }
    if (target > elapsed_.load()) elapsed_.store(target);
}

ManualClock::TickerId ManualClock::addTicker(double interval, Step step) {
    std::lock_guard lock(tickersMutex_);
    const TickerId id = nextTicker_++;
    tickers_.push_back({id, elapsed_.load(), interval, std::move(step)});
    return id;
}

void ManualClock::removeTicker(TickerId id) {
    std::unique_lock lock(tickersMutex_);
    std::erase_if(tickers_, [id](const Ticker& ticker) { return ticker.id == id; });
    stepped_.wait(lock, [&] { return running_ != id || runner_ == std::this_thread::get_id(); });
}

std::optional<double> ManualClock::nextTick() const {
    std::lock_guard lock(tickersMutex_);
    std::optional<double> earliest;
    for (const auto& ticker : tickers_)
        if (!earliest || ticker.due < *earliest) earliest = ticker.due;
    return earliest;
}

}  // namespace platform
