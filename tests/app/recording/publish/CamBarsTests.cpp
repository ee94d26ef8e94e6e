// The camera's bars and overlays as the camera screen sets them: the capture mode, the torch,
// recording and reset, the progress, the bars' heights on both screens, and where the time
// tip, the help bubble and the guide sit for each way the phone is held.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/recording/camera/CamBottomView.h"
#include "app/recording/camera/CamGuideView.h"
#include "app/recording/camera/CamHelpView.h"
#include "app/recording/camera/CamTopView.h"
#include "app/recording/camera/DurationTipView.h"
#include "app/recording/camera/EditBottomView.h"
#include "platform/graphics/BundleImages.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo::testing {
namespace {

using platform::ControlStateDisabled;
using platform::ControlStateHighlighted;
using platform::ControlStateNormal;
using platform::Rect;

// Builds the camera's bars and overlays one by one, calls the setters the camera screen would, and
// compares frames, pictures, texts and visibility with tables of cases. A bar takes a capture mode
// first, then start, then reset, and several tests check what each step leaves for the next. Mode
// 1 is the long clip and mode 0 the short one; directions 3 and 4 are the two sideways holds and 1
// is upright. Where the screen's height matters it is set before the view is built. A view is
// added to the window when its test draws pixels or sends taps; many others are read without one.
class CamBarsTest : public platform::testing::UiTestWorld {
protected:
    // The angle in radians from -pi to pi, so a half turn may come out with either sign.
    static double rotationOf(const platform::View& view) { return std::atan2(view.transform().b, view.transform().a); }
    // Compares with what the image lookup returns for the name, so it relies on the same name
    // giving an equal result each time.
    static bool shows(const platform::Button& button, const char* picture, unsigned state = ControlStateNormal) {
        return button.imageForState(state) == platform::imageNamed(picture);
    }
    // The frame a turned view covers on screen.
    static Rect boxOf(const platform::View& view) {
        // The bounds do not change with the transform, so the box is rebuilt around the centre,
        // with width and height swapped for a quarter turn either way. Bounds of 142 by 36 turned
        // about (270, 234) give x = 270 - 18 = 252 and y = 234 - 71 = 163. Other angles count as
        // upright, which is right for a half turn but not for a slanted view.
        const auto& b = view.bounds();
        const bool quarter = std::abs(std::abs(rotationOf(view)) - std::numbers::pi / 2) < 1e-9;
        const double w = quarter ? b.height() : b.width(), h = quarter ? b.width() : b.height();
        return {view.center().x - w / 2, view.center().y - h / 2, w, h};
    }
};

// The short and long words lie on the camera's picture: each look of each reads over a
// white sky (something dark rings the letters) and over a night (the letters are bright).
TEST_F(CamBarsTest, TheModeWordsReadOverABrightPictureAndADarkOne) {
    for (const char* name : {"shooting_btn_short_normal", "shooting_btn_short_press", "shooting_btn_long_normal",
                             "shooting_btn_long_press"}) {
        SCOPED_TRACE(name);
        auto picture = platform::imageNamed(name);
        ASSERT_TRUE(picture && !picture->isEmpty());
        // Each starts at the value of its bare background, so a wholly transparent picture would
        // leave both as they are and fail both checks.
        double darkestOnWhite = 1, brightestOnBlack = 0;
        for (int y = 0; y < picture->pixelHeight(); ++y)
            for (int x = 0; x < picture->pixelWidth(); ++x) {
                const platform::Color c = picture->pixel(x, y);
                // The weights add up to 1, so white gives 1 and black 0.
                const double light = 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
                // The pixel laid over white: what its alpha leaves open adds full light. A black
                // pixel of alpha 0.5 gives 0.5, still too light for the limit of 0.45. Over black
                // the open part adds nothing, so there the light is only scaled by alpha.
                darkestOnWhite = std::min(darkestOnWhite, c.alpha * light + (1 - c.alpha));
                brightestOnBlack = std::max(brightestOnBlack, c.alpha * light);
            }
        EXPECT_LT(darkestOnWhite, 0.45) << "lost on a bright picture";
        EXPECT_GT(brightestOnBlack, 0.4) << "lost on a dark picture";
    }
}

// Switching the mode also clears what the other mode showed: the fill goes back to zero width and
// the time starts at 00:00.
TEST_F(CamBarsTest, TopBarShowsTheProgressOfAShortClipAndTheTimeOfALongOne) {
    auto top = platform::make<CamTopView>();
    window->addSubview(top);
    EXPECT_EQ(top->frame(), (Rect{0, 0, 320, 80}));
    EXPECT_EQ(top->minimumMark()->frame().x(), 64);
    top->setProgress(0.5f);
    // Half of the 320-point bar.
    EXPECT_EQ(top->progressImageView()->frame().width(), 160);

    top->setCaptureMode(1);
    EXPECT_EQ(top->progressImageView()->frame().width(), 0);
    EXPECT_EQ(top->backgroundColor(), platform::Color::clear());
    EXPECT_TRUE(top->finishBtn()->isHidden());
    EXPECT_FALSE(top->timeLabel()->isHidden());
    EXPECT_EQ(top->timeLabel()->text(), "00:00");
    EXPECT_TRUE(top->progressBgImageView()->isHidden());

    top->setCaptureMode(0);
    EXPECT_EQ(top->backgroundColor(), platform::Color::black());
    EXPECT_FALSE(top->finishBtn()->isHidden());
    // Visible but disabled: the mode alone does not let a short clip be finished, and the button
    // has to be enabled separately.
    EXPECT_FALSE(top->finishBtn()->isEnabled());
    EXPECT_TRUE(top->timeLabel()->isHidden());
    EXPECT_FALSE(top->progressBgImageView()->isHidden());
    // The fill is drawn: red at its left end, grey beyond it.
    top->setProgress(0.25f);
    // A quarter of 320 fills the first 80 points, so x = 40 lies inside the fill and x = 200
    // beyond it. Height 70 is within the progress strip near the foot of the 80-point bar.
    EXPECT_TRUE(platform::testing::near(pixelAt(40, 70), platform::Color::rgb255(239, 89, 89)));
    EXPECT_TRUE(platform::testing::near(pixelAt(200, 70), platform::Color::rgb255(80, 80, 80)));
}

TEST_F(CamBarsTest, TorchOnShowsThePressedPictureAtRest) {
    auto top = platform::make<CamTopView>();
    const auto& torch = *top->torchModeBtn();
    top->setTorchMode(true);
    // Turning the torch on swaps the two pictures, so a finger on the button shows the look of the
    // opposite state, both ways.
    EXPECT_TRUE(shows(torch, "shooting_btn_photoflash_press.png"));
    EXPECT_TRUE(shows(torch, "shooting_btn_photoflash_normal.png", ControlStateHighlighted));
    top->setTorchMode(false);
    EXPECT_TRUE(shows(torch, "shooting_btn_photoflash_normal.png"));
    EXPECT_TRUE(shows(torch, "shooting_btn_photoflash_press.png", ControlStateHighlighted));

    // Reset undoes this, so a caller with no torch must say so again after each reset.
    top->setHasTorch(false);
    EXPECT_TRUE(torch.isHidden());
    top->reset();  // the camera screen decides the torch's visibility after a reset
    EXPECT_FALSE(torch.isHidden());
}

TEST_F(CamBarsTest, RecordingTurnsBackIntoReshootAndResetTurnsItBack) {
    auto top = platform::make<CamTopView>();
    top->setCaptureMode(1);
    // Start changes only the look checked here; the time text is set from outside, as on the line
    // below the check.
    top->start();
    EXPECT_TRUE(shows(*top->backBtn(), "shooting_btn_reshoot_normal.png"));
    top->timeLabel()->setText("00:12");
    top->reset();
    EXPECT_TRUE(shows(*top->backBtn(), "shooting_btn_cancel_normal.png"));
    // Reset keeps the capture mode, while the time goes back to zero and the back button to its
    // cancel picture.
    EXPECT_EQ(top->captureMode(), 1);
    EXPECT_EQ(top->timeLabel()->text(), "00:00");
}

TEST_F(CamBarsTest, BarsFillWhatTheSquarePictureLeavesOnEachScreen) {
    struct Case {
        double screen, bottom, edit;
        bool wholeBottomBlackInShortMode;
    };
    // Top bar and square picture take 80 + 320 = 400 points. On the 568-point screen the bottom
    // bar is exactly the 168 left. On the 480-point one it is 107 high and starts at 373, over the
    // picture, so in short mode only its lowest 80 points are black. Either way the black begins
    // at 400, and so does the edit bar.
    for (const Case& c : {Case{480, 107, 80, false}, Case{568, 168, 168, true}}) {
        SCOPED_TRACE(c.screen);
        // Must come before the views are made: their frames below are those of the new height.
        platform::Screen::setHeight(c.screen);
        auto bottom = platform::make<CamBottomView>();
        EXPECT_EQ(bottom->frame(), (Rect{0, c.screen - c.bottom, 320, c.bottom}));
        auto edit = platform::make<EditBottomView>();
        EXPECT_EQ(edit->frame(), (Rect{0, c.screen - c.edit, 320, c.edit}));
        // Placed from the bar's lower edge: 52 up and 24 high leaves 28 points beneath it on both
        // screens.
        EXPECT_EQ(edit->saveBtn()->frame(), (Rect{250, c.edit - 52, 50, 24}));

        bottom->setCaptureMode(0);
        const Rect shortModeBlack =
            c.wholeBottomBlackInShortMode ? Rect{0, 0, 320, c.bottom} : Rect{0, c.bottom - 80, 320, 80};
        EXPECT_EQ(bottom->backgroundView()->frame(), shortModeBlack);
        EXPECT_EQ(bottom->backgroundView()->backgroundColor(), platform::Color::black());
        bottom->setCaptureMode(1);
        // In long mode the strip is the lowest 80 points on both screens, and lets the picture
        // show through at 0.7 opacity.
        EXPECT_EQ(bottom->backgroundView()->frame(), (Rect{0, c.bottom - 80, 320, 80}));
        EXPECT_EQ(bottom->backgroundView()->backgroundColor(), platform::Color::rgb(0, 0, 0, 0.7));
    }
}

TEST_F(CamBarsTest, TheActiveModeButtonSitsUnderTheMarkPressedAndDisabled) {
    auto bottom = platform::make<CamBottomView>();
    window->addSubview(bottom);
    int taps = 0;
    // Taps on the mode buttons reach the target through the bar itself; this one only counts them
    // and changes no mode.
    bottom->addTarget(this, [&taps](platform::Control&) { ++taps; });
    struct Case {
        int mode;
        double shortX, longX;
        bool shortEnabled, startShown;
    };
    // The active button ends at x = 140 in both cases, and the other one stands 40 points to its
    // side. The order matters: mode 0 comes last, and the taps after the loop rely on it.
    for (const Case& c : {Case{1, 100, 140, true, true}, Case{0, 140, 180, false, false}}) {
        SCOPED_TRACE(c.mode);
        bottom->setCaptureMode(c.mode);
        EXPECT_EQ(bottom->shortModeBtn()->frame().x(), c.shortX);
        EXPECT_EQ(bottom->longModeBtn()->frame().x(), c.longX);
        EXPECT_EQ(bottom->shortModeBtn()->isEnabled(), c.shortEnabled);
        EXPECT_EQ(bottom->longModeBtn()->isEnabled(), !c.shortEnabled);
        EXPECT_EQ(bottom->startBtn()->isHidden(), !c.startShown);
        EXPECT_TRUE(bottom->finishBtn()->isHidden());
        // The switch is animated, so the clock runs through its whole length and the run loop is
        // drained before the pictures and the mark are checked.
        clock->advance(CamBottomView::kModeSwitchSeconds);
        platform::RunLoop::main().drain();
        const auto& active = c.mode == 1 ? *bottom->longModeBtn() : *bottom->shortModeBtn();
        const char* pressed = c.mode == 1 ? "shooting_btn_long_press" : "shooting_btn_short_press";
        EXPECT_TRUE(shows(active, pressed));
        // The active button is disabled, so it needs its pressed picture for that state as well,
        // or it would not show as chosen.
        EXPECT_TRUE(shows(active, pressed, ControlStateDisabled));
        // The mark over the active button: its centre is the button's centre.
        EXPECT_NEAR(active.frame().midX(), bottom->modeMark()->frame().midX(), 0.5);
    }
    // Only the other mode's button takes a tap.
    const auto& longButton = *bottom->longModeBtn();
    // The point is converted to the window's coordinates, where taps are sent. Mode 0 is still
    // set, so the long button is enabled and counts one tap, while the disabled short button adds
    // none.
    tap(longButton.convertPointToView(longButton.bounds().center(), nullptr));
    const auto& shortButton = *bottom->shortModeBtn();
    tap(shortButton.convertPointToView(shortButton.bounds().center(), nullptr));
    EXPECT_EQ(taps, 1);
}

TEST_F(CamBarsTest, RecordingHidesTheModeButtonsAndShowsStopOnlyForALongClip) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto bottom = platform::make<CamBottomView>();
        bottom->setCaptureMode(mode);
        bottom->start();
        // The library button is disabled but not checked for hiding, unlike the mode buttons and
        // their mark, which disappear while recording.
        EXPECT_FALSE(bottom->localVideoBtn()->isEnabled());
        EXPECT_TRUE(bottom->shortModeBtn()->isHidden());
        EXPECT_TRUE(bottom->longModeBtn()->isHidden());
        EXPECT_TRUE(bottom->modeMark()->isHidden());
        EXPECT_TRUE(bottom->startBtn()->isHidden());
        // Only a long clip has a stop button; in short mode neither start nor stop shows while
        // recording.
        EXPECT_EQ(bottom->finishBtn()->isHidden(), mode == 0);

