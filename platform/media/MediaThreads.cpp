#include "platform/media/MediaThreads.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct Worker {
    std::function<void()> loop;  // set by run(), cleared by the worker when done
    std::condition_variable assigned;
};

class Threads {
public:
    // Never destroyed: a loop may still end on its thread while the process exits.
    static Threads& shared() {
        static auto* threads = new Threads();
        return *threads;
    }

    void run(std::function<void()> loop) {
        std::unique_lock lock(mutex_);
        if (!idle_.empty()) {
            Worker* worker = idle_.back();  // the warmest
            idle_.pop_back();
            worker->loop = std::move(loop);
            worker->assigned.notify_one();
            return;
        }
        lock.unlock();
        auto* worker = new Worker;
        worker->loop = std::move(loop);
        std::thread([this, worker] { work(worker); }).detach();
    }

private:
    void work(Worker* worker) {
        while (true) {
            auto loop = std::move(worker->loop);
            loop();
            loop = nullptr;  // what the loop captured goes before the thread waits
            std::unique_lock lock(mutex_);
            worker->loop = nullptr;
            if (idle_.size() >= MediaThreads::kMaxIdle) break;
            idle_.push_back(worker);
            worker->assigned.wait(lock, [worker] { return static_cast<bool>(worker->loop); });
        }
        delete worker;
    }

    std::mutex mutex_;  // run() on any thread, the workers
    std::vector<Worker*> idle_;
};

}  // namespace

void MediaThreads::run(std::function<void()> loop) { Threads::shared().run(std::move(loop)); }

}  // namespace platform
