#pragma once
// A fresh world for each shell test: a manual clock that moves the run loop's timers and
// no single instances or posted work left from the test before.

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"

namespace tavo::testing {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_ = std::make_shared<platform::ManualClock>();
        platform::Clock::install(clock_);
        platform::testing::resetWorld();
    }
    void TearDown() override {
        platform::RunLoop::main().reset();
        platform::testing::resetWorld();
        platform::Clock::installSystem();
    }
    void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    std::shared_ptr<platform::ManualClock> clock_;
};

}  // namespace tavo::testing
