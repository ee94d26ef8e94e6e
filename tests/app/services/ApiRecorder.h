#pragma once
// A delegate of the API client that keeps what it heard, and the waits of the tests that
// talk to a server on loopback.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/services/NetworkTools.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/net/RequestQueue.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

struct ApiRecorder : ProtocolToolsDelegate {
    std::vector<std::pair<platform::Dictionary, platform::Dictionary>> answers;
    std::vector<std::pair<platform::Value, platform::Dictionary>> failures;
    std::vector<const char*> roads;  // "finish" or "fail", in arrival order

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& info) override {
        answers.emplace_back(result, info);
        roads.push_back("finish");
    }
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& info) override {
        failures.emplace_back(result, info);
        roads.push_back("fail");
    }
    std::size_t heard() const { return answers.size() + failures.size(); }
    // Runs the main loop until `count` outcomes arrived (real time: the transfers are real).
    bool waitFor(std::size_t count, double seconds = kRealTimeFailSafe) {
        return platform::RunLoop::main().runUntil([&] { return heard() >= count; }, seconds);
    }
    // For tests that expect no (further) delivery: runs the main loop until the client has
    // no transfer left, then what the transfers posted, so a late delivery shows up here.
    bool settle(const NetworkTools& client, double seconds = kRealTimeFailSafe) {
        auto& loop = platform::RunLoop::main();
        bool idle = loop.runUntil(
            [&] { return !client.requestQueue() || client.requestQueue()->operationCount() == 0; }, seconds);
        loop.drain();
        return idle;
    }
};

// The first answer of the server to one request of the app's shared client: `request`
// sends it with the client and the user info {"protocol": protocol}. Empty when none came.
template <typename Ask>
platform::Dictionary firstAnswer(Ask request, const char* protocol) {
    auto recorder = std::make_shared<ApiRecorder>();
    auto client = ProtocolTools::sharedProtocolTools();
    client->setDelegate(recorder);
    request(*client, platform::Dictionary{{"protocol", protocol}});
    EXPECT_TRUE(recorder->waitFor(1));
    return recorder->answers.empty() ? platform::Dictionary{} : recorder->answers[0].first;
}

}  // namespace tavo::testing
