#pragma once
// The stand-in of the Tavo site's servers, on loopback, for the client and for tests.
//
//   StandInServer server(options);
//   if (!server.start()) ...;      // prepares the data folder, binds, serves on its threads
//   server.port();  server.baseUrl();
//   server.faults().setForType("get_channels", {Fault::Kind::HtmlPage});
//   server.requestLog().entriesOfType("get_channels");
//   server.stop();                  // also on destruction
//
// start() blocks while a new data folder is generated (under a minute on two cores) and
// is quick when the folder is reused. Requests are answered on a pool of worker threads;
// the log, counters and faults are safe to use from any thread.

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/foundation/Error.h"
#include "server/FaultInjector.h"
#include "server/RequestLog.h"
#include "server/ServerOptions.h"
#include "server/support/Counters.h"
#include "server/support/StopSignal.h"

namespace httplib {
class Server;
}

namespace server {

class Site;

class StandInServer {
public:
    explicit StandInServer(ServerOptions options = {});
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;  // worker threads hold `this`
    StandInServer& operator=(const StandInServer&) = delete;

    // A POST to these turns the whole site off (every request's connection closes before any
    // byte, like a server that went away) and on again: faults().setDown() over loopback.
    // The paths are the configuration's "standIn.downPath" and "standIn.upPath".
    static std::string downPath();
    static std::string upPath();

    // Why start() failed: an Error of the "server" domain with one of these codes; each
    // failure is also logged.
    enum StartError : int { kBadSalt = 1, kNoDataFolder, kNoCatalogue, kPortTaken, kAcceptLoopEnded };
    // Serves, or says why it cannot; a running server starts at once.
    platform::Result<void> start();
    void stop();
    bool running() const { return listener_.joinable(); }

    int port() const { return port_; }
    std::string baseUrl() const;  // "http://<host>:<port>"

    RequestLog& requestLog() { return log_; }
    FaultInjector& faults() { return faults_; }
    Counters& counters() { return counters_; }
    Site& site() { return *site_; }  // valid after a successful start()
    // Where the accounts and users' lists are kept.
    std::filesystem::path stateFolder() const;

    // The demo account of the configuration ("standIn.demoAccount", "standIn.demoPassword").
    static std::string demoAccount();
    static std::string demoPassword();

private:
    ServerOptions options_;
    RequestLog log_;
    FaultInjector faults_;
    Counters counters_;
    StopSignal stopping_;
    std::unique_ptr<Site> site_;
    std::unique_ptr<httplib::Server> http_;
    std::thread listener_;  // runs the accept loop until stop()
    int port_ = 0;
};

}  // namespace server
