// Scrolling a channel's list of video tiles from top to bottom, frame by frame, through
// the headless renderer at scale 2: the table, its data source and its reused rows of
// tiles as the channel list builds them. Each frame moves the list 20 points, lays it out
// and draws it; the median frame counts. The pictures are seeded into the image loader's
// memory cache, so the run touches no network. The same scroll over 100 rows is the
// baseline: a list that costs the same per frame at 1,000 rows (2,000 videos) as at 100
// does only the work of the rows on screen.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/home/ChannelsVideosDataSource.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/services/Channel.h"
#include "app/services/Video.h"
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

constexpr double kStep = 20;       // points per frame
constexpr int kPictureCount = 24;  // distinct pictures, as a page of a channel has

const char* const kTitles[] = {"城市夜景延时摄影合集第一季精选", "小猫第一次见到雪", "周末厨房：十分钟早餐",
                               "街头篮球精彩集锦之不可思议的扣篮", "海边日落"};

std::string pictureAddress(int i) { return "http://127.0.0.1:9/pic/tile" + std::to_string(i % kPictureCount) + ".jpg"; }

void seedPictures() {
    auto& cache = RemoteImageLoader::sharedInstance()->memoryCache();
    for (int i = 0; i < kPictureCount; ++i)
        cache.setImage(Image::filled({320, 180}, 1, Color::rgb(0.2 + 0.03 * i, 0.45, 0.75)), pictureAddress(i));
}

// Adds the milliseconds of each frame of one scroll over `rows` rows of two tiles.
void scroll(int rows, std::vector<double>& frameMs) {
    auto channel = Channel::channelWithDictionary({{"cid", "1"}, {"cname", "娱乐"}, {"is_img_portrait", "1"}});
    auto source = ChannelsVideosDataSource::init();
    source->setChannelInfo(Value(channel));
    Array videos;
    for (int i = 0; i < rows * 2; ++i) {
        Dictionary item{{"flvid", std::to_string(i)}, {"title", kTitles[i % 5]}, {"mimg", pictureAddress(i)}};
        if (i % 7 == 3) item.set("update_info", "更新至第" + std::to_string(i) + "集");
        videos.emplace_back(Video::videoWithDictionary(item));
    }
    source->setDataArray(std::move(videos));

    auto window = make<Window>(Rect{0, 0, 320, 568});
    window->setBackgroundColor(Color::whiteColor());
    auto table = make<TableView>(Rect{0, 0, 320, 568}, TableViewStyle::Plain);
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setDataSource(source);
    table->setDelegate(source);
    window->addSubview(table);
    table->reloadData();
    Renderer renderer(Size{320, 568}, 2);
    std::vector<std::shared_ptr<Window>> windows{window};

    double end = table->contentSize().height - table->bounds().height();
    for (double y = 0; y <= end; y += kStep) {
        auto t0 = std::chrono::steady_clock::now();
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
        renderer.render(windows);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
}

// The median, which a busy machine's stray slow frames do not move.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tavo-bench-scroll-" + std::to_string(::getpid()));
    paths::setHome(home);
    Screen::setHeight(568);
    seedPictures();
    std::vector<double> warmUp, shortList, longList;
    scroll(20, warmUp);  // the fonts and the picture cache
    // The short list before and after the long one, so both see the same machine.
    scroll(100, shortList);
    scroll(1000, longList);
    scroll(100, shortList);
    double baseline = median(shortList);
    double ours = median(longList);
    std::printf("100 rows: %.3f ms per frame (median of %zu frames)\n", baseline, shortList.size());
    std::printf("1000 rows: %.3f ms per frame (median of %zu frames)\n", ours, longList.size());
    std::printf("scroll ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", ours, baseline, ours / baseline);
    RunLoop::main().reset();
    std::error_code error;
    std::filesystem::remove_all(home, error);
    return 0;
}
