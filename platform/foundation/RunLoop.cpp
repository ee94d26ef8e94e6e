/*
 * Runs posted tasks and timers on whichever thread turns the loop. runOnce() is the core, and
 * run(), drain(), advance() and runUntil() repeat it under different rules for stopping. One mutex
 * guards the queues, the flags and the timers' changing state, and it is released around each
 * callback, so a callback may post, schedule or cancel. Posting, stopping and waking change state
 * under the lock and then notify the condition variable an idle turn sleeps on.
 */
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "platform/foundation/Clock.h"

namespace platform {
namespace {
// Static initialisation runs on the main thread, before any other thread exists.
const std::thread::id mainThreadId = std::this_thread::get_id();
}  // namespace

// Also works on a timer already collected for the current turn, when an earlier callback of that
// turn calls it: runOnce() reads valid_ again before each fire. The entry itself leaves timers_ at
// a later takeDueTimers().
void Timer::invalidate() {
    if (!loop_) return;
    std::lock_guard lock(loop_->mutex_);
    valid_ = false;
}

bool Timer::isValid() const {
    if (!loop_) return false;
    std::lock_guard lock(loop_->mutex_);
    return valid_;
}

double Timer::fireTime() const {
    if (!loop_) return fireTime_;
    std::lock_guard lock(loop_->mutex_);
    return fireTime_;
}

RunLoop& RunLoop::main() {
    // Never destroyed: threads that outlive main() (the network thread, media loops) may
    // still post to it while the process exits.
    static RunLoop* const loop = new RunLoop;
    return *loop;
}

bool RunLoop::isMainThread() { return std::this_thread::get_id() == mainThreadId; }

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wakeup_.notify_all();
}

void RunLoop::postAndWait(Task task) {
    if (this == &main() && isMainThread()) {
        task();
        return;
    }
    std::promise<void> done;
    auto future = done.get_future();
    // The lambda may refer to this frame's task and promise because the wait below keeps the frame
    // alive until set_value().
    post([&] {
        task();
        done.set_value();
    });
    future.wait();
}

std::shared_ptr<Timer> RunLoop::after(double delay, Task task, const void* target) {
    return scheduleTimer(
        delay, false, [task = std::move(task)](Timer&) { task(); }, target);
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fire,
                                              const void* target) {
    auto timer = std::make_shared<Timer>();
    timer->loop_ = this;
    timer->fire_ = std::move(fire);
    // A negative delay counts as zero, so the timer is due at once. A zero interval never repeats,
    // since such a timer would be due again on each turn and drain() would spin up to its bound.
    timer->interval_ = std::max(0.0, interval);
    timer->repeats_ = repeats && interval > 0;
    timer->target_ = target;
    timer->fireTime_ = Clock::current().monotonic() + timer->interval_;
    {
        std::lock_guard lock(mutex_);
        scheduleLocked(timer);
    }
    wakeup_.notify_all();
    return timer;
}

// The caller holds mutex_. The sequence number settles the order of timers with equal fire times:
// first scheduled, first fired.
void RunLoop::scheduleLocked(const std::shared_ptr<Timer>& timer) {
    timer->sequence_ = nextSequence_++;
    timers_.push_back(timer);
}

void RunLoop::cancelDelayedCalls(const void* target) {
    // Null is the default target, so going on would cancel each call that was scheduled without
    // one.
    if (!target) return;
    std::lock_guard lock(mutex_);
    // Marking comes before erasing so that handles still held by callers see isValid() turn false.
    for (auto& t : timers_)
        if (t->target_ == target) t->valid_ = false;
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return !t->valid_; });
}

// Moves repeating timers on and removes one-shot ones before any callback runs. A timer is
// therefore in the batch once at most, and what a callback schedules waits for a later turn.
std::vector<std::shared_ptr<Timer>> RunLoop::takeDueTimers(double now) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return !t->valid_; });
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& t : timers_)
        if (t->fireTime_ <= now) due.push_back(t);
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->fireTime_ != b->fireTime_ ? a->fireTime_ < b->fireTime_ : a->sequence_ < b->sequence_;
    });
    for (auto& t : due) {
        if (t->repeats_) {
            // With interval 1 and a fire due at 5, a turn at 5.2 sets 6 and keeps the beat. A turn
            // at 8.3 also gets 6 first, which has passed, so the next fire becomes 9.3.
            t->fireTime_ += t->interval_;
            // Under real time a late loop skips missed fires instead of firing a burst.
            if (t->fireTime_ <= now) t->fireTime_ = now + t->interval_;
        } else {
            // The shared pointer in `due` keeps the timer alive until its call.
            std::erase(timers_, t);
        }
    }
    return due;
}

