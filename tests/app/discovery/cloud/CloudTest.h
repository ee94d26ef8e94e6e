#pragma once
// What the tests of the favourites, nearby and cloud pages set up alike: the discovery
// world (stand-in server, key window, toasts collected), the demo user's favourites and
// cloud history emptied on the server, no local history, and a screen shown as the root
// of a navigation controller in the window.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/player/LocalPlayRecordManager.h"
#include "platform/services/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "server/catalogue/Catalogue.h"
#include "tests/app/discovery/DiscoveryTest.h"

namespace tavo::testing {

class CloudTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        clearUserLists();
        std::error_code ignored;  // absent already
        std::filesystem::remove(LocalPlayRecordManager::pathOfLocalPlayRecordFile(), ignored);
    }
    void TearDown() override {
        for (const auto& alert : platform::AlertView::activeAlerts()) alert->dismiss(false);
        navigation_.reset();
        clearUserLists();
        server_->site().locationApi().setRegion(std::string(server::LocationApi::kDefaultRegion));
        DiscoveryTest::TearDown();
    }
    void clearUserLists() {
        auto& lists = server_->site().userLists();
        lists.deleteCollections(demo(), lists.collections(demo()));
        std::vector<std::string> records;
        for (const auto& record : lists.playRecords(demo())) records.push_back(record.flvid);
        lists.deletePlayRecords(demo(), records);
    }
    // The first `count` listed videos of the catalogue, in its order.
    std::vector<std::string> catalogueVideos(std::size_t count) const {
        std::vector<std::string> ids;
        for (const char* cid : {"1", "2", "3", "4", "26", "41", "57"}) {
            for (const std::string& id : server_->site().catalogue().channelVideos(cid, "n")) {
                if (ids.size() == count) return ids;
                ids.push_back(id);
            }
        }
        return ids;
    }
    template <typename Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        navigation_ = platform::make<platform::NavigationController>(screen);
        window_->setRootViewController(navigation_);
        platform::RunLoop::main().drain();
        return screen;
    }
    // Taps the button of the dialog on screen that carries `title`.
    bool answerDialog(const std::string& title) {
        for (const auto& alert : platform::AlertView::activeAlerts()) {
            for (int i = 0; i < alert->numberOfButtons(); ++i) {
                if (alert->buttonTitleAtIndex(i) != title) continue;
                alert->dismissWithClickedButtonIndex(i, false);
                return true;
            }
        }
        return false;
    }
    static bool analyticsEvent(const std::string& name) {
        auto events = platform::Analytics::sharedInstance()->events();
        return std::any_of(events.begin(), events.end(), [&](const auto& event) { return event.name == name; });
    }
    std::size_t requestsOf(const std::string& type) const { return server_->requestLog().entriesOfType(type).size(); }
    std::vector<std::string> startsOf(const std::string& type) const {
        std::vector<std::string> starts;
        for (const auto& entry : server_->requestLog().entriesOfType(type))
            starts.push_back(entry.params.get("start").stringValue());
        return starts;
    }

    std::shared_ptr<platform::NavigationController> navigation_;
};

}  // namespace tavo::testing
