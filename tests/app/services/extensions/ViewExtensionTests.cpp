/*
 * Checks the helpers that add state and geometry to platform views: paging state for lists, a
 * second user info for buttons, frame arithmetic, searches through the view tree, and a picture
 * behind the navigation bar. The helpers are static functions that take the view they work on, so
 * a test builds a few views, calls the helpers and reads the result back from the view or through
 * a matching getter. No run loop or server is needed.
 */
#include <gtest/gtest.h>

#include "app/services/ButtonAdditional.h"
#include "app/services/NavigationBarImage.h"
#include "app/services/TableViewAdditional.h"
#include "app/services/ViewFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace tavo {
namespace {
using platform::make;
using platform::Rect;
using platform::View;
using T = TableViewAdditional;

TEST(TableViewAdditionalTest, NeverSetReadsAsCleared) {
    auto list = make<View>();
    EXPECT_FALSE(T::isHeaderRefreshLoading(*list));
    EXPECT_FALSE(T::isFooterRefreshLoading(*list));
    EXPECT_EQ(T::pageIndex(*list), 0);
    EXPECT_EQ(T::pageNumber(*list), 0);
    EXPECT_EQ(T::dataTotalCount(*list), 0);
    EXPECT_EQ(T::tableViewTabType(*list), 0);
    // A value never set reads as nil, which differs from the null marker that is read after an
    // absent object has been set.
    EXPECT_TRUE(T::needsAlwaysReloadView(*list).isNil());
}

TEST(TableViewAdditionalTest, EachListKeepsItsOwnState) {
    auto hot = make<View>();
    auto latest = make<View>();
    T::setPageIndex(*hot, 1);
    T::setPageNumber(*hot, 30);
    // A negative total is kept as given and not clamped to 0.
    T::setDataTotalCount(*hot, -1);
    T::setHeaderRefreshLoading(*hot, true);
    T::setTableViewTabType(*latest, 2);
    T::setFooterRefreshLoading(*latest, true);

    EXPECT_EQ(T::pageIndex(*hot), 1);
    EXPECT_EQ(T::pageNumber(*hot), 30);
    EXPECT_EQ(T::dataTotalCount(*hot), -1);
    EXPECT_TRUE(T::isHeaderRefreshLoading(*hot));
    EXPECT_FALSE(T::isFooterRefreshLoading(*hot));
    EXPECT_EQ(T::tableViewTabType(*hot), 0);
    EXPECT_EQ(T::pageIndex(*latest), 0);
    EXPECT_EQ(T::tableViewTabType(*latest), 2);
    EXPECT_TRUE(T::isFooterRefreshLoading(*latest));
}

TEST(TableViewAdditionalTest, ReleaseClearsPagingButKeepsTabAndReloadObject) {
    auto list = make<View>();
    T::setPageIndex(*list, 3);
    T::setPageNumber(*list, 4);
    T::setDataTotalCount(*list, 90);
    T::setHeaderRefreshLoading(*list, true);
    T::setFooterRefreshLoading(*list, true);
    T::setTableViewTabType(*list, 5);
    T::setNeedsAlwaysReloadView(*list, platform::Value("reload"));
    // Resets the page index, page number, total and both loading flags in one go. The tab type and
    // the reload object outlive it, so a caller that wants them gone must set them itself.
    T::additionalRelease(*list);
    EXPECT_EQ(T::pageIndex(*list), 0);
    EXPECT_EQ(T::pageNumber(*list), 0);
    EXPECT_EQ(T::dataTotalCount(*list), 0);
    EXPECT_FALSE(T::isHeaderRefreshLoading(*list));
    EXPECT_FALSE(T::isFooterRefreshLoading(*list));
    EXPECT_EQ(T::tableViewTabType(*list), 5);
    EXPECT_EQ(T::needsAlwaysReloadView(*list), platform::Value("reload"));

    T::setNeedsAlwaysReloadView(*list, platform::Value());
    EXPECT_TRUE(T::needsAlwaysReloadView(*list).isNull()) << "an absent object is kept as the null marker";
}

TEST(TableViewAdditionalTest, ANewListNeverInheritsADestroyedOnesState) {
    // Lists come and go at the same addresses; none may read another's paging.
    for (int round = 0; round < 200; ++round) {
        // The list dies at the end of each round, so the next one may get its address. State filed
        // under the bare address would then show up here: after round 3 the new list would read 4
        // instead of 0.
        auto list = make<View>();
        ASSERT_EQ(T::pageIndex(*list), 0) << round;
        // Adding 1 keeps the value away from 0, which is also what a fresh list reads, so a
        // leftover from round 0 shows as well.
        T::setPageIndex(*list, round + 1);
    }
}

TEST(ButtonAdditionalTest, ButtonUserInfoIsApartFromTheViews) {
    auto button = make<platform::Button>();
    // The view and the button helper each have a slot for user info; writing the second must not
    // overwrite the first.
    button->setUserInfo(platform::Value("view"));
    ButtonAdditional::setUserInfo(*button, platform::Value("button"));
    EXPECT_EQ(button->userInfo(), platform::Value("view"));
    EXPECT_EQ(ButtonAdditional::userInfo(*button), platform::Value("button"));
    EXPECT_TRUE(ButtonAdditional::userInfo(*make<platform::Button>()).isNil());
}

TEST(ViewFrameTest, SettersMoveOrResizeOnly) {
    auto view = make<View>(Rect(10, 20, 30, 40));
    // Moving an edge keeps the size: a right edge at 100 with a width of 30 puts x at 70. In the
    // same way a bottom edge at 100 with a height of 40 puts y at 60.
    ViewFrame::setRight(*view, 100);
    EXPECT_EQ(view->frame(), Rect(70, 20, 30, 40));
    ViewFrame::setWidth(*view, 50);
    EXPECT_EQ(view->frame(), Rect(70, 20, 50, 40));
    ViewFrame::setBottom(*view, 100);
    EXPECT_EQ(view->frame(), Rect(70, 60, 50, 40));
    // The centre moves the origin by half the size: 0 - 50 / 2 gives x = -25, and below 10 - 40 /
    // 2 gives y = -10. Negative origins are kept.
    ViewFrame::setCenterX(*view, 0);
    EXPECT_EQ(view->frame(), Rect(-25, 60, 50, 40));
    ViewFrame::setCenterY(*view, 10);
    EXPECT_EQ(view->frame(), Rect(-25, -10, 50, 40));
    ViewFrame::setOrigin(*view, {1, 2});
    ViewFrame::setHeight(*view, 5);
    EXPECT_EQ(view->frame(), Rect(1, 2, 50, 5));
    ViewFrame::setSize(*view, {7, 8});
    ViewFrame::setLeft(*view, 3);
    ViewFrame::setTop(*view, 4);
    EXPECT_EQ(view->frame(), Rect(3, 4, 7, 8));

    // The readers take a pointer rather than a reference, so each can also be called without a
    // view. The values follow from the frame (3, 4, 7, 8): right is 3 + 7 and the horizontal
    // centre 3 + 3.5.
    struct Case {
        double (*read)(const View*);
        double value;
    } readers[] = {{ViewFrame::left, 3},      {ViewFrame::top, 4},     {ViewFrame::right, 10}, {ViewFrame::bottom, 12},
                   {ViewFrame::centerX, 6.5}, {ViewFrame::centerY, 8}, {ViewFrame::width, 7},  {ViewFrame::height, 8}};
    for (const auto& c : readers) {
        EXPECT_EQ(c.read(view.get()), c.value);
        EXPECT_EQ(c.read(nullptr), 0) << "an absent view reads 0";
    }
}

TEST(ViewFrameTest, ScreenPositionsAndOrientation) {
    auto outer = make<View>(Rect(5, 50, 300, 300));
    auto inner = make<View>(Rect(10, 10, 100, 100));
    auto leaf = make<View>(Rect(1, 2, 20, 30));
    outer->addSubview(inner);
    inner->addSubview(leaf);
    // Sums the origins from the leaf up to the outermost view: 1 + 10 + 5 is 16 across and 2 + 10
    // + 50 is 62 down.
    EXPECT_EQ(ViewFrame::ttScreenX(leaf.get()), 16);
    EXPECT_EQ(ViewFrame::ttScreenY(leaf.get()), 62);
    EXPECT_EQ(ViewFrame::screenFrame(leaf.get()), Rect(16, 62, 20, 30)) << "no scroll view on the way";
    EXPECT_EQ(ViewFrame::orientationWidth(leaf.get(), false), 20);
    // The flag stands for landscape and swaps the two sides, so the width reads the leaf's height
    // of 30. Without the flag the status bar's orientation decides.
    EXPECT_EQ(ViewFrame::orientationWidth(leaf.get(), true), 30);
    EXPECT_EQ(ViewFrame::orientationHeight(leaf.get(), true), 20);
    EXPECT_EQ(ViewFrame::orientationWidth(leaf.get()), 20) << "the status bar starts in portrait";
    EXPECT_EQ(ViewFrame::mainScreenWidth(), 320);
    EXPECT_EQ(ViewFrame::mainScreenHeight(), platform::Screen::bounds().height());
}

TEST(ViewFrameTest, ScreenPositionLessTheScrollOffsets) {
    auto scroller = make<platform::ScrollView>(Rect(0, 50, 320, 200));
    scroller->setContentSize({320, 1000});
    auto row = make<View>(Rect(0, 10, 320, 44));
    scroller->addSubview(row);
    scroller->setContentOffset({0, 40});
    // The row's 10 and the scroller's 50 make 60, less the 40 scrolled away.
    EXPECT_EQ(ViewFrame::screenViewY(row.get()), 20);
    EXPECT_EQ(ViewFrame::ttScreenY(row.get()), 60) << "the plain sum ignores scrolling";
    // The scroller's own offset is taken off its own position too: 50 - 40.
    EXPECT_EQ(ViewFrame::screenViewY(scroller.get()), 10) << "the scroll view itself included";
}

TEST(ViewFrameTest, ClassSearchesAndSubviewChores) {
    auto root = make<View>();
    auto first = make<View>();
    auto deepLabel = make<platform::Label>();
    auto laterLabel = make<platform::Label>();
    auto image = make<platform::ImageView>();
    root->addSubview(first);
    first->addSubview(deepLabel);
    root->addSubview(laterLabel);
    root->addSubview(image);
    auto button = make<platform::Button>();
    root->addSubview(button);

    // laterLabel is a direct child of the root, yet deepLabel wins, because the whole subtree of
    // the first child is searched before its siblings.
    EXPECT_EQ(ViewFrame::descendantOrSelfWithClass(root, "Label"), deepLabel) << "depth first";
    EXPECT_EQ(ViewFrame::descendantOrSelfWithClass(root, "View"), root);
    // The image view is a sibling of this start view, and the search only goes downwards.
    EXPECT_EQ(ViewFrame::descendantOrSelfWithClass(first, "ImageView"), nullptr);
    EXPECT_EQ(ViewFrame::ancestorOrSelfWithClass(deepLabel, "Label"), deepLabel);
    EXPECT_EQ(ViewFrame::ancestorOrSelfWithClass(deepLabel, "ImageView"), nullptr);

    ViewFrame::setAllSubViewHighlight(*root, true);
    EXPECT_TRUE(laterLabel->isHighlighted());
    EXPECT_TRUE(image->isHighlighted());
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_FALSE(deepLabel->isHighlighted()) << "direct subviews only";

    ViewFrame::removeAllSubviews(*root);
    EXPECT_TRUE(root->subviews().empty());
    // The local pointer still keeps the image view alive, so its link to the former parent can be
    // checked after the removal.
    EXPECT_EQ(image->superview(), nullptr);
}

TEST(NavigationBarImageTest, PictureBehindTheBarAndTitleMoved) {
    auto bar = make<platform::NavigationBar>();
    NavigationBarImage::setNavigationBarWithImageKey(*bar, "custom-dialog-background");
    ASSERT_TRUE(bar->backgroundImage());
    // A placeholder is an image too, so the check above would pass even if the key led to no real
    // picture.
    EXPECT_FALSE(bar->backgroundImage()->isPlaceholder());
    // The offset is the bar's 44 points less the picture's height: a picture 50 points high would
    // give -6.
    EXPECT_EQ(bar->titleVerticalOffset(), 44 - bar->backgroundImage()->size().height);
    NavigationBarImage::clearNavigationBarImage(*bar);
    EXPECT_FALSE(bar->backgroundImage());
}

}  // namespace
}  // namespace tavo