        bottom->reset();
        EXPECT_TRUE(bottom->localVideoBtn()->isEnabled());
        EXPECT_FALSE(bottom->shortModeBtn()->isHidden());
        EXPECT_FALSE(bottom->modeMark()->isHidden());
        EXPECT_TRUE(bottom->finishBtn()->isHidden());
        EXPECT_EQ(bottom->startBtn()->isHidden(), mode == 0);  // reset keeps the mode
        EXPECT_EQ(bottom->shortModeBtn()->isEnabled(), mode == 1);
    }
}

TEST_F(CamBarsTest, ControlsTurnAQuarterTowardsTheHandAndIgnoreOtherCodes) {
    auto top = platform::make<CamTopView>();
    auto bottom = platform::make<CamBottomView>();
    auto edit = platform::make<EditBottomView>();
    struct Case {
        int orientation;
        double angle;
    };
    // The same bars go through the codes in this order, and the order is part of the check: 2
    // comes right after 3, and 0 right after 1, each expecting the angle that the code before it
    // left.
    for (const Case& c : {Case{4, std::numbers::pi / 2}, Case{3, -std::numbers::pi / 2}, Case{2, -std::numbers::pi / 2},
                          Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.orientation);
        top->rotateToOrientation(c.orientation);
        bottom->rotateToOrientation(c.orientation);
        edit->rotateToOrientation(c.orientation);
        // The buttons and the label have different types, so the list needs one common base
        // pointer.
        for (const platform::View* view : {static_cast<const platform::View*>(top->timeLabel().get()),
                                           static_cast<const platform::View*>(top->backBtn().get()),
                                           static_cast<const platform::View*>(top->finishBtn().get()),
                                           static_cast<const platform::View*>(bottom->localVideoBtn().get()),
                                           static_cast<const platform::View*>(bottom->effectBtn().get()),
                                           static_cast<const platform::View*>(edit->cancelBtn().get())})
            EXPECT_NEAR(rotationOf(*view), c.angle, 1e-9);
        // The bars themselves never turn: the interface stays in portrait.
        EXPECT_EQ(rotationOf(*top), 0);
        // The start button stays upright too, unlike the controls in the list above.
        EXPECT_EQ(bottom->startBtn()->transform(), platform::AffineTransform::identity());
    }
}

