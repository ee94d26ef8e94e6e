// Rows of video tiles from the user's side: where the tiles sit, what a tap or a long
// press reports, how titles, series titles, update notes and albums show, and how the
// pictures arrive in a reused tile.

#include <filesystem>

#include "app/kit/tiles/VideoCell.h"
#include "app/kit/tiles/VideoItemView.h"
#include "app/kit/tiles/VideoTileKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/NetworkThread.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Animation.h"
#include "server/Fault.h"
#include "tests/app/home/TilesTestWorld.h"

namespace tavo::testing {
namespace {

using namespace platform;

// Builds tile rows and single tiles in a test window, feeds them videos and touches, and checks
// frames, images and reported events. Rows come from showRow, which gives the row a new recording
// delegate, so a test reads the delegate's report only after that call. Single tiles come from
// tile and take a video directly, with no row or delegate between. Touches go through the window
// and so depend on which view lies on top, while picture tests wait for the loader to replace the
// placeholder.
struct Report {
    std::vector<std::uint32_t> selected;
    std::vector<std::uint32_t> deleted;
};

// Keeps the indexes in the order they were reported, selections apart from deletions, so a test
// can tell which of two overlapping controls took a tap. The row argument is ignored.
class RecordingDelegate : public Object, public VideoCellDelegate {
public:
    void selectedAtIndex(VideoCell&, std::uint32_t index) override { report.selected.push_back(index); }
    void deletedAtIndex(VideoCell&, std::uint32_t index) override { report.deleted.push_back(index); }
    Report report;
};

class TileTest : public TilesTest {
protected:
    // A row on screen at the top of the window.
    std::shared_ptr<VideoCell> showRow(std::uint32_t style, std::uint32_t count, double height = 144) {
        // Style and count are set before the row enters the window, and the layout is forced at
        // the end, so frames can be read and taps sent as soon as this returns.
        auto cell = VideoCell::initWithStyle(TableViewCellStyle::Default, tiles::kVideoCellIdentifier);
        cell->setFrame({0, 0, 320, height});
        cell->setStyle(style, count);
        // A new recorder for each row: the report starts empty, and whatever an earlier row
        // reported is no longer reachable through the fixture.
        delegate = make<RecordingDelegate>();
        cell->setDelegate(delegate);
        window->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }
    // A tile outside any row, at the size a row would give it: 94 by 162 for style 2, 147 by 142
    // for the others. Tiles made one after another share the same place in the window.
    std::shared_ptr<VideoItemView> tile(std::uint32_t style = 1) {
        auto view = VideoItemView::initWithFrame({8, 8, style == 2 ? 94.0 : 147.0, style == 2 ? 162.0 : 142.0});
        view->setStyle(static_cast<int>(style));
        window->addSubview(view);
        return view;
    }
    // Until the tile shows something other than its placeholder.
    bool waitForPicture(const VideoItemView& view) {
        // Images are compared by identity, not by content. An icon with no image does not count as
        // a picture, so a load that leaves the placeholder in place makes the wait fail.
        return waitFor([&] { return view.icon()->image() && view.icon()->image() != view.placeholderImage(); });
    }

