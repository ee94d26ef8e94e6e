#pragma once
// Holds server threads (a slow or silent server) until the test releases them; the test
// releases it before the server stops. No time limit: a held answer that let itself go on a
// busy machine would reach the client before the test had done what it holds it for. A
// pause that is only a pause (a server that is slow, not one the test waits on) holds for
// its time at most.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tavo::testing {

class Gate {
public:
    void hold() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }
    void holdAtMost(std::chrono::duration<double> time) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, time, [this] { return open_; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

}  // namespace tavo::testing