TEST_F(CamBarsTest, TimeTipFollowsTheEndOfTheFillForEachDirection) {
    auto tip = platform::make<DurationTipView>();
    window->addSubview(tip);
    struct Case {
        float seconds;
        int direction;
        Rect box;
        Rect label;
        const char* text;
        double backgroundTurn;
    };
    // The tip's middle follows the end of the fill, 320 * seconds / 15. At 7.5 s that is 160, less
    // half the 34-point width: 143. It stops at the screen's right edge, 320 - 34 = 286: 14.2 s
    // gives 285.933, and 14.3 s would give 288.07. Held sideways it covers only 18 points across,
    // so half is 9 and the stop 302; 5 s gives 106.667 - 9. At 0 s it is not held back, and half
    // of it lies off the left edge.
    const Case cases[] = {
        {0, 1, {-17, 80, 34, 18}, {1, 3, 32, 16}, "00:00", 0},
        {7.5f, 1, {143, 80, 34, 18}, {1, 3, 32, 16}, "00:07", 0},
        {14.2f, 1, {285.933, 80, 34, 18}, {1, 3, 32, 16}, "00:14", 0},  // just short of the stop
        {14.3f, 1, {286, 80, 34, 18}, {1, 3, 32, 16}, "00:14", 0},
        {5, 4, {97.666, 80, 18, 34}, {2, 1, 32, 16}, "00:05", 0},
        {5, 3, {97.666, 80, 18, 34}, {0, 1, 32, 16}, "00:05", std::numbers::pi},
        {15, 3, {302, 80, 18, 34}, {0, 1, 32, 16}, "00:15", std::numbers::pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << "s direction " << c.direction);
        // One tip serves all the cases, so each call has to set place, label and background
        // afresh, whatever the last direction was.
        tip->setDuration(c.seconds, c.direction);
        const Rect box = boxOf(*tip);
        EXPECT_NEAR(box.x(), c.box.x(), 0.01);
        EXPECT_EQ(box.y(), c.box.y());
        EXPECT_EQ(box.size, c.box.size);
        EXPECT_EQ(tip->label()->frame(), c.label);
        EXPECT_EQ(tip->label()->text(), c.text);
        EXPECT_EQ(tip->backgroundView()->frame().size, tip->bounds().size);
        // The absolute value is taken because a half turn may read as pi or as -pi.
        EXPECT_NEAR(std::abs(rotationOf(*tip->backgroundView())), c.backgroundTurn, 1e-9);
    }
    // Fractions of a second are dropped, not rounded: 75.9 s reads as 1 minute 15.
    EXPECT_EQ(DurationTipView::durationText(75.9f), "01:15");
}