    // The recorder of the row shown last; null until showRow has run.
    std::shared_ptr<RecordingDelegate> delegate;
};

// The expected frames follow from the style. In style 1 the second tile starts at 8 + 147 + 10 =
// 165; in style 2 the step is 94 + 9 = 103, giving 10, 113 and 216.
TEST_F(TileTest, RowsPlaceTheirTilesByStyle) {
    struct Case {
        std::uint32_t style, count;
        std::vector<double> xs;
        double width, height, picture;
        const char* placeholder;
    };
    // The third case has fewer tiles than its style holds, and the fourth a style other than 1 and
    // 2: it takes the landscape sizes but three tiles, the last starting at 322, past the 320 wide
    // row. A null placeholder skips that check.
    const Case cases[] = {
        {1, 2, {8, 165}, 147, 142, 96, tiles::kLandscapePlaceholder},
        {2, 3, {10, 113, 216}, 94, 162, 126, tiles::kPortraitPlaceholder},
        {1, 1, {8}, 147, 142, 96, tiles::kLandscapePlaceholder},
        {7, 3, {8, 165, 322}, 147, 142, 96, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style * 10 + c.count);
        auto cell = showRow(c.style, c.count);
        // The capacity depends on the style alone, so a row of style 1 with a single tile still
        // answers 2.
        EXPECT_EQ(VideoCell::itemCountForStyle(c.style), c.style == 1 ? 2u : 3u);
        std::size_t tiles = 0;
        for (const auto& view : cell->contentView()->subviews())
            tiles += std::dynamic_pointer_cast<VideoItemView>(view) != nullptr;
        ASSERT_EQ(tiles, c.xs.size());
        for (std::uint32_t i = 0; i < c.xs.size(); ++i) {
            auto view = cell->tileAt(i);
            ASSERT_TRUE(view);
            // Tags start at 1 while indexes start at 0.
            EXPECT_EQ(view->tag(), static_cast<int>(i) + 1);
            EXPECT_EQ(view->frame(), (Rect{c.xs[i], 8, c.width, c.height}));
            EXPECT_EQ(view->bgView()->frame(), (Rect{0, 0, c.width, c.picture}));
            EXPECT_EQ(view->icon()->frame(), (Rect{0.5, 0.5, c.width - 1, c.picture - 1})) << "a half-point grey frame";
            EXPECT_EQ(view->control()->frame(), view->icon()->frame());
            EXPECT_EQ(view->titleLabel()->frame().y(), c.picture + 7);
            // The update strip covers the bottom 18 points of the picture: with a 96 high picture
            // it starts at 78.
            EXPECT_EQ(view->mask()->frame(), (Rect{0, c.picture - 18, c.width, 18}));
            EXPECT_EQ(view->deleteBtn()->frame(), (Rect{0, 0, 147, 96})) << "the same in both styles";
            if (c.placeholder) {
                EXPECT_EQ(view->icon()->image(), imageNamed(c.placeholder));
            }
        }
        // Setting the same style and count again must not rebuild the row. The pointer comparison
        // catches a rebuild that would give equal frames.
        auto first = cell->tileAt(0);
        cell->setStyle(c.style, c.count);
        EXPECT_EQ(cell->tileAt(0), first) << "a reused row keeps its tiles";
        cell->removeFromSuperview();
    }
}

TEST_F(TileTest, ATapReportsTheTileIndexWithinTheRow) {
    auto single = showRow(1, 1);
    tap({8 + 70, 8 + 40});
    // This point, x 235, is where a second tile would lie (165 to 312), so the tap shows that a
    // row of one leaves that place dead.
    tap({165 + 70, 8 + 40});  // no second tile in this row
    EXPECT_EQ(delegate->report.selected, (std::vector<std::uint32_t>{0}));
    single->removeFromSuperview();

    // The new row brings a new recorder, so the 0 from the first row is not in the list expected
    // below. Tapping the third tile before the first shows that the reports follow the taps, not
    // the layout.
    showRow(2, 3, 177);
    tap({216 + 40, 8 + 60});
    tap({10 + 40, 8 + 60});
    EXPECT_EQ(delegate->report.selected, (std::vector<std::uint32_t>{2, 0}));
    // 150 points down the tile is below its 126 high picture, which the control matches, yet still
    // inside the 162 high tile.
    tap({10 + 40, 8 + 150});  // the title is not the tile's control
    EXPECT_EQ(delegate->report.selected.size(), 2u);
}

// The title starts at 96 + 7 = 103 with 15 points a line. A series title takes the second line's
// place at 118, so the same long title that had two lines is cut to one.
TEST_F(TileTest, TitlesTakeOneOrTwoLinesAndASeriesTitleOneLineBelow) {
    struct Case {
        const char* title;
        const char* operaTitle;
        int lines;
    };
    const Case cases[] = {
        {"小猫", "", 1},
        {"一个很长很长的视频标题会一直写到第二行", "", 2},
        {"一个很长很长的视频标题会一直写到第二行", "天天向上", 1},
    };
    // One tile serves all the cases, so the last also shows that a title shrinks back from two
    // lines to one.
    auto view = tile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string("/") + c.operaTitle);
        auto video = videoTitled(c.title);
        video->setOpera_title(std::string(c.operaTitle));
        view->setWithVideo(*video);
        EXPECT_EQ(view->titleLabel()->frame(), (Rect{0, 103, 147, c.lines * 15.0}));
        EXPECT_EQ(view->titleLabel()->numberOfLines(), c.lines);
        EXPECT_EQ(view->titleLabel()->text(), c.title);
        bool series = *c.operaTitle != '\0';
        EXPECT_EQ(view->operaTitleLabel()->isHidden(), !series);
        if (series) {
            EXPECT_EQ(view->operaTitleLabel()->frame(), (Rect{0, 118, 147, 15}));
            EXPECT_EQ(view->operaTitleLabel()->text(), c.operaTitle);
        }
    }
}

