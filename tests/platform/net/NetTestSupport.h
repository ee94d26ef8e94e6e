#pragma once
// Shared pieces of the network tests: a fresh main run loop on the system clock (network
// I/O runs on real time), a gate that holds server handlers until the test lets them go,
// and a wait on the main run loop.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/LoopbackServer.h"

namespace tavo::testing {

// Holds server threads (a slow or silent server) until the test releases them; the fixture
// releases it before the server stops. No time limit: a held answer that let itself go on a
// busy machine would reach the client before the test had done what it holds it for.
class Gate {
public:
    void hold() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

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
