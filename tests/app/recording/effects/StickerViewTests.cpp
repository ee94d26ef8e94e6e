// The sticker view driven as a user would, with one finger on the headless screen: dragged
// within the recording area, turned and scaled by its corner handle, shown and hidden by taps,
// closed by its other handle; and the camera's progress bar.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/recording/camera/CamProgressView.h"
#include "app/recording/effects/QuorStickerView.h"
#include "tests/platform/ui/Finger.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo::testing {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// Sends simulated touches to a sticker laid over a 320 by 568 area and compares the resulting
// frames, transform, visibility and delegate counts with worked-out numbers. The fixture builds
// the area, stickerAt puts a sticker with content into it, and a finger or a tap then drives the
// sticker through the window, timed by the fixture's clock. The area starts at the screen's
// origin, so a sticker's frame can be read directly as screen points. The recorder adds up the
// delegate calls of the stickers in one test, so a count may cover several of them. The progress
// bar's test needs no touches and does without the fixture.
class Recorder : public QuorStickerViewDelegate {
public:
    void stickerViewDidBeginEditing(QuorStickerView&) override { ++began; }
    void stickerViewDidClose(QuorStickerView&) override { ++closed; }
    int began = 0, closed = 0;
};

class StickerViewTest : public platform::testing::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // The camera's gesture view under its top bar: the whole width of the screen.
        area = platform::make<platform::View>(Rect{0, 0, 320, 568});
        area->setBackgroundColor(platform::Color::rgb(0.2, 0.3, 0.4));
        window->addSubview(area);
    }

    // The sticker goes to the top of the area, and the area then holds a reference of its own
    // beside the returned one. Setting the content also brings up the handles, so a test starts
    // with them showing.
    std::shared_ptr<QuorStickerView> stickerAt(const Rect& frame) {
        auto sticker = platform::make<QuorStickerView>(frame);
        sticker->setDelegate(recorder);
        sticker->setContentView(platform::make<platform::ImageView>(sticker->bounds()));
        sticker->contentView()->setBackgroundColor(platform::Color::rgb(1, 0.8, 0.2));
        area->addSubview(sticker);
        return sticker;
    }

    // A drag that starts at `from`, counts as a drag after a first step of 12 points along
    // `direction`, and then goes on to `to`.
    void drag(Point from, Point firstStep, Point to) {
        // The first step is one event that only gets the drag recognised; the remaining way is
        // split into ten events. For the corner handle those must stay short, because a jump of
        // more than 20 points neither scales nor turns: 30 points along each axis make steps of 3
        // and 3.
        platform::testing::Finger finger(*clock);
        finger.down(from);
        finger.move(from, firstStep, 1);
        finger.move(firstStep, to, 10);
        finger.up(to);
    }

    // The angle in radians, from the transform's first column; a uniform scale would not change
    // it.
    static double rotationOf(const QuorStickerView& view) { return std::atan2(view.transform().b, view.transform().a); }

    std::shared_ptr<platform::View> area;
    // The fixture keeps this reference, so the counts can still be read after a sticker has closed
    // and gone.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(StickerViewTest, ASetUpStickerFramesItsContentBetweenItsHandles) {
    auto sticker = stickerAt({70, 150, 180, 180});
    // The corner of a square sticker lies on the diagonal from its centre, hence 45 degrees.
    EXPECT_NEAR(sticker->deltaAngle(), std::numbers::pi / 4, 1e-12);
    // The insets add up from the sticker's 180 points: content 10 in on each side gives 160, the
    // border 5 in gives 170, and a 30-point handle in the far corner starts at 150.
    EXPECT_EQ(sticker->contentView()->frame(), (Rect{10, 10, 160, 160}));
    EXPECT_EQ(sticker->borderView()->frame(), (Rect{5, 5, 170, 170}));
    EXPECT_EQ(sticker->resizingControl()->frame(), (Rect{150, 150, 30, 30}));
    EXPECT_EQ(sticker->deleteControl()->frame(), (Rect{0, 0, 30, 30}));
    EXPECT_FALSE(sticker->borderView()->isHidden());  // a new content shows the handles
    const auto& order = sticker->subviews();
    ASSERT_EQ(order.size(), 4u);
    // Back to front: the handles come last, so they lie over the content where they overlap its
    // corners.
    EXPECT_EQ(order[0], sticker->borderView());
    EXPECT_EQ(order[1], sticker->contentView());
    EXPECT_EQ(order[2], sticker->resizingControl());
    EXPECT_EQ(order[3], sticker->deleteControl());
    EXPECT_EQ(sticker->minSize(), (Size{48, 48}));
    EXPECT_EQ(sticker->maxSize(), (Size{280, 280}));
    EXPECT_TRUE(sticker->canEdit());

    // A new frame lays the parts out again with the same insets: 100 - 20 = 80 for the content,
    // 100 - 30 = 70 for the handle's origin.
    sticker->setFrame({20, 30, 100, 100});
    EXPECT_EQ(sticker->contentView()->frame(), (Rect{10, 10, 80, 80}));
    EXPECT_EQ(sticker->borderView()->frame(), (Rect{5, 5, 90, 90}));
    EXPECT_EQ(sticker->resizingControl()->frame(), (Rect{70, 70, 30, 30}));
}

