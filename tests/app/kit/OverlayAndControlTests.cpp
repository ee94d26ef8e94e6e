// The failure cards, the loading indicator, the control factory, the title bar, the
// screen base, the page dots and the spinner.

#include <cmath>

#include "app/kit/ControlsUtil.h"
#include "app/kit/CustomNavigationBar.h"
#include "app/kit/CustomPageControl.h"
#include "app/kit/CustomSwitch.h"
#include "app/kit/KeyBoardTopBar.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/kit/VQLoadingView.h"
#include "app/kit/VQNavgationBarView.h"
#include "app/services/Tools.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Application.h"
#include "tests/app/kit/ShellTestWorld.h"

namespace tavo::testing {
namespace {

using namespace platform;

class OverlayAndControlTests : public ShellTestWorld {
protected:
    // A page of 320 by 500 in the window. The overlays are laid out against it, which is where the
    // 320 and 500 in the expected frames come from.
    std::shared_ptr<View> page() {
        auto view = make<View>(Rect{0, 0, 320, 500});
        window->addSubview(view);
        return view;
    }
    // Counts the view itself and the whole tree under it, so a card is found however deep it was
    // added.
    int countTagged(View& view, int tag) {
        int count = view.tag() == tag ? 1 : 0;
        for (auto& child : view.subviews()) count += countTagged(*child, tag);
        return count;
    }
};

TEST_F(OverlayAndControlTests, TheFailedPageRetriesOnTouchDown) {
    auto view = page();
    int retries = 0;
    VQLoadingFailView::showForView(*view, [&](Control&) { ++retries; });
    // The touch phases are sent one by one instead of with tap(), so the count can be read while
    // the finger is still down. The point is the middle of the page.
    Window::sendScreenTouch(1, TouchPhase::Began, {160, 250});
    EXPECT_EQ(retries, 1) << "fires before the finger lifts";
    Window::sendScreenTouch(1, TouchPhase::Ended, {160, 250});
    EXPECT_EQ(retries, 1);
}

TEST_F(OverlayAndControlTests, EachShowAddsACardAndEachDismissRemovesOne) {
    auto view = page();
    VQLoadingFailView::showForView(*view, nullptr);
    VQLoadingFailView::showForView(*view, nullptr);
    EXPECT_EQ(countTagged(*view, VQLoadingFailView::kTag), 2);
    // One call takes away one card, so code that shows the card twice has to dismiss it twice.
    VQLoadingFailView::dismissForView(*view);
    EXPECT_EQ(countTagged(*view, VQLoadingFailView::kTag), 1);
}

TEST_F(OverlayAndControlTests, LocationVariantsDifferInReplacingAndLowering) {
    auto view = page();
    double d = Tools::deltas();
    VQLoadingFailView::showForView(*view, nullptr, {0, 44});
    auto failed = VQLoadingFailView::showForView(*view, nullptr, {0, 44});
    EXPECT_EQ(countTagged(*view, VQLoadingFailView::kTag), 2) << "the failed page does not replace";
    // The failed page is lowered by d below the given 44 and loses the same height, so its lower
    // edge stays at the page's: (44 + d) + (500 - 44 - d) = 500.
    EXPECT_DOUBLE_EQ(failed->frame().y(), 44 + d);
    EXPECT_DOUBLE_EQ(failed->frame().height(), 500 - 44 - d);

    VQErrorView::showForView(*view, "暂无视频", nullptr, {0, 44});
    auto message = VQErrorView::showForView(*view, "暂无视频", nullptr, {0, 44});
    EXPECT_EQ(countTagged(*view, VQErrorView::kTag), 1) << "the message replaces";
    // Unlike the failed page, the message starts exactly at the given location, without the extra
    // d.
    EXPECT_DOUBLE_EQ(message->frame().y(), 44);
    EXPECT_EQ(message->subviews().front()->frame().size, (Size{111, 170}));
}

TEST_F(OverlayAndControlTests, LoadingIndicatorPlacement) {
    auto view = page();
    struct Case {
        float y;
        double expectedY;
    };
    // Zero is a real position and is used as it stands; -1 and NaN both ask for the middle, (500 -
    // 33) / 2 = 233.5. NaN needs its own case because comparing it with a number by < or > gives
    // false, so a test for negative values would miss it.
    for (auto c : {Case{0, 0}, Case{-1, (500 - 33) / 2.0}, Case{NAN, (500 - 33) / 2.0}}) {
        auto indicator = LoadingViewUtil::showLoadingViewForView(*view, std::nullopt, c.y);
        EXPECT_DOUBLE_EQ(indicator->frame().y(), c.expectedY);
        EXPECT_DOUBLE_EQ(indicator->frame().width(), 33);
        EXPECT_EQ(indicator->tag(), LoadingViewUtil::kTag);
        // Each round clears its indicator so the next starts on an empty page; the pointer held
        // here still allows the superview check.
        LoadingViewUtil::dismissLoadingViewForView(*view);
        EXPECT_FALSE(indicator->superview());
    }
    auto withText = LoadingViewUtil::showLoadingViewForView(*view, std::string("加载中"));
    // The width depends on the text, so it gets a lower bound, and x is worked out from the width
    // found: 100 wide would mean x = 110.
    EXPECT_GT(withText->frame().width(), 33 + 9);
    EXPECT_DOUBLE_EQ(withText->frame().x(), (320 - withText->frame().width()) / 2);
}

TEST_F(OverlayAndControlTests, ColorImagesAreCachedByKeyAlone) {
    auto red = ControlsUtil::imageFromColor(Color::rgb(1, 0, 0), "shell-test-key");
    // Blue is asked for under a key already used for red, and the red image comes back. Callers
    // therefore need a separate key for each colour.
    auto again = ControlsUtil::imageFromColor(Color::rgb(0, 0, 1), "shell-test-key");
    EXPECT_EQ(red, again);
    EXPECT_NEAR(again->pixel(0, 0).red, 1, 0.01);
    EXPECT_NE(ControlsUtil::imageFromColor(Color::rgb(1, 0, 0), ""),
              ControlsUtil::imageFromColor(Color::rgb(1, 0, 0), ""));
}

TEST_F(OverlayAndControlTests, TitleBarButtonsByPosition) {
    auto bar = CustomNavigationBar::initWithFrame({0, 0, 320, 44});
    auto image = Image::filled({20, 20}, 2, Color::black());
    struct Case {
        const char* position;
        double x;
    };
    // On the 320-wide bar the left and right buttons keep 5 points from their edges, as 275 + 40 =
    // 315. The middle one ends at 272, three points short of the right one.
    for (auto c : {Case{"left", 5}, Case{"right", 275}, Case{"middle", 232}}) {
        auto button = bar->setNormalImage(image, image, c.position, nullptr, nullptr);
        EXPECT_EQ(button->frame(), (Rect{c.x, 0, 40, 44}));
        EXPECT_EQ(button->superview().get(), bar.get());
    }
    EXPECT_EQ(bar->leftBtn()->frame().x(), 5);
    EXPECT_EQ(bar->rightBtn()->frame().x(), 275);
    // The home screen's variant is wider, 78 instead of 40, and takes over the left slot, so
    // leftBtn() now returns it.
    auto wide = bar->homeVCSetNormalImage(image, image, "left", nullptr, nullptr);
    EXPECT_EQ(wide->frame().width(), 78);
    EXPECT_EQ(bar->leftBtn(), wide);
}

TEST_F(OverlayAndControlTests, TitleViewIsCentredAndReplaced) {
    auto bar = CustomNavigationBar::initWithFrame({0, 0, 320, 44});
    auto title = make<Label>(Rect{0, 0, 100, 20});
    bar->setTitleView(title);
    // The centre is spoiled on purpose: setting the same title again must place it afresh at half
    // of 320 by 44.
    title->setCenter({10, 10});
    bar->setTitleView(title);
    EXPECT_EQ(title->center(), (Point{160, 22}));
    EXPECT_EQ(title->superview().get(), bar.get());
    bar->setTitleView(nullptr);
    EXPECT_FALSE(title->superview());
    EXPECT_FALSE(bar->titleView());
}

TEST_F(OverlayAndControlTests, ScreenBaseFollowsTheVersionText) {
    struct Case {
        const char* version;
        float offset;
        double height;
    };
    for (auto c : {Case{"7.0", 20, 568}, Case{"8.1", 20, 568}, Case{"6.1.3", 0, 548}, Case{"10.0", 0, 548}}) {
        SCOPED_TRACE(c.version);
        Device::current()->setSystemVersion(c.version);
        // A new screen is made after the version is set, so each case is measured under its own
        // version text. Where the offset is 0, the view is 20 points shorter than the full 568.
        auto screen = make<VQBaseViewController>();
        EXPECT_EQ(screen->statusBarOffset(), c.offset);
        EXPECT_DOUBLE_EQ(screen->view()->frame().height(), c.height);
    }
    // The loop leaves the device at its last version text, and the orientation answers are checked
    // under that one.
    auto screen = make<VQBaseViewController>();
    EXPECT_EQ(screen->supportedInterfaceOrientations(), unsigned(OrientationMaskPortrait));
    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::Portrait));
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
}

