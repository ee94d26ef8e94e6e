#include "tests/server/TestServer.h"

namespace server::testing {

std::filesystem::path testDataFolder() { return ServerOptions::forTests().dataFolder; }

StandInServer& testServer() {
    static StandInServer* server = [] {
        auto* started = new StandInServer(ServerOptions::forTests());  // lives to the end of the process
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
