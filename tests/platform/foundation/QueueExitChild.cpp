// A program that returns from main while work it started is still running on a global queue,
// for the tests of the process's end.
//
//   foundation_queue_exit_child HOME running|blocked
//
// running: the work reads the home folder (a static of Paths) for half a second more, then
// posts to the main run loop and queues a follow-up that would print "follow-up ran". The
// program's statics take a while to go, as a client's many do: work still running while they
// go reads the destroyed home path every time, not only when the timing allows.
// blocked: the work waits for what never comes, with the exit's grace cut to a fifth of a
// second. Its standard error (the log, a sanitizer's report) goes to its output.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

using platform::DispatchQueue;

namespace {

std::atomic<bool> reading{false};
std::atomic<int> homeReads{0};

void readHomeFor(std::chrono::milliseconds time) {
    reading = true;
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        (void)platform::paths::home();
        ++homeReads;
    }
    reading = false;
}

// Made before main, so destroyed after the statics main made (the home path among them):
// it waits, five seconds at most, for work still reading the home to read it twice more
// (a sanitizer's report of such a read ends the program meanwhile).
struct SlowToGo {
    ~SlowToGo() {
        const int seen = homeReads;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (reading && homeReads < seen + 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    }
} slowToGo;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s HOME running|blocked\n", argv[0]);
        return 64;
    }
    ::dup2(STDOUT_FILENO, STDERR_FILENO);
    platform::paths::setHome(argv[1]);
    const std::string mode = argv[2];
    auto& queue = DispatchQueue::global(DispatchQueue::Priority::Background);
    auto started = std::make_shared<platform::Semaphore>();
    if (mode == "running") {
        queue.async([started, &queue] {
            started->signal();
            readHomeFor(std::chrono::milliseconds(500));
            platform::RunLoop::main().post([home = platform::paths::home()] { std::puts("main-queue work ran"); });
            queue.async([] {
                (void)platform::paths::home();
                std::puts("follow-up ran");
            });
        });
    } else if (mode == "blocked") {
        DispatchQueue::setExitGrace(0.2);
        queue.async([started] {
            started->signal();
            platform::Semaphore never;
            never.wait();
        });
    } else {
        return 64;
    }
    started->wait();
    return 0;
}