// The border view lies 5 points inside the sticker and draws 5 points inside itself: round the content.
TEST_F(StickerViewTest, TheBorderIsAWhiteLineRoundTheContent) {
    auto sticker = stickerAt({70, 150, 180, 180});
    // With the content out of the way, the samples just inside the line show the area's colour,
    // not the content's.
    sticker->contentView()->setHidden(true);
    const auto background = platform::Color::rgb(0.2, 0.3, 0.4);
    // The line starts 5 + 5 = 10 points in, so 10.25 falls on it, while 7.5 and 12.5 fall on
    // either side of it.
    EXPECT_TRUE(platform::testing::near(pixelAt(70 + 10.25, 150 + 90), platform::Color::whiteColor()));
    EXPECT_TRUE(platform::testing::near(pixelAt(70 + 180 - 10.5, 150 + 90), platform::Color::whiteColor()));
    EXPECT_TRUE(platform::testing::near(pixelAt(70 + 90, 150 + 10.25), platform::Color::whiteColor()));
    EXPECT_TRUE(platform::testing::near(pixelAt(70 + 7.5, 150 + 90), background));
    EXPECT_TRUE(platform::testing::near(pixelAt(70 + 12.5, 150 + 90), background));
    sticker->hideEditingHandles();
    EXPECT_TRUE(platform::testing::near(pixelAt(70 + 10.25, 150 + 90), background));
}

TEST_F(StickerViewTest, DraggingKeepsTheStickerInsideTheRecordingArea) {
    struct Row {
        const char* what;
        Rect frame;
        Point to;  // where the finger goes, from the sticker's centre
        Point center;
    };
    // The first 12 points down are spent on recognising the drag and do not move the sticker. From
    // centre (160, 240) a finger going to (180, 260) therefore gives (180, 248), and one that ends
    // at height 240 leaves the centre at 228. Sideways the sticker's edge stops at the area's: 180
    // / 2 = 90 on the left, 320 - 50 = 270 on the right. The vertical limits depend on the size
    // too, as the 340 and 360 show.
    const Row rows[] = {
        {"a 180-point sticker moved freely", {70, 150, 180, 180}, {180, 260}, {180, 248}},
        {"a 180-point sticker down to the bottom limit", {70, 150, 180, 180}, {160, 560}, {160, 340}},
        {"a 100-point sticker down to its lower limit", {110, 190, 100, 100}, {160, 560}, {160, 360}},
        {"a 100-point sticker up to its upper limit", {110, 190, 100, 100}, {160, 5}, {160, 78}},
        {"a 180-point sticker to the left edge", {70, 150, 180, 180}, {2, 240}, {90, 228}},
        {"a 100-point sticker to the right edge", {110, 190, 100, 100}, {318, 240}, {270, 228}},
    };
    for (const auto& row : rows) {
        auto sticker = stickerAt(row.frame);
        Point start = sticker->center();
        Point step{start.x, start.y + 12};
        drag(start, step, row.to);
        EXPECT_NEAR(sticker->center().x, row.center.x, 1e-9) << row.what;
        EXPECT_NEAR(sticker->center().y, row.center.y, 1e-9) << row.what;
        // Lifting the finger puts the remembered start back to zero, so nothing carries over into
        // a later drag.
        EXPECT_EQ(sticker->touchStart(), (Point{0, 0})) << row.what;
        // Taken out so that the next row's finger meets only its own sticker.
        sticker->removeFromSuperview();
    }
    // One call for each drag, however many moves it had.
    EXPECT_EQ(recorder->began, int(std::size(rows)));
}