TEST_F(OverlayAndControlTests, PageDots) {
    auto dots = CustomPageControl::initWithFrame({0, 0, 100, 20});
    dots->setSelectedImage(Image::filled({6, 6}, 2, Color::whiteColor()));
    dots->setNormalImage(Image::filled({6, 6}, 2, Color::black()));
    dots->setNumberOfPages(3);
    auto origins = dots->dotOrigins();
    ASSERT_EQ(origins.size(), 3u);
    EXPECT_EQ(origins[0].x, 37);
    EXPECT_EQ(origins[1].x, 53);
    EXPECT_EQ(origins[2].x, 69);

    dots->setNumberOfPages(1);
    EXPECT_TRUE(dots->isHidden());
    // The count is refused, not cut down to the maximum: it stays at 1, and the control stays
    // hidden as for a single page.
    dots->setNumberOfPages(11);
    EXPECT_TRUE(dots->isHidden()) << "a count above the maximum changes nothing";
    EXPECT_EQ(dots->numberOfPages(), 1);
    // Pages count from 0, so page 5 is the last of six. Shrinking to three pages pulls the current
    // page back to 2, and a negative page becomes 0.
    dots->setNumberOfPages(6);
    dots->setCurrentPage(5);
    dots->setNumberOfPages(3);
    EXPECT_EQ(dots->currentPage(), 2);
    dots->setCurrentPage(-4);
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(OverlayAndControlTests, SpinnerTurnsOnceAndComesBackAfterTheBackground) {
    auto spinner = VQLoadingView::initWithPiont({10, 10});
    window->addSubview(spinner);
    // The rotation runs on the layer of the spinner's last subview, not on the spinner's own
    // layer, so the animation has to be looked up there.
    auto& turning = *spinner->subviews().back()->layer();
    spinner->startAnimating();
    auto first = turning.animationForKey("rotation");
    spinner->startAnimating();
    EXPECT_EQ(turning.animationForKey("rotation"), first) << "a second start adds no turn";

    // startAnimating() is not called again here: a spinner that was turning must add a new
    // animation by itself, which the changed pointer below proves.
    Application::shared().enterBackground();
    EXPECT_TRUE(turning.animationForKey("rotation")) << "the turn restarts after the platform removed it";
    EXPECT_NE(turning.animationForKey("rotation"), first);

    spinner->stopAnimating();
    EXPECT_FALSE(turning.animationForKey("rotation"));
    EXPECT_FALSE(spinner->isAnimating());
}

}  // namespace
}  // namespace tavo::testing

