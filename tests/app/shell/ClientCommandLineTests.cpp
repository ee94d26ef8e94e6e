// The tavo program's command line, run as a child process: --help and an unknown option
// print the usage and leave, without a display a windowed start says so and leaves at once
// instead of running with nothing to show, and a script's screenshots land in the home
// folder (or the folder named), never where the script's own paths point.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/services/StandInPeer.h"
#include "tests/support/TestPaths.h"

extern char** environ;

namespace tavo::testing {
namespace {

// A bound on how long a child that should leave at once may take on a loaded machine;
// a child that is still there then is stopped and the test fails.
constexpr int kExitBoundMs = 30000;

struct Ran {
    bool exited = false;  // on its own, within the bound
    int status = -1;      // its exit status
    std::string out, err;
};

// Reads both pipes until they close or the bound passes.
void collect(int out, int err, Ran& ran) {
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&ran.out, &ran.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, kExitBoundMs) <= 0) return;
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[k]->append(buffer, static_cast<std::size_t>(n));
            } else {
                fds[k].fd = -1;
                --open;
            }
        }
    }
}

// Runs tavo with `arguments` in this environment less the variables named in `unset` and
// with those of `set` ("NAME=VALUE"), its files in a fresh folder, which `inspect` sees
// before it goes.
Ran runClient(std::vector<std::string> arguments, const std::vector<std::string>& unset = {},
              const std::vector<std::string>& set = {},
              const std::function<void(const std::filesystem::path& home)>& inspect = nullptr) {
    char pattern[] = "/tmp/tavo-cli-XXXXXX";
    const std::filesystem::path home = mkdtemp(pattern);
    arguments.insert(arguments.begin(), paths::kClientBinary);
    arguments.insert(arguments.end(), {"--home", home.string()});
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string variable = *e;
        const std::string name = variable.substr(0, variable.find('='));
        bool dropped = false;
        for (const auto& u : unset) dropped = dropped || u == name;
        if (!dropped) variables.push_back(variable);
    }
    variables.insert(variables.end(), set.begin(), set.end());
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    Ran ran;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    EXPECT_EQ(spawned, 0);
    if (spawned == 0) {
        collect(out[0], err[0], ran);
        // Its pipes close as it leaves; it is reaped a moment later. One still there past
        // the bound is a client that stayed.
        int status = 0;
        pid_t reaped = 0;
        for (int waited = 0; (reaped = waitpid(pid, &status, WNOHANG)) == 0 && waited < kExitBoundMs; waited += 10)
            poll(nullptr, 0, 10);
        if (reaped == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        } else {
            ran.exited = WIFEXITED(status);
            ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    close(out[0]);
    close(err[0]);
    if (inspect) inspect(home);
    std::filesystem::remove_all(home);
    return ran;
}

TEST(ClientCommandLineTest, HelpPrintsTheUsageAndLeaves) {
    for (const char* flag : {"--help", "-h"}) {
        Ran ran = runClient({flag});
        ASSERT_TRUE(ran.exited) << flag;
        EXPECT_EQ(ran.status, 0) << flag;
        EXPECT_TRUE(ran.out.starts_with("usage: tavo")) << ran.out;
        EXPECT_NE(ran.out.find("--headless"), std::string::npos);
        EXPECT_EQ(ran.err, "") << flag;
    }
}

TEST(ClientCommandLineTest, AWrongCommandLinePrintsTheUsageAndFails) {
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--headless", "extra"}, "unknown option extra"},
        {{"--screen", "600"}, "usage: tavo"},
        {{"--drive"}, "usage: tavo"},
        {{"--push", "[1]"}, "--push needs a JSON dictionary"},
    };
    for (const auto& c : cases) {
        Ran ran = runClient(c.arguments);
        ASSERT_TRUE(ran.exited) << c.arguments.front();
        EXPECT_EQ(ran.status, 2) << c.arguments.front();
        EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find("usage: tavo"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.out, "") << c.arguments.front();
    }
}

