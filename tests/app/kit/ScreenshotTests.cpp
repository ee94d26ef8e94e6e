// Pictures of a pulled list in each state: every run checks that each state draws where it
// should; the files for docs/screenshots/shell/ are written only when asked:
//   TAVO_SCREENSHOT_DIR=docs/screenshots/shell build/tests/app/kit/kit_tests --gtest_filter='Screenshot*'

#include "app/kit/CustomNavigationBar.h"
#include "app/kit/VQStatusView.h"
#include "platform/graphics/BundleImages.h"
#include "tests/app/kit/ShellTestWorld.h"
#include "tests/support/Screenshots.h"

namespace tavo::testing {
namespace {

using namespace platform;

constexpr double kTop = 64;  // status bar and title bar

// Rows that look like the app's video lists: a picture, a title and a count.
class VideoRows : public CountingList {
public:
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath path) override {
        static const char* const titles[] = {"城市夜景延时摄影",   "小猫第一次见到雪", "街头篮球高光时刻",
                                             "十分钟学会手冲咖啡", "海边日落航拍",     "老北京胡同漫步",
                                             "萌宠合集第二季",     "周末露营vlog"};
        static const Color tints[] = {Color::hex(0x5B8DEF), Color::hex(0xF2994A), Color::hex(0x27AE60),
                                      Color::hex(0x9B51E0), Color::hex(0x2D9CDB), Color::hex(0xEB5757)};
        auto cell = make<TableViewCell>();
        auto& content = cell->contentView();
        auto thumb = make<View>(Rect{10, 8, 96, 54});
        thumb->setBackgroundColor(tints[path.row % 6]);
        thumb->setCornerRadius(4);
        content->addSubview(thumb);
        auto title = make<Label>(Rect{116, 12, 194, 20});
        title->setText(titles[path.row % 8]);
        title->setFont(Font::systemFont(15));
        title->setTextColor(Color::white(0.13));
        content->addSubview(title);
        auto count = make<Label>(Rect{116, 40, 194, 16});
        count->setText(std::to_string(1200 + path.row * 317) + " 次播放");
        count->setFont(Font::systemFont(12));
        count->setTextColor(Color::white(0.6));
        content->addSubview(count);
        auto line = make<View>(Rect{10, 69.5, 310, 0.5});
        line->setBackgroundColor(Color::white(0.88));
        content->addSubview(line);
        return cell;
    }
};

class ScreenshotTests : public ShellTestWorld {
protected:
    void SetUp() override {
        ShellTestWorld::SetUp();
        auto statusBar = make<View>(Rect{0, 0, 320, 20});
        statusBar->setBackgroundColor(Color::rgb(0.09, 0.62, 0.93));
        window->addSubview(statusBar);
        auto bar = CustomNavigationBar::initWithFrame({0, 20, 320, 44});
        bar->setNormalImage(imageNamed("actionbar_ic_back_normal"), imageNamed("actionbar_ic_back_pressed"), "left",
                            nullptr, nullptr);
        auto title = make<Label>(Rect{0, 0, 160, 44});
        title->setText("热门视频");
        title->setFont(Font::boldSystemFont(18));
        title->setTextColor(Color::whiteColor());
        title->setTextAlignment(TextAlignment::Center);
        bar->setTitleView(title);
        window->addSubview(bar);

        list = make<VideoRows>();
        list->rows = 12;
        list->view()->setFrame({0, kTop, 320, 568 - kTop});
        list->setViewHeight(568 - kTop);
        list->tableView()->setRowHeight(70);
        list->tableView()->setBackgroundColor(Color::whiteColor());
        list->view()->setBackgroundColor(Color::white(0.96));
        list->tableView()->setDataSource(list);
        list->tableView()->reloadData();
        window->insertSubview(list->view(), 0);
    }
    // The frame as it is now (written as NAME.png when screenshots are asked for), and how
    // much of `area` is drawn over the list's grey.
    int shoot(const std::string& name, const Rect& area) {
        auto image = frame();
        writeScreenshotIfAsked(*image, name);
        return pixelsUnlike(*image, area, Color::white(0.96));
    }
    std::shared_ptr<VQStatusView> statusOverList() {
        auto status = VQStatusView::statusViewWithFrame(list->view()->bounds());
        list->view()->addSubview(status);
        return status;
    }
};

// A band of the list: the header pulled into view above the rows, or the footer below them.
Rect band(double top, double height) { return Rect{0, top, 320, height}; }

TEST_F(ScreenshotTests, PulledListStates) {
    pullUntil(-40, {160, 150});
    EXPECT_GT(shoot("01-pulling", band(kTop, 40)), 100) << "the header shows as it is pulled";
    keepPullingUntil(-75);
    settle(0);
    clock->advance(0.3);
    EXPECT_GT(shoot("02-release-to-refresh", band(kTop, 75)), 100);
    release();
    settle(1.2);
    clock->advance(0.25);  // a quarter turn of the spinner
    EXPECT_GT(shoot("03-refreshing", band(kTop, 60)), 100) << "the spinner and its text";
    list->finishRefreshData();
    settle(1);

    list->hasMore = true;
    double end = list->tableView()->contentSize().height - (568 - kTop);
    pullUntil(end + 70, {160, 500});
    release();
    settle(1.2);
    clock->advance(0.5);
    EXPECT_GT(shoot("04-loading-more", band(568 - 70, 70)), 100) << "the footer under the last row";
}

TEST_F(ScreenshotTests, StatusOverlayStates) {
    // Each state changes what the list area shows.
    auto differing = [](const Image& a, const Image& b) {
        int count = 0;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x) {
                const Color p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue) > 0.3) ++count;
            }
        return count;
    };
    auto before = frame();
    auto status = statusOverList();
    status->setLoadingViewHidden(false);
    clock->advance(0.2);
    shoot("05-status-loading", band(kTop, 568 - kTop));
    auto loading = frame();
    EXPECT_GT(differing(*before, *loading), 100);
    status->setNoContentViewHidden(false);
    shoot("06-status-no-content", band(kTop, 568 - kTop));
    auto noContent = frame();
    EXPECT_GT(differing(*loading, *noContent), 100);
    status->setNoNetworkViewHidden(false);
    shoot("07-status-no-network", band(kTop, 568 - kTop));
    EXPECT_GT(differing(*noContent, *frame()), 100);
}

}  // namespace
}  // namespace tavo::testing
