#pragma once
// Shared pieces of the network tests: a fresh main run loop on the system clock (network
// I/O runs on real time), a gate that holds server handlers until the test lets them go,
// a wait on the main run loop, and bytes deflated as a compressing server sends them.

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/Gate.h"
#include "tests/support/LoopbackServer.h"

namespace tavo::testing {

// The bytes as zlib's deflate stream at the level given.
inline std::string deflated(const std::string& bytes, int level = Z_BEST_COMPRESSION) {
    std::string compressed(compressBound(uLong(bytes.size())), '\0');
    uLongf length = uLongf(compressed.size());
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
              uLong(bytes.size()), level);
    compressed.resize(length);
    return compressed;
}

class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::installSystem();
        platform::RunLoop::main().reset();
        folder =
            std::filesystem::temp_directory_path() / ("tavo-net-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        gate.release();
        // A handler still answering a request the test let go of may use the derived
        // fixture's members, which are destroyed before this base's server.
        http.stop();
        platform::RunLoop::main().reset();
        std::filesystem::remove_all(folder);
    }
    // Waits for the event itself; the time is only there to end a test that would hang, and
    // is long enough that a loaded machine never reaches it.
    bool waitFor(const std::function<bool()>& done, double seconds = 60) {
        return platform::RunLoop::main().runUntil(
            [&] {
                http.orderWithHandlers();
                return done();
            },
            seconds);
    }

    Gate gate;  // released before the server goes (TearDown runs before members are destroyed)
    LoopbackServer http;
    std::filesystem::path folder;
};

}  // namespace tavo::testing