TEST_F(CamBarsTest, HelpBubblePicksItsPictureAndPlaceByTypeAndDirection) {
    auto host = platform::make<platform::View>(Rect{0, 0, 320, 568});
    window->addSubview(host);
    auto text = platform::make<CamHelpView>();
    host->addSubview(text);
    // Before a direction is set the words speak of swiping up and down, as they do sideways;
    // upright they speak of left and right.
    EXPECT_EQ(text->label()->text(), "长按拍摄键,开始拍摄\n上下滑动,切换拍摄模式");
    text->setDirection(1);
    // Centred across the screen: (320 - 142) / 2 = 89.
    EXPECT_EQ(boxOf(*text), (Rect{89, 70, 142, 36}));
    EXPECT_EQ(text->label()->text(), "长按拍摄键,开始拍摄\n左右滑动,切换拍摄模式");
    text->setDirection(4);
    EXPECT_EQ(boxOf(*text), (Rect{252, 163, 36, 142}));  // centred at (270, 284 − 50)
    EXPECT_EQ(text->label()->text(), "长按拍摄键,开始拍摄\n上下滑动,切换拍摄模式");
    text->setDirection(3);
    // The mirror image of direction 4: the centre is 50 points from the left edge instead of the
    // right, at the same height.
    EXPECT_EQ(boxOf(*text), (Rect{32, 163, 36, 142}));

    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        auto hint = platform::make<CamHelpView>();
        host->addSubview(hint);
        hint->setType(type);
        // These types are pictures with the words drawn in, so the text label is taken out of the
        // view.
        EXPECT_EQ(hint->label()->superview(), nullptr);
        EXPECT_EQ(hint->backgroundView()->image(),
                  platform::imageNamed(type == 1 ? "shooting_tips4" : "shooting_tips5"));
        hint->setDirection(1);
        EXPECT_EQ(boxOf(*hint), (Rect{94, 140, 150, 40}));
        hint->setDirection(3);
        // From the centre, half of the turned 40 by 150 box gives 230 - 20 = 210 and 284 - 75 =
        // 209.
        EXPECT_EQ(boxOf(*hint), (Rect{210, 209, 40, 150}));  // centred at (230, 284)
        EXPECT_NEAR(rotationOf(*hint), -std::numbers::pi / 2, 1e-9);
        EXPECT_EQ(hint->backgroundView()->frame(), hint->bounds());
    }
}

