#pragma once
// Background work queues: serial queues (one worker, tasks in order) and the global
// concurrent queues by priority. Results go back to the main thread with
// RunLoop::main().post(...). Waiting work can be cancelled; a running task finishes.
//
// The process's end stops every queue before any static is destroyed: when main returns or
// the main thread calls exit (its thread-local objects go first; one armed while the statics
// are made does it), and where the app leaves with _Exit, in its exit handler. From then on
// no queue starts a task: work not started is dropped, `async` refuses work (work that
// enqueues more meets a closed queue), and the running work gets up to the exit's grace to
// end. A program whose work is still running then leaves with kExitStatusWorkStillRunning,
// without destroying the statics that work uses. What work posts to the main run loop after
// the stop stays there unrun: the loop does not turn again and is never destroyed.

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
    // Once the queues are stopped for the exit, it runs on the calling thread, one at a time
    // with the queue's running work: a destructor's last call to its queue still runs.
    void sync(Task task);
    // Drops the work that has not started yet.
    void cancelPending();
    // Blocks until every task queued so far has finished.
    void waitUntilIdle();
    std::size_t pendingCount() const;
    const std::string& label() const { return label_; }

    // Long enough for any one task of ours (a movie's first frame, a picture written) on a
    // loaded machine under the sanitizers; short enough that an exit held by work waiting for
    // what the stopped main thread will never do ends within a test's time and a user's patience.
    static constexpr double kExitGraceSeconds = 10;
    static constexpr int kExitStatusWorkStillRunning = 70;  // EX_SOFTWARE
    // Stops every queue for the process's end (see above), waiting up to the grace for their
    // running work. False, with a line naming the queues, when some was still running then.
    [[nodiscard]] static bool stopAllForExit();
    // For the tests of the exit: a shorter grace.
    static void setExitGrace(double seconds);

private:
    // Shared with the workers: a worker whose own task dropped the last owner outlives the
    // queue object and must still find its lock and counters.
    struct State;
    struct Registry;
    static void workerLoop(const std::shared_ptr<State>& state);
    // False when the queue is stopped for the exit; `task` then stays with the caller.
    bool enqueue(Task& task);
    // Runs `task` here, counted as the queue's running work (a stopped queue's `sync`).
    void runHere(const Task& task);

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
