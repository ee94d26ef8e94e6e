/*
 * Checks view controllers and the containers that hold them: push and pop, modal presentation,
 * back, rotation, the status bar, memory warnings and thread checks. Recorder screens append their
 * lifecycle calls to a log owned by the fixture, and take() hands that log over and empties it, so
 * a comparison covers just the steps since the last take(). Transitions run on simulated time: the
 * "will" calls are logged at once, while the "did" calls of an animated transition wait until the
 * test advances the run loop or another transition forces the end. Several tests use the driver to
 * act as the user or the device would.
 */
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OverlayWindow.h"
#include "platform/ui/StatusBar.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

using Log = std::vector<std::string>;

// A screen that writes every lifecycle call into a shared log, as "name:call".
class Recorder : public ViewController {
public:
    // The title is taken from the member because the parameter has already been moved from. The
    // navigation bar test relies on this title.
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) { setTitle(name_); }
    void viewDidLoad() override {
        record("load");
        auto label = make<Label>(Rect{20, 200, 280, 40});
        // The label's text differs from the title, so finding it proves that the screen's own view
        // is showing and not just its name in a bar.
        label->setText("屏幕" + name_);
        view()->addSubview(label);
    }
    void viewWillAppear(bool) override { record("willAppear"); }
    void viewDidAppear(bool) override { record("didAppear"); }
    void viewWillDisappear(bool) override { record("willDisappear"); }
    void viewDidDisappear(bool) override { record("didDisappear"); }
    void viewDidUnload() override { record("unload"); }
    unsigned supportedInterfaceOrientations() const override { return mask; }
    // The orientation is logged as its enum number, so a turn to landscape right reads
    // "willRotate4".
    void willRotateToInterfaceOrientation(InterfaceOrientation o, double) override {
        record("willRotate" + std::to_string(int(o)));
    }
    void didRotateFromInterfaceOrientation(InterfaceOrientation o) override {
        record("didRotateFrom" + std::to_string(int(o)));
    }
    // Public so that a test can change what the screen allows before it is shown.
    unsigned mask = OrientationMaskPortrait;

private:
    void record(const std::string& call) { log_.push_back(name_ + ":" + call); }
    std::string name_;
    Log& log_;
};

class ControllerTests : public UiTestWorld {
protected:
    void TearDown() override {
        // The Application is shared by all tests, so orientation and status bar settings made here
        // must not reach the next one.
        Application::shared().resetForTesting();
        UiTestWorld::TearDown();
    }
    // Screens made here write to the same log by reference, which gives one order across them;
    // they must not make calls after the fixture is gone.
    std::shared_ptr<Recorder> screen(const std::string& name) { return make<Recorder>(name, log); }
    // The root navigation controller on the window, its root screen shown.
    std::shared_ptr<NavigationController> showNavigation(std::shared_ptr<ViewController> root) {
        auto nav = make<NavigationController>(std::move(root));
        // This is the step that loads and shows the top screen. Until the stack is in a window,
        // pushing makes no lifecycle calls.
        window->setRootViewController(nav);
        return nav;
    }
    // Returns the entries so far and leaves the log empty for the next comparison.
    Log take() { return std::exchange(log, {}); }

    Log log;
};

