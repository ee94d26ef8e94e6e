#pragma once
// What the background-service tests share: the stand-in server world, a dialog sink that
// keeps every prompt shown, a store opener that keeps every address opened, and waits for
// an owner's API requests to end.

#include <memory>
#include <string>
#include <vector>

#include "app/services/AlertPresenter.h"
#include "app/services/ApiClientOwner.h"
#include "app/services/NetworkTools.h"
#include "app/services/StorePage.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/RequestQueue.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"

namespace tavo::testing {

class BackgroundServicesTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        AlertPresenter::setSink([this](const AlertPrompt& prompt) { dialogs_.push_back(prompt); });
        StorePage::setOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        AlertPresenter::setSink(nullptr);
        StorePage::setOpener(nullptr);
        StandInServerTest::TearDown();
    }

    // Runs the main loop (real time: the transfers are real) until the client has nothing
    // in flight.
    static bool waitIdle(NetworkTools& client, double seconds = 10) {
        return platform::RunLoop::main().runUntil(
            [&] { return !client.requestQueue() || client.requestQueue()->operationCount() == 0; }, seconds);
    }
    static bool waitIdle(ApiClientOwner& owner) { return waitIdle(*owner.protocolTools()); }

    std::vector<AlertPrompt> dialogs_;
    std::vector<std::string> opened_;
};

}  // namespace tavo::testing
