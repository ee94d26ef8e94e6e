/*
 * Gives the services tests a common starting point and puts the global state back afterwards.
 * SetUp points the home folder and the clock at the test's own, resets the shared instances and
 * then sets the device facts; TearDown undoes this and removes the folder. The state is global to
 * the process, so tests in one process have to run one after another. A fixture that overrides
 * SetUp has to call this one first, because it creates the clock and sets the network status.
 */
#pragma once
// A fresh world for each services test: its own home folder, a manual clock, fixed
// device facts, and no single instances left from the test before.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/net/Reachability.h"
#include "tests/support/TestPaths.h"

namespace tavo::testing {

// The device every identity test describes: its hardware address is read from a network
// folder of the test's home.
inline void useFixedDevice(const std::filesystem::path& home) {
    // These values appear word for word in expected requests, such as "iPhone OS7.0" and "2.1.0"
    // in the feedback row, so a change here breaks those tests.
    auto device = platform::Device::current();
    device->setModel("iPhone");
    device->setSystemName("iPhone OS");
    device->setSystemVersion("7.0");
    device->setScreenSize({320, 568});
    device->setScreenScale(2);
    device->setCarrier("460", "01");
    // The folder has to exist first, because opening a file for writing does not create the
    // folders above it. The stream is a temporary, so the address is written and closed before the
    // device is pointed at the folder.
    std::filesystem::create_directories(home / "net" / "en0");
    std::ofstream(home / "net" / "en0" / "address") << "02:00:00:00:00:00\n";
    device->setNetworkFolder(home / "net");
    device->setNetworkInterface("en0");
    auto bundle = platform::Bundle::main();
    bundle->setInfoValue("ChannelId", "2000505");
    bundle->setInfoValue("CFBundleVersion", "2.1.0");
    // Status 2 is a connection that is not cellular; the cellular prompts ask at 1 and stay quiet
    // at 2.
    platform::Reachability::setForcedStatus(2);
}

// Text that does not parse marks the test as failed but does not stop it: the caller gets an empty
// Value and goes on, so it should assert before it indexes into the result.
inline platform::Value loadFixture(const std::string& name) {
    std::ifstream file(std::filesystem::path(tavo::testing::paths::kSourceDir) / "tests/fixtures" / name);
    std::stringstream text;
    text << file.rdbuf();
    auto value = platform::json::parse(text.str());
    EXPECT_TRUE(value.has_value()) << name;
    return value.value_or(platform::Value());
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and both test names keep the folders apart when several test programs run
        // at once.
        home_ = std::filesystem::temp_directory_path() / (std::string("tavo-services-") + std::to_string(::getpid()) +
                                                          "-" + info->test_suite_name() + "-" + info->name());
        // A run that ended early may have left a folder with the same name, and its files would
        // count as stored settings.
        std::filesystem::remove_all(home_);
        platform::paths::setHome(home_);
        // 1800000000 is also the time the request tests pass as now. It stays there until a test
        // moves it.
        clock_ = std::make_shared<platform::ManualClock>(1'800'000'000.0);
        platform::Clock::install(clock_);
        platform::testing::resetWorld();
        // Comes after the reset, so that the reset cannot undo the device facts.
        useFixedDevice(home_);
    }
    void TearDown() override {
        platform::RunLoop::main().reset();
        platform::testing::resetWorld();
        platform::Reachability::setForcedStatus(std::nullopt);
        platform::Clock::installSystem();
        std::error_code ec;
        // The error code form does not throw, so a folder that cannot be removed does not fail a
        // test that has already passed.
        std::filesystem::remove_all(home_, ec);
    }
    void setReachability(int status) { platform::Reachability::setForcedStatus(status); }

    std::filesystem::path home_;
    // The installed clock is this same object, so moving it here moves the time the services see.
    std::shared_ptr<platform::ManualClock> clock_;
};

}  // namespace tavo::testing
