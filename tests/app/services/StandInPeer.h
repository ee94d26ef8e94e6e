#pragma once
// The stand-in server the integration tests of this binary share: started once, on a free
// loopback port, with the test data folder every test binary uses.

#include <gtest/gtest.h>

#include <memory>

#include "ServicesTestWorld.h"
#include "platform/foundation/Config.h"
#include "server/StandInServer.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/SharedServerStop.h"

namespace tavo::testing {

inline server::StandInServer* standInServer() {
    static const std::unique_ptr<server::StandInServer> instance = [] {
        auto started = std::make_unique<server::StandInServer>(server::ServerOptions::forTests());
        if (!started->start()) return std::unique_ptr<server::StandInServer>();
        ::testing::AddGlobalTestEnvironment(new SharedServerStop(*started));  // GoogleTest owns it
        return started;
    }();
    return instance.get();
}

// A test whose client talks to the shared stand-in server, with no fault armed, an empty
// request log and an API time-out no loaded machine reaches.
class StandInServerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        server_ = standInServer();
        ASSERT_TRUE(server_);
        platform::Config::shared().set("server", server_->baseUrl());
        // The API's time-out runs on libcurl's real time: on a starved sanitizer build a
        // loopback answer may take longer than a phone's ten seconds. The tests of the
        // time-out itself set their own short one.
        platform::Config::shared().set("timeouts.api", static_cast<int>(kRealTimeFailSafe));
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
