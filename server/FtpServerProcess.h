#pragma once
// The conversion hosts' FTP service for tests, benchmarks and scripts: Debian's pyftpdlib
// run by server/ftp/tavo-ftpd.py as a child process on a free loopback port, keeping the
// uploaded files in a folder the caller reads. The account is handed to the child in its
// environment, never on its command line. The child ends with its parent.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace server {

class FtpServerProcess {
public:
    struct Options {
        std::filesystem::path root;  // the folder of the uploaded files (made when missing)
        std::string user;
        std::string password;
        std::optional<std::size_t> cutAfter;  // the first upload past this many bytes is cut there
        std::size_t readLimit = 0;            // bytes per second received, 0: no limit
        // An upload whose client hangs up mid-way is still read and written to its end.
        bool writeAfterHangup = false;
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
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& root() const { return options_.root; }

    // TAVO_FTPD_SCRIPT, else server/ftp/tavo-ftpd.py of the source tree that holds the
    // running program (the build folders live inside it).
    static std::filesystem::path defaultScript();

private:
    Options options_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace server