TEST_F(StickerViewTest, PullingTheHandleOutwardsScalesTheStickerAboutItsCentre) {
    auto sticker = stickerAt({70, 150, 180, 180});
    Point handle{235, 315};  // the handle's middle, on the diagonal through the centre
    // After the recognising step the finger goes 30 points further along both axes, and the sides
    // grow by that same 30, from 180 to 210. The centre stays, so each edge moves only 15. As the
    // finger keeps to the diagonal, the angle does not change.
    drag(handle, {handle.x + 8, handle.y + 8}, {handle.x + 38, handle.y + 38});
    EXPECT_NEAR(sticker->bounds().width(), 210, 1e-9);
    EXPECT_NEAR(sticker->bounds().height(), 210, 1e-9);
    EXPECT_EQ(sticker->center(), (Point{160, 240}));
    EXPECT_NEAR(rotationOf(*sticker), 0, 1e-9);
    // The parts follow the new size during the drag: 210 - 30 = 180 for the handle, 210 - 10 = 200
    // for the border.
    EXPECT_EQ(sticker->resizingControl()->frame(), (Rect{180, 180, 30, 30}));
    EXPECT_EQ(sticker->borderView()->frame(), (Rect{5, 5, 200, 200}));
    EXPECT_EQ(recorder->began, 1);
}

TEST_F(StickerViewTest, TheHandleTurnsTheStickerTowardsTheFinger) {
    auto sticker = stickerAt({70, 150, 180, 180});
    Point handle{235, 315};
    platform::testing::Finger finger(*clock);
    finger.down(handle);
    // Round the centre at the handle's distance, a few degrees a step, to straight below.
    double radius = std::hypot(75.0, 75.0);
    // Taken at 63 degrees, the sixth move, when the drag has been recognised and the turn is well
    // on its way; the final width is compared with it.
    double widthUnderWay = 0;
    // The handle starts at 45 degrees, so fifteen moves of 3 degrees bring it to 90. Each is about
    // 5.6 points long at a radius of 106, well under the 20 points at which a move is passed over.
    for (int degrees = 48; degrees <= 90; degrees += 3) {
        double a = degrees * std::numbers::pi / 180;
        clock->advance(1.0 / 60);
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Moved,
                                          {160 + radius * std::cos(a), 240 + radius * std::sin(a)});
        if (degrees == 63) widthUnderWay = sticker->bounds().width();
    }
    finger.up({160, 240 + radius});
    // The turn is the finger's angle less the handle's own: 90 - 45 = 45 degrees.
    EXPECT_NEAR(rotationOf(*sticker), std::numbers::pi / 4, 1e-6);
    const auto& t = sticker->transform();
    EXPECT_NEAR(t.a, t.d, 1e-12);  // a pure turn
    EXPECT_NEAR(t.b, -t.c, 1e-12);
    // The transform holds no scale: a change of size goes into the bounds alone.
    EXPECT_NEAR(t.a * t.a + t.b * t.b, 1, 1e-12);
    // Once the turn is under way the handle stays where the finger is: the size holds.
    EXPECT_NEAR(sticker->bounds().width(), widthUnderWay, 1e-6);
    EXPECT_EQ(sticker->bounds().width(), sticker->bounds().height());
}

