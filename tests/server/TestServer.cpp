#include "tests/server/TestServer.h"

namespace server::testing {

std::filesystem::path testDataFolder() {
    return ServerOptions::defaultDataFolder().parent_path() / "server-test-data";
}

StandInServer& testServer() {
    static StandInServer* server = [] {
        ServerOptions options;
        options.dataFolder = testDataFolder();
        auto* started = new StandInServer(options);  // lives to the end of the process
        if (!started->start()) ADD_FAILURE() << "the stand-in server did not start";
        return started;
    }();
    return *server;
}

void ServerTest::SetUp() {
    server().faults().clear();
    server().requestLog().clear();
}

void ServerTest::TearDown() { server().faults().clear(); }

}  // namespace server::testing
