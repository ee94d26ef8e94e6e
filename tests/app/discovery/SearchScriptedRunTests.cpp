// The search screen's scripted run (docs/screenshots/search/search-run.txt) through the
// driver, against the in-process stand-in server. TAVO_SCREENSHOT_DIR=docs/screenshots/search
// refreshes the committed screenshots; otherwise they go to the test's home.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/discovery/search/VQMySubscriptionViewController.h"
#include "app/kit/AppContext.h"
#include "app/services/AccountTools.h"
#include "app/services/StorageTools.h"
#include "platform/ui/NavigationController.h"
#include "server/Site.h"
#include "server/api/SearchApi.h"
#include "tests/app/home/HomeTabWorld.h"

namespace tavo::testing {
namespace {

// Plays two scripts through the driver in the launched app and judges them mostly by what reached
// the server: the request log gives sorts, offsets and the video played, and the user lists give
// the tags. The first script starts signed out and ends signed in with two tags. The second
// carries on from that state on the interest-tag page, so the order of the two matters.
TEST_F(HomeTabTest, TheSearchRunSuggestsSearchesSortsAndPages) {
    const std::string steps = readScript("search", "search-run.txt");
    ASSERT_FALSE(steps.empty());
    ToastPresenter::setSink(nullptr);  // toasts show on screen
    // The run starts signed out and signs in on its way, as it would on a fresh home.
    StorageTools::removeValueForKey("user_hex");
    // With the account's tags removed first, those held at the end can only come from the run.
    for (const std::string& id : server_->site().userLists().subscribedTags(server::StandInServer::demoAccount()))
        server_->site().userLists().unsubscribeTag(server::StandInServer::demoAccount(), id);
    launch();
    // Lets a script switch the server off and on; `up` is inverted because the fault setting asks
    // whether it is down.
    driver_->setServerHandler([this](bool up) {
        server_->faults().setDown(!up);
        return true;
    });
    std::istringstream lines(steps);
    auto result = driver_->run(lines);
    // Taken before the assertion, which leaves the test at once on failure.
    if (!result.ok) driver_->screenshot(shotPath("search-run-failed.png"));
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message << " (screen in "
                           << shotPath("search-run-failed.png") << ")";
    std::vector<std::string> sorts;
    for (const auto& request : server_->requestLog().entriesOfType("get_search_videos"))
        sorts.push_back(request.params.get("sort").stringValue());
    ASSERT_GE(sorts.size(), 3u);
    // The search itself, the switch to the hottest, and the second page under the hottest.
    EXPECT_EQ(std::vector<std::string>(sorts.begin(), sorts.begin() + 3),
              (std::vector<std::string>{"all", "times", "times"}));
    std::vector<std::string> starts;
    for (const auto& request : server_->requestLog().entriesOfType("get_search_videos"))
        starts.push_back(request.params.get("start").stringValue());
    // Index 2 is in range because both lists are read from the same log entries and at least three
    // were asserted above.
    EXPECT_EQ(starts[2], "30") << "the pull past the first page asked for the second";
    ASSERT_GE(sorts.size(), 4u);
    EXPECT_EQ(sorts[3], "save_time") << "the swipe to the left after the hottest";
    const platform::Array cards = server_->site().searchApi().seriesMatching("美食");
    ASSERT_FALSE(cards.empty());
    // Index 1 is the second episode of the first card.
    const std::string episode = cards[0]["opera_list"].array().at(1)["flvid"].stringValue();
    const auto requests = server_->requestLog().entries();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [&](const auto& request) {
        // rfind with position 0 tests for a prefix, so whatever follows the id in the path is
        // accepted.
        return request.path.rfind("/mobile/" + episode, 0) == 0;
    })) << "the card's second episode was played";
    EXPECT_TRUE(AccountTools::isLogin()) << "the run signed in on its way";
    const std::string demo = server::StandInServer::demoAccount();
    auto held = server_->site().userLists().subscribedTags(demo);  // in the order the two requests arrived
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"601", "602"})) << "the two tags left ticked in the guide";

    // The interest-tag page shows them; one is removed there.
    const std::string tagSteps = readScript("search", "tag-page-run.txt");
    ASSERT_FALSE(tagSteps.empty());
    auto page = platform::make<VQMySubscriptionViewController>();
    // Pushed on the app's own navigation controller, so the second script acts on this page.
    AppContext::shared()->rootNavigationController()->pushViewController(page, false);
    std::istringstream tagLines(tagSteps);
    result = driver_->run(tagLines);
    if (!result.ok) driver_->screenshot(shotPath("tag-page-run-failed.png"));
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
    // Two tags were held before this script, so one removal leaves one.
    EXPECT_EQ(server_->site().userLists().subscribedTags(demo).size(), 1u) << "the first of the page's two removed";
}

}  // namespace
}  // namespace tavo::testing
