#pragma once
// What the user-centre tests set up alike: the discovery world (the shared stand-in server,
// a key window at the 568-point screen, the toasts collected) with the user centre as the
// window's screen, and the demo user's subscriptions and favourites on the server.

#include <memory>
#include <string>
#include <vector>

#include "app/discovery/usercentre/UserCenterViewController.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "server/Fault.h"
#include "tests/app/discovery/DiscoveryTest.h"
#include "tests/support/TransfersSettled.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class UserCentreTest : public DiscoveryTest {
protected:
    void TearDown() override {
        if (centre_) window_->setRootViewController(nullptr);
        centre_.reset();
        DiscoveryTest::TearDown();
    }

    void signInAs(const std::string& nickname = "演示用户") {
        signIn();
        StorageTools::saveValueWithKey("nickname", nickname);
    }
    // The first `count` interest tags of the catalogue, subscribed on the server.
    void subscribeTags(int count) {
        for (int i = 0; i < count; ++i) server_->site().userLists().subscribeTag(demo(), std::to_string(601 + i));
    }
    // The user centre on screen, once the answers its appearance asked for have come.
    std::shared_ptr<UserCenterViewController> open() {
        centre_ = platform::make<UserCenterViewController>();
        window_->setRootViewController(centre_);
        settle();
        return centre_;
    }
    // Lets every answer on its way arrive, and those the answers ask for (the clock stands still).
    static void settle() { settleTransfers(); }
    bool waitFor(const std::function<bool()>& done, double seconds = kRealTimeFailSafe) {
        return platform::RunLoop::main().runUntil(done, seconds);
    }
    std::vector<std::string> starts(const std::string& type) const {
        std::vector<std::string> values;
        for (const auto& entry : server_->requestLog().entriesOfType(type)) {
            // A request a fault answered is logged before its parameters are read.
            auto params =
                entry.params.size()
                    ? platform::Value(entry.params)
                    : platform::json::parse(entry.query.get("json").stringValue()).value_or(platform::Value());
            values.push_back(params["start"].stringValue());
        }
        return values;
    }
    std::size_t requests(const std::string& type) const { return server_->requestLog().entriesOfType(type).size(); }
    std::vector<std::string> feedIds() const {
        std::vector<std::string> ids;
        for (const auto& video : centre_->dataSource()->videoList()) ids.push_back(video->flvid().value_or(""));
        return ids;
    }

    std::shared_ptr<UserCenterViewController> centre_;
};

}  // namespace tavo::testing
