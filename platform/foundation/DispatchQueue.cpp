#include "platform/foundation/DispatchQueue.h"

#include <chrono>
#include <future>

namespace platform {

std::shared_ptr<DispatchQueue> DispatchQueue::serial(std::string label) {
    return std::make_shared<DispatchQueue>(std::move(label), 1);
}

DispatchQueue& DispatchQueue::global(Priority priority) {
    // Process-wide and never destroyed: work may still be running at exit.
    static DispatchQueue* queues[] = {
        new DispatchQueue("global.high", 2), new DispatchQueue("global.default", 4),
        new DispatchQueue("global.low", 2), new DispatchQueue("global.background", 2)};
    return *queues[static_cast<int>(priority)];
}

DispatchQueue::DispatchQueue(std::string label, int workers) : label_(std::move(label)) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { workerLoop(); });
}

DispatchQueue::~DispatchQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& w : workers_) {
        if (w.get_id() == std::this_thread::get_id())
            w.detach();  // the last owner let go from inside a task
        else
            w.join();
    }
}

void DispatchQueue::workerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and all waiting work is done
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        --running_;
        changed_.notify_all();
    }
}

void DispatchQueue::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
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
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

void DispatchQueue::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

std::size_t DispatchQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void Semaphore::signal() {
    {
        std::lock_guard lock(mutex_);
        ++count_;
    }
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
