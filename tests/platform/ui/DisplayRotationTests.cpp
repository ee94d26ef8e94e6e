/*
 * Checks that a landscape view turned a quarter inside the portrait window is noticed, and that
 * pictures and scripted touches then follow its landscape coordinates. Two tests try the
 * arithmetic alone; the fixture tests present a screen, turn it, and pass the sign from
 * DisplayRotation::current() on to the frame or send touches through the Driver. The last two let
 * a screen turn itself while it appears.
 */
#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/ui/Application.h"
#include "platform/ui/DisplayRotation.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

// A landscape screen inside the portrait window, as the full-screen player lays itself
// out: its root view W × 320 in its own coordinates, turned a quarter about the centre.
class LandscapeScreen : public ViewController {
public:
    std::shared_ptr<View> corner;  // a red square at the landscape top-left
    std::vector<Point> taps;       // where touches ended, in the root view

    void viewDidLoad() override {
        view()->setBackgroundColor(Color::black());
        corner = make<View>(Rect{0, 0, 40, 40});
        corner->setBackgroundColor(Color{1, 0, 0, 1});
        view()->addSubview(corner);
    }
    // The angle replaces an earlier one: turn(-M_PI / 2) after turn(M_PI / 2) ends a quarter the
    // other way, not upright. Animation is off so the geometry holds at once, even when called
    // during an animated presentation.
    void turn(double radians) {
        Size landscape = Screen::landscapeSize();
        View::performWithoutAnimation([&] {
            view()->setTransform(AffineTransform::identity());
            view()->setBounds({0, 0, landscape.width, landscape.height});
            view()->setCenter(Screen::bounds().center());
            view()->setTransform(AffineTransform::rotation(radians));
        });
    }
};

class TapRecorder : public View {
public:
    using View::View;
    std::vector<Point> taps;
    void touchesEnded(const TouchSet& t, const Event&) override { taps.push_back(t.front()->locationInView(this)); }
};

class DisplayRotationTests : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        root = make<ViewController>();
        window->setRootViewController(root);
        landscape = make<LandscapeScreen>();
        root->presentViewController(landscape, false);
        RunLoop::main().drain();
    }
    std::shared_ptr<ViewController> root;
    std::shared_ptr<LandscapeScreen> landscape;
};

// The cosine of a quarter turn is not exactly zero here: about 6e-17 for the double and 4e-8 in
// size for the float value, so an exact comparison would miss both. A half turn, an eighth turn
// and a scaled quarter turn count as 0.
TEST(DisplayRotationTurns, AQuarterTurnIsKnownWhateverItsRoundingAndNothingElseCounts) {
    struct Case {
        AffineTransform transform;
        int turns;
    } cases[] = {
        {AffineTransform::identity(), 0},
        {AffineTransform::rotation(M_PI / 2), 1},
        {AffineTransform::rotation(-M_PI / 2), -1},
        {AffineTransform::rotation(double(float(M_PI / 2))), 1},  // 1.5707964 as stored in a float
        {AffineTransform::rotation(M_PI), 0},
        {AffineTransform::rotation(M_PI / 4), 0},
        {AffineTransform::rotation(M_PI / 2).scaled(2, 2), 0},
    };
    for (auto& c : cases) EXPECT_EQ(DisplayRotation::quarterTurns(c.transform), c.turns) << c.transform.b;
}

TEST(DisplayRotationTurns, PointsOfTheTurnedPictureLandWhereTheTurnedViewShowsThem) {
    // A W × 320 view centred on the 320 × 568 screen and turned: its local points (which
    // the upright picture shows) go through the view's own transform to the screen.
    const Size screen{320, 568};
    for (int turns : {1, -1}) {
        auto t = AffineTransform::rotation(turns * M_PI / 2);
        for (Point local : {Point{0, 0}, Point{568, 0}, Point{100, 300}, Point{284, 160}}) {
            // The transform turns about the centre, so offsets are taken from (284, 160) and added
            // to (160, 284). Point (284, 160) has offset zero and lands on (160, 284) in both
            // directions; the other points tell the directions apart.
            Point offset = t.apply(Point{local.x - 284, local.y - 160});
            Point expected{160 + offset.x, 284 + offset.y};
            Point got = DisplayRotation::toScreen(local, screen, turns);
            EXPECT_NEAR(got.x, expected.x, 1e-9) << turns << " " << local.x << "," << local.y;
            EXPECT_NEAR(got.y, expected.y, 1e-9) << turns << " " << local.x << "," << local.y;
        }
    }
    EXPECT_EQ(DisplayRotation::toScreen({12, 34}, screen, 0), (Point{12, 34}));
    EXPECT_EQ(DisplayRotation::displaySize(screen, 1), (Size{568, 320}));
    EXPECT_EQ(DisplayRotation::displaySize(screen, 0), screen);
}

TEST_F(DisplayRotationTests, OnlyTheScreenTheUserSeesDecidesTheTurn) {
    EXPECT_EQ(DisplayRotation::current(), 0) << "not turned yet";
    landscape->turn(M_PI / 2);
    EXPECT_EQ(DisplayRotation::current(), 1);
    landscape->turn(-M_PI / 2);
    EXPECT_EQ(DisplayRotation::current(), -1);

    // A turned view that is not the visible screen's root turns nothing.
    landscape->dismissViewController(false);
    // Once the dismissal is through, root's upright view is the visible screen's root, and the
    // turned view is only its child.
    RunLoop::main().drain();
    auto turnedPart = make<View>(Rect{0, 0, 100, 100});
    turnedPart->setTransform(AffineTransform::rotation(M_PI / 2));
    root->view()->addSubview(turnedPart);
    EXPECT_EQ(DisplayRotation::current(), 0);
}