// The continue hint shows only in short mode, where the user presses and holds the picture:
// its words start as the short mode's own guide does ("按住屏幕…"), not as the long mode's
// start hint ("点击红色按钮…", a tap on the red button, which short mode does not have).
// Both bubbles centre the same 12-point words, so the first four words lie at a whole-pixel
// offset from one another and compare pixel for pixel.
TEST_F(CamBarsTest, TheContinueHintSaysToHoldThePictureAsShortModeAsks) {
    auto continueHint = platform::imageNamed("shooting_tips4");    // 150 × 40 points
    auto holdGuide = platform::imageNamed("shooting_tips1");       // 113 × 24, "按住屏幕开始拍摄"
    auto tapToStartHint = platform::imageNamed("shooting_tips5");  // 150 × 40, "点击红色按钮开始拍摄"
    ASSERT_TRUE(continueHint && holdGuide && tapToStartHint);
    // The first four words of the guide, in pixels, and where the hint has them.
    const int left = 17, top = 6, width = 96, height = 40;
    // Half the difference in size, in pixels at two to a point: 37 across and 16 down. The guide's
    // window at (17, 6) is thus the hint's at (54, 22). A change to the window must keep it inside
    // both pictures.
    const int dx = (150 - 113) * 2 / 2, dy = (40 - 24) * 2 / 2;
    // Counts the pixels that differ between two equal windows, each with its own corner. Alpha is
    // not compared.
    auto differing = [&](const platform::Image& a, int ax, int ay, const platform::Image& b, int bx, int by) {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto p = a.pixel(ax + x, ay + y), q = b.pixel(bx + x, by + y);
                // The sum is compared first, so a pixel adds 1 when its three channel differences
                // together exceed 0.1, and otherwise 0.
                count += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue) > 0.1;
            }
        return count;
    };
    // The window has 96 * 40 = 3840 pixels. Fewer than 38 may differ for the same words, a margin
    // for small drawing differences, while other words must differ in more than 192.
    EXPECT_LT(differing(*continueHint, left + dx, top + dy, *holdGuide, left, top), width * height / 100)
        << "the words of the guide that says to hold the picture";
    // Both hints have the same size, so their words are compared at the same place.
    EXPECT_GT(differing(*continueHint, left + dx, top + dy, *tapToStartHint, left + dx, top + dy), width * height / 20)
        << "not the words that say to tap the red button";
}

