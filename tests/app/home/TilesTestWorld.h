#pragma once
// A world for the tile and channel-list tests: the services' world against the shared
// stand-in server (own home folder, manual clock, fixed device), plus a 320 × 568 key
// window, a renderer at scale 2 and the toasts the screens show.

#include <memory>
#include <string>
#include <vector>

#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"

namespace tavo::testing {

class TilesTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        platform::Screen::setHeight(568);
        window = platform::make<platform::Window>();
        window->setBackgroundColor(platform::Color::whiteColor());
        window->makeKeyAndVisible();
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast); });
    }
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        window->setHidden(true);
        window.reset();
        StandInServerTest::TearDown();
    }

    // A catalogue address as the client sees it.
    std::string address(const std::string& stored) const {
        return platform::replacingAll(stored, "{base}", server_->baseUrl());
    }
    // The `index`-th listed video of a channel, with its picture addresses made real.
    std::shared_ptr<Video> catalogueVideo(const std::string& cid, std::size_t index) const {
        const auto& catalogue = server_->site().catalogue();
        auto ids = catalogue.channelVideos(cid, "n");
        auto video = Video::videoWithDictionary(catalogue.record(ids.at(index)).dictionary());
        video->setImg(address(video->img().value_or("")));
        video->setMimg(address(video->mimg().value_or("")));
        return video;
    }
    static std::shared_ptr<Video> videoTitled(const std::string& title) {
        return Video::videoWithDictionary({{"flvid", "1"}, {"title", title}});
    }

    // Lets loopback answers reach the app (real time, briefly).
    bool waitFor(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, 10); }
    void tap(platform::Point point) {
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Began, point);
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Ended, point);
    }
    bool toasted(const std::string& text) const {
        for (const auto& toast : toasts)
            if (toast.text == text) return true;
        return false;
    }

    std::shared_ptr<platform::Window> window;
    platform::Renderer renderer{platform::Size{320, 568}, 2};
    std::vector<Toast> toasts;
};

}  // namespace tavo::testing
