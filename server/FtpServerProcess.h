#pragma once
// The conversion hosts' FTP service for tests, benchmarks and scripts: a real FTP server
// from Debian as a child process on a free loopback port, keeping the uploaded files in a
// folder the caller reads. Two servers:
// - pyftpdlib, run by server/ftp/tavo-ftpd.py, with the client's account (handed to the
//   child in its environment, never on its command line) and the faults of that script;
// - vsftpd, run from a configuration written beside the folder: it listens on loopback only
//   and takes anonymous uploads into the folder (vsftpd logs its own users in through the
//   system's accounts, which a test does not touch), so the client logs in as `loginUser()`.
//   Its sessions are processes of their own, in the server's process group, and go with it.
// - proftpd, run from a configuration and a user file written beside the folder: loopback
//   only, as the user who started it, with the client's account (its own user file, not the
//   system's accounts) whose sessions write into the folder, and proftpd's own default of
//   refusing a STOR after a REST (`AllowStoreRestart off`). Debian's proftpd-core conflicts
//   with vsftpd as a package, so scripts/install-deps unpacks it into a folder of its own
//   (`kProftpdPath`) instead of installing it. Its sessions too go with the server.
// The child ends with its parent.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace server {

class FtpServerProcess {
public:
    enum class Kind { Pyftpdlib, Vsftpd, Proftpd };
    // Where scripts/install-deps unpacks proftpd.
    static constexpr const char* kProftpdPath = "/opt/tavo/proftpd-core/usr/sbin/proftpd";

    struct Options {
        Kind kind = Kind::Pyftpdlib;
        std::filesystem::path root;  // the folder of the uploaded files (made when missing)
        std::string user;
        std::string password;
        std::optional<std::size_t> cutAfter;  // the first upload past this many bytes is cut there
        std::size_t readLimit = 0;            // bytes per second received, 0: no limit
        // An upload whose client hangs up mid-way is still read and written to its end
        // (vsftpd always does).
        bool writeAfterHangup = false;
        // pyftpdlib only: SIZE is refused with a 550 whether or not the file is there.
        bool refuseSize = false;
        // pyftpdlib only: every STOR is refused with this reply (550, 553, 451), 0 none.
        int refuseStore = 0;
        // pyftpdlib only: every upload is answered 226 while its file is left this many
        // bytes longer (shorter when negative) than what was sent; 0 none.
        long keepOffBy = 0;
        // proftpd only: a STOR to a file that is there is refused ("550 ...: Overwrite
        // permission denied", `AllowOverwrite off`).
        bool refuseOverwrite = false;
        // pyftpdlib only: the data connections' receive buffer, fixed (bytes); 0 the system's.
        int receiveBuffer = 0;
        // pyftpdlib only: every session's log-ins, transfers, time-outs and ends on its
        // standard error (which is the caller's), besides the errors it always writes.
        bool logSessions = false;
        std::filesystem::path script = defaultScript();
    };

    explicit FtpServerProcess(Options options);
    ~FtpServerProcess();
    FtpServerProcess(const FtpServerProcess&) = delete;
    FtpServerProcess& operator=(const FtpServerProcess&) = delete;

    // Starts the child and waits (at most 30 s) until it says where it listens.
    bool start();
    void stop();
    // The server stops answering (its process is stopped, its sockets stay open) and goes on.
    void suspend();
    void resume();
    bool running() const { return pid_ > 0; }
    // How the child is: "running", or how it ended ("exited with 0", "killed by signal 9"),
    // for the output of a failing test. A child that ended by itself is reaped here.
    std::string condition();
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The user name the client logs in with (vsftpd: "anonymous", the password unused).
    std::string loginUser() const { return options_.kind == Kind::Vsftpd ? "anonymous" : options_.user; }
    // The server's executable is installed (scripts/install-deps installs each).
    static bool isAvailable(Kind kind);
    const std::filesystem::path& root() const { return options_.root; }

    // TAVO_FTPD_SCRIPT, else server/ftp/tavo-ftpd.py of the checkout the program was built
    // from (platform::paths::sourceFolder(), where the resources are found too).
    static std::filesystem::path defaultScript();

private:
    std::vector<std::string> pyftpdlibArguments() const;
    std::vector<std::string> vsftpdArguments(int port) const;
    std::vector<std::string> proftpdArguments(int port) const;
    bool waitUntilListening(int port) const;
    void reaped(int status);

    Options options_;
    pid_t pid_ = -1;
    std::string ended_;  // how the child ended, once reaped by condition()
    int port_ = 0;
};

}  // namespace server
