#include "platform/foundation/DispatchQueue.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "platform/foundation/Log.h"

namespace platform {

struct DispatchQueue::State {
    explicit State(std::string name, bool stopped) : label(std::move(name)), closed(stopped) {}
    const std::string label;
    std::mutex mutex;  // guards the queue: any thread adds, the workers take
    std::condition_variable changed;
    std::deque<Task> tasks;
    int running = 0;
    bool stopping = false;  // the queue object is gone: its workers end
    bool closed;            // stopped for the process's end: no task starts any more
};

// Every queue's state, so the exit can stop them all. Never destroyed: queues are still made
// and destroyed while the statics go.
struct DispatchQueue::Registry {
    std::mutex mutex;  // queues are made on any thread
    std::vector<std::weak_ptr<State>> queues;
    bool stopped = false;  // queues made from then on start closed

    static Registry& shared() {
        static auto* registry = new Registry;
        return *registry;
    }

    std::shared_ptr<State> enrol(std::string label) {
        std::lock_guard lock(mutex);
        std::erase_if(queues, [](const std::weak_ptr<State>& queue) { return queue.expired(); });
        auto state = std::make_shared<State>(std::move(label), stopped);
        queues.push_back(state);
        return state;
    }

    std::vector<std::shared_ptr<State>> stopAll() {
        std::lock_guard lock(mutex);
        stopped = true;
        std::vector<std::shared_ptr<State>> live;
        for (const auto& queue : queues)
            if (auto state = queue.lock()) live.push_back(std::move(state));
        return live;
    }
};

namespace {

std::atomic<double> exitGrace{DispatchQueue::kExitGraceSeconds};

// Armed on the main thread while the statics are made, before main: the main thread's
// thread-local objects are destroyed when main returns or it calls exit, before any object
// of static storage duration, so the queues stop while all their work may use still stands.
struct ExitStop {
    const pid_t process = ::getpid();
    ~ExitStop() {
        if (::getpid() != process) return;  // a forked copy has none of the workers
        if (DispatchQueue::stopAllForExit()) return;
        // Destroying the statics would pull them from under the work still running.
        std::fflush(nullptr);
        std::_Exit(DispatchQueue::kExitStatusWorkStillRunning);
    }
};
thread_local ExitStop exitStop;
[[maybe_unused]] const pid_t exitStopArmedIn = exitStop.process;

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::serial(std::string label) {
    return std::make_shared<DispatchQueue>(std::move(label), 1);
}

DispatchQueue& DispatchQueue::global(Priority priority) {
    // Process-wide and never destroyed: work may still be running at exit. Each is made on
    // its first use, so a launch starts the threads only of the priorities it asks for.
    switch (priority) {
        case Priority::High: {
            static auto* queue = new DispatchQueue("global.high", 2);
            return *queue;
        }
        case Priority::Default: break;
        case Priority::Low: {
            static auto* queue = new DispatchQueue("global.low", 2);
            return *queue;
        }
        case Priority::Background: {
            static auto* queue = new DispatchQueue("global.background", 2);
            return *queue;
        }
    }
    static auto* queue = new DispatchQueue("global.default", 4);
    return *queue;
}

DispatchQueue::DispatchQueue(std::string label, int workers)
    : label_(std::move(label)), state_(Registry::shared().enrol(label_)) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([state = state_] { workerLoop(state); });
}

DispatchQueue::~DispatchQueue() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    for (auto& w : workers_) {
        if (w.get_id() == std::this_thread::get_id())
            w.detach();  // the last owner let go from inside a task
        else
            w.join();
    }
}

void DispatchQueue::workerLoop(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    while (true) {
        state->changed.wait(lock, [&] { return state->stopping || !state->tasks.empty(); });
        if (state->tasks.empty()) return;  // stopping, and all waiting work is done
        Task task = std::move(state->tasks.front());
        state->tasks.pop_front();
        ++state->running;
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        --state->running;
        state->changed.notify_all();
    }
}

bool DispatchQueue::enqueue(Task& task) {
    // Once the task is in, its worker may run it and drop the last owner of this queue:
    // from then on only the shared state may be touched.
    auto state = state_;
    {
        std::lock_guard lock(state->mutex);
        if (state->closed) return false;
        state->tasks.push_back(std::move(task));
    }
    state->changed.notify_all();
    return true;
}

void DispatchQueue::async(Task task) {
    // A refused task is destroyed here, outside the lock: what it holds may enqueue work too.
    (void)enqueue(task);
}

void DispatchQueue::sync(Task task) {
    std::promise<void> done;
    auto future = done.get_future();
    Task wrapped = [&] {
        task();
        done.set_value();
    };
    if (!enqueue(wrapped)) return runHere(task);
    future.wait();
}

void DispatchQueue::runHere(const Task& task) {
    auto state = state_;
    {
        std::unique_lock lock(state->mutex);
        state->changed.wait(lock, [&] { return state->running == 0; });
        ++state->running;
    }
    task();
    std::lock_guard lock(state->mutex);
    --state->running;
    state->changed.notify_all();
}

void DispatchQueue::cancelPending() {
    std::deque<Task> dropped;
    {
        std::lock_guard lock(state_->mutex);
        dropped.swap(state_->tasks);
    }
}

void DispatchQueue::waitUntilIdle() {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->tasks.empty() && state_->running == 0; });
}

std::size_t DispatchQueue::pendingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->tasks.size();
}

bool DispatchQueue::stopAllForExit() {
    const auto queues = Registry::shared().stopAll();
    for (const auto& state : queues) {
        std::deque<Task> dropped;
        std::lock_guard lock(state->mutex);
        state->closed = true;
        dropped.swap(state->tasks);
        // `dropped` goes after the lock: what a task holds may enqueue more (and be refused).
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(exitGrace.load());
    std::string stillRunning;
    for (const auto& state : queues) {
        std::unique_lock lock(state->mutex);
        if (!state->changed.wait_until(lock, deadline, [&] { return state->running == 0; }))
            stillRunning += (stillRunning.empty() ? "" : ", ") + state->label;
    }
    if (stillRunning.empty()) return true;
    logError("dispatch", "work still running when the exit's grace ran out, on " + stillRunning);
    return false;
}

void DispatchQueue::setExitGrace(double seconds) { exitGrace = seconds; }

void Semaphore::signal() {
    // Notified under the lock: a waiter that returns may destroy the semaphore at once.
    std::lock_guard lock(mutex_);
    ++count_;
    changed_.notify_one();
}

void Semaphore::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return count_ > 0; });
    --count_;
}

bool Semaphore::tryWait(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] { return count_ > 0; }))
        return false;
    --count_;
    return true;
}

}  // namespace platform
