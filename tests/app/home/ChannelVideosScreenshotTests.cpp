// A channel's list under the home tab's title bar, landscape and portrait tiles: every run
// checks that the rows come with their pictures and draw; the files for docs/screenshots/home/
// are written only when TAVO_SCREENSHOT_DIR names a folder:
//   TAVO_SCREENSHOT_DIR=docs/screenshots/home build/tests/app/home/home_tests --gtest_filter='ChannelVideosScreenshot*'

#include "app/home/ChannelsVideosViewController.h"
#include "app/kit/CustomNavigationBar.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/kit/tiles/VideoItemView.h"
#include "app/services/Channel.h"
#include "tests/app/home/TilesTestWorld.h"
#include "tests/support/Screenshots.h"

namespace tavo::testing {
namespace {

using namespace platform;

// 20 points of status bar and 44 of title bar, which leaves 568 - 64 = 504 for the list.
constexpr double kListTop = 64;  // status bar and title bar

// shootChannel() does all the work; the tests differ only in channel and tile shape.
class ChannelVideosScreenshotTest : public TilesTest {
protected:
    void SetUp() override { TilesTest::SetUp(); }
    // Guarded because a test may end before a screen was made.
    void TearDown() override {
        if (screen) screen->view()->removeFromSuperview();
        screen.reset();
        TilesTest::TearDown();
    }

    // Builds the page, waits for rows and then pictures, and only then draws. A failed ASSERT
    // leaves just this function, so a test should call it last.
    void shootChannel(const std::string& cid, const std::string& name, const std::string& portrait,
                      const std::string& file) {
        auto statusBar = make<View>(Rect{0, 0, 320, 20});
        statusBar->setBackgroundColor(Color::rgb(0.09, 0.62, 0.93));
        window->addSubview(statusBar);
        screen = make<ChannelsVideosViewController>();
        screen->setChannel(
            Channel::channelWithDictionary({{"cid", cid}, {"cname", name}, {"is_img_portrait", portrait}}));
        auto bar = CustomNavigationBar::initWithFrame({0, 20, 320, 44});
        bar->setBackgroundColor(Color::whiteColor());
        // Asked for after setChannel(), since the title shows the channel's name.
        bar->setTitleView(screen->customNavigationBarTitleView());
        window->addSubview(bar);
        auto& list = screen->view();
        // Index 0 puts the list behind both bars, although it is added last.
        window->insertSubview(list, 0);
        ASSERT_TRUE(waitFor([&] { return !screen->refreshReloading(); }));
        list->setFrame({0, kListTop, 320, 568 - kListTop});
        screen->setViewHeight(568 - kListTop);
        // Lays the rows out for the new height, so that visibleCells() below is up to date.
        screen->tableView()->layoutIfNeeded();
        // This also keeps the picture wait from passing on an empty table.
        ASSERT_GE(screen->tableView()->visibleCells().size(), 2u) << "the channel's rows fill the screen";
        // Every picture on screen, then past the fade.
        ASSERT_TRUE(waitFor([&] {
            for (const auto& cell : screen->tableView()->visibleCells()) {
                auto row = std::dynamic_pointer_cast<VideoCell>(cell);
                for (std::uint32_t i = 0; row && i < row->itemCount(); ++i) {
                    auto tile = row->tileAt(i);
                    // One tile still on its placeholder keeps the wait going, so a picture that
                    // never loads fails the test.
                    if (tile->icon()->image() == tile->placeholderImage()) return false;
                }
            }
            return true;
        }));
        RunLoop::main().advance(1.5);
        shoot(file);
        const auto picture = renderer.snapshot();
        ASSERT_TRUE(picture);
        // 320 * 200 is 64,000 pixels that are not white; an empty white list would not reach it.
        EXPECT_GT(pixelsUnlike(*picture, {0, kListTop, 320, 568 - kListTop}, Color::whiteColor()), 320 * 200)
            << "tiles with their pictures cover the list";
    }

    std::shared_ptr<ChannelsVideosViewController> screen;
};

// Portrait flag "1" gives landscape tiles, "2" in the next test portrait ones.
TEST_F(ChannelVideosScreenshotTest, LandscapeTiles) { shootChannel("3", "原创", "1", "channel-landscape"); }

TEST_F(ChannelVideosScreenshotTest, PortraitTiles) { shootChannel("35", "电视剧", "2", "channel-portrait"); }

}  // namespace
}  // namespace tavo::testing