bool RunLoop::runOnce(double maxWait, std::optional<double> dueBy) {
    std::deque<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue at once sends tasks posted by these tasks to the next turn, so a
        // task that re-posts itself cannot keep this turn from its timers.
        tasks.swap(posted_);
    }
    bool ran = !tasks.empty();
    for (auto& task : tasks) task();

    // Read after the tasks, so a timer that fell due while they ran still belongs to this turn
    // unless dueBy is earlier.
    const double now = Clock::current().monotonic();
    for (auto& timer : takeDueTimers(dueBy ? std::min(*dueBy, now) : now)) {
        bool valid;
        {
            std::lock_guard lock(mutex_);
            valid = timer->valid_;
            // A one-shot timer turns invalid before its call, so isValid() is already false inside
            // the callback.
            if (!timer->repeats_) timer->valid_ = false;
        }
        if (!valid) continue;
        ran = true;
        timer->fire_(*timer);
    }
    if (ran || maxWait <= 0) return ran;

    std::unique_lock lock(mutex_);
    // Catches a post, stop or wake that came since the queue was taken. False says only that this
    // turn ran nothing; the next turn takes the post.
    if (!posted_.empty() || stopped_ || woken_) {
        woken_ = false;
        return false;
    }
    double wait = maxWait;
    // A manual clock does not move while this thread sleeps, so its timers say nothing about how
    // long to wait.
    if (!Clock::current().isManual()) {
        for (auto& t : timers_)
            if (t->valid_) wait = std::min(wait, t->fireTime_ - Clock::current().monotonic());
    }
    // A timer already due, such as one held back by dueBy, makes this zero or negative, and the
    // turn ends without sleeping.
    if (wait > 0) {
        wakeup_.wait_for(lock, std::chrono::duration<double>(wait),
                         [this] { return !posted_.empty() || stopped_ || woken_; });
    }
    woken_ = false;
    return false;
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        // Clears an earlier stop(), so only one made after this point ends the loop.
        stopped_ = false;
    }
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) break;
        }
        runOnce(0.05);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wakeup_.notify_all();
}

void RunLoop::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wakeup_.notify_all();
}

std::optional<double> RunLoop::secondsUntilNextWork() const {
    std::lock_guard lock(mutex_);
    if (!posted_.empty()) return 0.0;
    std::optional<double> next;
    double now = Clock::current().monotonic();
    for (auto& t : timers_) {
        if (!t->valid_) continue;
        double in = std::max(0.0, t->fireTime_ - now);
        if (!next || in < *next) next = in;
    }
    return next;
}

void RunLoop::drain() {
    // Bounded: a task that re-posts itself forever must not hang a test.
    for (int turn = 0; turn < 100000; ++turn) {
        if (!runOnce(0)) return;
    }
}

// Steps from one due time to the next instead of jumping. From 0 with timers at 1 and 2.5,
// advance(2) stops at 1, drains, finds 2.5 past the target and moves on to 2. A call scheduled at
// 1 for half a second later still fires at 1.5, because the next time is looked up anew after each
// step.
void RunLoop::advance(double seconds) {
    auto* manual = dynamic_cast<ManualClock*>(&Clock::current());
    if (!manual) {
        drain();
        return;
    }
    const double target = manual->monotonic() + seconds;
    drain();
    while (true) {
        // The clock's tickers are stepped to like timers, so that what a step hands back to
        // this loop is dealt with before the next one.
        std::optional<double> nextFire = manual->nextTick();
        {
            std::lock_guard lock(mutex_);
            for (auto& t : timers_)
                if (t->valid_ && (!nextFire || t->fireTime_ < *nextFire)) nextFire = t->fireTime_;
        }
        if (!nextFire || *nextFire > target) break;
        manual->advance(std::max(*nextFire - manual->monotonic(), 0.0));
        drain();
    }
    if (target > manual->monotonic()) manual->advance(target - manual->monotonic());
    drain();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    using namespace std::chrono;
    // Real time, not Clock::current(), so the timeout still passes under a manual clock. `done` is
    // tested before the deadline, so a condition that already holds succeeds even with a zero
    // timeout.
    auto deadline = steady_clock::now() + duration<double>(timeoutSeconds);
    while (!done()) {
        if (steady_clock::now() >= deadline) return false;
        runOnce(0.005);
    }
    return true;
}

void RunLoop::reset() {
    // What the dropped tasks and timers hold goes after the lock: a destructor may post to
    // this loop, or wait for a thread that is posting to it.
    std::deque<Task> droppedTasks;
    std::vector<std::shared_ptr<Timer>> droppedTimers;
    {
        std::lock_guard lock(mutex_);
        droppedTasks.swap(posted_);
        // Callers may still hold these timers, and their handles must not report a timer that was
        // dropped as valid.
        for (auto& t : timers_) t->valid_ = false;
        droppedTimers.swap(timers_);
        stopped_ = false;
        woken_ = false;
    }
}

}  // namespace platform