TEST_F(ControllerTests, PushAndPopCallTheLifecycleInOrder) {
    auto a = screen("A");
    auto nav = showNavigation(a);
    EXPECT_EQ(take(), (Log{"A:load", "A:willAppear", "A:didAppear"}));
    EXPECT_EQ(a->navigationController(), nav);

    auto b = screen("B");
    nav->pushViewController(b, true);
    // The new view is loaded before either screen is told about the change, and the leaving screen
    // hears first. The matching "did" calls are still missing because the slide has not run.
    EXPECT_EQ(take(), (Log{"B:load", "A:willDisappear", "B:willAppear"}));
    RunLoop::main().advance(NavigationController::kSlideDuration);
    EXPECT_EQ(take(), (Log{"A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_FALSE(a->view()->window()) << "the covered screen's view leaves the window";

    EXPECT_EQ(nav->popViewController(false), b);
    // Without animation both halves happen inside the call, so all four entries are there at once.
    EXPECT_EQ(take(), (Log{"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    EXPECT_FALSE(b->parentViewController());
    EXPECT_FALSE(nav->popViewController(true)) << "the root stays";
}

TEST_F(ControllerTests, AnimatedPushSlidesFromTheRightUnderTheRunLoopClock) {
    auto a = screen("A");
    auto nav = showNavigation(a);
    auto b = screen("B");
    nav->pushViewController(b, true);
    clock->advance(NavigationController::kSlideDuration / 2);
    // The presentation layer holds the position in flight, which is what the eye sees during the
    // slide; the test reads that and not the view's own frame.
    double newX = b->view()->layer()->presentation().frame().x();
    double oldX = a->view()->layer()->presentation().frame().x();
    EXPECT_GT(newX, 0);
    EXPECT_LT(newX, 320);
    EXPECT_LT(oldX, 0);
    // A third of 320 is about 106.7, so halfway through the old screen must lie between that
    // distance and 0 on the left.
    EXPECT_GT(oldX, -320.0 / 3 - 0.01) << "the old screen moves a third of the width at most";
    RunLoop::main().advance(NavigationController::kSlideDuration);
    EXPECT_EQ(b->view()->layer()->presentation().frame().x(), 0);
}

TEST_F(ControllerTests, PopToRootAndSetViewControllers) {
    auto a = screen("A");
    auto nav = showNavigation(a);
    auto b = screen("B");
    auto c = screen("C");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    // Throws away the entries of the setup pushes so that the next comparison starts at the pop.
    take();
    auto popped = nav->popToRootViewController(false);
    // The removed screens come back in stack order, lowest first, not in the order in which they
    // would be popped.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{b, c}));
    EXPECT_EQ(take(), (Log{"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"}))
        << "screens between the top and the target hear nothing";
    EXPECT_FALSE(b->parentViewController());

    auto d = screen("D");
    // A is kept from the current stack and D is new on top, so the screens hear the same calls as
    // for a push.
    nav->setViewControllers({a, d}, false);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(take(), (Log{"D:load", "A:willDisappear", "D:willAppear", "A:didDisappear", "D:didAppear"}));
    // A target outside the stack pops nothing, and the result is an empty list.
    EXPECT_TRUE(nav->popToViewController(screen("X"), false).empty()) << "not in the stack";
}

TEST_F(ControllerTests, ScreensPushedBeforeTheStackShowsHearOnlyTheirOwnAppearance) {
    auto a = screen("A");
    auto nav = make<NavigationController>(a);
    // Although the push asks for animation, nothing is logged, since the stack is not shown yet. A
    // is covered before it was ever visible, so it is not even loaded.
    nav->pushViewController(screen("B"), true);
    EXPECT_TRUE(take().empty());
    window->setRootViewController(nav);
    EXPECT_EQ(take(), (Log{"B:load", "B:willAppear", "B:didAppear"}));
}

TEST_F(ControllerTests, ModalScreenCompletesAfterItsSlide) {
    auto a = screen("A");
    auto nav = showNavigation(a);
    take();
    auto m = screen("M");
    bool presented = false;
    a->presentViewController(m, true, [&] { presented = true; });
    // A asks for the presentation but its navigation controller carries it out. The next line
    // shows that A still reports M as its presented screen.
    EXPECT_EQ(m->presentingViewController(), nav) << "the outermost container presents";
    EXPECT_EQ(a->presentedViewController(), m);
    EXPECT_EQ(take(), (Log{"M:load", "A:willDisappear", "M:willAppear"}));
    // 0.2 seconds is still inside the slide; the further 0.25 bring the total to 0.45, by which
    // time it has ended.
    RunLoop::main().advance(0.2);
    EXPECT_FALSE(presented);
    RunLoop::main().advance(0.25);
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(), (Log{"A:didDisappear", "M:didAppear"}));
    EXPECT_EQ(window->visibleViewController(), m);

    bool dismissed = false;
    // Called on the presented screen itself, which is taken down just as if its presenter had been
    // asked.
    m->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_EQ(take(), (Log{"M:willDisappear", "A:willAppear"}));
    RunLoop::main().advance(0.5);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(take(), (Log{"M:didDisappear", "A:didAppear"}));
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_TRUE(a->view()->window());
    EXPECT_FALSE(m->view()->window());
}

TEST_F(ControllerTests, PresentOverPresentAndDismissBoth) {
    auto a = screen("A");
    window->setRootViewController(a);
    auto m = screen("M");
    auto n = screen("N");
    a->presentViewController(m, false);
    // M presents in its own right here, as there is no container around it, which builds a chain
    // from A through M to N.
    m->presentViewController(n, false);
    EXPECT_EQ(n->presentingViewController(), m);
    EXPECT_EQ(window->visibleViewController(), n);
    take();

    // A second presentation on a screen that already presents is refused.
    auto refused = screen("R");
    bool ran = false;
    a->presentViewController(refused, false, [&] { ran = true; });
    // A refused presentation does not run its completion, so code waiting for that block would not
    // continue.
    EXPECT_FALSE(ran);
    EXPECT_FALSE(refused->presentingViewController());

    bool done = false;
    // Asking the lowest screen removes the whole chain above it in one transition. N was visible
    // and A becomes so, which is why just these two are told.
    a->dismissViewController(true, [&] { done = true; });
    RunLoop::main().advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(take(), (Log{"N:willDisappear", "A:willAppear", "N:didDisappear", "A:didAppear"}))
        << "the covered middle screen hears nothing more";
    EXPECT_FALSE(m->presentingViewController());
    EXPECT_FALSE(a->presentedViewController());
    EXPECT_EQ(window->visibleViewController(), a);
}

TEST_F(ControllerTests, AStartedTransitionEndsBeforeTheNextBegins) {
    auto a = screen("A");
    auto nav = showNavigation(a);
    auto b = screen("B");
    nav->pushViewController(b, true);
    // Starts while B is still sliding in. The first slide is brought to its end on the spot, so B
    // is told that it appeared without any time passing.
    nav->pushViewController(screen("C"), true);
    auto calls = take();
    // B's did-appear comes before it hears that it will disappear.
    auto didAppear = std::find(calls.begin(), calls.end(), "B:didAppear");
    auto willDisappear = std::find(calls.begin(), calls.end(), "B:willDisappear");
    // Stops the test if the entry is missing, because the comparison of positions below needs a
    // real one.
    ASSERT_NE(didAppear, calls.end());
    EXPECT_LT(didAppear, willDisappear);
    RunLoop::main().advance(1);
    // Only the second slide's end is left for the run loop, since the first was already completed.
    EXPECT_EQ(take(), (Log{"B:didDisappear", "C:didAppear"}));
}

TEST_F(ControllerTests, TheDriversBackPopsTheVisibleStack) {
    auto nav = showNavigation(screen("A"));
    Driver driver(renderer);
    EXPECT_FALSE(driver.back()) << "nothing to pop";
    nav->pushViewController(screen("B"), false);
    EXPECT_TRUE(driver.back());
    // back() starts an animated pop, so time has to pass before the result is checked.
    driver.advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(driver.findText("屏幕A"));
}

// A screen with a back button: back does what a tap on the button would do now. A button
// that such a tap could not reach (hidden, disabled, covered) does nothing, and the screen
// still keeps the back from the stack under it.
class WithBackButton : public ViewController {
public:
    void viewDidLoad() override {
        button = make<Button>(Rect{0, 20, 44, 44});
        button->addTarget(
            this, [this](Control&) { ++pressed; }, ControlEventTouchUpInside);
        view()->addSubview(button);
    }
    // Empty until viewDidLoad has made the button, so back can find it only once the view is
    // loaded.
    std::shared_ptr<Control> backControl() override { return button; }
    std::shared_ptr<Button> button;
    int pressed = 0;
};

// In every row back() must return true and the stack must stay as it is, whether or not the button
// was pressed. The rows differ in how the button is put out of a tap's reach, and just the first
// one counts a press.
TEST_F(ControllerTests, BackPressesTheScreensBackButtonOnlyWhereATapWouldReachIt) {
    struct Case {
        const char* name;
        std::function<void(WithBackButton&)> set;
        int pressed;
    };
    const Case cases[] = {
        {"shown", [](WithBackButton&) {}, 1},
        {"hidden", [](WithBackButton& s) { s.button->setHidden(true); }, 0},
        {"its bar hidden", [](WithBackButton& s) { s.view()->setHidden(true); }, 0},
        {"disabled", [](WithBackButton& s) { s.button->setEnabled(false); }, 0},
        {"covered",
         [](WithBackButton& s) {
             // The cover is added last and so lies on top; its 100 points of height include the
             // button, which spans y 20 to 64.
             s.view()->addSubview(make<View>(Rect{0, 0, 320, 100}));
         },
         0},
    };
    for (const auto& c : cases) {
        auto nav = showNavigation(screen("A"));
        auto top = make<WithBackButton>();
        nav->pushViewController(top, false);
        // Has to follow the push, because pushing onto a visible stack loads the view and thereby
        // creates the button.
        c.set(*top);
        Driver driver(renderer);
        EXPECT_TRUE(driver.back()) << c.name;
        // Gives a pop started by mistake time to finish before the top screen is checked.
        driver.advance(0.5);
        EXPECT_EQ(top->pressed, c.pressed) << c.name;
        EXPECT_EQ(nav->topViewController(), top) << c.name << ": the stack under the screen popped";
    }
}

// A dialog's or sheet's window over the screens takes back first: with no back of its own it
// does nothing, and the screens under it never get it, as they get no touch.
TEST_F(ControllerTests, AnOverlayWindowHoldsBackFromTheScreensUnderIt) {
    auto nav = showNavigation(screen("A"));
    nav->pushViewController(screen("B"), false);
    auto overlay = make<OverlayWindow>();
    overlay->open(false);
    Driver driver(renderer);
    // True means that back was taken, even though the overlay has no handler and nothing happens.
    EXPECT_TRUE(driver.back());
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the stack under the dialog popped";
    int backs = 0;
    overlay->setBackHandler([&] { ++backs; });
    EXPECT_TRUE(driver.back());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    overlay->close(false, nullptr);
    EXPECT_TRUE(driver.back()) << "with the overlay gone, the stack pops";
    driver.advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ControllerTests, RotationReachesTheTopScreenWhenItAllowsTheOrientation) {
    auto a = screen("A");
    auto nav = showNavigation(a);
    auto player = screen("P");
    // Set before P is presented, so that it allows landscape but not portrait.
    player->mask = OrientationMaskLandscape;
    take();
    Driver driver(renderer);
    // The device itself turns, so this succeeds, while the interface stays portrait because A
    // allows nothing else.
    EXPECT_TRUE(driver.rotate(DeviceOrientation::LandscapeLeft));
    EXPECT_TRUE(take().empty()) << "a portrait-only top screen does not turn";
    EXPECT_EQ(nav->supportedInterfaceOrientations(), unsigned(OrientationMaskPortrait));

    nav->presentViewController(player, false);
    take();
    // P does not allow portrait, so this turn logs nothing. The next one is the single change of
    // the interface, from portrait (1) to landscape right (4).
    driver.rotate(DeviceOrientation::Portrait);
    driver.rotate(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(take(), (Log{"P:willRotate4", "P:didRotateFrom1"}));
    EXPECT_EQ(Application::shared().statusBarOrientation(), InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(Screen::landscapeSize(), (Size{568, 320}));
}

// Asks for a hidden status bar and light content, the opposite of what a plain screen leads to, so
// the test can tell whose wishes are followed.
class FullScreen : public ViewController {
public:
    bool prefersStatusBarHidden() const override { return true; }
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
};

TEST_F(ControllerTests, TheTopScreenDecidesTheStatusBarWhenScreensAreAskedTo) {
    auto& app = Application::shared();
    app.launch();
    auto nav = showNavigation(screen("A"));
    auto player = make<FullScreen>();
    nav->presentViewController(player, false);
    EXPECT_FALSE(app.isStatusBarHidden()) << "screens decide only when asked to";
    nav->dismissViewController(false);
    // Switched on between the two presentations, so the same screen is first ignored and then
    // obeyed.
    app.setViewControllerBasedStatusBarAppearance(true);
    nav->presentViewController(player, true);
    RunLoop::main().advance(0.5);
    EXPECT_TRUE(app.isStatusBarHidden());
    EXPECT_EQ(app.statusBarStyle(), StatusBarStyle::LightContent);
    EXPECT_TRUE(app.statusBar()->isHidden());
    player->dismissViewController(true);
    RunLoop::main().advance(0.5);
    // Once the player is gone, the screen below decides again and the bar returns with the default
    // style.
    EXPECT_FALSE(app.isStatusBarHidden());
    EXPECT_EQ(app.statusBarStyle(), StatusBarStyle::Default);
}

TEST_F(ControllerTests, AMemoryWarningDropsOnlyViewsOffScreen) {
    auto a = screen("A");
    auto nav = showNavigation(a);
    nav->pushViewController(screen("B"), false);
    take();
    Application::shared().receiveMemoryWarning();
    // B is on screen and keeps its view; A is covered and loses its own, which a later pop must
    // build again.
    EXPECT_EQ(take(), (Log{"A:unload"}));
    EXPECT_FALSE(a->isViewLoaded());
    nav->popViewController(false);
    // A's view is loaded before either screen hears about the change, so viewDidLoad must be able
    // to run more than once on the same object.
    EXPECT_EQ(take(), (Log{"A:load", "B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
}

TEST_F(ControllerTests, TheControllerFollowsItsViewInTheResponderChain) {
    auto a = screen("A");
    window->setRootViewController(a);
    auto inner = make<View>(Rect{0, 0, 10, 10});
    a->view()->addSubview(inner);
    EXPECT_EQ(inner->nextResponder(), a->view());
    // The controller sits between its view and the window, so an event its views leave unhandled
    // reaches it before the window.
    EXPECT_EQ(a->view()->nextResponder(), a);
    EXPECT_EQ(a->nextResponder(), window);
}

TEST_F(ControllerTests, NavigationBarNamesTheTopAndTheScreenBelow) {
    auto nav = showNavigation(screen("首页"));
    auto bar = nav->navigationBar();
    nav->pushViewController(screen("详情"), false);
    EXPECT_EQ(bar->title(), "详情");
    // Looks for the name inside the back title, so extra characters around it are accepted.
    EXPECT_NE(bar->backTitle().find("首页"), std::string::npos);
    Driver driver(renderer);
    frame();
    EXPECT_TRUE(driver.tapText("首页"));
    driver.advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    nav->setNavigationBarHidden(true);
    EXPECT_TRUE(bar->isHidden());
    // With the bar hidden, the top screen's view covers the whole window, measured in window
    // coordinates.
    EXPECT_EQ(nav->topViewController()->view()->convertRectToView(nav->topViewController()->view()->bounds(), nullptr),
              window->bounds());
}

TEST(ControllerDeathTest, AScreenLoadedOrShownFromAnotherThreadStopsTheProcess) {
    // In this style the test binary is started afresh for the dying part instead of being forked
    // as it stands, which suits a test that involves threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setMainThreadChecks(true);
    auto screen = make<ViewController>();
    // The statement runs in a child process, so its death leaves this process able to go on to the
    // next check. The text is matched against the child's error output.
    EXPECT_DEATH(std::thread([&] { screen->view(); }).join(), "main thread only");
    EXPECT_DEATH(std::thread([&] { screen->beginAppearanceTransition(true, false); }).join(), "main thread only");
    EXPECT_DEATH(std::thread([&] { screen->endAppearanceTransition(); }).join(), "main thread only");
    // The check is a global switch, so it is put back to what the environment asks for and not
    // simply turned off.
    setMainThreadChecks(std::getenv("TAVO_CHECK_MAIN_THREAD") != nullptr);
}

}  // namespace
}  // namespace platform::testing