TEST_F(StickerViewTest, AStickerPulledBelowItsSmallestSizeSnapsBackOnTheNextMove) {
    // The centre is at (100, 100) and the handle's middle at 75 + 20 + 15 = 110.
    auto sticker = stickerAt({75, 75, 50, 50});
    Point handle{110, 110};
    platform::testing::Finger finger(*clock);
    finger.down(handle);
    finger.move(handle, {102, 102}, 1);  // the drag begins
    finger.move({102, 102}, {99, 99}, 1);
    EXPECT_NEAR(sticker->bounds().width(), 47, 1e-9);  // the limits were tested before the step
    // This event finds 47, below the smallest 48, and sets the size to 48 instead of taking off
    // another 3 points to make 44.
    finger.move({99, 99}, {96, 96}, 1);
    EXPECT_EQ(sticker->bounds().size, (Size{48, 48}));
    finger.up({96, 96});
}

// Free to change its sides apart, a wide sticker pulled past the widest size: only the width
// goes back, where the height would have jumped to the largest size as well.
TEST_F(StickerViewTest, PullingOneSideBeyondItsLimitPutsBackOnlyThatSide) {
    auto sticker = stickerAt({20, 200, 275, 100});
    // With this off, width and height follow the finger separately, so a level pull leaves the
    // height at 100.
    sticker->setPreventsLayoutWhileResizing(false);
    // Stops the turning, despite its name; a level pull leaves the diagonal and would otherwise
    // turn the sticker.
    sticker->setPreventsResizing(true);
    Point handle{20 + 260, 200 + 85};
    platform::testing::Finger finger(*clock);
    finger.down(handle);
    finger.move(handle, {handle.x + 12, handle.y}, 1);  // the drag begins
    // Ten points past the recognising step give 275 + 10 = 285, over the limit of 280; only the
    // next event puts the width back.
    finger.move({handle.x + 12, handle.y}, {handle.x + 22, handle.y}, 1);
    EXPECT_EQ(sticker->bounds().size, (Size{285, 100}));
    finger.move({handle.x + 22, handle.y}, {handle.x + 25, handle.y}, 1);
    EXPECT_EQ(sticker->bounds().size, (Size{280, 100}));
    finger.up({handle.x + 25, handle.y});
}

TEST_F(StickerViewTest, AHandleJumpOfMoreThanTwentyPointsOnlyMovesThePreviousPoint) {
    auto sticker = stickerAt({70, 150, 180, 180});
    Point handle{235, 315};
    platform::testing::Finger finger(*clock);
    finger.down(handle);
    finger.move(handle, {243, 323}, 1);
    Point before = sticker->prevPoint();
    finger.move({243, 323}, {243, 360}, 1);  // 37 points down in one event
    EXPECT_EQ(sticker->bounds().size, (Size{180, 180}));
    EXPECT_TRUE(sticker->transform().isIdentity());
    // The previous point takes the whole jump although the size and angle ignore it, so the next
    // move is measured from where the finger now is and the 37 points are not made up later.
    EXPECT_NEAR(sticker->prevPoint().y, before.y + 37, 1e-9);
    finger.up({243, 360});
}

TEST_F(StickerViewTest, TurningCanBePreventedWhileScalingGoesOn) {
    auto sticker = stickerAt({70, 150, 180, 180});
    // This switch holds the angle only; scaling still works, as the 18 points travelled after the
    // first step show.
    sticker->setPreventsResizing(true);
    Point handle{235, 315};
    drag(handle, {handle.x + 8, handle.y + 8}, {handle.x + 8, handle.y + 26});  // straight down
    EXPECT_TRUE(sticker->transform().isIdentity());
    EXPECT_NEAR(sticker->bounds().width(), 198, 1e-9);  // downwards only: both sides grow by it
    EXPECT_NEAR(sticker->bounds().height(), 198, 1e-9);
}

