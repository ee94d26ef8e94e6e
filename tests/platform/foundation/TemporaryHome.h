#pragma once
// A fresh per-install home in a temporary folder for each test, with a fresh world
// (single instances dropped), removed afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"

namespace platform::testing {

class TemporaryHome : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavo-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home = pattern;
        paths::setHome(home);
        resetWorld();
    }
    void TearDown() override {
        resetWorld();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    std::filesystem::path home;
};

}  // namespace platform::testing
