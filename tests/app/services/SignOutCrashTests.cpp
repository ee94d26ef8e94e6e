// A sign-out killed with SIGKILL at any of its writes leaves the user wholly signed in or
// wholly signed out: never signed in without a name, never half the keys gone. The
// sign-out runs in a process of its own (services_signout_child), killed before and after
// each rename that puts a settings file in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/services/ServiceKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/services/ServicesTestWorld.h"
#include "tests/support/ChildProcess.h"

namespace tavo::testing {
namespace {

using platform::Value;

class SignOutCrashTest : public ServicesTest {
protected:
    std::filesystem::path childHome() const { return home_ / "child"; }
    std::filesystem::path settingsFile() const {
        return childHome() / "Library" / "Preferences" / platform::UserDefaults::standard()->filePath().filename();
    }
    // Runs the child to its end or its kill; true when SIGKILL ended it.
    bool signOutKilledAt(int call, const char* moment) {
        ChildEnd end = runToEnd(paths::kSignOutChild, {childHome().string(), std::to_string(call), moment});
        EXPECT_TRUE(end.started);
        EXPECT_TRUE(end.killed() || end.exitStatus == 0) << end.exitStatus << " " << end.signal;
        return end.killed();
    }
};

TEST_F(SignOutCrashTest, AKillAtAnyWriteOfASignOutLeavesTheUserWhollyInOrWhollyOut) {
    struct Case {
        const char* name;
        bool outside;  // signed in through an outside service: "userid" goes too
    };
    const Case cases[] = {{"site account", false}, {"outside service", true}};
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, Value>> signedIn{
            {"userid", "zhang@tavo"}, {"nickname", "小张"},  {"ufaceurl", "http://127.0.0.1/face.jpg"},
            {"user_hex", "a1b2c3"},   {"username", "zhang"}, {"login_time", Value(1'800'000'000LL)},
            {"token", "old-token"},   {"photo", "p.jpg"}};
        if (c.outside) signedIn.emplace_back("outerLogin", "qq");
        // What stays after a whole sign-out.
        std::vector<std::string> kept{"login_time"};
        if (!c.outside) kept.push_back("userid");
        for (const char* moment : {"before", "after"}) {
            for (int call = 1;; ++call) {
                SCOPED_TRACE(std::string(c.name) + ", killed " + moment + " write " + std::to_string(call));
                std::filesystem::remove_all(childHome());
                std::filesystem::create_directories(settingsFile().parent_path());
                {
                    platform::UserDefaults defaults(settingsFile());
                    for (const auto& [key, value] : signedIn) ASSERT_TRUE(defaults.set(key, value));
                }
                const bool killed = signOutKilledAt(call, moment);
                platform::UserDefaults after(settingsFile());  // as the next launch reads it
                std::size_t present = 0;
                for (const auto& [key, value] : signedIn) present += after.object(key) == value;
                const bool whollyIn = present == signedIn.size();
                bool whollyOut = true;
                for (const auto& [key, value] : signedIn) {
                    const bool stays = std::find(kept.begin(), kept.end(), key) != kept.end();
                    whollyOut = whollyOut && (after.object(key) == (stays ? value : Value()));
                }
                EXPECT_TRUE(whollyIn || whollyOut) << present << " of " << signedIn.size() << " keys kept";
                if (!killed) {
                    EXPECT_TRUE(whollyOut) << "a sign-out that ran to its end";
                    break;
                }
                ASSERT_LT(call, 40) << "a sign-out of that many writes";
            }
        }
    }
}

}  // namespace
}  // namespace tavo::testing
