#pragma once
// Runs one of the tests' own programs to its end, for the tests whose client runs as a
// process of its own (killed part way, or on a disk of its own): how it ended and what it
// printed on its output.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

inline ChildEnd runToEnd(const char* program, const std::vector<std::string>& arguments) {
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
    char buffer[4096];
    for (ssize_t n; end.started && (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        end.output.append(buffer, static_cast<std::size_t>(n));
    ::close(output[0]);
    if (!end.started) return end;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

}  // namespace tavo::testing
