// The camera's bars and overlays as a user sees them over a camera picture on the 568-point
// screen: short mode with the guide, a short clip being recorded with its time tip, long mode
// with its start hint, sticker editing with the effect strip, and the phone held sideways.
// Each run checks what the pictures show; with TAVO_SCREENSHOT_DIR naming a folder it also
// writes them there:
//   TAVO_SCREENSHOT_DIR=docs/screenshots/recording
//     build/tests/app/recording/publish/publish_tests --gtest_filter='CamBarsScreenshot*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/recording/camera/CamBottomView.h"
#include "app/recording/camera/CamGuideView.h"
#include "app/recording/camera/CamHelpView.h"
#include "app/recording/camera/CamTopView.h"
#include "app/recording/camera/DurationTipView.h"
#include "app/recording/camera/EditBottomView.h"
#include "app/recording/effects/EffectOptionsView.h"
#include "app/recording/effects/VQFilterConfig.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo::testing {
namespace {

using platform::Color;
using platform::Rect;
using platform::testing::near;

const Color kRecordRed = Color::rgb255(239, 89, 89);

class CamBarsScreenshotTest : public platform::testing::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        if (const char* folder = std::getenv("TAVO_SCREENSHOT_DIR"); folder && *folder) folder_ = folder;
        // A stand-in camera picture: sky, a sun and a lawn filling the screen.
        window->setBackgroundColor(Color::rgb255(120, 170, 215));
        auto sun = platform::make<platform::View>(Rect{190, 150, 70, 70});
        sun->setBackgroundColor(Color::rgb255(250, 215, 90));
        sun->setCornerRadius(35);
        window->addSubview(sun);
        auto lawn = platform::make<platform::View>(Rect{0, 300, 320, 268});
        lawn->setBackgroundColor(Color::rgb255(80, 150, 80));
        window->addSubview(lawn);
        top = platform::make<CamTopView>();
        bottom = platform::make<CamBottomView>();
        window->addSubview(top);
        window->addSubview(bottom);
    }

    void settle() {
        clock->advance(CamBottomView::kModeSwitchSeconds);
        platform::RunLoop::main().drain();
    }
    void shoot(const std::string& name) {
        auto image = frame();
        if (folder_.empty()) return;
        std::filesystem::create_directories(folder_);
        EXPECT_TRUE(image->writePng(folder_ / (name + ".png")));
    }

    std::shared_ptr<CamTopView> top;
    std::shared_ptr<CamBottomView> bottom;
    std::filesystem::path folder_;
};

TEST_F(CamBarsScreenshotTest, ShortModeWithTheGuide) {
    top->setCaptureMode(0);
    bottom->setCaptureMode(0);
    auto guide = platform::make<CamGuideView>(platform::Point{});
    window->addSubview(guide);
    guide->setDirection(1);
    settle();
    // The whole bar under the square picture is black on this screen, the top bar too.
    EXPECT_TRUE(near(pixelAt(10, 420), Color::black()));
    EXPECT_TRUE(near(pixelAt(90, 30), Color::black()));
    shoot("camera-bars-1-short");
}

TEST_F(CamBarsScreenshotTest, RecordingAShortClipShowsItsLengthOnTheBar) {
    top->setCaptureMode(0);
    bottom->setCaptureMode(0);
    settle();
    top->start();
    bottom->start();
    top->setProgress(6.4f / 15);
    auto tip = platform::make<DurationTipView>();
    window->addSubview(tip);
    tip->setDuration(6.4f, 1);
    top->finishBtn()->setEnabled(true);
    EXPECT_TRUE(near(pixelAt(100, 70), kRecordRed));
    EXPECT_TRUE(near(pixelAt(200, 70), Color::rgb255(80, 80, 80)));
    EXPECT_EQ(tip->label()->text(), "00:06");
    shoot("camera-bars-2-short-recording");
}

TEST_F(CamBarsScreenshotTest, LongModeWithItsStartHint) {
    top->setCaptureMode(1);
    bottom->setCaptureMode(1);
    settle();
    auto hint = platform::make<CamHelpView>();
    window->addSubview(hint);
    hint->setType(CamHelpView::kLongModeStartHint);
    hint->setDirection(1);
    // The long clip keeps the whole picture: the top bar is clear, the bottom strip translucent.
    EXPECT_TRUE(near(pixelAt(90, 30), Color::rgb255(120, 170, 215)));
    EXPECT_FALSE(near(pixelAt(10, 530), Color::black()));
    EXPECT_FALSE(bottom->startBtn()->isHidden());
    shoot("camera-bars-3-long");
}

TEST_F(CamBarsScreenshotTest, StickerEditingWithTheEffectStrip) {
    top->setCaptureMode(0);
    bottom->setCaptureMode(0);
    settle();
    bottom->setHidden(true);
    auto edit = platform::make<EditBottomView>();
    window->addSubview(edit);
    auto strip = platform::make<EffectOptionsView>(Rect{0, 568 - 80 - 84, 320, 84});
    window->addSubview(strip);
    strip->setImages(VQFilterConfig::defaultImageOfPasters());
    strip->setSelectedIndex(6);
    strip->setContentOffsetBySelectedIndex();
    EXPECT_EQ(strip->scrollView()->contentOffset().x, 59 * 6 + 5 - 133);
    shoot("camera-bars-4-sticker-edit");
}

TEST_F(CamBarsScreenshotTest, HeldSidewaysTheControlsTurn) {
    top->setCaptureMode(1);
    bottom->setCaptureMode(1);
    settle();
    top->start();
    bottom->start();
    top->timeLabel()->setText("00:23");
    top->rotateToOrientation(4);
    bottom->rotateToOrientation(4);
    EXPECT_FALSE(bottom->finishBtn()->isHidden());
    shoot("camera-bars-5-sideways");
}

}  // namespace
}  // namespace tavo::testing
