/*
 * Puts a recommend feed straight into the test window, without the rest of the home tab around it.
 * A test calls showFeed() first, waits with the base class's helpers and then looks at the
 * sections, the overlays and the server's request log. The section and overlay helpers read
 * through the feed member, so they must not be called before showFeed().
 */
#pragma once
// The recommend feed on its own, in the home screens' world.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HomeFeedFixtures.h"
#include "app/home/ChannelsVideosDataSource.h"
#include "app/home/RecommendViewController.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/services/Channel.h"
#include "tests/app/home/HomeScreenWorld.h"

namespace tavo::testing {

class HomeFeedTest : public HomeScreenTest {
protected:
    using Dictionary = platform::Dictionary;
    using Value = platform::Value;

    // The test lets go of the controller while the window and the server are still up.
    void TearDown() override {
        feed.reset();
        HomeScreenTest::TearDown();
    }

    // The feed as the home tab shows it: loaded, on screen, told it is shown.
    std::shared_ptr<RecommendViewController> showFeed() {
        feed = platform::make<RecommendViewController>();
        window->addSubview(feed->view());
        feed->messageOfViewIsShow(true);
        return feed;
    }

    std::vector<std::string> sectionNames() const {
        std::vector<std::string> names;
        const Value& info = feed->source()->channelInfo();
        // A source without a list yields no names at all, whereas a channel without a name yields
        // an empty one.
        for (const Value& channel : info.isArray() ? info.array() : platform::Array{})
            names.push_back(channel.objectAs<Channel>()->cname().value_or(""));
        return names;
    }
    bool showsOldFeed() const { return sectionNames() == std::vector<std::string>{feeds::kOldSection}; }
    std::size_t requestsOf(const std::string& type) const { return server_->requestLog().entriesOfType(type).size(); }
    bool hasOverlay(int tag) const { return feed->view()->viewWithTag(tag) != nullptr; }

    std::shared_ptr<RecommendViewController> feed;
};

}  // namespace tavo::testing
