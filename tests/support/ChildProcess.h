#pragma once
// Runs one of the tests' own programs to its end, for the tests whose client runs as a
// process of its own (killed part way, or on a disk of its own): how it ended and what it
// printed on its output.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace tavo::testing {

struct ChildEnd {
    bool started = false;
    int exitStatus = -1;  // when it ended on its own
    int signal = 0;       // the signal that ended it, when one did
    std::string output;

    bool killed() const { return signal == SIGKILL; }
};

// With `timeoutSeconds`, a child still running then is killed with SIGKILL, so that a test of
// a child that must end fails by its assertion instead of hanging.
inline ChildEnd runToEnd(const char* program, const std::vector<std::string>& arguments, double timeoutSeconds = 0) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ChildEnd end;
    int output[2];
    if (::pipe(output) != 0) return end;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = -1;
    end.started = ::posix_spawn(&child, program, &actions, nullptr, argv.data(), environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool waitsForDeadline = end.started && timeoutSeconds > 0;
    char buffer[4096];
    while (end.started) {
        pollfd readable{output[0], POLLIN, 0};
        int waitMilliseconds = -1;
        if (waitsForDeadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            waitMilliseconds = static_cast<int>(std::max<long long>(0, left.count()));
        }
        const int ready = ::poll(&readable, 1, waitMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {  // the time is up: its output ends with it
            ::kill(child, SIGKILL);
            waitsForDeadline = false;
            continue;
        }
        const ssize_t n = ::read(output[0], buffer, sizeof buffer);
        if (n <= 0) break;
        end.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(output[0]);
    if (!end.started) return end;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

}  // namespace tavo::testing
