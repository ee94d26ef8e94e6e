#pragma once
// The recommend feed on its own: a headless window on the manual clock, the in-process
// stand-in server as its peer, toasts caught.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HomeFeedFixtures.h"
#include "app/home/ChannelsVideosDataSource.h"
#include "app/home/RecommendViewController.h"
#include "app/services/Channel.h"
#include "app/services/ToastPresenter.h"
#include "app/shell/LoadingViewUtil.h"
#include "app/shell/VQLoadingFailView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/app/services/StandInPeer.h"

namespace tavo::testing {

class HomeFeedTest : public StandInServerTest {
protected:
    using Dictionary = platform::Dictionary;
    using Value = platform::Value;

    void SetUp() override {
        StandInServerTest::SetUp();
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast.text); });
        platform::Screen::setHeight(568);
        window = platform::make<platform::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        feed.reset();
        window->setHidden(true);
        window.reset();
        ToastPresenter::setSink(nullptr);
        platform::Application::shared().resetForTesting();
        StandInServerTest::TearDown();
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
        for (const Value& channel : info.isArray() ? info.array() : platform::Array{})
            names.push_back(channel.objectAs<Channel>()->cname().value_or(""));
        return names;
    }
    bool showsOldFeed() const { return sectionNames() == std::vector<std::string>{feeds::kOldSection}; }
    std::size_t requestsOf(const std::string& type) const { return server_->requestLog().entriesOfType(type).size(); }
    // Lets loopback answers reach the app (real time, briefly).
    bool waitUntil(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 10); }
    bool hasOverlay(int tag) const { return feed->view()->viewWithTag(tag) != nullptr; }
    bool sawToast(const std::string& text) const {
        return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
    }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<RecommendViewController> feed;
    std::vector<std::string> toasts;
};

}  // namespace tavo::testing
