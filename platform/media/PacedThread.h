#pragma once
// A thread that runs a step at a steady real-time rate (a camera's frames, a microphone's
// buffers) until it is stopped. Steps that fall behind are not made up: the next step is
// due one interval after the late one, as a sensor that cannot keep up skips samples.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class PacedThread {
public:
    // The step gets the host time at which it was due.
    using Step = std::function<void(double dueTime)>;

    PacedThread() = default;
    ~PacedThread() { stop(); }
    PacedThread(const PacedThread&) = delete;
    PacedThread& operator=(const PacedThread&) = delete;

    void start(double interval, Step step);
    // Waits for a running step to end; safe to call when not running.
    void stop();
    bool running() const { return running_; }

private:
    void loop(double interval, Step step);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> running_{false};
    bool stopping_ = false;
};

}  // namespace platform
