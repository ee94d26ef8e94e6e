// The navigator grid: layout, bundle and downloaded icons, icon addresses, selection.

#include <gtest/gtest.h>

#include "app/home/ChannelItemView.h"
#include "app/home/HomeKeys.h"
#include "app/home/ChannelListManager.h"
#include "app/home/ChannelView.h"
#include "app/services/StorageTools.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/RemoteImageLoader.h"
#include "tests/app/home/ChannelTestWorld.h"

namespace tavo::testing {
namespace {

using platform::ControlStateHighlighted;
using platform::ControlStateNormal;
using platform::ControlStateSelected;
using platform::imageNamed;

// Keeps every reported index in order, repeats included, so a test can tell one touch from two.
class RecordingChannelDelegate : public ChannelViewDelegate {
public:
    void selectedAtIndex(ChannelView& view, std::uint32_t index) override { picks.push_back(index); }
    std::vector<std::uint32_t> picks;
};

// Sets only the id, which decides the icon, and the name, which becomes the label.
std::shared_ptr<Channel> channelOf(const std::string& cid, const std::string& cname) {
    auto channel = platform::make<Channel>();
    channel->setCid(cid);
    channel->setCname(cname);
    return channel;
}

// Tests put a grid in the window with showGrid() and then look at its items through item() and
// selectedItems(). Both read the shared grid, so showGrid() has to come first.
class ChannelViewTest : public ChannelTestWorld {
protected:
    // The grid as the home tab shows it, under a 64-point title bar.
    std::shared_ptr<ChannelView> showGrid(const ChannelListManager::Channels& channels) {
        grid = ChannelView::initWithFrame({0, 64, 320, 400}, channels);
        window->addSubview(grid);
        return grid;
    }
    // Item tags are the index plus one, so entry 0 has tag 1. Zero is avoided because it is the
    // tag of views that were never given one.
    std::shared_ptr<ChannelItemView> item(std::size_t index) const {
        return platform::objectCast<ChannelItemView>(grid->scrollView()->viewWithTag(static_cast<int>(index) + 1));
    }
    // An item counts only when the item, its button and its label all agree, so one that was only
    // partly switched is missing from the result.
    std::vector<std::size_t> selectedItems() const {
        std::vector<std::size_t> selected;
        for (std::size_t j = 0; j < grid->channelCount(); ++j)
            if (item(j)->isSeleted() && item(j)->iconBtn()->isSelected() && item(j)->titleLabel()->isHighlighted())
                selected.push_back(j);
        return selected;
    }
    // An icon address needs both values. Call this before showGrid(), so that the grid finds them
    // when it is built.
    void storeIconLocation(const std::string& url, const std::string& version) {
        StorageTools::saveValueWithKey(home::kIconUrlKey, url);
        StorageTools::saveValueWithKey(home::kIconVersionKey, version);
    }

