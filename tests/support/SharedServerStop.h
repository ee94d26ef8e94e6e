#pragma once
// Stops a test binary's shared stand-in server after the last test, before the program's
// statics go: the HTTP library's own statics (its parsers' patterns) are made after the
// server starts and so are destroyed before it, while a worker could still be reading a
// late request with them.

#include <gtest/gtest.h>

#include "server/StandInServer.h"

namespace tavo::testing {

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

}  // namespace tavo::testing
