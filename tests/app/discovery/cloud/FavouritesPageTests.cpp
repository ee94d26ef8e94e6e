// The favourites page against the stand-in server: paging to the end, a failed load-more
// that is asked again, a late page dropped, the first-page failures, and removing
// favourites with the site refusing and taking them.

#include <gtest/gtest.h>
#include <cairo.h>

#include "app/discovery/favourites/VQFavoriteCell.h"
#include "app/discovery/favourites/VQFavoriteCellItemView.h"
#include "app/discovery/favourites/VQFavoriteTableView.h"
#include "app/discovery/favourites/VQVideoFavoriteViewController.h"
#include "app/services/TableViewAdditional.h"
#include "app/services/Video.h"
#include "platform/ui/Renderer.h"
#include "server/Fault.h"
#include "tests/app/discovery/cloud/CloudTest.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using server::Fault;

// The page runs against the server's real answers here, except where a test hands the list an
// answer itself. Requests finish while waitFor turns the run loop, so the state right after a call
// is still the state before its answer.
class FavouritesPageTest : public CloudTest {
protected:
    void collect(std::size_t count) {
        auto ids = catalogueVideos(count);
        // Newest first on the site: added in reverse, the first id ends on top.
        server_->site().userLists().addCollections(demo(), std::vector<std::string>(ids.rbegin(), ids.rend()));
    }
    // Signs in before the screen exists, since the favourites belong to the demo user. Each call
    // replaces screen_ with a new page and an empty list, which lets a test open the page several
    // times.
    void open() {
        signIn();
        screen_ = show(platform::make<VQVideoFavoriteViewController>());
    }
    std::shared_ptr<VQFavoriteTableView> list() const { return screen_->videoTableView(); }
    // Calls the list's refresh handler directly, without a drag. The view passed in tells the list
    // which way it was pulled: the footer asks for the next page, the header for the first. The
    // footer view must exist by then.
    void pullUp() { list()->vqRefreshTableHeaderDidTriggerRefresh(*list()->refreshTableFooterView()); }
    void pullDown() { list()->vqRefreshTableHeaderDidTriggerRefresh(*list()->refreshTableHeaderView()); }
    // Null when the table has no cell for that row or the cell is of another type, so check it
    // before use where the row is in doubt.
    std::shared_ptr<VQFavoriteCell> rowAt(std::size_t row) const {
        return std::dynamic_pointer_cast<VQFavoriteCell>(list()->videoTableView()->cellForRowAtIndexPath({0, row}));
    }
    // Reads whether the button takes touches, which is a separate flag from isEnabled. The test of
    // the dimmed button checks both.
    bool editEnabled() const { return screen_->editButton()->isUserInteractionEnabled(); }

    std::shared_ptr<VQVideoFavoriteViewController> screen_;
};

TEST_F(FavouritesPageTest, FiveFavouritesFillThreeRowsTheLastWithOneTile) {
    // Two tiles to a row: 5 favourites give rows of 2, 2 and 1.
    collect(5);
    open();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 5; }));
    EXPECT_EQ(list()->videoTableView()->numberOfRowsInSection(0), 3u);
    ASSERT_TRUE(rowAt(2));
    EXPECT_FALSE(rowAt(2)->itemView1()->isHidden());
    // The unused second tile may be missing or merely hidden; either leaves the place empty.
    EXPECT_TRUE(!rowAt(2)->itemView2() || rowAt(2)->itemView2()->isHidden());
    EXPECT_TRUE(editEnabled());
    EXPECT_EQ(server_->requestLog().entriesOfType("get_collect_videos").front().params.get("start").stringValue(), "0");
}

TEST_F(FavouritesPageTest, PagesToTheEndThenTheFooterStaysAwayUntilAPullDown) {
    // Pages hold 30, so 35 favourites come as 30 and then 5. The short second page does not end
    // the paging: the third request, from 60, finds nothing, and that empty page sets
    // hasNoNextPageData.
    collect(35);
    open();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 30; }));
    ASSERT_TRUE(list()->refreshTableFooterView());
    EXPECT_TRUE(list()->refreshTableFooterView()->superview()) << "a full first page keeps the footer";
    pullUp();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 35; }));
    pullUp();
    ASSERT_TRUE(waitFor([&] { return list()->hasNoNextPageData(); }));
    EXPECT_TRUE(toasted("没有更多内容"));
    EXPECT_FALSE(list()->refreshTableFooterView()->superview());
    EXPECT_EQ(startsOf("get_collect_videos"), (std::vector<std::string>{"0", "30", "60"}));

    pullDown();
    // The cleared flag and the fourth request can both be seen before the list has dealt with the
    // answer, so the footer's return is awaited separately.
    ASSERT_TRUE(waitFor([&] { return !list()->hasNoNextPageData() && requestsOf("get_collect_videos") == 4; }));
    ASSERT_TRUE(waitFor([&] { return list()->refreshTableFooterView()->superview() != nullptr; }));
    // The first page replaces what was held, so the list shrinks from 35 to 30.
    EXPECT_EQ(list()->videoList().size(), 30u);
}

