// The scripted runs of the favourites, nearby and cloud-play pages
// (docs/screenshots/user-centre/cloud-*.txt) through the driver, in the whole client against
// the in-process stand-in server. A script opens a page with "open favourites", "open
// nearby" or "open cloud" (as the user-centre rows and the home tab's cloud button do),
// and checks what a screenshot cannot show with "expect ...". TAVO_SCREENSHOT_DIR=
// docs/screenshots/user-centre refreshes the committed screenshots.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/discovery/cloud/CloudVideoViewController.h"
#include "app/discovery/nearby/VQNearByThingsViewController.h"
#include "app/discovery/favourites/VQVideoFavoriteViewController.h"
#include "app/kit/AppContext.h"
#include "app/player/LocalPlayRecordManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Video.h"
#include "app/services/StorageTools.h"
#include "platform/ui/TableView.h"
#include "server/Site.h"
#include "tests/app/home/HomeTabWorld.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Array;

class CloudRunTest : public HomeTabTest {
protected:
    void SetUp() override {
        HomeTabTest::SetUp();
        auto& lists = server_->site().userLists();
        lists.deleteCollections(demo(), lists.collections(demo()));
        std::vector<std::string> held;
        for (const auto& record : lists.playRecords(demo())) held.push_back(record.flvid);
        lists.deletePlayRecords(demo(), held);
    }
    void TearDown() override {
        server_->site().locationApi().setRegion(std::string(server::LocationApi::kDefaultRegion));
        HomeTabTest::TearDown();
    }
    static std::string demo() { return server::StandInServer::demoAccount(); }
    std::vector<std::string> videos(const char* cid, std::size_t count) const {
        auto ids = server_->site().catalogue().channelVideos(cid, "n");
        ids.resize(std::min(ids.size(), count));
        return ids;
    }
    void push(const std::shared_ptr<platform::ViewController>& screen) {
        AppContext::shared()->rootNavigationController()->pushViewController(screen, true);
    }
    // The list of the screen on top, scrolled to its last row, as a user's flicks would.
    void scrollToBottom() {
        auto top = AppContext::shared()->rootNavigationController()->topViewController();
        ASSERT_TRUE(top);
        auto table = firstTable(*top->view());
        ASSERT_TRUE(table);
        double bottom = std::max(0.0, table->contentSize().height - table->bounds().height());
        table->setContentOffset({0, bottom}, false);
    }
    static std::shared_ptr<platform::TableView> firstTable(platform::View& view) {
        for (const auto& child : view.subviews()) {
            if (auto table = std::dynamic_pointer_cast<platform::TableView>(child)) return table;
            if (auto found = firstTable(*child)) return found;
        }
        return nullptr;
    }
    // The script's own lines.
    std::function<void()> step(const std::string& line) {
        if (line == "open favourites") return [this] { push(platform::make<VQVideoFavoriteViewController>()); };
        if (line == "open nearby")
            return [this] { push(VQNearByThingsViewController::initWithUserCenterLocate("北京市")); };
        if (line == "open cloud") return [this] { push(platform::make<CloudVideoViewController>()); };
        if (line == "scroll to bottom") return [this] { scrollToBottom(); };
        if (line == "region unknown") return [this] { server_->site().locationApi().setRegion(std::nullopt); };
        if (line == "collect favourites") return [this] { collectFavourites(); };
        if (line == "forget the device's history")
            return [] { std::filesystem::remove(LocalPlayRecordManager::pathOfLocalPlayRecordFile()); };
        if (line == "note history requests") return [this] { historyRequests_ = historyRequests(); };
        if (line == "expect history asked again")
            return [this] { EXPECT_GT(historyRequests(), historyRequests_) << "the history reloaded on return"; };
        if (line.rfind("expect position at least ", 0) == 0) {
            double seconds = std::stod(line.substr(25));
            return [this, seconds] {
                auto engine = VideoPlayer::sharedInstance();
                // The position is taken at the player's first tick once the video plays.
                for (const RealTimeFailSafe failSafe; engine->currentPlaybackTime() < seconds && !failSafe.over();) {
                    driver_->advance(0.25);
                    platform::RunLoop::main().runUntil([&] { return engine->currentPlaybackTime() >= seconds; }, 0.25);
                }
                EXPECT_EQ(engine->state(), VideoPlayer::kPlaying);
                EXPECT_GE(engine->currentPlaybackTime(), seconds) << "resumed where it stopped";
            };
        }
        return nullptr;
    }
    // 35 favourites of the demo user, newest first: three of the originals (a channel of
    // portrait list pictures), then channel 1's and channel 4's.
    void collectFavourites() {
        auto ids = videos("Tavo", 3);
        for (const std::string& id : videos("1", 23)) ids.push_back(id);
        for (const std::string& id : videos("4", 9)) ids.push_back(id);
        server_->site().userLists().addCollections(demo(), std::vector<std::string>(ids.rbegin(), ids.rend()));
    }
    std::size_t historyRequests() const { return server_->requestLog().entriesOfType("get_record_videos").size(); }
    void run(const std::string& script) {
        const std::string steps = readScript("user-centre", script);
        ASSERT_FALSE(steps.empty());
        runDriverScript(
            steps, [this](const std::string& line) { return step(line); }, script + "-failed.png");
    }

