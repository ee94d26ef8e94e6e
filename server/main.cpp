// tavo-server: the stand-in of the Tavo site on loopback.
//   tavo-server [--port N] [--host ADDRESS] [--data FOLDER] [--fail TYPE]...
// Without --port it listens on the port of the configured server address (8765) when that
// is free, else on a free one; --port 0 takes a free port. The chosen one is printed as
// "listening on <host>:<port>". Each --fail TYPE answers that request type with an error
// code and the server's message, for trying the client's failure states by hand.
// Stops on SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "server/Fault.h"
#include "server/StandInServer.h"

namespace {

void usage() {
    std::fprintf(stderr, "usage: tavo-server [--port N] [--host ADDRESS] [--data FOLDER] [--fail TYPE]...\n");
}

}  // namespace

int main(int argc, char** argv) {
    server::ServerOptions options;
    std::vector<std::string> failing;
    options.port = server::ServerOptions::defaultPort();
    options.anyPortWhenTaken = true;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        if (argument == "--port") {
            options.port = std::atoi(argv[++i]);
            options.anyPortWhenTaken = false;
        } else if (argument == "--host") {
            options.host = argv[++i];
        } else if (argument == "--data") {
            options.dataFolder = argv[++i];
        } else if (argument == "--fail") {
            failing.emplace_back(argv[++i]);
        } else {
            usage();
            return 2;
        }
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the worker threads start

    server::StandInServer server(options);
    if (!server.start()) return 1;
    for (const auto& type : failing) server.faults().setForType(type, server::Fault::errorWithCode(7));
    std::printf("listening on %s:%d\n", options.host.c_str(), server.port());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