TEST_F(CamBarsTest, GuideStandsAboveTheBottomStripOrInTheMiddleWhenHeldSideways) {
    struct Case {
        double screen;
        int direction;
        Rect box;
        const char* lowerTip;
        double lowerTipHeight;
    };
    // Upright, the guide ends 110 points above the screen's foot: 178 + 280 = 458 of 568, and 90 +
    // 280 = 370 of 480. Sideways its centre is (160, 240) on both screens, whatever their height,
    // and it takes another lower tip with a height of its own.
    const Case cases[] = {
        {568, 1, {86.5, 178, 145, 280}, "shooting_tips2", 28},
        {480, 1, {86.5, 90, 145, 280}, "shooting_tips2", 28},
        {568, 4, {20, 167.5, 280, 145}, "shooting_tips3", 24},
        {480, 3, {20, 167.5, 280, 145}, "shooting_tips3", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen << " direction " << c.direction);
        platform::Screen::setHeight(c.screen);
        // The point given here does not show in the expected boxes: setting a direction places the
        // guide anew.
        auto guide = platform::make<CamGuideView>(platform::Point{5, 5});
        guide->setDirection(c.direction);
        EXPECT_EQ(boxOf(*guide), c.box);
        EXPECT_EQ(guide->tipB()->image(), platform::imageNamed(c.lowerTip));
        EXPECT_EQ(guide->tipB()->frame().height(), c.lowerTipHeight);
        // The guide lies over the picture the user has to press, so it must not take touches
        // itself.
        EXPECT_FALSE(guide->isUserInteractionEnabled());
        guide->setDirection(2);  // a code the camera does not keep changes nothing
        EXPECT_EQ(boxOf(*guide), c.box);
    }
}

}  // namespace
}  // namespace tavo::testing
