// The tavo-server program: it listens on the port it is given, says so, answers signed
// requests and stops on SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <utility>
#include <vector>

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

// The program on a free port with `flags`; its first line is read into `firstLine`.
struct RunningServer {
    pid_t pid = 0;
    std::string port = std::to_string(freePort());
    std::string firstLine;

    explicit RunningServer(std::vector<std::string> flags) {
        testServer();  // the shared data folder is ready before the program looks at it
        int output[2];
        if (pipe(output) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<std::string> words = {TAVO_SERVER_BINARY, "--port", port, "--data", testDataFolder().string()};
        words.insert(words.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        for (char c; firstLine.find('\n') == std::string::npos && read(output[0], &c, 1) == 1;) firstLine += c;
        close(output[0]);
    }
    // The exit status after SIGTERM, or -1.
    int stop() {
        if (pid == 0) return -1;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(std::exchange(pid, 0), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~RunningServer() { stop(); }
    std::string base() const { return "http://127.0.0.1:" + port; }
};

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

TEST(CommandLineTest, FaultFlagsArmTheServerFromItsFirstRequest) {
    RunningServer program({"--fault", "get_channels=error-code:7*1", "--fault-path", "/api/api.mainTavo.php=",
                           "--fault", "get_version=html-page:502"});
    EXPECT_EQ(program.firstLine, "") << "a fault that does not read stops the program at once";
    EXPECT_EQ(program.stop(), 2);

    RunningServer faulty({"--fault", "get_channels=error-code:7*1", "--fault", "get_version=html-page:502"});
    ASSERT_EQ(faulty.firstLine, "listening on 127.0.0.1:" + faulty.port + "\n");
    auto ask = [&](const char* type) {
        platform::Dictionary params{{"type", type}, {"product_type", "Davuroviz_ovivuv"}};
        return fetch(signedUrl(faulty.base(), "/api/api.mainTavo.php", params, apiSalt()));
    };
    Fetched first = ask("get_channels");
    EXPECT_EQ(jsonOf(first)["error"]["code"].integerValue(), 7);
    EXPECT_EQ(classifySigned(ask("get_channels")), 0) << "disarmed after one request";
    Fetched page = ask("get_version");
    EXPECT_EQ(page.status, 502);
    EXPECT_EQ(classifySigned(page), 3);
    EXPECT_EQ(faulty.stop(), 0);
}

}  // namespace
}  // namespace server::testing
