#pragma once
// The world of the navigator and banner tests: the home screens' world, whose server
// answers its own channel list again after each test.

#include <string>

#include "platform/foundation/RunLoop.h"
#include "server/Site.h"
#include "tests/app/home/HomeScreenWorld.h"

namespace tavo::testing {

class ChannelTestWorld : public HomeScreenTest {
protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        platform::RunLoop::main().reset();
    }
    void TearDown() override {
        server_->site().homeApi().setChannelList(std::nullopt);
        HomeScreenTest::TearDown();
    }

    std::size_t channelRequests() const { return server_->requestLog().entriesOfType("get_channels").size(); }
    // Settles the app's own time: animations, timers and posted calls.
    void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
};

}  // namespace tavo::testing