namespace tavo::testing {
namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const Color& c) {
    // Channels run from 0 to 1 and are made linear before weighting. The weights add up to 1, so a
    // grey's luminance is its linear value: 92 / 255 = 0.361 gives about 0.107.
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}
double contrast(const Color& a, const Color& b) {
    double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top whatever the argument order, so the ratio runs from 1 for
    // equal luminance to 1.05 / 0.05 = 21 for black on white. The added 0.05 also keeps black from
    // dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(OverlayAndControlTests, TheTitleGreyAndTheBarButtonsReadWellOnTheBar) {
    auto bar = imageNamed("actionbar_bg.png");
    ASSERT_FALSE(bar->isPlaceholder());
    // With a luminance of about 0.107, this grey reaches 4.5 on backgrounds of about 0.66 or
    // lighter.
    const Color title = Color::rgb255(92, 92, 92);
    // Everywhere a title or a button may sit: the whole bar above its bottom line.
    for (int y = 0; y < bar->pixelHeight() - 4; y += 4)
        for (int x = 0; x < bar->pixelWidth(); x += 16)
            ASSERT_GE(contrast(title, bar->pixel(x, y)), 4.5) << x << "," << y;
    auto search = imageNamed("actionbar_ic_search_normal.png");
    Color glyph = Color::clear();
    // Looks for a fully opaque pixel, since half-transparent edge pixels would not give the
    // glyph's true colour. The outer loop stops after the first row that has one, and the inner
    // loop finishes that row, so its last opaque pixel is used.
    for (int y = 0; y < search->pixelHeight() && glyph.alpha < 1; ++y)
        for (int x = 0; x < search->pixelWidth(); ++x)
            if (search->pixel(x, y).alpha >= 1) glyph = search->pixel(x, y);
    // A picture without an opaque pixel stops the test here, before a clear colour is measured.
    ASSERT_GE(glyph.alpha, 1);
    // The accessibility guidelines ask less of graphics than of normal text, hence 3 here and 4.5
    // for the title.
    EXPECT_GE(contrast(glyph, bar->pixel(bar->pixelWidth() / 2, bar->pixelHeight() / 2)), 3.0);
}

