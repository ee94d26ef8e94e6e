// Starting the stand-in server: a failure says which step failed.

#include <gtest/gtest.h>

#include "server/ServerOptions.h"
#include "server/StandInServer.h"
#include "tests/server/TestServer.h"

namespace server::testing {
namespace {

TEST(StartTest, APortAnotherServerHoldsIsRefusedWithItsReason) {
    ServerOptions options = ServerOptions::forTests();
    options.port = testServer().port();
    options.anyPortWhenTaken = false;
    StandInServer second(options);
    auto started = second.start();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().domain, "server");
    EXPECT_EQ(started.error().code, StandInServer::kPortTaken);
    EXPECT_FALSE(second.running());
}

}  // namespace
}  // namespace server::testing