TEST(ClientCommandLineTest, WithoutADisplayAWindowedStartSaysSoAndLeaves) {
    Ran ran = runClient({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_TRUE(ran.exited) << "it kept running";
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("no display"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("--headless"), std::string::npos) << ran.err;
}

// With a display that cannot be opened, SDL once fell back on a driver that shows nothing
// and the client ran on with no window; and on its way the Wayland library, without a
// session's runtime folder, wrote "error: XDG_RUNTIME_DIR is invalid or not set" first.
// The one line said is the one that matters.
TEST(ClientCommandLineTest, AWindowedStartWhoseDisplayCannotBeOpenedSaysSoAndLeaves) {
    Ran ran = runClient({}, {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}, {"DISPLAY=:9931"});
    ASSERT_TRUE(ran.exited) << "it kept running: " << ran.err;
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(ran.err.starts_with("tavo: ")) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_NE(ran.err.find("DISPLAY :9931 could not be opened"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("--headless"), std::string::npos) << ran.err;
}

// The libraries under the app once wrote beside the user's own files: without a session's
// runtime folder the sound library made ~/.config/pulse and a link into /tmp as a video's
// sound output opened. A launch that plays a video writes nothing outside the app's home.
TEST(ClientCommandLineTest, ALaunchThatPlaysAVideoWritesNothingOutsideTheAppsHome) {
    auto* server = standInServer();
    ASSERT_TRUE(server);
    server->faults().clear();
    server->requestLog().clear();
    char userPattern[] = "/tmp/tavo-user-XXXXXX";
    const std::filesystem::path user = mkdtemp(userPattern);
    const std::filesystem::path script = user.string() + ".txt";
    // The guide's start button, the feed, a tile: its video loads and its sound opens.
    std::ofstream(script) << "tap 261.5 548\n"
                             "wait \"Tavo样片二\" 600\n"
                             "settle\n"
                             "advance 1.5\n"
                             "tap 57 370\n"
                             "advance 0.5\n"
                             "settle 5\n"
                             "advance 2\n"
                             "settle 5\n";
    const std::vector<std::string> unset{"HOME",
                                         "TAVO_HOME",
                                         "XDG_CONFIG_HOME",
                                         "XDG_CACHE_HOME",
                                         "XDG_DATA_HOME",
                                         "XDG_RUNTIME_DIR",
                                         "PULSE_RUNTIME_PATH",
                                         "SDL_AUDIODRIVER",
                                         "MESA_SHADER_CACHE_DIR"};
    Ran ran = runClient({"--headless", "--drive", script.string()}, unset,
                        {"HOME=" + user.string(), "TAVO_SERVER=" + server->baseUrl()});
    EXPECT_TRUE(ran.exited) << ran.err;
    EXPECT_EQ(ran.status, 0) << ran.err;
    std::size_t media = 0;
    for (const auto& entry : server->requestLog().entries()) media += entry.path.starts_with("/media/");
    EXPECT_GT(media, 0u) << "the video was not loaded";
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user))
        written.push_back(entry.path().string());
    EXPECT_TRUE(written.empty()) << written.front();
    std::filesystem::remove_all(user);
    std::filesystem::remove(script);
}

TEST(ClientCommandLineTest, AScriptsScreenshotsGoToTheHomeFolderOrTheOneNamed) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tavo-cli-shots-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "named");
    const fs::path script = folder / "run.txt";
    // What a committed script says: a path under docs/screenshots, from the checkout's root.
    const fs::path committed = folder / "docs" / "screenshots" / "never" / "shot.png";
    std::ofstream(script) << "screenshot " << committed.string() << "\n";

    bool inHome = false;
    Ran byDefault = runClient({"--headless", "--drive", script.string()}, {}, {},
                              [&](const fs::path& home) { inHome = fs::exists(home / "screenshots" / "shot.png"); });
    ASSERT_TRUE(byDefault.exited) << byDefault.err;
    EXPECT_EQ(byDefault.status, 0) << byDefault.err;
    EXPECT_TRUE(inHome) << byDefault.err;
    EXPECT_NE(byDefault.err.find("1 screenshots in "), std::string::npos) << byDefault.err;

    Ran named = runClient({"--headless", "--drive", script.string(), "--screenshots", (folder / "named").string()});
    ASSERT_TRUE(named.exited) << named.err;
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(fs::exists(folder / "named" / "shot.png"));
    EXPECT_FALSE(fs::exists(committed)) << "written where the script points";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tavo::testing