// The same tile shows an album and then a plain video, since decoration left over from the first
// would mark the second as an album.
TEST_F(TileTest, AlbumDecorationFollowsTheVideoInAReusedTile) {
    for (std::uint32_t style : {1u, 2u}) {
        SCOPED_TRACE(style);
        auto view = tile(style);
        Rect picture = view->icon()->frame();
        auto album = Video::videoWithDictionary({{"title", "精选专辑"}, {"vtype", "4"}, {"sub_type", "20"}});
        view->setWithVideo(*album);
        EXPECT_FALSE(view->logo()->isHidden());
        EXPECT_EQ(view->logo()->tag(), VideoItemView::kAlbumBadgeTag);
        // The badge sits in the picture's top right corner. In style 1 the picture spans 0.5 to
        // 146.5, so the badge starts at 114.5.
        EXPECT_EQ(view->logo()->frame(), (Rect{picture.maxX() - 32, picture.y(), 32, 32}));
        EXPECT_EQ(view->logo()->image(), imageNamed(tiles::kAlbumBadge));
        const auto& subviews = view->subviews();
        // Position among the subviews is the drawing order, back to front, so a larger index lies
        // above a smaller one.
        auto at = [&](const std::shared_ptr<View>& v) {
            return std::find(subviews.begin(), subviews.end(), v) - subviews.begin();
        };
        EXPECT_EQ(at(view->logo()), at(view->icon()) + 1) << "just above the picture";
        EXPECT_FALSE(view->albumBack()->isHidden());
        EXPECT_EQ(view->albumBack()->tag(), VideoItemView::kAlbumBackTag);
        EXPECT_EQ(view->albumBack()->frame(),
                  (Rect{picture.x(), picture.y(), picture.width() + 3, picture.height() + 3}));
        EXPECT_EQ(at(view->albumBack()), 0) << "at the back of the tile";
        EXPECT_EQ(view->albumBack()->image(), imageNamed(style == 2 ? tiles::kAlbumBackPortrait : tiles::kAlbumBack));
        EXPECT_TRUE(view->bgView()->isHidden());

        view->setWithVideo(*videoTitled("不是专辑"));
        EXPECT_TRUE(view->logo()->isHidden());
        EXPECT_TRUE(view->albumBack()->isHidden());
        EXPECT_FALSE(view->bgView()->isHidden()) << "the grey frame shows again";
        view->removeFromSuperview();
    }
}

// The second video has no note, so the strip must hide and its text must go too, or the reused
// tile would keep the old note.
TEST_F(TileTest, TheUpdateStripShowsTheNoteAndIsClearedAfter) {
    auto view = tile();
    auto episode = videoTitled("第三集");
    episode->setUpdate_info(std::string("更新至第3集"));
    view->setWithVideo(*episode);
    EXPECT_FALSE(view->mask()->isHidden());
    EXPECT_EQ(view->maskLabel()->text(), "更新至第3集");
    view->setWithVideo(*videoTitled("没有更新"));
    EXPECT_TRUE(view->mask()->isHidden());
    EXPECT_EQ(view->maskLabel()->text(), "");
}

