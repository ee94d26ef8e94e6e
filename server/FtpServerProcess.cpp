#include "server/FtpServerProcess.h"

#include <arpa/inet.h>
#include <crypt.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/SourceFolder.h"

namespace server {

namespace {

constexpr const char* kPython = "/usr/bin/python3";  // Debian's, which has pyftpdlib
constexpr const char* kVsftpd = "/usr/sbin/vsftpd";  // Debian's package
constexpr int kStartSeconds = 30;
constexpr int kStopSeconds = 30;

}  // namespace

FtpServerProcess::FtpServerProcess(Options options) : options_(std::move(options)) {}

FtpServerProcess::~FtpServerProcess() { stop(); }

std::filesystem::path FtpServerProcess::defaultScript() {
    if (const char* given = std::getenv("TAVO_FTPD_SCRIPT"); given && *given) return given;
    return platform::paths::sourceFolder() / "server" / "ftp" / "tavo-ftpd.py";
}

bool FtpServerProcess::isAvailable(Kind kind) {
    const char* executable = kind == Kind::Vsftpd ? kVsftpd : kind == Kind::Proftpd ? kProftpdPath : kPython;
    return access(executable, X_OK) == 0;
}

std::vector<std::string> FtpServerProcess::pyftpdlibArguments() const {
    std::vector<std::string> arguments{kPython, options_.script.string(), "--root", options_.root.string(), "--port",
                                       "0"};
    if (options_.cutAfter) arguments.insert(arguments.end(), {"--cut-after", std::to_string(*options_.cutAfter)});
    if (options_.readLimit) arguments.insert(arguments.end(), {"--read-limit", std::to_string(options_.readLimit)});
    if (options_.writeAfterHangup) arguments.push_back("--write-after-hangup");
    if (options_.refuseSize) arguments.push_back("--refuse-size");
    if (options_.refuseStore)
        arguments.insert(arguments.end(), {"--refuse-store", std::to_string(options_.refuseStore)});
    if (options_.keepOffBy) arguments.insert(arguments.end(), {"--keep-off-by", std::to_string(options_.keepOffBy)});
    if (options_.receiveBuffer)
        arguments.insert(arguments.end(), {"--receive-buffer", std::to_string(options_.receiveBuffer)});
    if (options_.logSessions) arguments.push_back("--log-sessions");
    return arguments;
}

std::vector<std::string> FtpServerProcess::vsftpdArguments(int port) const {
    // Loopback only, in the foreground, as the user who started it (no chroot, no change of
    // user: nothing of the system is needed), anonymous uploads that may replace and resume
    // files in the folder, passive data connections on loopback.
    const std::filesystem::path config = options_.root.parent_path() / ("vsftpd-" + std::to_string(port) + ".conf");
    std::ofstream out(config, std::ios::trunc);
    out << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << port
        << "\nbackground=NO\nrun_as_launching_user=YES\nanonymous_enable=YES\nno_anon_password=YES\n"
        << "anon_root=" << options_.root.string()
        << "\nwrite_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
        << "anon_other_write_enable=YES\nanon_umask=022\nlocal_enable=NO\npasv_enable=YES\n"
        << "pasv_address=127.0.0.1\nconnect_from_port_20=NO\nseccomp_sandbox=NO\nxferlog_enable=NO\n"
        << "vsftpd_log_file=/dev/null\ndual_log_enable=NO\nsecure_chroot_dir=" << options_.root.parent_path().string()
        << "\nanon_max_rate=" << options_.readLimit << "\n";
    return {kVsftpd, config.string()};
}

namespace {
// The password as a user file holds it: a SHA-512 crypt with a fresh salt; empty when the
// system cannot make one.
std::string passwordHash(const std::string& password) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    crypt_data data{};
    if (!crypt_gensalt_rn("$6$", 0, nullptr, 0, salt, sizeof salt)) return {};
    const char* hash = crypt_r(password.c_str(), salt, &data);
    return hash && *hash != '*' ? hash : "";
}

// The names of the user and group this process runs as ("" unknown).
std::pair<std::string, std::string> ownNames() {
    std::vector<char> buffer(16384);
    passwd user{};
    passwd* foundUser = nullptr;
    group own{};
    group* foundGroup = nullptr;
    getpwuid_r(getuid(), &user, buffer.data(), buffer.size() / 2, &foundUser);
    getgrgid_r(getgid(), &own, buffer.data() + buffer.size() / 2, buffer.size() / 2, &foundGroup);
    return {foundUser ? foundUser->pw_name : "", foundGroup ? foundGroup->gr_name : ""};
}
}  // namespace

