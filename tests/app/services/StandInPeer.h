#pragma once
// The stand-in server the integration tests of this binary share: started once, on a free
// loopback port, with the test data folder every test binary uses.

#include <gtest/gtest.h>

#include <memory>

#include "ServicesTestWorld.h"
#include "platform/foundation/Config.h"
#include "server/StandInServer.h"

namespace tavo::testing {

// Stops the shared server after the last test, before the program's statics go: the HTTP
// library's own statics (its parsers' patterns) are made after the server starts and so
// are destroyed before it, while a worker could still be reading a late request with them.
class SharedServerStop : public ::testing::Environment {
public:
    explicit SharedServerStop(server::StandInServer& server) : server_(server) {}
    // Again for each further round of --gtest_repeat (on a new port; tests read the address).
    void SetUp() override {
        if (!server_.running()) {
            ASSERT_TRUE(server_.start());
        }
    }
    void TearDown() override { server_.stop(); }

private:
    server::StandInServer& server_;
};

inline server::StandInServer* standInServer() {
    static const std::unique_ptr<server::StandInServer> instance = [] {
        auto started = std::make_unique<server::StandInServer>(server::ServerOptions::forTests());
        if (!started->start()) return std::unique_ptr<server::StandInServer>();
        ::testing::AddGlobalTestEnvironment(new SharedServerStop(*started));  // GoogleTest owns it
        return started;
    }();
    return instance.get();
}

// A test whose client talks to the shared stand-in server, with no fault armed and an
// empty request log.
class StandInServerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        server_ = standInServer();
        ASSERT_TRUE(server_);
        platform::Config::shared().set("server", server_->baseUrl());
        server_->faults().clear();
        server_->requestLog().clear();
    }
    void TearDown() override {
        platform::Config::shared().reload();
        ServicesTest::TearDown();
    }

    server::StandInServer* server_ = nullptr;
};

}  // namespace tavo::testing
