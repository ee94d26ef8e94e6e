#pragma once
// The world of a media test: a fresh home folder, the system clock (media runs on real
// time), no sound card (SDL's dummy driver), and helpers to wait on the main run loop.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/QueuePlayer.h"
#include "tests/platform/media/MediaFixtures.h"

namespace platform::testing {

class MediaTestCase : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        Clock::installSystem();
        RunLoop::main().reset();
        home =
            std::filesystem::temp_directory_path() / ("tavo-media-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home);
        paths::setHome(home);
    }
    void TearDown() override {
        platform::testing::resetWorld();
        RunLoop::main().drain();
        RunLoop::main().reset();
        EXPECT_TRUE(removeTestHome(home)) << home;
    }

    // A copy of a cached fixture inside the app's home, where local items may be read.
    std::filesystem::path inHome(const std::filesystem::path& fixture) {
        auto target = paths::documents() / fixture.filename();
        std::filesystem::copy_file(fixture, target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }
    // Waits for the event itself; the time only ends a test that would hang, far past what
    // decoding takes on a loaded machine under the sanitizers.
    bool waitFor(const std::function<bool()>& done, double seconds = 60) {
        return RunLoop::main().runUntil(done, seconds);
    }
    bool waitForStatus(const std::shared_ptr<PlayerItem>& item, int status, double seconds = 60) {
        return waitFor([&] { return item->status() == status; }, seconds);
    }

    std::filesystem::path home;
};

}  // namespace platform::testing