TEST_F(OverlayAndControlTests, InterfaceTitleBarIsNewOnEveryCallWithItsOutlets) {
    // Despite its name, the call builds a new bar each time, so a caller has to keep the one it
    // set up.
    auto bar = VQNavgationBarView::sharedNavgationBarView();
    ASSERT_TRUE(bar);
    EXPECT_NE(bar, VQNavgationBarView::sharedNavgationBarView());
    ASSERT_TRUE(bar->backBtn());
    ASSERT_TRUE(bar->titleLabel());
    ASSERT_TRUE(bar->backgroundView());
    ASSERT_TRUE(bar->rightBtn());
    EXPECT_FALSE(bar->backgroundView()->image()->isPlaceholder());
    bar->titleLabel()->setText("设置");
    window->addSubview(bar);
    int backs = 0;
    bar->backBtn()->addTarget(
        this, [&](Control&) { ++backs; }, ControlEventTouchUpInside);
    // The tap goes through the window, so it also proves that the title and background do not
    // cover the back button.
    tap({20, 22});
    EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace tavo::testing

namespace tavo::testing {
namespace {

TEST_F(OverlayAndControlTests, TappingTheSwitchTwiceTurnsItBackOn) {
    auto toggle = CustomSwitch::customSwitch();
    toggle->setFrame({100, 100, 84, 42});
    window->addSubview(toggle);
    int changes = 0;
    toggle->addTarget(
        this, [&](Control&) { ++changes; }, ControlEventValueChanged);
    // The switch covers 100 to 184 across and 100 to 142 down, so the point is inside it. It
    // starts switched on, and the first tap turns it off.
    tap({140, 120});
    EXPECT_FALSE(toggle->on());
    RunLoop::main().advance(0.3);
    // The sliding view rests at -46 when off and at -3 when on, a travel of 43 points.
    EXPECT_DOUBLE_EQ(toggle->onView()->frame().x(), -46);
    tap({140, 120});
    EXPECT_TRUE(toggle->on());
    EXPECT_DOUBLE_EQ(toggle->onView()->frame().x(), -3);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace tavo::testing

namespace tavo::testing {
namespace {

TEST_F(OverlayAndControlTests, KeyboardBarStepsThroughItsFieldsAndStopsAtTheEnds) {
    auto bar = KeyBoardTopBar::init();
    std::vector<std::shared_ptr<TextField>> fields;
    for (int i = 0; i < 3; ++i) {
        fields.push_back(make<TextField>(Rect{10, 100 + 40.0 * i, 300, 30}));
        window->addSubview(fields.back());
    }
    // The order of this array is the order in which the bar steps through the fields.
    bar->setTextFieldsArray(fields);
    fields[0]->becomeFirstResponder();
    bar->showBar(fields[0]);
    EXPECT_TRUE(bar->registered());
    EXPECT_FALSE(bar->prevButtonItem()->isEnabled());
    EXPECT_TRUE(bar->nextButtonItem()->isEnabled());
    // Called directly although the button is disabled, so the method itself must stop at the first
    // field; showNext() is tried the same way at the last.
    bar->showPrevious();
    EXPECT_EQ(bar->currentTextField(), fields[0]) << "nothing before the first";
    bar->showNext();
    bar->showNext();
    EXPECT_EQ(bar->currentTextField(), fields[2]);
    // Stepping moves the keyboard focus along with the bar's current field, not just the bar's own
    // record.
    EXPECT_TRUE(fields[2]->isFirstResponder());
    EXPECT_FALSE(bar->nextButtonItem()->isEnabled());
    bar->showNext();
    EXPECT_EQ(bar->currentTextField(), fields[2]) << "nothing after the last";
    // Closing undoes both halves of showing: the bar is no longer registered, and the current
    // field gives up the focus.
    bar->hiddenKeyBoard();
    EXPECT_FALSE(bar->registered());
    EXPECT_FALSE(fields[2]->isFirstResponder());
}

}  // namespace
}  // namespace tavo::testing
