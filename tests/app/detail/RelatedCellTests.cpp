/*
 * Drives the related-video rows through the static functions of VideoRelatedCell: a table's width
 * and a video kind pick the layout and row class, and reloading the row with a list and an index
 * path fills it. What a row marks as playing or newest is not passed in; it comes from the shared
 * PlayListManager, so a test sets that up before it fills a row. Taps go through playWithButton to
 * a recording page, and refusals show up as captured toasts. Expected values sit in case tables,
 * where row numbers and playing indexes count from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/detail/DetailTexts.h"
#include "app/detail/EntainmentVideoCell.h"
#include "app/detail/SeriesVideoCell.h"
#include "app/detail/SingleVideoCell.h"
#include "app/detail/VideoBaseView.h"
#include "app/player/PlayListManager.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "platform/graphics/BundleImages.h"
#include "tests/app/services/ServicesTestWorld.h"

namespace tavo::testing {
namespace {

using platform::Button;
using platform::ControlStateDisabled;
using platform::ControlStateHighlighted;
using platform::ControlStateNormal;
using platform::imageNamed;
using platform::IndexPath;
using platform::TableView;
using Videos = VideoRelatedCell::Videos;

// Widths of the three layouts on the 320-point screen: as wide, narrower, wider.
constexpr double kPortrait = 320, kThreeInch = 295, kFourInch = 473;

// Ids and titles count differently: item 0 has id v0 but title number 1 and index "1". Without
// withIndex the field is absent, not empty, which is what the test of numbering by position needs.
Videos numbered(std::size_t count, bool withIndex = true) {
    Videos list;
    for (std::size_t i = 0; i < count; ++i) {
        platform::Dictionary fields{{"flvid", "v" + std::to_string(i)},
                                    {"title", "第" + std::to_string(i + 1) + "集"},
                                    {"mimg", "http://127.0.0.1:9/none.jpg"}};
        if (withIndex) fields.set("index", std::to_string(i + 1));
        list.push_back(Video::videoWithDictionary(fields));
    }
    return list;
}

// The height is the same for each table, so the width alone decides which layout a test gets.
std::shared_ptr<TableView> tableOfWidth(double width) {
    return platform::make<TableView>(platform::Rect{0, 0, width, 300});
}

// The page a row plays through, recording what it was asked to play.
class PlayRecorder : public VideoBaseView {
    TAVO_OBJECT(PlayRecorder, VideoBaseView)
public:
    // Keeps the pointers themselves, so a test can check that the very object behind the tile was
    // passed on, and how often.
    void playWithVideo(const std::shared_ptr<Video>& video) override { played.push_back(video); }
    std::vector<std::shared_ptr<Video>> played;
};

// Adds toast capture to the services set-up, along with helpers that fill a row in one call. The
// play list is a shared instance, so a test that depends on its kind or playing index sets them
// itself.
class RelatedCellTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); });
    }
    void TearDown() override {
        // The sink captures this fixture, which is destroyed after the test, so it must be gone
        // before a later toast could call into it.
        ToastPresenter::setSink(nullptr);
        ServicesTest::TearDown();
    }
    // A series list of the kind, as the play list holds it once its episodes are loaded.
    static void series(int kind, const Videos& episodes, int playing, bool updateFinished = true) {
        auto list = PlayListManager::sharedInstance();
        list->setVideoType(kind);
        list->setPlayList(episodes);
        // The total equals the number of episodes held, so the list counts as fully loaded. The
        // playing index counts from zero: with fourteen episodes, 13 is the last.
        list->setTotalcount(static_cast<std::int32_t>(episodes.size()));
        list->setIsUpdateFinished(updateFinished);
        list->setPlayingItemIndex(playing);
    }
    // Makes a new row for the kind, checks that it is of the class Cell and fills it with the
    // given row of the list. A wrong class is reported and gives null; the check is an EXPECT
    // because a fatal assertion cannot be used in a function that returns a value.
    template <typename Cell>
    std::shared_ptr<Cell> filled(double width, int kind, const Videos& videos, std::size_t row) {
        auto table = tableOfWidth(width);
        auto cell = std::dynamic_pointer_cast<Cell>(VideoRelatedCell::cellForTableView(*table, kind));
        EXPECT_TRUE(cell);
        if (cell) cell->reloadCellWithVideos(videos, {0, row}, *table);
        return cell;
    }
    // Keeps the order of the subviews, so position k in the result is the k-th button added to the
    // row. Other views are skipped.
    static std::vector<std::shared_ptr<Button>> buttonsOf(const VideoRelatedCell& cell) {
        std::vector<std::shared_ptr<Button>> buttons;
        for (const auto& view : cell.contentView()->subviews())
            if (auto button = std::dynamic_pointer_cast<Button>(view)) buttons.push_back(button);
        return buttons;
    }

    std::vector<std::string> toasts_;
};

TEST_F(RelatedCellTest, FactoryAnswersByKindAndLayout) {
    // Rows are the items divided by the tiles per row, rounded up: 13 numbers at six a row need 3
    // rows, at nine a row 2. The centred row is the playing index divided the same way, rounded
    // up, less one and not below zero: 7 at six a row gives 2 - 1 = 1, while 6 gives 1 - 1 = 0.
    // The height depends on kind as well as width: at 295 points kind 0 has 120, but kind 1 keeps
    // 147.
    struct Case {
        int kind;
        double width;
        std::size_t items;
        const char* identifier;
        double height;
        std::size_t rows;
        int playing;
        std::size_t centredRow;
    } cases[] = {
        // Single-video kinds: two tiles a row, three in the wide panel.
        {0, kPortrait, 5, "SingleVideoCellIdentifier", 147, 3, 3, 1},
        {0, kThreeInch, 5, "SingleVideoCellIdentifier", 120, 3, 4, 1},
        {0, kFourInch, 5, "SingleVideoCellIdentifier", 147, 2, 4, 1},
        {0, kFourInch, 5, "SingleVideoCellIdentifier", 147, 2, 3, 0},
        {-1, kThreeInch, 4, "SingleVideoCellIdentifier", 120, 2, 0, 0},
        {6, kThreeInch, 1, "SingleVideoCellIdentifier", 120, 1, 0, 0},
        {7, kPortrait, 6, "SingleVideoCellIdentifier", 147, 3, 5, 2},
        {9, kFourInch, 7, "SingleVideoCellIdentifier", 147, 3, 6, 1},
        {10, kThreeInch, 2, "SingleVideoCellIdentifier", 120, 1, 1, 0},
        {5, kPortrait, 0, "SingleVideoCellIdentifier", 147, 0, 0, 0},
        {1, kThreeInch, 5, "SingleVideoCellIdentifier", 147, 3, 2, 0},
        {4, kFourInch, 5, "SingleVideoCellIdentifier", 147, 2, 5, 1},
        // TV play: six numbers a row, nine in the wide panel; the row before the one that
        // starts at the rounded-up count is centred.
        {2, kPortrait, 13, "SeriesVideoCellIdentifier", 48, 3, 6, 0},
        {2, kPortrait, 13, "SeriesVideoCellIdentifier", 48, 3, 7, 1},
        {2, kPortrait, 13, "SeriesVideoCellIdentifier", 48, 3, 0, 0},
        {2, kThreeInch, 13, "SeriesVideoCellIdentifier", 48, 3, 12, 1},
        {2, kFourInch, 13, "SeriesVideoCellIdentifier", 48, 2, 9, 0},
        {2, kFourInch, 13, "SeriesVideoCellIdentifier", 48, 2, 10, 1},
        // Variety show: one instalment a row.
        {3, kPortrait, 13, "EntainmentVideoCellIdentifier", 48, 13, 5, 4},
        {3, kFourInch, 13, "EntainmentVideoCellIdentifier", 48, 13, 0, 0},
        {3, kThreeInch, 13, "EntainmentVideoCellIdentifier", 48, 13, 1, 0},
        // Any other code: portrait tiles, two a row in every layout, nothing centred.
        {8, kFourInch, 5, "SingleVideoCellIdentifier", 130, 3, 4, 0},
        {11, kPortrait, 5, "SingleVideoCellIdentifier", 130, 3, 4, 0},
        {-2, kThreeInch, 3, "SingleVideoCellIdentifier", 130, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " width " + std::to_string(c.width) + " playing " +
                     std::to_string(c.playing));
        auto table = tableOfWidth(c.width);
        auto cell = VideoRelatedCell::cellForTableView(*table, c.kind);
        // Fatal, because the next check dereferences the row.
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
        EXPECT_EQ(VideoRelatedCell::cellHeightForVideoType(c.kind, *table), c.height);
        EXPECT_EQ(VideoRelatedCell::numberOfRowsInSectionWithVType(c.kind, numbered(c.items), *table), c.rows);
        // The 999 is the same in each case, so the expected row varies only with the kind, the
        // playing index and the table's width.
        EXPECT_EQ(VideoRelatedCell::indexPathWithVType(c.kind, 999, c.playing, *table), (IndexPath{0, c.centredRow}));
    }
}

// A row's own width tells which object it was made from. Only the single-video row has a 295-point
// object here: the series and instalment rows use their 320-point one in the narrow table too, and
// kind 8 stays at 320 even in the wide table.
TEST_F(RelatedCellTest, RowsComeFromTheLayoutsObjectOfTheirFile) {
    struct Case {
        int kind;
        double tableWidth;
        const char* rowClass;
        double rowWidth;  // of the interface file's object the row was made from
    } cases[] = {
        {0, kPortrait, "SingleVideoCell", 320},     {0, kThreeInch, "SingleVideoCell", 295},
        {0, kFourInch, "SingleVideoCell", 473},     {8, kFourInch, "SingleVideoCell", 320},
        {2, kPortrait, "SeriesVideoCell", 320},     {2, kThreeInch, "SeriesVideoCell", 320},
        {2, kFourInch, "SeriesVideoCell", 473},     {3, kThreeInch, "EntainmentVideoCell", 320},
        {3, kFourInch, "EntainmentVideoCell", 473},
    };
    for (const Case& c : cases) {
        auto table = tableOfWidth(c.tableWidth);
        auto cell = VideoRelatedCell::cellForTableView(*table, c.kind);
        EXPECT_EQ(cell->className(), std::string(c.rowClass)) << c.kind;
        EXPECT_EQ(cell->frame().width(), c.rowWidth) << c.kind << " in " << c.tableWidth;
    }
}

// The widths 319 and 321 sit one point either side of the screen's 320, so a difference of a
// single point is enough to change the layout.
TEST_F(RelatedCellTest, LayoutChooserComparesWithTheScreensWidth) {
    std::vector<std::string> ran;
    // Clears the log before each call, so that it holds just what that call ran. The order counts:
    // the callback that takes the layout number runs before the one for the chosen layout.
    auto chooser = [&](double width) {
        ran.clear();
        return VideoRelatedCell::whichLayoutWithWidth(
            width, [&] { ran.push_back("portrait"); }, [&] { ran.push_back("three"); }, [&] { ran.push_back("four"); },
            [&](int layout) { ran.push_back(std::to_string(layout)); });
    };
    EXPECT_EQ(chooser(320), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"0", "portrait"}));
    EXPECT_EQ(chooser(319), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"1", "three"}));
    EXPECT_EQ(chooser(321), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"2", "four"}));
    // Each callback may be null; the layout number is still returned, here 1 because 300 is below
    // 320.
    EXPECT_EQ(VideoRelatedCell::whichLayoutWithWidth(300, nullptr, nullptr, nullptr, nullptr), 1);
}

// Five videos leave the last row partly filled. At two a row, row 2 holds item 4 alone; at three a
// row, row 1 holds items 3 and 4, and its third tile is hidden.
TEST_F(RelatedCellTest, TilesFillTheirRowAndHideTheRest) {
    Videos five = numbered(5);
    struct Case {
        double width;
        std::size_t row;
        std::vector<bool> shown;  // tiles 1 to 3
    } cases[] = {
        {kPortrait, 0, {true, true, false}}, {kPortrait, 2, {true, false, false}},  {kFourInch, 0, {true, true, true}},
        {kFourInch, 1, {true, true, false}}, {kThreeInch, 2, {true, false, false}},
    };
    for (const Case& c : cases) {
        auto cell = filled<SingleVideoCell>(c.width, 0, five, c.row);
        const std::shared_ptr<Button> buttons[] = {cell->imageBtn1(), cell->imageBtn2(), cell->imageBtn3()};
        const std::shared_ptr<platform::Label> labels[] = {cell->textLabel1(), cell->textLabel2(), cell->textLabel3()};
        for (std::size_t k = 0; k < 3; ++k) {
            // A layout may lack the third tile altogether, so a null button counts as not shown,
            // just like a hidden one. The labels are judged the same way.
            bool visible = buttons[k] && !buttons[k]->isHidden();
            EXPECT_EQ(visible, c.shown[k]) << c.width << " row " << c.row << " tile " << k + 1;
            EXPECT_EQ(labels[k] && !labels[k]->isHidden(), c.shown[k]);
        }
        // The first tile shows item row times tiles per row: row 1 of the wide layout starts at 1
        // * 3 = 3, row 2 of the portrait one at 2 * 2 = 4.
        EXPECT_EQ(cell->textLabel1()->text(), five[c.row * (c.width == kFourInch ? 3 : 2)]->title());
    }
}

TEST_F(RelatedCellTest, DeletedVideoShowsItsOwnPictureAndTextAndStillPlays) {
    Videos row = numbered(2);
    // A record with an id but neither title nor picture is what the row treats as deleted.
    row[1] = Video::videoWithDictionary({{"flvid", "gone"}});
    auto cell = filled<SingleVideoCell>(kPortrait, 0, row, 0);
    EXPECT_EQ(cell->textLabel2()->text(), detail::kDeletedVideoTitle);
    EXPECT_EQ(cell->imageBtn2()->backgroundImageForState(ControlStateNormal), imageNamed("smallpic_del@2x"));
    // The ordinary neighbour in the same row must not get the picture, which shows that it is
    // chosen per tile and not for the row.
    EXPECT_NE(cell->imageBtn1()->backgroundImageForState(ControlStateNormal), imageNamed("smallpic_del@2x"));
    auto page = platform::make<PlayRecorder>();
    // The page has to be set before the tap, since a row without one plays nothing.
    cell->setBaseView(page);
    cell->playWithButton(*cell->imageBtn2());
    ASSERT_EQ(page->played.size(), 1u);
    // Compares pointers: the page receives the list's own object, not a copy built from the tile.
    EXPECT_EQ(page->played[0], row[1]);
}

// Both titles share one row, so the label height is shown to be worked out for each tile from its
// own text.
TEST_F(RelatedCellTest, TitleTakesTwoLinesOnlyWhenItDoesNotFitOne) {
    Videos row{Video::videoWithDictionary({{"flvid", "a"}, {"title", "短标题"}, {"mimg", "x"}}),
               Video::videoWithDictionary(
                   {{"flvid", "b"}, {"title", "一个很长很长的标题，一行放不下，要折成两行来显示"}, {"mimg", "x"}})};
    auto cell = filled<SingleVideoCell>(kPortrait, 0, row, 0);
    EXPECT_EQ(cell->textLabel1()->frame().height(), SingleVideoCell::kOneLineTitleHeight);
    EXPECT_EQ(cell->textLabel2()->frame().height(), SingleVideoCell::kTwoLinesTitleHeight);
    EXPECT_EQ(cell->textLabel1()->textColor(), platform::Color::white(128 / 255.0));
    // The same videos in the narrow layout: the title colour follows the layout, not the video.
    auto panel = filled<SingleVideoCell>(kThreeInch, 0, row, 0);
    EXPECT_EQ(panel->textLabel1()->textColor(), platform::Color::rgb255(170, 170, 183));
}

// Button k sits at inset + k * step. In portrait the sixth is at 24 + 5 * 47 = 259, in the wide
// panel the ninth is at 32 + 8 * 46 = 400. The positions are whole numbers, so comparing the
// doubles exactly is sound.
TEST_F(RelatedCellTest, EpisodeNumbersSitInRowsOfTheLayout) {
    Videos fourteen = numbered(14);
    series(2, fourteen, 13);
    struct Case {
        double width;
        std::size_t row;
        std::vector<std::string> titles;
        double inset, step;
    } cases[] = {
        {kPortrait, 0, {"1", "2", "3", "4", "5", "6"}, 24, 38 + 9},
        {kPortrait, 2, {"13", "14"}, 24, 38 + 9},
        {kThreeInch, 1, {"7", "8", "9", "10", "11", "12"}, 12, 36 + 10},
        {kFourInch, 0, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 32, 36 + 10},
        {kFourInch, 1, {"10", "11", "12", "13", "14"}, 32, 36 + 10},
    };
    for (const Case& c : cases) {
        auto cell = filled<SeriesVideoCell>(c.width, 2, fourteen, c.row);
        auto buttons = buttonsOf(*cell);
        // Stops the test on a wrong count, because the loop indexes the expected titles by button
        // position.
        ASSERT_EQ(buttons.size(), c.titles.size()) << c.width << " row " << c.row;
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            EXPECT_EQ(buttons[k]->titleForState(ControlStateNormal), c.titles[k]);
            EXPECT_EQ(buttons[k]->frame().x(), c.inset + static_cast<double>(k) * c.step);
            EXPECT_EQ(buttons[k]->frame().y(), 0);
        }
    }
    // A reused row builds its buttons anew: nothing of the longer row stays.
    auto table = tableOfWidth(kPortrait);
    auto cell = filled<SeriesVideoCell>(kPortrait, 2, fourteen, 0);
    cell->reloadCellWithVideos(fourteen, {0, 2}, *table);
    // Row 0 held six buttons and row 2 needs two; adding without clearing would leave eight.
    EXPECT_EQ(buttonsOf(*cell).size(), 2u);
}

// The fallback number is the zero-based position, so the first button reads "0", where a video
// with an index field would read "1".
TEST_F(RelatedCellTest, EpisodesWithoutAnIndexAreNumberedByPositionFromZero) {
    Videos plain = numbered(3, false);
    series(2, plain, 0);
    auto buttons = buttonsOf(*filled<SeriesVideoCell>(kPortrait, 2, plain, 0));
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->titleForState(ControlStateNormal), "0");
    EXPECT_EQ(buttons[2]->titleForState(ControlStateNormal), "2");
}

// Item 0 is the newest while the series is unfinished and has pictures of its own. A playing
// episode is disabled, except for the last one and the newest one, which stay enabled. When the
// newest one plays, its pressed picture serves both the normal and the highlighted state.
TEST_F(RelatedCellTest, PlayingAndNewestEpisodesAreMarked) {
    Videos ten = numbered(10);
    struct Case {
        int playing;
        bool updateFinished;
        std::size_t episode;
        bool enabled;
        const char* normal;
        const char* highlighted;
    } cases[] = {
        {3, true, 3, false, "plot_tv_bg_pressed", "plot_tv_bg_pressed"},
        {9, true, 9, true, "plot_tv_bg_pressed", "plot_tv_bg_pressed"},  // the last stays tappable
        {3, true, 4, true, "plot_tv_bg_normal", "plot_tv_bg_pressed"},
        {3, false, 0, true, "plot_tv_bg_new_normal", "plot_tv_bg_new_pressed"},
        {0, false, 0, true, "plot_tv_bg_new_pressed", "plot_tv_bg_new_pressed"},
    };
    for (const Case& c : cases) {
        // Must come before the row is filled: the playing index and the unfinished flag reach the
        // row only through the shared list.
        series(2, ten, c.playing, c.updateFinished);
        // Six buttons a row: episode 9 is in row 9 / 6 = 1, at button 9 % 6 = 3.
        auto buttons = buttonsOf(*filled<SeriesVideoCell>(kPortrait, 2, ten, c.episode / 6));
        const auto& button = buttons[c.episode % 6];
        SCOPED_TRACE("playing " + std::to_string(c.playing) + ", episode " + std::to_string(c.episode));
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(button->backgroundImageForState(ControlStateNormal), imageNamed(c.normal));
        EXPECT_EQ(button->backgroundImageForState(ControlStateHighlighted), imageNamed(c.highlighted));
    }
}

// The same state, item 0 playing and newest, leaves an episode number enabled but disables an
// instalment row.
TEST_F(RelatedCellTest, PlayingNewestInstalmentIsDisabledUnlikeTheEpisodeNumber) {
    Videos ten = numbered(10);
    series(3, ten, 0, false);
    auto cell = filled<EntainmentVideoCell>(kPortrait, 3, ten, 0);
    EXPECT_FALSE(cell->cellBtn()->isEnabled());
    EXPECT_EQ(cell->cellBtn()->backgroundImageForState(ControlStateNormal), imageNamed("plot_list_bg_new_pressed"));
    EXPECT_EQ(cell->cellBtn()->titleForState(ControlStateNormal), ten[0]->title());
    // The button fills the row between equal insets: 320 - 2 * 24 = 272 here and 473 - 2 * 32 =
    // 409 in the wide layout, which also has its own picture.
    EXPECT_EQ(cell->cellBtn()->frame(), (platform::Rect{24, 0, 272, 38}));
    auto wide = filled<EntainmentVideoCell>(kFourInch, 3, ten, 0);
    EXPECT_EQ(wide->cellBtn()->frame(), (platform::Rect{32, 0, 409, 38}));
    EXPECT_EQ(wide->cellBtn()->backgroundImageForState(ControlStateNormal),
              imageNamed("right_plot_list_new_pressed_p5"));
}

// A reused instalment row sets every state's picture again: pressing the row that now plays
// (the last instalment, so tappable) shows its own picture, not the newest instalment's it held.
TEST_F(RelatedCellTest, ReusedInstalmentRowKeepsNoPictureOfTheInstalmentItHeld) {
    Videos ten = numbered(10);
    // Playing index 9 is the last of ten, and the unfinished flag makes item 0 the newest, so one
    // list supplies all the looks that the reused row goes through.
    series(3, ten, 9, false);
    auto table = tableOfWidth(kPortrait);
    auto cell = filled<EntainmentVideoCell>(kPortrait, 3, ten, 0);  // newest, not playing
    ASSERT_EQ(cell->cellBtn()->backgroundImageForState(ControlStateHighlighted),
              imageNamed("plot_list_bg_new_pressed"));
    cell->reloadCellWithVideos(ten, {0, 9}, *table);  // playing and last
    EXPECT_TRUE(cell->cellBtn()->isEnabled());
    EXPECT_EQ(cell->cellBtn()->backgroundImageForState(ControlStateHighlighted), imageNamed("plot_list_bg_pressed"));
    cell->reloadCellWithVideos(ten, {0, 4}, *table);  // neither
    // The row is enabled here, yet its disabled picture is checked as well: a leftover in a state
    // not on show would appear once the button changed state.
    EXPECT_EQ(cell->cellBtn()->backgroundImageForState(ControlStateDisabled), imageNamed("plot_list_bg_normal"));
    EXPECT_EQ(cell->cellBtn()->titleForState(ControlStateNormal), ten[4]->title());
    cell->reloadCellWithVideos(ten, {0, 12}, *table);  // beyond the list: an enabled, untitled row
    EXPECT_TRUE(cell->cellBtn()->isEnabled());
    EXPECT_EQ(cell->cellBtn()->titleForState(ControlStateNormal), "");
}

// Covers both refusals. A selected button is ignored without a toast. With reachability 0, kind 6
// is refused with a toast, while kind -1 still plays.
TEST_F(RelatedCellTest, PlayActionRefusesSelectedButtonsAndTapsWithoutNetwork) {
    Videos two = numbered(2);
    auto page = platform::make<PlayRecorder>();
    auto list = PlayListManager::sharedInstance();
    struct Case {
        int kind;
        int reachability;
        bool selected;
        bool plays;
        bool toast;
    } cases[] = {
        {0, 2, false, true, false},  {0, 2, true, false, false}, {6, 0, false, false, true},
        {-1, 0, false, true, false}, {2, 1, false, true, false},
    };
    for (const Case& c : cases) {
        // The kind goes to the shared list, while the row is made as kind 0 each time. The
        // different outcomes for kinds 6 and -1 therefore come from the list's kind, not the
        // row's.
        list->setVideoType(c.kind);
        setReachability(c.reachability);
        // The page and the toast log are shared by the cases, so both are emptied to keep one
        // case's result out of the next.
        page->played.clear();
        toasts_.clear();
        auto cell = filled<SingleVideoCell>(kPortrait, 0, two, 0);
        cell->setBaseView(page);
        cell->imageBtn1()->setSelected(c.selected);
        cell->playWithButton(*cell->imageBtn1());
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " network " + std::to_string(c.reachability));
        EXPECT_EQ(page->played.size(), c.plays ? 1u : 0u);
        EXPECT_EQ(toasts_, c.toast ? std::vector<std::string>{"网络连接失败，请检查网络"} : std::vector<std::string>{});
    }
    // No page, or a button that carries no video: nothing.
    auto orphan = filled<SingleVideoCell>(kPortrait, 0, two, 0);
    // A value with which taps do play, so the network is not the reason that nothing happens
    // below.
    setReachability(2);
    // There is no recorder to ask without a page; the check is that the call returns normally.
    orphan->playWithButton(*orphan->imageBtn1());
    auto bare = platform::make<Button>();
    orphan->setBaseView(page);
    // The last case above played a video, which would otherwise still be in the record.
    page->played.clear();
    orphan->playWithButton(*bare);
    EXPECT_TRUE(page->played.empty());
}

}  // namespace
}  // namespace tavo::testing
