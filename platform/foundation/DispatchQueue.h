#pragma once
// Background work queues: serial queues (one worker, tasks in order) and the global
// concurrent queues by priority. Results go back to the main thread with
// RunLoop::main().post(...). Waiting work can be cancelled; a running task finishes.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class DispatchQueue {
public:
    using Task = std::function<void()>;
    enum class Priority { High, Default, Low, Background };

    // A new serial queue; its worker ends when the queue is destroyed (after waiting work).
    static std::shared_ptr<DispatchQueue> serial(std::string label);
    // The shared concurrent queue of a priority.
    static DispatchQueue& global(Priority priority = Priority::Default);

    DispatchQueue(std::string label, int workers);
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    void async(Task task);
    // Runs `task` on the queue and waits for it (never call from the queue's own worker).
    void sync(Task task);
    // Drops the work that has not started yet.
    void cancelPending();
    // Blocks until every task queued so far has finished.
    void waitUntilIdle();
    std::size_t pendingCount() const;
    const std::string& label() const { return label_; }

private:
    // Shared with the workers: a worker whose own task dropped the last owner outlives the
    // queue object and must still find its lock and counters.
    struct State;
    static void workerLoop(const std::shared_ptr<State>& state);

    std::string label_;
    std::shared_ptr<State> state_;
    std::vector<std::thread> workers_;
};

// A counting semaphore with a timed wait.
class Semaphore {
public:
    explicit Semaphore(int initial = 0) : count_(initial) {}
    void signal();
    void wait();
    // False when the time ran out; 0 seconds tests without waiting.
    bool tryWait(double timeoutSeconds = 0);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_;
};

}  // namespace platform
