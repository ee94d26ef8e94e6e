// Pictures of a topic screen's parts with the stand-in server's records and pictures, for
// docs/screenshots/topic-detail/: the headers of both topic kinds over a video row of that
// kind, a row whose video failed to play, and the row of the user's own videos with their
// upload and review states. Each is checked in every run; the pictures are written only
// when TAVO_SCREENSHOT_DIR names a folder:
//   TAVO_SCREENSHOT_DIR=docs/screenshots/topic-detail build/tests/app/topics/topics_tests --gtest_filter='TopicPartsScreenshot*'

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/records/VQTopicVideo.h"
#include "app/services/CacheTools.h"
#include "app/services/ProtocolTools.h"
#include "app/services/Video.h"
#include "app/topics/VQTopicHeaderView.h"
#include "app/topics/VQTopicLocalVideoCell.h"
#include "app/topics/VQTopicPlayer.h"
#include "app/topics/VQTopicPointView.h"
#include "app/topics/VQTopicUserListView.h"
#include "app/topics/VQTopicVideoCell.h"
#include "app/transfer/VQTopicVideoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/services/ApiRecorder.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TransfersSettled.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using namespace platform;

class TopicPartsScreenshotTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        setReachability(2);
        window = make<Window>(Rect{0, 0, 320, 568});
        window->setBackgroundColor(Color::rgb255(236, 236, 236));
        window->makeKeyAndVisible();
        table = make<TableView>(Rect{0, 0, 320, 568});
    }
    void TearDown() override {
        if (window) window->setHidden(true);
        StandInServerTest::TearDown();
    }

    std::shared_ptr<VQTopicItem> topic(const std::string& id) {
        for (const Value& entry : server_->site().catalogue().topics())
            if (entry["topic_id"].text() == id) {
                auto item = VQTopicItem::topicItemExpWithDictionary(entry);
                std::string img = item->img().value_or("");
                if (img.starts_with("{base}")) item->setImg(server_->baseUrl() + img.substr(6));
                return item;
            }
        return nullptr;
    }
    template <typename Ask>
    Value data(Ask request) {
        return firstAnswer(request, "shot").get("data");
    }
    std::vector<std::shared_ptr<Video>> videosOf(const std::string& id) {
        std::vector<std::shared_ptr<Video>> videos;
        Value list = data([&](ProtocolTools& client, const Dictionary& info) {
            client.getTopicVideolistWithStart("0", "30", id, "new", info, 1);
        });
        for (const Value& item : list.array()) videos.push_back(Video::videoWithDictionary(item.dictionary()));
        return videos;
    }
    std::shared_ptr<VQTopicVideoCell> videoRow(const std::shared_ptr<VQTopicItem>& item,
                                               const std::vector<std::shared_ptr<Video>>& videos, double y) {
        auto cell = VQTopicVideoCell::topicVideoCellWithTableView(*table);
        cell->setTopicItem(item);
        cell->reloadCellWithVideos(videos, IndexPath{0, 0}, false, table.get());
        cell->setFrame({0, y, 320, VQTopicVideoCell::getDefaultHeight()});
        window->addSubview(cell);
        return cell;
    }
    // Lets the pictures arrive from the stand-in (until `arrived` says so), then draws the screen.
    std::shared_ptr<Image> shoot(
        const std::string& name, const std::function<bool()>& arrived = [] { return true; }) {
        EXPECT_TRUE(RunLoop::main().runUntil(arrived, kRealTimeFailSafe)) << name << ": the pictures did not arrive";
        testing::settleTransfers();
        RunLoop::main().advance(2);  // the fades and the header's layout animation end
        window->layoutIfNeeded();
        Renderer renderer(Size{320, 568}, 2);
        renderer.render(std::vector<std::shared_ptr<Window>>{window});
        auto picture = renderer.snapshot();
        writeScreenshotIfAsked(*picture, name);
        return picture;
    }
    // The view's own picture has come: not the picture it shows while it loads.
    static bool shown(const std::shared_ptr<ImageView>& view, const char* placeholder = nullptr) {
        return view->image() && !view->image()->isPlaceholder() &&
               (!placeholder || view->image() != imageNamed(placeholder));
    }
    // What is drawn over the window's grey within `view`'s frame on screen.
    int drawnIn(const Image& picture, const View& view) const {
        return pixelsUnlike(picture, view.convertRectToView(view.bounds(), nullptr), Color::rgb255(236, 236, 236));
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
};

TEST_F(TopicPartsScreenshotTest, CollectTopicHeaderOverAVideoRow) {
    auto item = topic("401");
    ASSERT_TRUE(item);
    auto header = VQTopicHeaderView::headerView();
    header->setBaseUIWith(*item);
    const auto users = VQTopicUser::usersWithArray(data([](ProtocolTools& client, const Dictionary& info) {
                           client.getTopicUserListWithStart(0, 15, Value("401"), info);
                       })).value_or(std::vector<std::shared_ptr<VQTopicUser>>{});
    auto strip = VQTopicUserListView::initWithPoint({0, 0});
    strip->setUserListWith(users);
    header->addUserListViewOrPointView(strip);
    window->addSubview(header);
    auto videos = videosOf("401");
    ASSERT_FALSE(videos.empty());
    auto row = videoRow(item, videos, header->frame().maxY());
    auto picture = shoot("parts-header-collect",
                         [&] { return shown(header->banner(), "bigpic_default") && shown(row->playerView()); });
    // The banner picture arrived, the title and the participants are drawn, the row shows
    // its video's picture.
    EXPECT_GT(drawnIn(*picture, *header->banner()), 20000);
    EXPECT_EQ(header->titleLabel()->text(), item->title().value_or(""));
    ASSERT_FALSE(users.empty());
    EXPECT_GT(drawnIn(*picture, *strip), 2000);
    EXPECT_GT(drawnIn(*picture, *row->playerView()), 20000);
}

