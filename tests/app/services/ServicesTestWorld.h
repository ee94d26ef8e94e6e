#pragma once
// A fresh world for each services test: its own home folder, a manual clock, fixed
// device facts, and no single instances left from the test before.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/services/ClientDevice.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"

namespace tavo::testing {

// The device every identity test describes.
inline DeviceFacts fixedDevice() {
    DeviceFacts facts;
    facts.model = "iPhone";
    facts.systemName = "iPhone OS";
    facts.systemVersion = "7.0";
    facts.channelId = "2000505";
    facts.bundleVersion = "2.1.0";
    facts.mobileCountryCode = "460";
    facts.mobileNetworkCode = "01";
    facts.macAddress = "02:00:00:00:00:00";
    facts.advertisingId = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    facts.reachabilityStatus = 2;
    return facts;
}

inline platform::Value loadFixture(const std::string& name) {
    std::ifstream file(std::filesystem::path(TAVO_TEST_SOURCE_DIR) / "tests/fixtures" / name);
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
        home_ = std::filesystem::temp_directory_path() /
                (std::string("tavo-services-") + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                 info->name());
        std::filesystem::remove_all(home_);
        platform::paths::setHome(home_);
        clock_ = std::make_shared<platform::ManualClock>(1'800'000'000.0);
        platform::Clock::install(clock_);
        ClientDevice::setFacts(fixedDevice());
    }
    void TearDown() override {
        platform::RunLoop::main().reset();
        platform::testing::resetWorld();
        platform::Clock::installSystem();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    void setReachability(int status) {
        DeviceFacts facts = ClientDevice::facts();
        facts.reachabilityStatus = status;
        ClientDevice::setFacts(facts);
    }

    std::filesystem::path home_;
    std::shared_ptr<platform::ManualClock> clock_;
};

}  // namespace tavo::testing
