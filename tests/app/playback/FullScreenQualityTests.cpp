/*
 * Drives the full-screen player's quality picker against a playing engine and checks what it
 * offers, what a choice does to playback and when it refuses to open. Each test starts the video
 * on the page, then opens the full-screen player, and only then asks for the picker. A choice is
 * made by handing one of the picker's own buttons to removeView, after which the tests read the
 * result from the engine, the shared board and the views.
 */
#include "app/playback/VQFullScreenQualityView.h"
#include "platform/graphics/BundleImages.h"
#include "tests/app/playback/FullScreenTestWorld.h"

#include <chrono>

namespace tavo::testing {
namespace {

using Entry = VQFullScreenQualityView::Entry;

class FullScreenQualityTest : public FullScreenTest {
protected:
    std::shared_ptr<VQFullScreenQualityView> openPicker() {
        // The picker stays closed while the bars are hidden, so they are brought up first.
        player_->showAllView();
        player_->showQualityView(nullptr);
        return player_->fullScreenQualityView();
    }
};

TEST_F(FullScreenQualityTest, TheEntriesShowWhatTheEngineHasAndWhatPlays) {
    struct Case {
        platform::Array files;
        // In the order wvga, vga, qvga. With only qvga on offer, the first two are unavailable and
        // qvga is what plays.
        std::array<int, 3> states;
    } cases[] = {
        {{fileEntry("vga"), fileEntry("qvga")}, {Entry::kUnavailable, Entry::kCurrent, Entry::kAvailable}},
        {{fileEntry("qvga")}, {Entry::kUnavailable, Entry::kUnavailable, Entry::kCurrent}},
    };
    for (auto& c : cases) {
        playOnThePage(c.files);
        openPlayer();
        auto picker = openPicker();
        ASSERT_TRUE(picker->superview());
        EXPECT_EQ(picker->selectArray(), c.states);
        EXPECT_TRUE(board()->isQualityViewShow());
        const char* current =
            c.states[1] == Entry::kCurrent ? "bottom_definition_hd_present_pressed" : "bottom_definition_hd_disadle";
        EXPECT_EQ(picker->vgaButton()->imageForState(platform::ControlStateNormal), platform::imageNamed(current));
        // The next case needs an idle engine and a new player, or it would go on with this case's
        // files.
        player_->backToLastVC(nullptr);
        engine_->stop();
        player_.reset();
    }
}

TEST_F(FullScreenQualityTest, AnUnavailableQualityIsNeverChosenAndTheCurrentOneChangesNothing) {
    playOnThePage();
    openPlayer();
    auto picker = openPicker();
    picker->removeView(picker->wvgaButton().get());
    EXPECT_TRUE(picker->superview()) << "the picker stays open";
    EXPECT_EQ(engine_->quality(), "vga");
    picker->removeView(picker->vgaButton().get());
    EXPECT_FALSE(picker->superview());
    EXPECT_FALSE(board()->isQualityViewShow());
    EXPECT_EQ(engine_->quality(), "vga");
    EXPECT_EQ(engine_->state(), VideoPlayer::kPlaying);
}

TEST_F(FullScreenQualityTest, ChoosingAnotherQualityPlaysOnFromTheOldPosition) {
    playOnThePage();
    openPlayer();
    // At 2 s or later the lower bound below is at least 1.5, so a restart from 0 cannot pass.
    ASSERT_TRUE(pump([&] { return engine_->currentPlaybackTime() >= 2; }));
    auto picker = openPicker();
    const double before = engine_->currentPlaybackTime();
    const auto switched = std::chrono::steady_clock::now();
    picker->removeView(picker->qvgaButton().get());
    EXPECT_EQ(engine_->quality(), "qvga");
    // The position must also have left 0, as a reading taken before then would fail the lower
    // bound.
    ASSERT_TRUE(pump([&] { return engine_->state() == VideoPlayer::kPlaying && engine_->currentPlaybackTime() > 0; }));
    // The new file plays on from where the old one was: never from the start, and never
    // further on than the time that has really passed since the switch lets it (a loaded
    // machine may take a while to see the first picture, and playback runs on meanwhile).
    const double passed = std::chrono::duration<double>(std::chrono::steady_clock::now() - switched).count();
    EXPECT_GE(engine_->currentPlaybackTime(), before - 0.5);
    EXPECT_LE(engine_->currentPlaybackTime(), before + passed + 0.5);
    EXPECT_EQ(player_->fullScreenBottomView()->qualityButton()->imageForState(platform::ControlStateNormal),
              platform::imageNamed("bottom_definition_sd_normal"));
}

TEST_F(FullScreenQualityTest, ThePickerDoesNotOpenWhileTheBarsAreHiddenOrWithoutNetwork) {
    playOnThePage();
    openPlayer();
    player_->autoHiddenView();
    player_->showQualityView(nullptr);
    EXPECT_FALSE(player_->fullScreenQualityView()->superview());
    // With the bars back, only the lost network can keep the picker closed.
    player_->showAllView();
    setReachability(0);
    player_->showQualityView(nullptr);
    EXPECT_FALSE(player_->fullScreenQualityView()->superview());
    ASSERT_FALSE(toasts_.empty());
}

}  // namespace
}  // namespace tavo::testing
