// The tavo-server program: it prints the port it took and serves until SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "tests/server/HttpFetch.h"
#include "tests/server/TestServer.h"

extern char** environ;

namespace server::testing {
namespace {

TEST(CommandLineTest, PrintsTheChosenPortAndStopsOnTerm) {
    testServer();  // the shared data folder is ready before the program looks at it
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string data = testDataFolder().string();
    const char* argv[] = {TAVO_SERVER_BINARY, "--port", "0", "--data", data.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);

    std::string line;
    for (char c; line.find('\n') == std::string::npos && read(output[0], &c, 1) == 1;) line += c;
    close(output[0]);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, std::regex(R"(^listening on 127\.0\.0\.1:(\d+)\n$)"))) << line;

    Fetched answer = fetch("http://127.0.0.1:" + match[1].str() + "/mobile/100001/?src=3gapi");
    EXPECT_TRUE(jsonOf(answer)["info"].isDictionary());

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace server::testing
