/*
 * Starts one server on first use and shares it between tests, with a fixture that clears what
 * earlier tests left in it.
 */
#include "tests/server/TestServer.h"

#include <memory>

#include "tests/support/SharedServerStop.h"

namespace server::testing {

std::filesystem::path testDataFolder() { return ServerOptions::forTests().dataFolder; }

StandInServer& testServer() {
    // Runs once: a failed start is reported as a test failure, yet later calls get the same server
    // without another try.
    static const std::unique_ptr<StandInServer> server = [] {
        auto started = std::make_unique<StandInServer>(ServerOptions::forTests());
        if (!started->start()) ADD_FAILURE() << "the stand-in server did not start";
        ::testing::AddGlobalTestEnvironment(new tavo::testing::SharedServerStop(*started));  // GoogleTest owns it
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