TEST_F(StickerViewTest, TapsOnTheStickerShowAndHideItsHandles) {
    auto sticker = stickerAt({70, 150, 180, 180});
    // The handles are already up from setting the content, so the first tap hides them.
    tap({160, 240});
    EXPECT_TRUE(sticker->borderView()->isHidden());
    EXPECT_TRUE(sticker->resizingControl()->isHidden());
    EXPECT_TRUE(sticker->deleteControl()->isHidden());
    // Keeps the two taps a second apart, so that they stand as separate taps.
    clock->advance(1);
    tap({160, 240});
    EXPECT_FALSE(sticker->borderView()->isHidden());
    EXPECT_FALSE(sticker->deleteControl()->isHidden());
    // Hides the close handle alone; the corner handle keeps its state.
    sticker->hideDelHandle();
    EXPECT_TRUE(sticker->deleteControl()->isHidden());
    EXPECT_FALSE(sticker->resizingControl()->isHidden());
}

TEST_F(StickerViewTest, AStickerThatCannotBeEditedHidesItsHandlesAndIgnoresTheFinger) {
    auto sticker = stickerAt({70, 150, 180, 180});
    // Also turns off the view's user interaction, which is why neither the tap brings the handles
    // back nor the drag moves the sticker or reaches the delegate.
    sticker->setCanEdit(false);
    EXPECT_TRUE(sticker->borderView()->isHidden());
    EXPECT_TRUE(sticker->resizingControl()->isHidden());
    EXPECT_TRUE(sticker->deleteControl()->isHidden());
    EXPECT_FALSE(sticker->isUserInteractionEnabled());
    tap({160, 240});
    drag({160, 240}, {160, 252}, {200, 300});
    EXPECT_EQ(sticker->center(), (Point{160, 240}));
    EXPECT_TRUE(sticker->borderView()->isHidden());
    EXPECT_EQ(recorder->began, 0);
}

TEST_F(StickerViewTest, TheCloseHandleRemovesTheStickerUnlessDeletingIsPrevented) {
    auto kept = stickerAt({70, 150, 180, 180});
    kept->setPreventsDeleting(true);
    // The middle of the close handle, 15 points in from the sticker's corner at (70, 150).
    tap({85, 165});
    EXPECT_EQ(kept->superview(), area);
    // The delegate hears of the tap even when the sticker stays, so a call to it does not mean
    // that the sticker has gone.
    EXPECT_EQ(recorder->closed, 1);
    kept->removeFromSuperview();

    // Only a weak reference is kept: the returned one ends with this statement, and expiry then
    // shows that closing released the sticker.
    std::weak_ptr<QuorStickerView> closed = stickerAt({70, 150, 180, 180});
    clock->advance(1);
    tap({85, 165});
    EXPECT_TRUE(closed.expired());  // the superview held the only reference
    EXPECT_EQ(recorder->closed, 2);
}

TEST(CamProgressViewTest, TheBarCoversTheProgressOfTheWidth) {
    auto progress = platform::make<CamProgressView>(Rect{0, 0, 200, 6});
    auto holder = platform::make<platform::View>(Rect{0, 0, 320, 20});
    holder->addSubview(progress);
    EXPECT_EQ(progress->backgroundColor(), platform::Color::rgb255(65, 54, 51));
    EXPECT_EQ(progress->bar()->backgroundColor(), platform::Color::rgb255(214, 104, 97));
    // The bar starts empty: full height, no width.
    EXPECT_EQ(progress->bar()->frame(), (Rect{0, 0, 0, 6}));
    progress->setProgress(0.25f);
    // A quarter of the 200-point width; a progress of 1 fills it exactly.
    EXPECT_EQ(progress->bar()->frame(), (Rect{0, 0, 50, 6}));
    progress->setProgress(1);
    EXPECT_EQ(progress->bar()->frame(), (Rect{0, 0, 200, 6}));
}

}  // namespace
}  // namespace tavo::testing