TEST_F(DisplayRotationTests, TheTurnedFrameShowsTheLandscapeScreenUpright) {
    for (double radians : {M_PI / 2, -M_PI / 2}) {
        landscape->turn(radians);
        // Both directions must give the same upright picture. At two pixels a point the 40 point
        // corner covers 80 pixels, so pixel 10 lies inside it and pixel 90 outside on either axis;
        // a picture turned the wrong way would have red at the far corner instead.
        auto picture = DisplayRotation::turned(frame(), DisplayRotation::current());
        ASSERT_EQ(picture->pixelWidth(), 1136);
        ASSERT_EQ(picture->pixelHeight(), 640);
        EXPECT_TRUE(near(picture->pixel(10, 10), Color{1, 0, 0, 1})) << radians << ": the red corner at the top-left";
        EXPECT_TRUE(near(picture->pixel(90, 10), Color::black())) << radians;
        EXPECT_TRUE(near(picture->pixel(10, 90), Color::black())) << radians;
        EXPECT_TRUE(near(picture->pixel(1126, 630), Color::black())) << radians;
    }
    auto portrait = frame();
    EXPECT_EQ(DisplayRotation::turned(portrait, 0), portrait);
}

TEST_F(DisplayRotationTests, ADriverTapAtAPointOfTheScreenshotReachesTheViewShownThere) {
    landscape->turn(M_PI / 2);
    auto target = make<TapRecorder>(Rect{500, 260, 60, 50});  // the landscape bottom-right
    landscape->view()->addSubview(target);
    Driver driver{renderer};
    // Script points are those of the upright picture: (530, 290) less the target's origin (500,
    // 260) is (30, 30), and the drag ends at (550, 300), hence (50, 40). An x of 530 is beyond the
    // 320 point wide portrait screen, so an unconverted tap would miss.
    std::istringstream script("tap 530 290\ndrag 510 270 550 300\n");
    ASSERT_TRUE(driver.run(script).ok);
    ASSERT_EQ(target->taps.size(), 2u);
    EXPECT_NEAR(target->taps[0].x, 30, 1e-6);
    EXPECT_NEAR(target->taps[0].y, 30, 1e-6);
    EXPECT_NEAR(target->taps[1].x, 50, 1e-6);
    EXPECT_NEAR(target->taps[1].y, 40, 1e-6);

    auto path = std::filesystem::temp_directory_path() / "tavo-display-rotation.png";
    ASSERT_TRUE(driver.screenshot(path));
    auto saved = Image::fromFile(path);
    // Removed before the checks, as a failing ASSERT returns from the test and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(saved && !saved->isEmpty());
    EXPECT_EQ(saved->pixelWidth(), 1136);
    EXPECT_EQ(saved->pixelHeight(), 640);
}

// Turns itself in its appearance, as the full-screen player does, and allows portrait only
// once it has appeared.
class SelfTurningScreen : public LandscapeScreen {
public:
    bool appeared = false;
    std::vector<InterfaceOrientation> turns;
    void viewWillAppear(bool) override { turn(M_PI / 2); }
    void viewDidAppear(bool) override {
        // Set before the rotation attempt, because supportedInterfaceOrientations() reads it: from
        // here on portrait is allowed as well as landscape.
        appeared = true;
        Application::shared().attemptRotationToDeviceOrientation();
    }
    unsigned supportedInterfaceOrientations() const override {
        return appeared ? OrientationMaskAllButUpsideDown : OrientationMaskLandscape;
    }
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const override {
        return (supportedInterfaceOrientations() & orientationMask(o)) != 0;
    }
    void willRotateToInterfaceOrientation(InterfaceOrientation o, double) override { turns.push_back(o); }
};

using DisplayRotationPresentingTests = UiTestWorld;

TEST_F(DisplayRotationPresentingTests, AScreenTurnedInItsAppearanceKeepsItsBoundsThroughTheSlide) {
    for (bool animated : {false, true}) {
        auto root = make<ViewController>();
        window->setRootViewController(root);
        auto turned = make<SelfTurningScreen>();
        root->presentViewController(turned, animated);
        // The view was turned in viewWillAppear, before the slide, so bounds and centre must still
        // be as turn() set them. One second of run loop time lets the animated pass finish.
        RunLoop::main().advance(1);
        EXPECT_EQ(turned->view()->bounds().size, (Size{568, 320})) << animated;
        EXPECT_EQ(turned->view()->center(), (Point{160, 284})) << animated;
        EXPECT_EQ(DisplayRotation::current(), 1) << animated;
        turned->dismissViewController(false);
        RunLoop::main().advance(1);
    }
}

TEST_F(DisplayRotationPresentingTests, TheInterfaceFollowsTheDeviceOnceTheTopScreenAllowsItsOrientation) {
    auto& app = Application::shared();
    auto root = make<ViewController>();  // portrait only
    window->setRootViewController(root);
    app.setDeviceOrientation(DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(app.statusBarOrientation(), InterfaceOrientation::Portrait);
    auto turned = make<SelfTurningScreen>();
    // Presenting is what moves the interface here: the device is already on its side, and
    // viewDidAppear asks for the rotation again.
    root->presentViewController(turned, false);
    RunLoop::main().drain();
    EXPECT_EQ(app.statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
    app.setDeviceOrientation(DeviceOrientation::Portrait);
    EXPECT_EQ(turned->turns,
              (std::vector<InterfaceOrientation>{InterfaceOrientation::LandscapeLeft, InterfaceOrientation::Portrait}));
    // The application object is shared, so its device orientation would carry over into later
    // tests. The checks above are EXPECTs, which let a failing test still reach this line.
    app.resetForTesting();
}

}  // namespace
}  // namespace platform::testing