    std::shared_ptr<ChannelView> grid;
};

TEST_F(ChannelViewTest, FreshInstallGridHasHomeAndTheElevenBuiltIns) {
    // Offline, so the list is the built-in one: home plus eleven channels.
    setReachability(0);
    showGrid(ChannelListManager::sharedManager()->getChannelList());
    EXPECT_EQ(grid->channelCount(), 12u);
    EXPECT_EQ(item(0)->titleLabel()->text(), "首页");
    EXPECT_EQ(item(11)->titleLabel()->text(), "动漫");
    EXPECT_EQ(item(0)->iconBtn()->imageForState(ControlStateNormal), imageNamed("navigator_ic_home_normal"));
    EXPECT_EQ(item(11)->iconBtn()->imageForState(ControlStateSelected), imageNamed("navigator_ic_cartoon_pressed"));
    // Twelve items make three rows of 86 points, plus 20: 278.
    EXPECT_EQ(grid->scrollView()->contentSize().height, 3 * 86 + 20);
    EXPECT_EQ(grid->backgroundColor(), platform::Color::rgb255(45, 45, 45));
}

TEST_F(ChannelViewTest, ThirteenChannelsMakeFourRowsOfFour) {
    auto manager = ChannelListManager::sharedManager();
    manager->update();
    // The update runs asynchronously; reading the list earlier could still give the twelve
    // built-in entries.
    ASSERT_TRUE(waitFor([&] { return manager->updateStatus() == 2; }));
    showGrid(manager->getChannelList());
    ASSERT_EQ(grid->channelCount(), 13u);
    // The thirteenth channel opens a fourth row: 4 * 86 + 20 = 364.
    EXPECT_EQ(grid->scrollView()->contentSize(), (platform::Size{320, 364}));
    struct Case {
        std::size_t index;
        platform::Rect frame;
    };
    const Case cases[] = {
        {0, {34, 20, 41, 56}}, {3, {247, 20, 41, 56}}, {5, {105, 106, 41, 56}}, {12, {34, 20 + 3 * 86, 41, 56}}};
    // x is 34 + 71 * column and y is 20 + 86 * row. Index 5 is column 1 of row 1, which gives
    // (105, 106); index 12 is column 0 of row 3, at y 278.
    for (const Case& c : cases) EXPECT_EQ(item(c.index)->frame(), c.frame) << c.index;
    // The button carries the same index-plus-one tag as its item.
    EXPECT_EQ(item(4)->iconBtn()->tag(), 5);
    // Home is selected from the start, without any call.
    EXPECT_EQ(selectedItems(), std::vector<std::size_t>{0});
}

TEST_F(ChannelViewTest, AnUnknownChannelShowsTheNewIcon) {
    setReachability(0);
    showGrid({channelOf("-1", "首页"), channelOf("999", "新频道"), channelOf("57", "人气")});
    EXPECT_EQ(item(1)->iconBtn()->imageForState(ControlStateNormal), imageNamed("navigator_ic_new_normal"));
    EXPECT_EQ(item(1)->iconBtn()->imageForState(ControlStateHighlighted), imageNamed("navigator_ic_new_pressed"));
    EXPECT_EQ(item(2)->iconBtn()->imageForState(ControlStateNormal), imageNamed("navigator_ic_popularity_normal"));
    // Makes sure the picture really exists; two missing images would compare equal above.
    EXPECT_FALSE(platform::BundleImages::shared()->find("navigator_ic_new_normal") == nullptr);
}

TEST_F(ChannelViewTest, IconAddresses) {
    EXPECT_FALSE(ChannelView::getImageNormal("-1").has_value());  // nothing until the server told where
    StorageTools::saveValueWithKey(home::kIconUrlKey, "http://icons.example/nav/");
    // The folder alone is not enough: without a version there is still no address.
    EXPECT_FALSE(ChannelView::getImageNormal("-1").has_value());
    StorageTools::saveValueWithKey(home::kIconVersionKey, "7");
    struct Case {
        std::string cid;
        bool pressed;
        std::string address;
    };
    const Case cases[] = {
        {"-1", false, "http://icons.example/nav/ios/icon_home_normal.png?icon_verion=7"},
        {"-1", true, "http://icons.example/nav/ios/icon_home_pressed.png?icon_verion=7"},
        {"57", false, "http://icons.example/nav/ios/icon_57_normal.png?icon_verion=7"},
        {"Tavo", true, "http://icons.example/nav/ios/icon_Tavo_pressed.png?icon_verion=7"},
        // A server-given id never leaves the icon folder nor adds to the query.
        {"../x?y=1", false, "http://icons.example/nav/ios/icon_..%2Fx%3Fy%3D1_normal.png?icon_verion=7"},
    };
    // Id "-1" is written as "home" and other ids are used as they are, with reserved characters
    // percent-encoded: in "../x?y=1" the slash, question mark and equals sign become %2F, %3F and
    // %3D, while the dots stay.
    for (const Case& c : cases) {
        auto address = c.pressed ? ChannelView::getImagePressed(c.cid) : ChannelView::getImageNormal(c.cid);
        EXPECT_EQ(address, c.address);
    }
}

TEST_F(ChannelViewTest, DownloadedIconsReplaceTheBundleOnes) {
    storeIconLocation(server_->baseUrl() + "/pic/icons/", "1");
    // Home and 57 have icons on the server; 404 is the one that fails.
    showGrid({channelOf("-1", "首页"), channelOf("57", "人气"), channelOf("404", "无图")});
    auto bundleNormal = imageNamed("navigator_ic_popularity_normal");
    auto bundlePressed = imageNamed("navigator_ic_popularity_pressed");
    // Checked before any wait: the bundle picture is shown until the download arrives.
    EXPECT_EQ(item(1)->iconBtn()->imageForState(ControlStateNormal), bundleNormal);
    ASSERT_TRUE(waitFor([&] {
        auto button = item(1)->iconBtn();
        // The normal and pressed pictures have separate addresses and may arrive in either order,
        // so the wait covers both, and the home icon too.
        return button->imageForState(ControlStateNormal) != bundleNormal &&
               button->imageForState(ControlStateSelected) != bundlePressed &&
               item(0)->iconBtn()->imageForState(ControlStateNormal) != imageNamed("navigator_ic_home_normal");
    }));
    // One pressed picture serves both the highlighted and the selected state.
    EXPECT_EQ(item(1)->iconBtn()->imageForState(ControlStateHighlighted),
              item(1)->iconBtn()->imageForState(ControlStateSelected));
    // The server has no icon for channel 404: once its download has failed (a second
    // requester of the address shares it), the bundle pictures are still there.
    bool failed = false;
    // The callback writes to the local flag, so the test has to wait for it before leaving this
    // scope.
    platform::RemoteImageLoader::sharedInstance()->loadImage(
        *ChannelView::getImagePressed("404"), [&](const platform::ImageLoadResult& result) { failed = !result.image; });
    ASSERT_TRUE(waitFor([&] { return failed; }));
    // Gives the grid's own handling of the same failure time to run before its icons are checked.
    advance(0.1);
    EXPECT_EQ(item(2)->iconBtn()->imageForState(ControlStateNormal), imageNamed("navigator_ic_new_normal"));
    EXPECT_EQ(item(2)->iconBtn()->imageForState(ControlStateSelected), imageNamed("navigator_ic_new_pressed"));
}

TEST_F(ChannelViewTest, SelectionRules) {
    setReachability(0);
    auto delegate = std::make_shared<RecordingChannelDelegate>();
    showGrid(ChannelListManager::sharedManager()->getChannelList());
    grid->setDelegate(delegate);
    EXPECT_EQ(grid->seletedIndex(), 0u);

    // The call has to leave home selected, not toggle it off.
    grid->setSeletedIndex(0);  // already selected: nothing changes
    EXPECT_EQ(selectedItems(), std::vector<std::size_t>{0});

    // The user touches the third icon of the second row (entry 6).
    tap({105 + 71 + 20, 64 + 106 + 20});
    // The touch is at (196, 190) in the window. Entry 6 starts at x 105 + 71 = 176 and y 106
    // inside a grid whose top is at 64, so the point is 20 points into the icon both ways.
    EXPECT_EQ(delegate->picks, std::vector<std::uint32_t>{6});
    EXPECT_EQ(grid->seletedIndex(), 6u);
    EXPECT_EQ(selectedItems(), std::vector<std::size_t>{6});

    tap({105 + 71 + 20, 64 + 106 + 20});  // touching it again still tells the delegate
    // The delegate hears of every touch, not only of changes, so it must cope with the same index
    // twice.
    EXPECT_EQ(delegate->picks, (std::vector<std::uint32_t>{6, 6}));

    // Clears the selection altogether; the next call shows that an entry can be selected again
    // from that state.
    grid->setSeletedIndex(ChannelView::kNoSelection);
    EXPECT_TRUE(selectedItems().empty());
    grid->setSeletedIndex(2);
    EXPECT_EQ(selectedItems(), std::vector<std::size_t>{2});
}

TEST_F(ChannelViewTest, Screenshot) {
    setReachability(0);  // bundle icons: what a first launch shows
    // The same dark grey as the grid, so the window around it blends in.
    window->setBackgroundColor(platform::Color::rgb255(45, 45, 45));
    showGrid(ChannelListManager::sharedManager()->getChannelList());
    grid->setSeletedIndex(3);
    auto path = shoot("navigator");
    EXPECT_TRUE(std::filesystem::exists(path));
    // The selected icon is the bright brand disc, the others sit dark on the grid.
    auto frame = renderer.snapshot();
    // Samples 15 points right of the icon's middle, which is 20.5 points into its 41-point width.
    // The snapshot has two pixels per point: for entry 3, at (247, 20), that is pixel (565, 209).
    auto centre = [&](std::size_t j) {
        auto rect = item(j)->frame();
        // Inside the ring, clear of the glyph.
        return frame->pixel(int((rect.x() + 20.5 + 15) * 2), int((64 + rect.y() + 20.5) * 2));
    };
    // The grid's own grey has a blue of 45 / 255, about 0.18, so 0.8 can only come from the bright
    // disc. Entry 2 is its unselected neighbour and has to stay below 0.4.
    EXPECT_GT(centre(3).blue, 0.8);
    EXPECT_LT(centre(2).blue, 0.4);
}

}  // namespace
}  // namespace tavo::testing
