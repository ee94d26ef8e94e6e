#pragma once
// A fresh world for each services test: its own home folder (short, so socket paths fit),
// a manual clock, an empty main run loop and new single instances.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavo-svc-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home = pattern;
        platform::paths::setHome(home);
        clock = std::make_shared<platform::ManualClock>();
        platform::Clock::install(clock);
        platform::RunLoop::main().reset();
        platform::testing::resetWorld();
    }
    void TearDown() override {
        platform::testing::resetWorld();
        platform::RunLoop::main().reset();
        platform::Clock::installSystem();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }

    // The app ends: every single instance goes, as at the end of a process.
    static void endRun() { platform::testing::resetWorld(); }

    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    platform::RunLoop& loop = platform::RunLoop::main();
    std::shared_ptr<platform::ManualClock> clock;
    std::filesystem::path home;
};
