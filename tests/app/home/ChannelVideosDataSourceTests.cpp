// The rows a channel's videos make: the tile style each channel's picture flags give,
// the row count and heights, the home-page form with one section per channel, and the
// movie channel's tiles without update notes.

#include "app/home/ChannelsVideosDataSource.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/kit/tiles/VideoItemView.h"
#include "app/services/Channel.h"
#include "tests/app/home/TilesTestWorld.h"

namespace tavo::testing {
namespace {

using namespace platform;

// Checks how ChannelsVideosDataSource lays out videos in table rows. The channel's picture flags
// pick the style: style 1 puts two tiles in a row 144 high, style 2 three tiles in a row 177 high.
// A single channel makes one section, while an array of channels with an array of lists makes a
// section for each. The tests fill the source, put a real table over it and read the cells back;
// data changed later needs another reloadData.
std::shared_ptr<Channel> channel(const std::string& cid, std::optional<std::string> portrait,
                                 std::optional<std::string> portrait2 = std::nullopt) {
    auto made = Channel::channelWithDictionary({{"cid", cid}, {"cname", "频道" + cid}});
    made->setIsImgPortrait(std::move(portrait));
    made->setIsImgPortrait2(std::move(portrait2));
    return made;
}

// Each video gets an update note, so that a missing note in the movie test is the data source's
// doing.
Array videoItems(int count, const std::string& prefix = "视频") {
    Array list;
    for (int i = 0; i < count; ++i) {
        list.emplace_back(Video::videoWithDictionary(
            {{"flvid", std::to_string(i)}, {"title", prefix + std::to_string(i)}, {"update_info", "更新至第2集"}}));
    }
    return list;
}

class ChannelVideosDataSourceTest : public TilesTest {
protected:
    // A table over the data source, its rows loaded.
    std::shared_ptr<TableView> tableOver(const std::shared_ptr<ChannelsVideosDataSource>& source) {
        auto table = make<TableView>(Rect{0, 0, 320, 568}, TableViewStyle::Plain);
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
        table->reloadData();
        // The cells are made during layout, so without it row would find nothing to read.
        table->layoutIfNeeded();
        return table;
    }
    std::shared_ptr<VideoCell> row(TableView& table, std::size_t section, std::size_t index) {
        // Null when the table has no cell for that row or it is no VideoCell, so callers scroll to
        // far rows first and check the result.
        return std::dynamic_pointer_cast<VideoCell>(table.cellForRowAtIndexPath({section, index}));
    }
};

TEST_F(ChannelVideosDataSourceTest, TheChannelsPictureFlagsPickTheStyle) {
    using Flag = std::optional<std::string>;
    struct Case {
        Flag portrait, portrait2;
        std::uint32_t style;
    };
    // A filled second flag decides over the first, so "1" with "2" gives 2 and "2" with "1" gives
    // 1. An empty or absent one leaves it to the first. Values such as "3" or "x" fall back to
    // style 1.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1},
        {"1", std::nullopt, 1},
        {"2", std::nullopt, 2},
        {"2", "", 2},
        {"1", "2", 2},
        {"2", "1", 1},
        {"3", std::nullopt, 1},
        {" 2", "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portrait.value_or("-") + "/" + c.portrait2.value_or("-"));
        EXPECT_EQ(ChannelsVideosDataSource::videoCellStyleOfChannel(channel("1", c.portrait, c.portrait2).get()),
                  c.style);
    }
    EXPECT_EQ(ChannelsVideosDataSource::videoCellStyleOfChannel(nullptr), 1u);
}

TEST_F(ChannelVideosDataSourceTest, SixtyOneVideosOfAPortraitChannelMakeTwentyOneRows) {
    auto source = ChannelsVideosDataSource::init();
    source->setChannelInfo(Value(channel("35", "1", "2")));
    source->setDataArray(videoItems(61));
    auto table = tableOver(source);
    EXPECT_FALSE(source->isHomePage());
    // 61 videos at three a row fill twenty rows and leave one over for the twenty-first.
    ASSERT_EQ(table->numberOfRowsInSection(0), 21u);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 177);
    auto first = row(*table, 0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->style(), 2u);
    EXPECT_EQ(first->itemCount(), 3u);
    EXPECT_EQ(first->tileAt(2)->titleLabel()->text(), "视频2");

