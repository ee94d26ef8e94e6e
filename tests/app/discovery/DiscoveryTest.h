#pragma once
// What the discovery tests set up alike: the client against the shared stand-in server, a
// key window at the 568-point screen, the toasts collected, and the demo user signed in on
// request (with no interest tag subscribed, whatever an earlier test left).

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class DiscoveryTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); }, nullptr);
        platform::Screen::setHeight(568);
        window_ = platform::make<platform::Window>();
        window_->makeKeyAndVisible();
        clearSubscriptions();
    }
    void TearDown() override {
        clearSubscriptions();
        StorageTools::removeValueForKey("user_hex");
        ToastPresenter::setSink(nullptr, nullptr);
        window_->setHidden(true);
        window_.reset();
        StandInServerTest::TearDown();
    }
    static std::string demo() { return server::StandInServer::demoAccount(); }
    void signIn() { StorageTools::saveValueWithKey("user_hex", server_->site().accounts().userHexOf(demo())); }
    std::vector<std::string> subscribedOnServer() { return server_->site().userLists().subscribedTags(demo()); }
    void clearSubscriptions() {
        for (const std::string& id : subscribedOnServer()) server_->site().userLists().unsubscribeTag(demo(), id);
    }
    // Waits for the event itself; the time only ends a test that would hang, and is long
    // enough that a loaded machine never reaches it.
    bool waitFor(const std::function<bool()>& done) {
        return platform::RunLoop::main().runUntil(done, kRealTimeFailSafe);
    }
    // The list picture of the catalogue's `fromEnd`-th last video, in neither of the image
    // loader's caches: it comes from the network.
    std::string uncachedPictureUrl(std::size_t fromEnd) const {
        const auto& catalogue = server_->site().catalogue();
        const auto& ids = catalogue.videoIds();
        const std::string url = platform::replacingAll(
            catalogue.record(ids.at(ids.size() - fromEnd))["mimg"].stringValue(), "{base}", server_->baseUrl());
        auto loader = platform::RemoteImageLoader::sharedInstance();
        loader->clearMemory();
        loader->diskCache().removeData(url);
        loader->diskCache().waitUntilWritten();
        return url;
    }
    bool toasted(const std::string& text) const {
        return std::find(toasts_.begin(), toasts_.end(), text) != toasts_.end();
    }

    std::shared_ptr<platform::Window> window_;
    std::vector<std::string> toasts_;
};

}  // namespace tavo::testing