TEST_F(TileTest, EditModeShowsDeleteButtonsAndReportsDeletions) {
    auto cell = showRow(1, 2);
    cell->setEdit(true);
    for (std::uint32_t i = 0; i < 2; ++i) EXPECT_FALSE(cell->tileAt(i)->deleteBtn()->isHidden());
    // The point lies in the second tile's picture, where the delete button and the selecting
    // control overlap; only the upper one may report.
    tap({165 + 70, 8 + 40});
    EXPECT_EQ(delegate->report.deleted, (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(delegate->report.selected.empty()) << "the delete button lies over the tile's control";

    // A change of style replaces the tiles, unlike setting the same style again, and the new ones
    // do not take over the delete buttons shown before.
    cell->setStyle(2, 3);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(cell->tileAt(i)->deleteBtn()->isHidden()) << "rebuilt tiles start outside edit mode";
    cell->setEdit(false);
    EXPECT_FALSE(cell->edit());
}

// The press is recognised somewhere between 0.4 and 0.6 seconds. Moving by 2 points, holding for
// another second and lifting must neither post again nor count as a tap on the tile.
TEST_F(TileTest, ALongPressIsBroadcastOnceWhenItBegins) {
    showRow(1, 2);
    int posts = 0;
    auto subscription = NotificationCenter::defaultCenter().addObserver(nullptr, tiles::kVideoItemViewLongPressBegan,
                                                                        nullptr, [&](const Notification&) { ++posts; });
    Window::sendScreenTouch(1, TouchPhase::Began, {60, 50});
    RunLoop::main().advance(0.4);
    EXPECT_EQ(posts, 0);
    RunLoop::main().advance(0.2);
    EXPECT_EQ(posts, 1);
    Window::sendScreenTouch(1, TouchPhase::Moved, {62, 50});
    RunLoop::main().advance(1);
    Window::sendScreenTouch(1, TouchPhase::Ended, {62, 50});
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(delegate->report.selected.empty());
}

// The three tiles show one video from three sources in turn: network, memory, disk. Only the first
// may fade, and the order matters because each load fills the stores the next relies on.
TEST_F(TileTest, ANetworkPictureFadesInAndACachedOneShowsAtOnce) {
    auto video = catalogueVideo("1", 0);
    auto first = tile();
    first->setWithVideo(*video);
    EXPECT_EQ(first->icon()->image(), first->placeholderImage()) << "the placeholder while it loads";
    ASSERT_TRUE(waitForPicture(*first));
    auto fade = std::dynamic_pointer_cast<Transition>(first->icon()->layer()->animationForKey("fade"));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->type, TransitionType::Fade);
    EXPECT_DOUBLE_EQ(fade->duration, 1.3);
    EXPECT_NEAR(fade->curve.value(0.3), 0.3, 1e-3) << "linear";

    auto fromMemory = tile();
    fromMemory->setWithVideo(*video);
    // There is no wait before this check: a picture in memory must be set within setWithVideo
    // itself, and it is the same image object the first tile shows.
    EXPECT_EQ(fromMemory->icon()->image(), first->icon()->image()) << "in the same frame";
    EXPECT_FALSE(fromMemory->icon()->layer()->animationForKey("fade"));

    auto loader = RemoteImageLoader::sharedInstance();
    std::filesystem::path stored = loader->diskCache().pathForKey(*video->mimg());
    // The file may be written after the picture is shown. Clearing memory before it exists could
    // send the third tile back to the network, and its picture would fade in.
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(stored); }));
    loader->clearMemory();
    auto fromDisk = tile();
    fromDisk->setWithVideo(*video);
    ASSERT_TRUE(waitForPicture(*fromDisk));
    EXPECT_FALSE(fromDisk->icon()->layer()->animationForKey("fade"));
}

TEST_F(TileTest, AReusedTileNeverShowsThePictureOfItsFormerVideo) {
    auto former = catalogueVideo("1", 1);
    auto current = catalogueVideo("1", 2);
    // Faults are matched by path, so the server's base address is cut off the picture's address.
    // The delay lets the former picture answer after the current one, the order that could
    // overwrite the tile.
    std::string formerPath = former->mimg()->substr(server_->baseUrl().size());
    server_->faults().setForPath(formerPath, server::Fault::delay(0.3));
    auto view = tile();
    view->setWithVideo(*former);
    view->setWithVideo(*current);
    ASSERT_TRUE(waitForPicture(*view));
    auto shown = view->icon()->image();
    // The former picture's answer comes back and is decoded.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [] { return NetworkThread::shared().idle() && RemoteImageLoader::sharedInstance()->runningLoadCount() == 0; },
        10));
    RunLoop::main().drain();
    EXPECT_EQ(view->icon()->image(), shown);
    EXPECT_EQ(ImageViewLoading::imageURL(*view->icon()), *current->mimg());
    // That the image did not change would also hold if the former picture had come first, so it is
    // matched with the one cached under the current address.
    EXPECT_EQ(shown, RemoteImageLoader::sharedInstance()->memoryCache().imageForKey(*current->mimg()));
}

}  // namespace
}  // namespace tavo::testing
