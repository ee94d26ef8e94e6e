// tavo-server: the stand-in of the Tavo site on loopback.
//   tavo-server [--port N] [--host ADDRESS] [--data FOLDER] [--ftp-folder FOLDER]
//               [--review SECONDS|pending] [--fault TYPE=FAULT]... [--fault-path PATH=FAULT]...
// Without --port it listens on the port of the configured server address (8765) when that
// is free, else on a free one; --port 0 takes a free port. The chosen one is printed as
// "listening on <host>:<port>". --fault makes every request of an API type misbehave,
// --fault-path every request of a path (one ending in "/" covers what lies below it);
// FAULT is written as Fault::parse reads it, e.g. "html-page:502", "delay:3*2". --review
// sets how long after its save an upload is published ("pending": never by itself); the
// configuration's "standIn.review" (5 s) otherwise.
// Stops on SIGINT or SIGTERM.

#include <csignal>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/Fault.h"
#include "server/Site.h"
#include "server/StandInServer.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: tavo-server [--port N] [--host ADDRESS] [--data FOLDER] [--ftp-folder FOLDER]\n"
                 "                   [--review SECONDS|pending] [--fault TYPE=FAULT]... [--fault-path PATH=FAULT]...\n"
                 "FAULT: html-page[:STATUS] | error-code[:CODE] | missing-num | missing-code | delay[:SECONDS]\n"
                 "       | drop-connection | throttle:BYTES_PER_SECOND | ignore-range | not-found\n"
                 "       | truncate:BYTES | many-items:COUNT | long-text:KEY=BYTES | set-field:KEY=JSON\n"
                 "       | remove-field:KEY[,KEY]... | gzip-bomb:BYTES | endless-body[:BYTES]\n"
                 "       | heavy-page:blanks|nesting|elements|words|selectors|floats|tables|positioned|svg=BYTES\n"
                 "       | picture-page:photos|pngs=COUNT | large-picture:photo|png,\n"
                 "       with *COUNT to answer only that many requests so\n");
}

struct FaultFlag {
    bool byPath = false;
    std::string target;
    server::Fault fault;
};

// "TARGET=FAULT"; nothing when either half is missing or the fault does not read.
std::optional<FaultFlag> faultFlag(bool byPath, const std::string& text) {
    auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    auto fault = server::Fault::parse(std::string_view(text).substr(equals + 1));
    if (!fault) return std::nullopt;
    return FaultFlag{byPath, text.substr(0, equals), *fault};
}

}  // namespace

int main(int argc, char** argv) {
    server::ServerOptions options;
    std::vector<FaultFlag> faults;
    std::optional<std::filesystem::path> ftpFolder;  // the upload API's save checks files there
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
        } else if (argument == "--ftp-folder") {
            ftpFolder = argv[++i];
        } else if (argument == "--review") {
            if (!server::ServerOptions::readReview(argv[++i], options.reviewDelay)) {
                std::fprintf(stderr, "tavo-server: --review %s: not SECONDS or pending\n", argv[i]);
                usage();
                return 2;
            }
        } else if (argument == "--fault" || argument == "--fault-path") {
            auto flag = faultFlag(argument == "--fault-path", argv[++i]);
            if (!flag) {
                std::fprintf(stderr, "tavo-server: %s %s: not TARGET=FAULT\n", argument.c_str(), argv[i]);
                usage();
                return 2;
            }
            faults.push_back(std::move(*flag));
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
    // Armed before the first request can arrive.
    for (const auto& flag : faults) {
        if (flag.byPath)
            server.faults().setForPath(flag.target, flag.fault);
        else
            server.faults().setForType(flag.target, flag.fault);
    }
    if (!server.start()) return 1;
    server.site().uploadApi().setFtpFolder(ftpFolder);
    std::printf("listening on %s:%d\n", options.host.c_str(), server.port());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
