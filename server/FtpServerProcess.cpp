#include "server/FtpServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace server {

namespace {

constexpr const char* kPython = "/usr/bin/python3";  // Debian's, which has pyftpdlib
constexpr int kStartSeconds = 30;

}  // namespace

FtpServerProcess::FtpServerProcess(Options options) : options_(std::move(options)) {}

FtpServerProcess::~FtpServerProcess() { stop(); }

std::filesystem::path FtpServerProcess::defaultScript() {
    if (const char* given = std::getenv("TAVO_FTPD_SCRIPT"); given && *given) return given;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (; !ec && !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        std::filesystem::path script = folder / "server" / "ftp" / "tavo-ftpd.py";
        if (std::filesystem::exists(script, ec)) return script;
    }
    return "server/ftp/tavo-ftpd.py";
}

bool FtpServerProcess::start() {
    if (running()) return true;
    std::error_code ec;
    std::filesystem::create_directories(options_.root, ec);
    std::vector<std::string> arguments{kPython, options_.script.string(), "--root", options_.root.string(), "--port",
                                       "0"};
    if (options_.cutAfter) arguments.insert(arguments.end(), {"--cut-after", std::to_string(*options_.cutAfter)});
    if (options_.readLimit) arguments.insert(arguments.end(), {"--read-limit", std::to_string(options_.readLimit)});
    if (options_.writeAfterHangup) arguments.push_back("--write-after-hangup");
    std::vector<std::string> environment{"TAVO_UPLOAD_FTPUSER=" + options_.user,
                                         "TAVO_UPLOAD_FTPPASSWORD=" + options_.password, "PYTHONUNBUFFERED=1",
                                         "PATH=/usr/bin:/bin"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        dup2(out[1], STDOUT_FILENO);
        // Nothing of the parent's (its listening sockets, its connections) lives on in the server.
        if (close_range(3, ~0U, 0) != 0)
            for (int fd = 3; fd < 1024; ++fd) close(fd);
        execve(kPython, argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
    while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd wanted{out[0], POLLIN, 0};
        if (poll(&wanted, 1, 200) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        said.append(buffer, static_cast<std::size_t>(got));
        const auto line = said.find('\n');
        const auto colon = said.rfind(':', line);
        if (line != std::string::npos && said.rfind("listening on ", 0) == 0 && colon != std::string::npos)
            port_ = std::atoi(said.substr(colon + 1, line - colon - 1).c_str());
    }
    close(out[0]);
    if (port_ == 0) stop();
    return port_ != 0;
}

void FtpServerProcess::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    kill(pid_, SIGCONT);  // a suspended server hears the SIGTERM only once it runs
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    port_ = 0;
}

void FtpServerProcess::suspend() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void FtpServerProcess::resume() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

}  // namespace server
