// The tavo-server program: it listens on the port it is given, says so, answers signed
// requests, arms the faults its flags name and stops on SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "tests/server/HttpFetch.h"
#include "tests/server/SignedRequest.h"
#include "tests/server/TestServer.h"
#include "tests/support/TestPaths.h"

// Runs the real server program as a child process and judges it from outside: by the first line it
// writes to standard output, by its answers over loopback HTTP and by its exit status. startServer
// returns once that line has ended or the output has closed, so a full line means requests may be
// sent and an empty one means the program announced nothing. Each child must then be reaped by its
// test, through stop() or by a direct waitpid where the exit status matters.
extern char** environ;

namespace server::testing {
namespace {

// A port that was free a moment ago.
int freePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed port field asks the kernel to choose an unused port, which getsockname then reads
    // back.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    // Closed again so that the server itself can bind the number returned.
    close(probe);
    return ntohs(address.sin_port);
}

// The program started with `arguments` (the test data folder added) and `environment`
// (one NAME=value, or none) added to this one's: the line it says first, and its process.
struct Started {
    pid_t pid = 0;
    // Keeps its newline, which is why the tests compare against text ending in one.
    std::string line;
    // Reaps the child as well as signalling it, so its port is released and no zombie is left when
    // this returns.
    void stop() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
};

Started startServer(std::vector<std::string> arguments, const std::string& environment) {
    testServer();
    int output[2];
    EXPECT_EQ(pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    arguments.insert(arguments.begin(), tavo::testing::paths::kServerBinary);
    arguments.insert(arguments.end(), {"--data", testDataFolder().string()});
    std::vector<char*> argv;
    // These pointers refer to the strings in arguments, so that vector must be complete by now and
    // stay unchanged until the spawn.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    // Goes before the inherited variables, so a lookup that takes the first match finds this value
    // even if the parent already sets the name.
    if (!environment.empty()) variables.push_back(environment);
    for (char** e = environ; *e; ++e) variables.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    Started started;
    EXPECT_EQ(posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end left open, the read below would never see end of
    // output, and a program that exits silently would hang the test.
    close(output[1]);
    for (char c; started.line.find('\n') == std::string::npos && read(output[0], &c, 1) == 1;) started.line += c;
    close(output[0]);
    return started;
}

TEST(CommandLineTest, ListensOnTheGivenPortAndStopsOnTerm) {
    std::string port = std::to_string(freePort());
    Started server = startServer({"--port", port}, "");
    EXPECT_EQ(server.line, "listening on 127.0.0.1:" + port + "\n");

    platform::Dictionary params{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}};
    Fetched answer = fetch(signedUrl("http://127.0.0.1:" + port, "/api/api.mainTavo.php", params, apiSalt()));
    EXPECT_EQ(classifySigned(answer), 0);
    EXPECT_EQ(jsonOf(answer)["num"].integerValue(), 12);

    kill(server.pid, SIGTERM);
    int status = 0;
    waitpid(server.pid, &status, 0);
    // A process killed by the signal fails WIFEXITED, so this passes only if the program ends by
    // itself with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(CommandLineTest, WithoutAPortItListensOnTheConfiguredOneOrAFreeOneWhenTaken) {
    const std::string port = std::to_string(freePort());
    const std::string address = "TAVO_SERVER=http://127.0.0.1:" + port;
    Started first = startServer({}, address);
    EXPECT_EQ(first.line, "listening on 127.0.0.1:" + port + "\n");

    // A second one while the first holds the port takes another.
    Started second = startServer({}, address);
    EXPECT_TRUE(second.line.starts_with("listening on 127.0.0.1:")) << second.line;
    EXPECT_NE(second.line, first.line);
    second.stop();
    first.stop();

    // An explicit port that is taken is an error, not another port.
    Started holder = startServer({}, address);
    Started refused = startServer({"--port", port}, address);
    EXPECT_EQ(refused.line, "");
    // A child that said nothing is ending by itself and is only waited for; one that did listen
    // would make a bare waitpid block for ever.
    if (refused.line.empty()) {
        int status = 0;
        waitpid(refused.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    } else {
        refused.stop();
    }
    holder.stop();
}

TEST(CommandLineTest, AReviewThatDoesNotReadStopsTheProgramAtOnce) {
    // An unknown word, a negative number and an empty value.
    for (const char* review : {"soon", "-3", ""}) {
        Started wrong = startServer({"--port", std::to_string(freePort()), "--review", review}, "");
        EXPECT_EQ(wrong.line, "") << review;
        int status = 0;
        waitpid(wrong.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << review;
    }
    const std::string port = std::to_string(freePort());
    Started pending = startServer({"--port", port, "--review", "pending"}, "");
    EXPECT_EQ(pending.line, "listening on 127.0.0.1:" + port + "\n");
    pending.stop();
}

TEST(CommandLineTest, FaultFlagsArmTheServerFromItsFirstRequest) {
    // Only the path fault is unreadable, having nothing after its equals sign; the two readable
    // ones beside it do not keep the program running.
    Started broken = startServer({"--port", std::to_string(freePort()), "--fault", "get_channels=error-code:7*1",
                                  "--fault-path", "/api/api.mainTavo.php=", "--fault", "get_version=html-page:502"},
                                 "");
    EXPECT_EQ(broken.line, "") << "a fault that does not read stops the program at once";
    int status = 0;
    waitpid(broken.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);

    const std::string port = std::to_string(freePort());
    // The first fault ends after one use because of its *1; the second has no count.
    Started faulty = startServer(
        {"--port", port, "--fault", "get_channels=error-code:7*1", "--fault", "get_version=html-page:502"}, "");
    ASSERT_EQ(faulty.line, "listening on 127.0.0.1:" + port + "\n");
    auto ask = [&](const char* type) {
        platform::Dictionary params{{"type", type}, {"product_type", "Davuroviz_ovivuv"}};
        return fetch(signedUrl("http://127.0.0.1:" + port, "/api/api.mainTavo.php", params, apiSalt()));
    };
    Fetched first = ask("get_channels");
    EXPECT_EQ(jsonOf(first)["error"]["code"].integerValue(), 7);
    EXPECT_EQ(classifySigned(ask("get_channels")), 0) << "disarmed after one request";
    Fetched page = ask("get_version");
    EXPECT_EQ(page.status, 502);
    EXPECT_EQ(classifySigned(page), 3);
    kill(faulty.pid, SIGTERM);
    waitpid(faulty.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace server::testing
