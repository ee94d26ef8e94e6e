#pragma once
// One stand-in server for the whole test binary (ServerOptions::forTests(): a free loopback
// port and the test data folder cached between runs). Tests clear the faults and the log
// they used.

#include <gtest/gtest.h>

#include "server/StandInServer.h"

namespace server::testing {

StandInServer& testServer();
std::filesystem::path testDataFolder();

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    StandInServer& server() { return testServer(); }
    std::string url(const std::string& pathAndQuery) { return server().baseUrl() + pathAndQuery; }
};

}  // namespace server::testing
