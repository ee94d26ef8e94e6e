#include "platform/foundation/DispatchQueue.h"

#include <chrono>
#include <future>

namespace platform {

struct DispatchQueue::State {
    std::mutex mutex;  // guards the queue: any thread adds, the workers take
    std::condition_variable changed;
    std::deque<Task> tasks;
    int running = 0;
    bool stopping = false;
};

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
    : label_(std::move(label)), state_(std::make_shared<State>()) {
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

void DispatchQueue::async(Task task) {
    // Once the task is in, its worker may run it and drop the last owner of this queue:
    // from then on only the shared state may be touched.
    auto state = state_;
    {
        std::lock_guard lock(state->mutex);
        state->tasks.push_back(std::move(task));
    }
    state->changed.notify_all();
}

void DispatchQueue::sync(Task task) {
    std::promise<void> done;
    auto future = done.get_future();
    async([&] {
        task();
        done.set_value();
    });
    future.wait();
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
