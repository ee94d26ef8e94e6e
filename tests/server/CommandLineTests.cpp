// The tavo-server program: it listens on the port it is given, says so, answers signed
// requests and stops on SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include "tests/server/HttpFetch.h"
#include "tests/server/SignedRequest.h"
#include "tests/server/TestServer.h"

extern char** environ;

namespace server::testing {
namespace {

// A port that was free a moment ago.
int freePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

TEST(CommandLineTest, ListensOnTheGivenPortAndStopsOnTerm) {
    testServer();  // the shared data folder is ready before the program looks at it
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string data = testDataFolder().string();
    std::string port = std::to_string(freePort());
    const char* argv[] = {TAVO_SERVER_BINARY, "--port", port.c_str(), "--data", data.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);

    std::string line;
    for (char c; line.find('\n') == std::string::npos && read(output[0], &c, 1) == 1;) line += c;
    close(output[0]);
    EXPECT_EQ(line, "listening on 127.0.0.1:" + port + "\n");

    platform::Dictionary params{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}};
    Fetched answer = fetch(signedUrl("http://127.0.0.1:" + port, "/api/api.mainTavo.php", params, apiSalt()));
    EXPECT_EQ(classifySigned(answer), 0);
    EXPECT_EQ(jsonOf(answer)["num"].integerValue(), 12);

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace server::testing