TEST_F(TopicPartsScreenshotTest, DiscussionTopicHeaderOverAVideoRow) {
    auto item = topic("402");
    ASSERT_TRUE(item);
    auto header = VQTopicHeaderView::headerView();
    header->setBaseUIWith(*item);
    header->setDescriptionOpen(true);
    const auto points = VQTopicPoint::pointsWithArray(data([](ProtocolTools& client, const Dictionary& info) {
                            client.getTopicPointListWithStart(0, 50, Value("402"), info);
                        })).value_or(std::vector<std::shared_ptr<VQTopicPoint>>{});
    // The header counts the points it is given; the stand-in's record names a partner there.
    item->setCooperate(std::to_string(points.size()));
    header->setBaseUIWith(*item);
    auto panel = VQTopicPointView::initWithPoint({0, 0});
    panel->setShowCount(3);
    panel->setPointWith(points);
    header->addUserListViewOrPointView(panel);
    window->addSubview(header);
    auto videos = videosOf("402");
    if (videos.empty()) videos = videosOf("401");
    auto row = videoRow(item, videos, header->frame().maxY());
    auto picture = shoot("parts-header-discuss",
                         [&] { return shown(header->banner(), "bigpic_default") && shown(row->playerView()); });
    // The open description and the three points shown of the list are drawn under the banner.
    EXPECT_EQ(header->titleLabel()->text(), item->title().value_or(""));
    ASSERT_GE(points.size(), 3u);
    EXPECT_GT(drawnIn(*picture, *header->descriptionBox()), 1000);
    EXPECT_GT(drawnIn(*picture, *panel), 5000);
}

TEST_F(TopicPartsScreenshotTest, VideoRowsPlayingAndFailed) {
    auto item = topic("401");
    auto videos = videosOf("401");
    ASSERT_GE(videos.size(), 2u);
    auto first = videoRow(item, videos, 0);
    first->btnVote()->sendActionsForControlEvents(ControlEventTouchUpInside);  // voted: the filled heart
    auto second = VQTopicVideoCell::topicVideoCellWithTableView(*table);
    second->setTopicItem(item);
    second->reloadCellWithVideos(videos, IndexPath{0, 1}, false, table.get());
    second->setFrame({0, 362, 320, 362});
    window->addSubview(second);
    auto player = VQTopicPlayer::topicPlayer();
    second->addSubview(player);
    player->initLoadingV();
    player->initUI();
    player->onPlayFailed(3);
    auto picture =
        shoot("parts-video-cells", [&] { return shown(first->playerView()) && shown(second->playerView()); });
    // The first row's vote went in; the second row shows the failure over its picture.
    EXPECT_GT(drawnIn(*picture, *first->playerView()), 20000);
    EXPECT_GT(drawnIn(*picture, *first->ivVote()), 10);
    EXPECT_TRUE(first->playErrorV()->isHidden());
    EXPECT_FALSE(second->playErrorV()->isHidden());
    EXPECT_EQ(second->playErrorL()->text(), "视频加载失败，轻触屏幕刷新试试");
    EXPECT_GT(drawnIn(*picture, *second->playErrorL()), 500);
}

TEST_F(TopicPartsScreenshotTest, OwnVideosWithTheirStates) {
    ASSERT_TRUE(UserDefaults::standard()->set("nickname", Value(std::string("冰淇淋爱好者"))));
    auto model = VQTopicVideoManager::sharedInstance()->managedObjectModel();
    auto cache = CacheTools::sharedCacheTools();
    VQTopicLocalVideoCell::Videos own;
    const std::pair<std::int64_t, const char*> states[] = {
        {1000, "第一次做冰淇淋"}, {41, "融化之前"}, {42, "夏天的味道"}};
    for (std::size_t i = 0; i < std::size(states); ++i) {
        auto row = make<StoreObject>(model, *model->entity(VQTopicVideo::kEntityName));
        row->setValue(VQTopicVideo::v_md5, Value("md5-" + std::to_string(i)));
        row->setValue(VQTopicVideo::status, Value(states[i].first));
        row->setValue(VQTopicVideo::subject, Value(std::string(states[i].second)));
        const std::string key = "thumb-" + std::to_string(i);
        row->setValue(VQTopicVideo::image_url, Value(key));
        cache->storeImage(Image::filled({290, 200}, 2, Color::rgb(0.95, 0.55 + 0.1 * double(i), 0.3)), key, false);
        own.push_back(row);
    }
    std::vector<std::shared_ptr<VQTopicLocalVideoCell>> rows;
    for (int shot = 0; shot < 2; ++shot) {
        auto cell = VQTopicLocalVideoCell::topicLocalVideoCellWithTableView(*table);
        cell->setFrame({0, 10 + 280.0 * shot, 320, VQTopicLocalVideoCell::getDefaultHeight()});
        window->addSubview(cell);
        cell->reloadCellWithVideos(own, IndexPath{0, 0}, table.get(),
                                   shot == 0 ? std::nullopt : std::optional<std::string>("md5-1"));
        rows.push_back(cell);
    }
    auto picture = shoot("parts-local-videos");
    // Both rows show the user's name and their videos' pictures in their scroll strip.
    for (const auto& cell : rows) {
        EXPECT_EQ(cell->userNameLabel()->text(), "冰淇淋爱好者");
        EXPECT_GT(drawnIn(*picture, *cell->contentScrollView()), 20000);
    }
}

}  // namespace
}  // namespace tavo::testing