TEST_F(FavouritesPageTest, AFailedLoadMoreAsksForTheSamePageAgain) {
    collect(35);
    open();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 30; }));
    struct Case {
        const char* name;
        Fault fault;
    };
    for (const Case& c :
         {Case{"an error page", Fault::htmlPage(502)}, Case{"an answer without data", Fault::errorWithCode(7)}}) {
        // Emptied in each round, or the wait below would be met by the toast of the round before.
        toasts_.clear();
        // The fault spoils a single answer, so the next request is served normally.
        server_->faults().setForType("get_collect_videos", c.fault.times(1));
        pullUp();
        ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); })) << c.name;
        platform::RunLoop::main().drain();
        EXPECT_EQ(list()->videoList().size(), 30u) << c.name;
        // Page numbers start at 1. The failed request was for page 2, and falling back to 1 makes
        // the next pull ask from 30 again; staying at 2 would make it ask from 60 and skip five
        // favourites.
        EXPECT_EQ(TableViewAdditional::pageIndex(*list()->videoTableView()), 1)
            << c.name << ": back to the last page held";
    }
    pullUp();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 35; }));
    // The error page is answered before the request is read, so its log holds no start.
    EXPECT_EQ(startsOf("get_collect_videos"), (std::vector<std::string>{"0", "", "30", "30"}));
}

TEST_F(FavouritesPageTest, ALaterPageOvertakenByAPullDownIsDropped) {
    collect(35);
    open();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 30; }));
    pullDown();  // now the first page is awaited
    // A page from 30 made by hand and delivered before the run loop turns again, so the answer to
    // the pull-down cannot have arrived first.
    Dictionary late{
        {"error", Dictionary{{"code", 0}}}, {"data", platform::Array{Dictionary{{"flvid", "late"}}}}, {"num", 35}};
    // The second dictionary names the request being answered. Its start of 30 does not match the
    // awaited 0, which is how the list can tell that the page is late.
    list()->protocolFinishWithResult(late, Dictionary{{"protocol", "getCollectVideos"}, {"start", 30}});
    // The log shows that the request reached the server; the header leaving its loading state
    // shows that the list has handled the answer. The checks need both.
    ASSERT_TRUE(waitFor([&] {
        return requestsOf("get_collect_videos") == 2 &&
               !TableViewAdditional::isHeaderRefreshLoading(*list()->videoTableView());
    }));
    EXPECT_EQ(list()->videoList().size(), 30u);
    for (const auto& video : list()->videoList()) EXPECT_NE(video->flvid(), "late");
}

TEST_F(FavouritesPageTest, FirstPageFailuresShowTheirStates) {
    // Nothing is collected first, so the site answers with an empty list.
    open();
    ASSERT_TRUE(waitFor([&] { return requestsOf("get_collect_videos") == 1 && list()->statusView()->noContentView(); }))
        << "no favourites: the no-content state";
    EXPECT_FALSE(editEnabled());

    // A first page that times out while favourites are shown keeps them and only toasts.
    collect(3);
    list()->refreshData();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 3; }));
    EXPECT_TRUE(editEnabled());
    toasts_.clear();
    // The same failure is delivered twice. Here no first page is awaited and it is ignored; after
    // getUserVideosWithFirstPage it counts and toasts. The pending request is the one difference.
    list()->protocolErrorWithResult(Value(Dictionary{{"NetworkResultType", 5}}),
                                    Dictionary{{"protocol", "getCollectVideos"}, {"start", 0}});
    EXPECT_TRUE(toasts_.empty()) << "an answer for a page not awaited";
    list()->getUserVideosWithFirstPage();
    list()->protocolErrorWithResult(Value(Dictionary{{"NetworkResultType", 5}}),
                                    Dictionary{{"protocol", "getCollectVideos"}, {"start", 0}});
    EXPECT_EQ(list()->videoList().size(), 3u);
    EXPECT_FALSE(toasts_.empty());
    EXPECT_TRUE(editEnabled());
    // The first page asked for above is still on its way to the shared server: it lands
    // here, not in the next test's request log, which counts its own first page.
    EXPECT_TRUE(settleTransfers());
}