std::vector<std::string> FtpServerProcess::proftpdArguments(int port) const {
    // Loopback only, in the foreground, as the user who started it: one account, the
    // client's, in a user file of its own whose sessions run as that user in the folder (no
    // chroot, which needs root; `RootLogin` for a run as root). Restarted stores are left to
    // proftpd's default, off. No login delays, no system logs, records or control socket.
    const std::filesystem::path folder = options_.root.parent_path();
    const std::string stem = "proftpd-" + std::to_string(port);
    const auto beside = [&](const char* suffix) { return folder / (stem + suffix); };
    const auto quoted = [&](const char* suffix) { return "\"" + beside(suffix).string() + "\""; };
    std::ofstream(beside(".passwd"), std::ios::trunc)
        << options_.user << ":" << passwordHash(options_.password) << ":" << getuid() << ":" << getgid()
        << "::" << options_.root.string() << ":/bin/sh\n";
    // proftpd takes no user file that others may read.
    std::error_code ec;
    std::filesystem::permissions(beside(".passwd"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    const std::filesystem::path config = beside(".conf");
    std::ofstream out(config, std::ios::trunc);
    out << "ServerType standalone\nServerName \"tavo-proftpd\"\nPort " << port << "\n"
        << "DefaultAddress 127.0.0.1\nSocketBindTight on\nUseIPv6 off\n"
        << "PidFile " << quoted(".pid") << "\nScoreboardFile " << quoted(".scoreboard") << "\n"
        << "SystemLog " << quoted(".log") << "\nTransferLog NONE\nWtmpLog off\nDelayEngine off\nUseReverseDNS off\n"
        << "AuthOrder mod_auth_file.c\nAuthUserFile " << quoted(".passwd") << "\nRequireValidShell off\nRootLogin on\n"
        << "ControlsEngine off\nUmask 022\nAllowOverwrite " << (options_.refuseOverwrite ? "off" : "on") << "\n";
    // Started by root it stays root (sessions run as the account's user); started by
    // another user, it is told to stay that user rather than to become root.
    if (getuid() != 0) {
        const auto [user, own] = ownNames();
        out << "User \"" << user << "\"\nGroup \"" << own << "\"\n";
    }
    // KiB per second.
    if (options_.readLimit) out << "TransferRate STOR " << static_cast<double>(options_.readLimit) / 1024 << "\n";
    return {kProftpdPath, "--nodaemon", "--quiet", "--config", config.string()};
}

bool FtpServerProcess::waitUntilListening(int port) const {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool reached = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        if (reached) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) return false;  // it gave up
        poll(nullptr, 0, 20);
    }
    return false;
}

namespace {
// A loopback port nobody listens on a moment ago, for a server that cannot take port 0.
int freeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}
}  // namespace

bool FtpServerProcess::start() {
    if (running()) return true;
    std::error_code ec;
    std::filesystem::create_directories(options_.root, ec);
    // Debian's servers are handed a port; the script takes a free one and says which.
    const bool pyftpdlib = options_.kind == Kind::Pyftpdlib;
    const int chosenPort = pyftpdlib ? 0 : freeLoopbackPort();
    if (!pyftpdlib && chosenPort == 0) return false;
    std::vector<std::string> arguments = pyftpdlib                       ? pyftpdlibArguments()
                                         : options_.kind == Kind::Vsftpd ? vsftpdArguments(chosenPort)
                                                                         : proftpdArguments(chosenPort);
    std::vector<std::string> environment{"PYTHONUNBUFFERED=1", "PATH=/usr/bin:/bin"};
    if (pyftpdlib)
        environment.insert(environment.end(),
                           {"TAVO_UPLOAD_FTPUSER=" + options_.user, "TAVO_UPLOAD_FTPPASSWORD=" + options_.password});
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
        setpgid(0, 0);  // its sessions too go with a stop
        dup2(out[1], STDOUT_FILENO);
        // Nothing of the parent's (its listening sockets, its connections) lives on in the server.
        if (close_range(3, ~0U, 0) != 0)
            for (int fd = 3; fd < 1024; ++fd) close(fd);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    setpgid(pid_, pid_);
    close(out[1]);
    if (!pyftpdlib) {
        close(out[0]);
        if (waitUntilListening(chosenPort)) port_ = chosenPort;
        if (port_ == 0) stop();
        return port_ != 0;
    }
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
    if (options_.kind != Kind::Pyftpdlib) {
        // The listener and every session it forked: their sessions outlive their listener.
        kill(-pid_, SIGKILL);
    } else {
        kill(pid_, SIGTERM);
        kill(pid_, SIGCONT);  // a suspended server hears the SIGTERM only once it runs
    }
    // A server that has not ended by then (a stop signal it never acted on) is killed, so a
    // stop never waits for ever.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStopSeconds);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // Said, since a stop that needs this is a fault of the server's own stop to find.
            platform::logError("server", "the FTP server had not ended " + std::to_string(kStopSeconds) +
                                             " s after its stop signal and is killed");
            kill(-pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        poll(nullptr, 0, 20);
    }
    reaped(status);
}

std::string FtpServerProcess::condition() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) reaped(status);
    if (pid_ > 0) return "running";
    return ended_.empty() ? "not started" : ended_;
}

void FtpServerProcess::reaped(int status) {
    ended_ = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                 : "exited with " + std::to_string(WEXITSTATUS(status));
    pid_ = -1;
    port_ = 0;
}

void FtpServerProcess::suspend() {
    if (pid_ > 0) kill(-pid_, SIGSTOP);
}

void FtpServerProcess::resume() {
    if (pid_ > 0) kill(-pid_, SIGCONT);
}

}  // namespace server
