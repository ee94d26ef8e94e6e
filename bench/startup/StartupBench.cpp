// Start-up time: from the start of the process to the first frame that shows the recommend
// feed's first tiles, for the real `tavo --headless` against a `tavo-server` started once,
// with the server's data and the client's stored answers warm (one untimed run first).
// Baseline: the bare platform, `ui-demo --headless`, from its start to its first frame
// showing its sample screen. Both are driven by the same two-line script (wait for a text,
// then save the frame as a screenshot) and timed from spawn to exit; the headless scripted
// run keeps its own clock, so the launch picture's seconds take no real time and what is
// measured is the programs' own work. Median of N runs each, interleaved.
//
//   bench_startup [N]   (default 7)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path cacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) return fs::path(xdg) / "tavo";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/tmp") / ".cache" / "tavo";
}

// A child process with its standard output on a pipe (when asked) and its own environment.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, bool pipeOut) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = {-1, -1};
    if (pipeOut) {
        if (pipe(fds) != 0) return {};
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeOut) {
        close(fds[1]);
        child.out = fds[0];
    }
    return child;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program to its end; milliseconds from spawn to exit, negative on failure.
double timedRun(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    auto start = Clock::now();
    Child child = spawn(args, env, false);
    if (child.pid < 0 || waitFor(child.pid) != 0) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string readText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The title of a tile in the feed's first row that the banner does not also show, read
// from the server's catalogue.
std::string firstTileTitle(const fs::path& data) {
    auto home = platform::json::parse(readText(data / "catalogue" / "home.json"));
    auto videos = platform::json::parse(readText(data / "catalogue" / "videos.json"));
    if (!home || !videos) return {};
    const auto& top = (*home)["top"].array();
    for (const auto& id : (*home)["sections"].at(0)["data"].array()) {
        if (!id.isText() || std::find(top.begin(), top.end(), id) != top.end()) continue;
        for (const auto& video : videos->isArray() ? videos->array() : platform::Array{})
            if (video["flvid"] == id) return video["title"].text();
    }
    return {};
}

void writeScript(const fs::path& path, const std::string& lines) { std::ofstream(path) << lines; }

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    fs::path work = cacheFolder() / "bench" / "startup";
    fs::path data = cacheFolder() / "server-data";
    fs::remove_all(work);
    fs::create_directories(work);

    Child server = spawn({TAVO_BIN_SERVER, "--port", "0", "--data", data.string()}, {}, true);
    if (server.pid < 0) {
        std::fprintf(stderr, "startup: cannot start the stand-in server\n");
        return 1;
    }
    FILE* serverOut = fdopen(server.out, "r");
    char line[256] = {};
    int port = 0;
    // The first start may generate the sample site, which takes a while.
    while (fgets(line, sizeof line, serverOut))
        if (std::sscanf(line, "listening on %*[^:]:%d", &port) == 1) break;
    auto stopServer = [&] {
        kill(server.pid, SIGTERM);
        waitFor(server.pid);
    };
    if (port == 0) {
        std::fprintf(stderr, "startup: the stand-in server did not start\n");
        stopServer();
        return 1;
    }
    std::vector<std::string> env{"TAVO_SERVER=http://127.0.0.1:" + std::to_string(port)};

    std::string title = firstTileTitle(data);
    if (title.empty()) {
        std::fprintf(stderr, "startup: no feed tile in the catalogue\n");
        stopServer();
        return 1;
    }
    fs::path home = work / "home";
    // The untimed first run passes the guide like a user and waits, on its own clock, for
    // the feed's answers, which it stores for the timed runs.
    writeScript(work / "first.txt", "tap 261.5 548\nwait " + inQuotes(title) + " 600\n");
    writeScript(work / "feed.txt",
                "wait " + inQuotes(title) + " 60\nscreenshot " + (work / "feed.png").string() + "\n");
    writeScript(work / "demo.txt", "wait 点击次数 60\nscreenshot " + (work / "demo.png").string() + "\n");
    std::vector<std::string> tavo{TAVO_BIN_TAVO, "--headless", "--home", home.string(), "--drive"};
    auto with = [](std::vector<std::string> args, const fs::path& script) {
        args.push_back(script.string());
        return args;
    };
    if (timedRun(with(tavo, work / "first.txt"), env) < 0) {
        std::fprintf(stderr, "startup: the first run never showed \"%s\"\n", title.c_str());
        stopServer();
        return 1;
    }

    std::vector<double> ours, baseline;
    for (int i = 0; i < runs; ++i) {
        double feed = timedRun(with(tavo, work / "feed.txt"), env);
        double demo = timedRun({TAVO_BIN_UI_DEMO, "--headless", "--drive", (work / "demo.txt").string()}, env);
        if (feed < 0 || demo < 0) {
            std::fprintf(stderr, "startup: run %d failed (feed %.1f, demo %.1f)\n", i + 1, feed, demo);
            stopServer();
            return 1;
        }
        ours.push_back(feed);
        baseline.push_back(demo);
        std::printf("run %d: feed %.1f ms, bare platform %.1f ms\n", i + 1, feed, demo);
    }
    stopServer();
    double o = median(ours), b = median(baseline);
    std::printf("first tile: %s\n", title.c_str());
    std::printf("startup ours=%.1f baseline=%.1f ratio=%.2f unit=ms\n", o, b, o / b);
    return 0;
}