TEST_F(FavouritesPageTest, AnEmptyListDimsTheEditButtonUntilFavouritesCome) {
    open();
    // The request count alone would be met before the answer is handled, while the button is still
    // in its earlier state.
    ASSERT_TRUE(
        waitFor([&] { return requestsOf("get_collect_videos") == 1 && list()->statusView()->noContentView(); }));
    EXPECT_FALSE(screen_->editButton()->isEnabled()) << "it dims rather than look ready to edit";
    EXPECT_FALSE(editEnabled());

    collect(2);
    pullDown();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 2; }));
    EXPECT_TRUE(screen_->editButton()->isEnabled());
    EXPECT_TRUE(editEnabled());
}

TEST_F(FavouritesPageTest, APageWithDataIsHeldWhateverItsCode) {
    struct Case {
        const char* name;
        Fault fault;
    };
    // Both answers still carry their list of videos, so these cases show that the data decides and
    // not the code.
    const Case cases[] = {
        {"no code", Fault::of(Fault::Kind::MissingCode)},
        {"a code other than 0", Fault::setField("code", "7")},
    };
    collect(5);
    for (const Case& c : cases) {
        server_->faults().setForType("get_collect_videos", c.fault.times(1));
        // A new page for each case: its list starts empty, so the five videos must come from this
        // answer.
        open();
        ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 5; })) << c.name;
        EXPECT_TRUE(editEnabled()) << c.name;
        EXPECT_FALSE(list()->statusView()->noContentView()) << c.name;
    }
}

TEST_F(FavouritesPageTest, ARemovalTheSiteRefusesKeepsTheFavourite) {
    collect(2);
    open();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 2; }));
    server_->faults().setForType("delete_collection", Fault::errorWithCode(7).times(1));
    // Starts the removal directly, without the confirming dialog. The overlay is up before the
    // call returns, hence no wait before the next check.
    list()->deleteWithFavoriteVideo(list()->videoList()[0]);
    ASSERT_TRUE(list()->hud());
    EXPECT_EQ(list()->hud()->labelText(), "删除中");
    ASSERT_TRUE(waitFor([&] { return toasted("删除失败"); }));
    EXPECT_FALSE(list()->hud()) << "the overlay goes with the answer";
    EXPECT_FALSE(toasted("删除成功")) << "a refusal is no success";
    EXPECT_EQ(list()->videoList().size(), 2u);
    EXPECT_TRUE(list()->isUserInteractionEnabled()) << "the overlay is gone";

    server_->faults().setForType("delete_collection", Fault::htmlPage(502).times(1));
    // The first refusal left the same toast behind, and the wait below would be met by it at once.
    toasts_.clear();
    list()->deleteWithFavoriteVideo(list()->videoList()[0]);
    ASSERT_TRUE(waitFor([&] { return toasted("删除失败"); }));
    EXPECT_EQ(list()->videoList().size(), 2u);
}

TEST_F(FavouritesPageTest, RemovingTheOnlyFavouriteLeavesEditModeAndDisablesTheButton) {
    collect(1);
    open();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 1; }));
    // Acts as a tap on the edit button. The tag records the mode: kDoneTag while editing, kEditTag
    // otherwise.
    screen_->changeEditStatusWithBtn(*screen_->editButton());
    ASSERT_EQ(screen_->editButton()->tag(), VQVideoFavoriteViewController::kDoneTag);
    auto tile = rowAt(0)->itemView1();
    EXPECT_FALSE(tile->vDeleteBtn()->isHidden());
    EXPECT_FALSE(tile->vPlayBtn()->isUserInteractionEnabled()) << "a tap on the picture does nothing in edit mode";

    // The delete button opens a dialog and removes nothing yet; the removal waits for the answer
    // given below.
    list()->cellItemClickWithButton(*tile->vDeleteBtn());
    const auto shown = platform::AlertView::activeAlerts();
    ASSERT_EQ(shown.size(), 1u);
    // The confirming title sits at the cancel index, so in this dialog the cancel index must not
    // be read as a refusal.
    EXPECT_EQ(shown[0]->buttonTitleAtIndex(shown[0]->cancelButtonIndex()), "确定")
        << "the confirming answer on the left, as in every confirming dialog";
    ASSERT_TRUE(answerDialog("确定"));
    ASSERT_TRUE(waitFor([&] { return list()->videoList().empty(); }));
    EXPECT_TRUE(toasted("删除成功"));
    EXPECT_TRUE(server_->site().userLists().collections(demo()).empty());
    // Nobody taps the button a second time: the page leaves edit mode by itself once the last
    // favourite is gone.
    EXPECT_EQ(screen_->editButton()->tag(), VQVideoFavoriteViewController::kEditTag);
    EXPECT_FALSE(editEnabled());
    EXPECT_TRUE(list()->statusView()->noContentView());
}

