#pragma once
// What the tests of both comment lists set up alike: a key window at the 568-point screen,
// the toasts collected, one video of the first channel whose comment thread a test sets
// and tear-down puts back, and a signed-in demo user on request.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class CommentListTest : public StandInServerTest {
protected:
    enum class Pick { First, Last };

    // `pick`: which of the first channel's videos the comments are on.
    explicit CommentListTest(Pick pick) : pick_(pick) {}

    void SetUp() override {
        StandInServerTest::SetUp();
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); }, nullptr);
        platform::Screen::setHeight(568);
        window_ = platform::make<platform::Window>();
        window_->makeKeyAndVisible();
        const auto& cid = server_->site().catalogue().channels().front().dictionary().get("cid").stringValue();
        const auto videos = server_->site().catalogue().channelVideos(cid, "n");
        flvid_ = pick_ == Pick::First ? videos.front() : videos.back();
    }
    void TearDown() override {
        server_->site().commentApi().setThread(flvid_, server::CommentApi::sampleThread(flvid_, 3));
        StorageTools::removeValueForKey("user_hex");
        ToastPresenter::setSink(nullptr, nullptr);
        window_->setHidden(true);
        window_.reset();
        StandInServerTest::TearDown();
    }
    // The video's thread becomes `count` sample comments.
    void setThread(int count) {
        server_->site().commentApi().setThread(flvid_, server::CommentApi::sampleThread(flvid_, count));
    }
    void signIn() {
        StorageTools::saveValueWithKey("user_hex",
                                       server_->site().accounts().userHexOf(server::StandInServer::demoAccount()));
    }
    bool waitFor(const std::function<bool()>& done) { return waitForEvent(done); }
    bool toasted(const std::string& text) const {
        return std::find(toasts_.begin(), toasts_.end(), text) != toasts_.end();
    }

    std::shared_ptr<platform::Window> window_;
    std::string flvid_;
    std::vector<std::string> toasts_;

private:
    Pick pick_;
};

}  // namespace tavo::testing
