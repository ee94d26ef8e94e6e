#pragma once
// A child process that repeats one step (a save, a write) until it is killed, telling the
// parent after each whole step: for tests of what a kill -9 at any moment leaves behind.
// The step runs in a forked copy of the test, so it may use only what survives a fork
// (no threads of the parent).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tavo::testing {

class ForkedLoop {
public:
    // Calls `step(first)`, `step(first + 1)`, ... in the child; a false step ends it.
    ForkedLoop(int first, const std::function<bool(int)>& step) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ends[0]);
            ::fcntl(ends[1], F_SETFL, O_NONBLOCK);  // never stall a step on a full pipe
            for (int n = first; step(n); ++n) {
                char done = 1;
                [[maybe_unused]] auto ignored = ::write(ends[1], &done, 1);
            }
            ::_exit(1);
        }
        ::close(ends[1]);
        acknowledgements_ = ends[0];
    }
    ~ForkedLoop() {
        kill();
        if (acknowledgements_ >= 0) ::close(acknowledgements_);
    }
    ForkedLoop(const ForkedLoop&) = delete;
    ForkedLoop& operator=(const ForkedLoop&) = delete;

    bool started() const { return child_ > 0; }
    // Waits for `count` more whole steps; false when the child ended first.
    bool awaitSteps(int count) {
        char done;
        for (int seen = 0; seen < count; ++seen)
            if (::read(acknowledgements_, &done, 1) != 1) return false;
        return true;
    }
    // Kills the child with SIGKILL wherever it is; true when that is what ended it.
    bool kill() {
        if (child_ <= 0) return false;
        ::kill(child_, SIGKILL);
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t child_ = -1;
    int acknowledgements_ = -1;
};

}  // namespace tavo::testing