TEST_F(FavouritesPageTest, ATitleWiderThanItsLabelGetsTwoLines) {
    collect(2);
    server_->faults().setForType("get_collect_videos",
                                 Fault::setField("title", "\"一个很长很长很长很长很长很长很长很长的标题\"").times(1));
    open();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 2; }));
    EXPECT_EQ(rowAt(0)->itemView1()->vTitleLabel()->frame().height(), VQFavoriteCellItemView::kTwoLineTitleHeight);
    // Changes the video held by the list, not the site's. The title's height is set when a cell is
    // filled, so the table is reloaded and the row fetched again.
    list()->videoList()[0]->setTitle("短");
    list()->videoTableView()->reloadData();
    EXPECT_EQ(rowAt(0)->itemView1()->vTitleLabel()->frame().height(), VQFavoriteCellItemView::kOneLineTitleHeight);
}

// A picture of another shape than the tile's 16:9 frame fills it and is cut, as in every
// list of pictures: a round picture stays round. Once a portrait picture was stretched over
// the frame, its round sun drawn as a wide ellipse.
TEST_F(FavouritesPageTest, APictureOfAnotherShapeKeepsItsShapeInItsTile) {
    // A portrait picture of a red disc on white, ready in the image loader's memory.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 320);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    // A disc 120 across in a picture 240 wide. Filling a 16:9 frame keeps the full width and 240 *
    // 9 / 16 = 135 of the 320 rows, so a cut around the centre leaves the disc whole.
    cairo_arc(cr, 120, 160, 60, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    auto picture = platform::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    const std::string address = server_->baseUrl() + "/pic/portrait-disc.png";
    // Stored under the address that the answer will carry in bimg, so the tile finds the picture
    // in memory and nothing has to be fetched.
    platform::RemoteImageLoader::sharedInstance()->memoryCache().setImage(picture, address);

    collect(1);
    // The inner quotes make the value a string in the answer; the bare 7 used for a code elsewhere
    // is a number.
    server_->faults().setForType("get_collect_videos", Fault::setField("bimg", "\"" + address + "\"").times(1));
    open();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 1; }));
    const auto& button = rowAt(0)->itemView1()->vPlayBtn();
    // Makes sure the tile holds this very picture before its shape is measured.
    ASSERT_EQ(button->backgroundImageForState(platform::ControlStateNormal), picture);

    // At scale 2 a point covers two pixels each way, so positions are doubled when a pixel is
    // read, and steps of 0.5 visit each pixel once.
    platform::Renderer renderer{{320, 568}, 2};
    renderer.render();
    auto frame = renderer.snapshot();
    const platform::Rect shown = button->convertRectToView(button->bounds(), nullptr);
    auto red = [&](double x, double y) {
        const platform::Color c = frame->pixel(int(x * 2), int(y * 2));
        // White fails this test because its green and blue are full.
        return c.red > 0.8 && c.green < 0.3 && c.blue < 0.3;
    };
    double width = 0, height = 0;
    // Measures the disc along the row and the column through the tile's centre, adding half a
    // point for each red pixel.
    for (double x = shown.x(); x < shown.maxX(); x += 0.5) width += red(x, shown.center().y) ? 0.5 : 0;
    for (double y = shown.y(); y < shown.maxY(); y += 0.5) height += red(shown.center().x, y) ? 0.5 : 0;
    // Stops the test here if no red was found, which also keeps the division below from dividing
    // by zero.
    ASSERT_GT(height, 10.0) << "the disc is drawn";
    // A round disc gives about 1. Stretched to 16:9 it would be half the width by 3/8 of the
    // height, (16 / 2) / (9 * 3 / 8), or about 2.4.
    EXPECT_NEAR(width / height, 1.0, 0.1) << width << " wide, " << height << " high";
}

TEST_F(FavouritesPageTest, APageAnsweredWhileOffScreenIsAskedAgainOnReturn) {
    collect(3);
    // The first answer is held back long enough for the page to go off screen first.
    server_->faults().setForType("get_collect_videos", Fault::delay(0.5).times(1));
    open();
    // Comes straight after opening, with no wait between, so the page is off screen before the
    // delayed answer arrives.
    list()->viewWillDisappear();
    ASSERT_TRUE(waitFor([&] { return server_->requestLog().entriesOfType("get_collect_videos").size() == 1; }));
    // Lets the held answer finish. Without this the list could be empty just because the answer
    // was still on its way.
    settleTransfers();
    EXPECT_TRUE(list()->videoList().empty()) << "not delivered off screen";
    list()->viewWillAppear();
    ASSERT_TRUE(waitFor([&] { return list()->videoList().size() == 3; }));
    EXPECT_TRUE(list()->statusView()->isHidden()) << "not left loading";
    // The request made on opening and the one made on return.
    EXPECT_EQ(requestsOf("get_collect_videos"), 2u);
}

}  // namespace
}  // namespace tavo::testing