    // Row 20 starts at 20 * 177 = 3540 points, far below the 568-point table, so it has no cell
    // until scrolled to.
    table->scrollToRowAtIndexPath({0, 20}, TableViewScrollPosition::Bottom, false);
    table->layoutIfNeeded();
    auto last = row(*table, 0, 20);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->itemCount(), 1u);
    EXPECT_EQ(last->tileAt(0)->titleLabel()->text(), "视频60");
}

TEST_F(ChannelVideosDataSourceTest, AChannelWithoutPictureFlagsHasTwoTilesARow) {
    auto source = ChannelsVideosDataSource::init();
    source->setChannelInfo(Value(channel("1", std::nullopt)));
    auto table = tableOver(source);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0u) << "no videos, no rows";
    source->setDataArray(videoItems(5));
    table->reloadData();
    // Five videos at two a row, the last row half filled.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3u);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).height(), 144);
    EXPECT_EQ(source->tableView(), table) << "the table that asked for a height is remembered";
}

TEST_F(ChannelVideosDataSourceTest, TheHomePageFormHasOneSectionPerChannel) {
    auto source = ChannelsVideosDataSource::init();
    source->setChannelInfo(Array{Value(channel("1", "1")), Value(channel("35", "2"))});
    // Lists and channels are matched by position: the first list belongs to channel 1, the second
    // to channel 35.
    source->setDataArray(Array{Value(videoItems(5, "娱乐")), Value(videoItems(4, "剧集"))});
    auto table = tableOver(source);
    EXPECT_TRUE(source->isHomePage());
    ASSERT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3u);
    // Each section counts by its own style: four videos at three a row make two rows, while the
    // five above at two a row make three.
    EXPECT_EQ(table->numberOfRowsInSection(1), 2u);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 144);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 177);
    auto firstRow = row(*table, 0, 0);
    ASSERT_TRUE(firstRow);
    EXPECT_EQ(source->videoOfTile(*firstRow, 1)->title(), MaybeText("娱乐1"));
    table->scrollToRowAtIndexPath({1, 1}, TableViewScrollPosition::Bottom, false);
    table->layoutIfNeeded();
    auto seriesRow = row(*table, 1, 1);
    ASSERT_TRUE(seriesRow);
    EXPECT_EQ(seriesRow->itemCount(), 1u);
    EXPECT_EQ(seriesRow->tileAt(0)->titleLabel()->text(), "剧集3");
    EXPECT_EQ(source->videoOfTile(*seriesRow, 0)->title(), MaybeText("剧集3")) << "a tap opens the tile's own video";
    // Row 1, tile 1 would be video 1 * 3 + 1 = 4, but the section's last index is 3, so the answer
    // is null.
    EXPECT_FALSE(source->videoOfTile(*seriesRow, 1)) << "past the section's end";
}

TEST_F(ChannelVideosDataSourceTest, MovieTilesNeverShowAnUpdateNote) {
    // Channel 35 has the same flag and the same videos, so only the channel id can account for the
    // difference.
    for (const char* cid : {"25", "35"}) {
        SCOPED_TRACE(cid);
        auto source = ChannelsVideosDataSource::init();
        source->setChannelInfo(Value(channel(cid, "2")));
        source->setDataArray(videoItems(3));
        auto table = tableOver(source);
        auto cell = row(*table, 0, 0);
        ASSERT_TRUE(cell);
        bool movies = std::string(cid) == "25";
        EXPECT_EQ(cell->tileAt(0)->mask()->isHidden(), movies);
        // The note is taken out of the video itself and not just hidden on the tile, so each pass
        // builds its videos anew.
        EXPECT_EQ(source->dataArray().at(0).objectAs<Video>()->update_info().has_value(), !movies);
        // Takes this pass's table off the window before the next one is added.
        table->removeFromSuperview();
    }
}

}  // namespace
}  // namespace tavo::testing