    std::size_t historyRequests_ = 0;
};

TEST_F(CloudRunTest, FavouritesArePagedPlayedAndOneIsRemoved) {
    ToastPresenter::setSink(nullptr);  // toasts show on screen
    StorageTools::saveValueWithKey("user_hex", server_->site().accounts().userHexOf(demo()));
    ASSERT_TRUE(launchToHome());
    run("cloud-favourites-run.txt");
    EXPECT_EQ(server_->site().userLists().collections(demo()).size(), 34u) << "one removed";
    std::vector<std::string> starts;
    for (const auto& entry : server_->requestLog().entriesOfType("get_collect_videos"))
        starts.push_back(entry.params.get("start").stringValue());
    EXPECT_NE(std::find(starts.begin(), starts.end(), "30"), starts.end()) << "the second page was asked";
}

TEST_F(CloudRunTest, NearbyShowsAKnownRegionThenOneTheSiteCannotTell) {
    ToastPresenter::setSink(nullptr);
    StorageTools::removeValueForKey("firstEnterNearByThingsVC");
    ASSERT_TRUE(launchToHome());
    run("cloud-nearby-run.txt");
}

TEST_F(CloudRunTest, ThePlayHistoryResumesAVideoWhereItStoppedAndTheOnDemandListShows) {
    ToastPresenter::setSink(nullptr);
    auto ids = videos("2", 5);
    std::vector<server::UserLists::PlayRecord> records;
    // Oldest first: the first id ends newest, at the top left; it stopped at 5 s. The
    // positions fall before, within and past the ends of the videos (20 s, 44 s, 8 s, 44 s
    // and 65 s long), so every kind of caption shows.
    const char* positions[] = {"5", "30", "3601", "12", "20"};
    for (std::size_t i = ids.size(); i-- > 0;) records.push_back({ids[i], positions[i], ""});
    server_->site().userLists().addPlayRecords(demo(), records);
    StorageTools::saveValueWithKey("user_hex", server_->site().accounts().userHexOf(demo()));
    ASSERT_TRUE(launchToHome());
    run("cloud-history-run.txt");
}

TEST_F(CloudRunTest, SignedOutTheHistoryIsTheDeviceOwnUnderTheSignInPrompt) {
    ToastPresenter::setSink(nullptr);
    StorageTools::removeValueForKey("user_hex");
    ASSERT_TRUE(launchToHome());
    Array records;
    for (const std::string& id : videos("3", 3)) {
        auto video = Video::videoWithDictionary(server_->site().catalogue().record(id).dictionary());
        // The catalogue keeps its addresses under "{base}", which the server fills when it answers.
        video->setMimg(platform::replacingAll(video->mimg().value_or(""), "{base}", server_->baseUrl()));
        // Past the end of the 8-second video, within the others (20 s long).
        records.emplace_back(LocalPlayRecordManager::dictOfVideo(*video, 18));
    }
    LocalPlayRecordManager::sharedInstance()->addLocalPlayRecordWith(records);
    run("cloud-signed-out-run.txt");
}

}  // namespace
}  // namespace tavo::testing
