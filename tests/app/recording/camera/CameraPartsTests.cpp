// The camera screen's parts that hold plain arithmetic: the long clip's zoom under a pinch,
// where the burned-in sticker goes on the frame as the phone is held, a clip's limits, the
// torch across a camera switch, the camera's point under a tap and the capture mode it opens in.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "app/recording/camera/CameraFocusBox.h"
#include "app/recording/camera/CameraZoom.h"
#include "app/recording/camera/ClipLimits.h"
#include "app/recording/camera/LastCaptureMode.h"
#include "app/recording/camera/StickerPlacement.h"
#include "app/recording/camera/TorchRestore.h"
#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/platform/foundation/TemporaryHome.h"

namespace tavo::testing {
namespace {

TEST(CameraZoomTest, APinchScalesFromTheZoomItBeganAtAndSettlesOnTheLimits) {
    struct Case {
        const char* name;
        double scale;
        // Empty where the result would pass a limit; the zoom reaches that limit only when the
        // pinch ends.
        std::optional<double> shown;  // the zoom the crop shows during the pinch
        double after;                 // the zoom once the pinch ended
    };
    const Case cases[] = {
        {"spread to twice", 2.0, 0.5, 0.5},
        {"spread beyond the closest", 5.0, std::nullopt, CameraZoom::kMin},
        {"pinched beyond the whole frame", 0.8, std::nullopt, CameraZoom::kMax},
        {"no scale", 0.0, std::nullopt, CameraZoom::kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraZoom zoom;
        const auto during = zoom.pinch(c.scale, false);
        // Has to stop the test on a mismatch, since c.shown is dereferenced below whenever during
        // has a value.
        ASSERT_EQ(during.has_value(), c.shown.has_value());
        if (during) {
            EXPECT_DOUBLE_EQ(*during, *c.shown);
        }
        EXPECT_DOUBLE_EQ(zoom.zoom(), CameraZoom::kMax);  // unchanged until the pinch ends
        zoom.pinch(c.scale, true);
        EXPECT_DOUBLE_EQ(zoom.zoom(), c.after);
    }
}

TEST(CameraZoomTest, TheNextPinchStartsWhereTheLastEndedAndANewCameraShowsTheWholeFrame) {
    CameraZoom zoom;
    zoom.pinch(2.0, true);
    // The first pinch left 1 / 2 = 0.5, so this one gives 0.5 / 1.25 = 0.4. Starting from the
    // whole frame again would give 0.8.
    EXPECT_DOUBLE_EQ(*zoom.pinch(1.25, false), 0.4);
    zoom.reset();
    EXPECT_DOUBLE_EQ(zoom.zoom(), 1.0);
}

// The tap point (100, 200) on a 320 by 568 screen shows the mapping. Orientation 3 gives (568 -
// 200, 100) = (368, 100) with a quarter turn added; orientation 4 gives (200, 320 - 100) = (200,
// 220) with a quarter turn taken off. Both swap the background to 568 by 320.
TEST(StickerPlacementTest, ASidewaysHoldSwapsTheScreensAxesAndTurnsTheSticker) {
    const platform::Size screen{320, 568};
    const auto turned = platform::AffineTransform::rotation(std::numbers::pi / 6);
    struct Case {
        int orientation;
        platform::Point center;
        double angle;
        platform::Size background;
    };
    const Case cases[] = {
        {1, {100, 200}, std::numbers::pi / 6, {320, 568}},
        {3, {368, 100}, std::numbers::pi / 6 + std::numbers::pi / 2, {568, 320}},
        {4, {200, 220}, std::numbers::pi / 6 - std::numbers::pi / 2, {568, 320}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const auto place = StickerPlacement::forView({100, 200}, turned, screen, c.orientation);
        EXPECT_DOUBLE_EQ(place.center.x, c.center.x);
        EXPECT_DOUBLE_EQ(place.center.y, c.center.y);
        // The angle is worked back out of a rotation matrix, so rounding is allowed for.
        EXPECT_NEAR(place.angle, c.angle, 1e-9);
        EXPECT_DOUBLE_EQ(place.background.width, c.background.width);
        EXPECT_DOUBLE_EQ(place.background.height, c.background.height);
    }
}

// The cosine is the same for 60 degrees either way, so the sign has to come from the sine part of
// the matrix.
TEST(StickerPlacementTest, ATurnTheOtherWayGivesANegativeAngle) {
    const auto place =
        StickerPlacement::forView({0, 0}, platform::AffineTransform::rotation(-std::numbers::pi / 3), {320, 480}, 1);
    EXPECT_NEAR(place.angle, -std::numbers::pi / 3, 1e-9);
}

TEST(ClipLimitsTest, AClipIsFinishableFromTheMinimumAndAShortOneEndsOnTheMaximumsWholeSecond) {
    const ClipLimits limits(3.0f, 15.0f);
    struct Case {
        double seconds;
        bool longEnough;
        bool reachedMax;
        ClipLimits::FullDiskStop fullDisk;
        const char* clock;
    };
    // Both limits are inclusive: exactly 3.0 can be finished and exactly 15.0 is the maximum. A
    // full disk finishes a clip from the same 3 s on and cancels it below. The clock cuts
    // fractions off, so 2.99 reads 00:02, and carries minutes, so 75.5 reads 01:15.
    const Case cases[] = {
        {0.0, false, false, ClipLimits::FullDiskStop::Cancel, "00:00"},
        {2.99, false, false, ClipLimits::FullDiskStop::Cancel, "00:02"},
        {3.0, true, false, ClipLimits::FullDiskStop::Finish, "00:03"},
        {14.99, true, false, ClipLimits::FullDiskStop::Finish, "00:14"},
        {15.0, true, true, ClipLimits::FullDiskStop::Finish, "00:15"},
        {75.5, true, true, ClipLimits::FullDiskStop::Finish, "01:15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(limits.longEnough(c.seconds), c.longEnough);
        EXPECT_EQ(limits.reachedMax(c.seconds), c.reachedMax);
        EXPECT_EQ(limits.fullDiskStop(c.seconds), c.fullDisk);
        EXPECT_EQ(ClipLimits::clockText(c.seconds), c.clock);
    }
    // Progress is measured against the maximum: 7.5 / 15 = 0.5.
    EXPECT_FLOAT_EQ(limits.progress(7.5), 0.5f);
}

TEST(ClipLimitsTest, OnlyTheTurnOfAWholeSecondCounts) {
    struct Case {
        double before, now;
        bool turned;
    };
    // Whole parts are compared for difference, not growth: 0.9 to 1.0 goes from 0 to 1 and counts,
    // 1.0 to 1.99 stays at 1, and the fall from 2.5 to 0.0 counts too.
    const Case cases[] = {{0.2, 0.9, false}, {0.9, 1.0, true}, {1.0, 1.99, false}, {2.5, 0.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(ClipLimits::turnedWholeSecond(c.before, c.now), c.turned);
    }
}

TEST(TorchRestoreTest, ALitTorchComesBackOnTheFirstCameraWithOne) {
    struct Switch {
        bool torchOn, backCamera;  // before
        bool putOut;
        bool hasTorch, torchOnAfter;  // after
        bool toggle;
    };
    struct Case {
        const char* name;
        std::vector<Switch> switches;
    };
    // In the first case the torch is put out before leaving the back camera, and the second switch
    // asks for a toggle although the torch was dark by then: the wish is remembered. In the last
    // case the torch still reads as on after a switch to a camera without one, so it is toggled
    // there and again once a camera has a torch.
    const Case cases[] = {
        {"lit, to the front and back",
         {{true, true, true, false, false, false}, {false, false, false, true, false, true}}},
        {"dark stays dark", {{false, true, false, false, false, false}, {false, false, false, true, false, false}}},
        {"lit on a camera without one",
         {{true, false, false, false, true, true}, {false, false, false, true, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One object serves all the switches of a case, because what it remembers from one switch
        // decides the next.
        TorchRestore torch;
        for (const auto& s : c.switches) {
            // The order matters: beforeSwitch notes whether the torch was lit, and afterSwitch
            // answers from that.
            EXPECT_EQ(torch.beforeSwitch(s.torchOn, s.backCamera), s.putOut);
            EXPECT_EQ(torch.afterSwitch(s.hasTorch, s.torchOnAfter), s.toggle);
        }
    }
}

TEST(CameraFocusBoxTest, ATapBecomesTheSensorsPointMirroredForTheFrontCamera) {
    const platform::Size screen{320, 480};
    struct Case {
        platform::Point tap;
        bool front;
        platform::PointOfInterest expected;
    };
    // The tap is taken as a share of the screen: (80, 120) of 320 by 480 is 0.25 both ways. The
    // back camera turns the second coordinate round, 1 - 0.25 = 0.75, and the front camera leaves
    // it at 0.25.
    const Case cases[] = {
        {{160, 240}, false, {0.5, 0.5}}, {{0, 0}, false, {0.0, 1.0}},    {{80, 120}, false, {0.25, 0.75}},
        {{80, 120}, true, {0.25, 0.25}}, {{320, 480}, true, {1.0, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tap.x) + (c.front ? " front" : " back"));
        const auto point = CameraFocusBox::cameraPoint(c.tap, screen, c.front);
        EXPECT_DOUBLE_EQ(point.x, c.expected.x);
        EXPECT_DOUBLE_EQ(point.y, c.expected.y);
    }
}

class LastCaptureModeTest : public platform::testing::TemporaryHome {};

TEST_F(LastCaptureModeTest, TheCameraOpensInTheModeChosenLastAndOnTheLongClipOtherwise) {
    constexpr int kShort = VQCaptureModeProtocol::kShortClip;
    constexpr int kLong = VQCaptureModeProtocol::kLongClip;
    struct Case {
        const char* name;
        platform::Value stored;
        int opens;
    };
    const Case cases[] = {
        {"nothing stored", platform::Value(), kLong},      {"the short clip", platform::Value(kShort), kShort},
        {"the long clip", platform::Value(kLong), kLong},  {"a number that names no mode", platform::Value(7), kLong},
        {"a negative number", platform::Value(-1), kLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight under the key rather than through store(), so that load() also meets
        // values that name no mode.
        ASSERT_TRUE(platform::UserDefaults::standard()->set(LastCaptureMode::kKey, c.stored));
        EXPECT_EQ(LastCaptureMode::load(), c.opens);
    }
}

TEST_F(LastCaptureModeTest, AChosenModeIsStoredUnderItsKey) {
    // The short clip goes first because load() falls back to the long one: only the short mode
    // shows that the stored value is really read, and the second round that it is overwritten.
    for (const int mode : {VQCaptureModeProtocol::kShortClip, VQCaptureModeProtocol::kLongClip}) {
        LastCaptureMode::store(mode);
        // Reads the raw value as well, since store() and load() could agree with each other on a
        // wrong key.
        EXPECT_EQ(platform::UserDefaults::standard()->integer(LastCaptureMode::kKey), mode);
        EXPECT_EQ(LastCaptureMode::load(), mode);
    }
}

}  // namespace
}  // namespace tavo::testing
