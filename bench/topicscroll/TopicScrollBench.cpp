// Scrolling a topic's table of 200 video rows at scale 2 while the inline topic player
// plays in the row nearest the top, against the same table with the player hidden, both in
// this run and interleaved. Each frame moves a list 20 points, moves the player into the
// row nearest the top when that row changed (as the auto-play manager does after a
// scroll), brings the next video picture and slider tick, lays the list out and draws it.
// The pictures are seeded into the image loader's memory cache, so no network is touched.
// Last line: topicscroll ours=<ms> baseline=<ms> ratio=<ours/baseline> unit=ms

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/services/Video.h"
#include "app/topics/VQTopicPlayer.h"
#include "app/topics/VQTopicVideoCell.h"
#include "bench/FrameTimes.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace tavo;

namespace {

constexpr double kStep = 20;  // points per frame
constexpr int kRows = 200;
constexpr int kPictureCount = 24;

std::string posterAddress(int i) {
    return "http://127.0.0.1:9/pic/poster" + std::to_string(i % kPictureCount) + ".jpg";
}
std::string avatarAddress(int i) { return "http://127.0.0.1:9/pic/face" + std::to_string(i % 8) + ".jpg"; }

void seedPictures() {
    auto& cache = RemoteImageLoader::sharedInstance()->memoryCache();
    for (int i = 0; i < kPictureCount; ++i)
        cache.setImage(Image::filled({302, 225}, 1, Color::rgb(0.25 + 0.02 * i, 0.5, 0.7)), posterAddress(i));
    for (int i = 0; i < 8; ++i)
        cache.setImage(Image::filled({36, 36}, 1, Color::rgb(0.8, 0.5, 0.3 + 0.05 * i)), avatarAddress(i));
}

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Rows() : topic_(VQTopicItem::topicItemWithOnlyIdAndType({{"topic_id", "401"}, {"topic_type", "1"}})) {
        for (int i = 0; i < kRows; ++i)
            videos_.push_back(Video::videoWithDictionary(
                {{"flvid", std::to_string(i)},
                 {"title", "夏天的第一支冰淇淋：第" + std::to_string(i) + "段，慢慢融化的午后"},
                 {"nickname", "拍客" + std::to_string(i % 13)},
                 {"photo", avatarAddress(i)},
                 {"mimg", posterAddress(i)},
                 {"votes", std::to_string(i * 7)},
                 {"comment", std::to_string(i * 3)},
                 {"times", std::to_string(1000 + i * 37)},
                 {"upload_time", "1799990000"},
                 {"server_time", "1800000000"}}));
    }
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return videos_.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath path) override {
        auto cell = VQTopicVideoCell::topicVideoCellWithTableView(table);
        cell->setTopicItem(topic_);
        cell->reloadCellWithVideos(videos_, path, false, &table);
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, IndexPath) override { return VQTopicVideoCell::getDefaultHeight(); }

private:
    std::shared_ptr<VQTopicItem> topic_;
    std::vector<std::shared_ptr<Video>> videos_;
};

// One list on its own window, scrolled a step per frame, top to bottom and round again.
class ScrollingList {
public:
    explicit ScrollingList(bool withPlayer) : rows_(std::make_shared<Rows>()), renderer_(Size{320, 568}, 2) {
        window_ = make<Window>(Rect{0, 0, 320, 568});
        window_->setBackgroundColor(Color::rgb255(236, 236, 236));
        table_ = make<TableView>(Rect{0, 0, 320, 568}, TableViewStyle::Plain);
        table_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
        table_->setDataSource(rows_);
        table_->setDelegate(rows_);
        window_->addSubview(table_);
        table_->reloadData();
        table_->layoutIfNeeded();
        player_ = VQTopicPlayer::topicPlayer();
        player_->initLoadingV();
        player_->initUI();
        player_->setHidden(!withPlayer);
        // What the engine's surface shows: the next video picture on every frame.
        picture_ = make<ImageView>(Rect{0, 0, VQTopicPlayer::kWidth, VQTopicPlayer::kHeight});
        picture_->setBackgroundColor(Color::black());
        player_->insertSubview(picture_, 0);
        pictures_ = {Image::filled({302, 225}, 2, Color::rgb(0.1, 0.3, 0.2)),
                     Image::filled({302, 225}, 2, Color::rgb(0.2, 0.1, 0.3))};
    }

    void frame() {
        offset_ += kStep;
        if (offset_ > table_->contentSize().height - table_->bounds().height()) offset_ = 0;
        table_->setContentOffset({0, offset_});
        table_->layoutIfNeeded();
        hostInTopRow();
        picture_->setImage(pictures_[++tick_ % 2]);
        player_->slider()->setValue(static_cast<double>(tick_ % 100) / 100);
        player_->slider()->setCacheValue(static_cast<float>((tick_ + 20) % 100) / 100);
        renderer_.render(std::vector<std::shared_ptr<Window>>{window_});
    }

private:
    void hostInTopRow() {
        for (const auto& cell : table_->visibleCells()) {
            auto row = objectCast<VQTopicVideoCell>(cell);
            if (!row || row->frame().y() - offset_ < 0) continue;
            if (player_->superview() != row) {
                row->addSubview(player_);
                row->playBtn()->setHidden(true);
            }
            return;
        }
    }

    std::shared_ptr<Rows> rows_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<TableView> table_;
    std::shared_ptr<VQTopicPlayer> player_;
    std::shared_ptr<ImageView> picture_;
    std::vector<std::shared_ptr<Image>> pictures_;
    Renderer renderer_;
    double offset_ = 0;
    int tick_ = 0;
};

}  // namespace

int main() {
    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tavo-bench-topicscroll-" + std::to_string(::getpid()));
    paths::setHome(home);
    Screen::setHeight(568);
    seedPictures();
    {
        ScrollingList playing(true), hidden(false);
        auto [ours, baseline] =
            bench::interleavedMedians([&] { playing.frame(); }, [&] { hidden.frame(); }, 40, 5, 120);
        std::printf("player playing: %.3f ms per frame\n", ours);
        std::printf("player hidden: %.3f ms per frame\n", baseline);
        std::printf("topicscroll ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", ours, baseline, ours / baseline);
    }
    RunLoop::main().reset();
    std::error_code error;
    std::filesystem::remove_all(home, error);
    return 0;
}
