/*
 * Drives the frame animator by hand. The fixture gives it a three-frame set called "sparkle" and a
 * recorder as its callback; tests register layers as sprites, start the timer and move time on
 * with tick(). A tick puts the next frame on a layer: looping sprites wrap round, while play-once
 * sprites are dropped with their last frame and reported to the recorder. Stopping a running timer
 * forgets sprites and frame sets alike.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "app/kit/HSFrameAnimator.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Layer.h"
#include "tests/app/kit/ShellTest.h"

namespace tavo {
namespace {
using platform::Image;
using platform::Layer;
using platform::make;

// Keeps each finished layer with the name of its frame set, in the order of the calls. It can also
// run one action from inside the callback, which lets a test change the animator while it is still
// reporting.
class FinishRecorder : public HSFrameAnimatorCallback {
public:
    void hasFinishedAnimatingSprite(const std::shared_ptr<Layer>& sprite, const std::string& frameset) override {
        finished.emplace_back(sprite, frameset);
        // The hook is emptied before it is called, so it runs for the first finish alone; later
        // ones are just recorded.
        if (auto next = std::exchange(onFirstFinish, nullptr)) next();
    }
    std::vector<std::pair<std::shared_ptr<Layer>, std::string>> finished;
    std::function<void()> onFirstFinish;
};

class FrameAnimatorTest : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The whites are 0, 0.5 and 1, but the tests tell frames apart by image object, not by
        // colour.
        for (int i = 0; i < 3; ++i) frames_.push_back(Image::filled({1, 1}, 1, platform::Color::white(i / 2.0)));
        animator_ = make<HSFrameAnimator>();
        animator_->addFrameset(frames_, "sparkle");
        animator_->setCallback(recorder_);
    }
    // Moves time on by one frame interval.
    void tick() { advance(animator_->framerate()); }

    std::vector<std::shared_ptr<Image>> frames_;
    std::shared_ptr<HSFrameAnimator> animator_;
    std::shared_ptr<FinishRecorder> recorder_ = std::make_shared<FinishRecorder>();
};

TEST_F(FrameAnimatorTest, LoopingSpriteStartsAgainAtTheEnd) {
    auto layer = make<Layer>();
    animator_->registerSprite(layer, "sparkle");
    animator_->startTimer();
    std::vector<std::shared_ptr<Image>> shown;
    for (int i = 0; i < 5; ++i) {
        tick();
        shown.push_back(layer->contents());
    }
    // The first tick shows frame 0, so the fourth is the one that wraps.
    EXPECT_EQ(shown, (std::vector{frames_[0], frames_[1], frames_[2], frames_[0], frames_[1]}));
    EXPECT_TRUE(recorder_->finished.empty());
}

TEST_F(FrameAnimatorTest, PlayOnceSpriteShowsEachFrameOnceThenIsRemoved) {
    auto layer = make<Layer>();
    animator_->registerSprite(layer, "sparkle", HSSprite::PlayOnce);
    animator_->startTimer();
    std::vector<std::shared_ptr<Image>> shown;
    for (int i = 0; i < 3; ++i) {
        tick();
        shown.push_back(layer->contents());
    }
    EXPECT_EQ(shown, frames_);
    // The sprite leaves in the same tick that shows its last frame; no fourth tick is needed to
    // finish it.
    EXPECT_EQ(animator_->spriteCount(), 0u);
    ASSERT_EQ(recorder_->finished.size(), 1u);
    EXPECT_EQ(recorder_->finished[0].first, layer);
    EXPECT_EQ(recorder_->finished[0].second, "sparkle");
    tick();
    EXPECT_EQ(layer->contents(), frames_[2]) << "no longer animated";
}

TEST_F(FrameAnimatorTest, EmptyFramesetShowsNothing) {
    auto layer = make<Layer>();
    // Starting with a picture makes the null below meaningful: an empty set clears the layer
    // instead of leaving it as it was.
    layer->setContents(frames_[0]);
    animator_->addFrameset({}, "empty");
    animator_->registerSprite(layer, "empty", HSSprite::PlayOnce);
    animator_->startTimer();
    for (int i = 0; i < 4; ++i) tick();
    EXPECT_EQ(layer->contents(), nullptr);
    EXPECT_EQ(animator_->spriteCount(), 1u) << "it keeps counting and never finishes";
}

TEST_F(FrameAnimatorTest, RegisteringTheSameLayerAgainRestartsIt) {
    auto layer = make<Layer>();
    animator_->addFrameset({frames_[2]}, "single");
    animator_->registerSprite(layer, "sparkle");
    animator_->startTimer();
    tick();
    tick();
    // The layer identifies the sprite, so this replaces the entry rather than adding a second one.
    // Two ticks have gone by on the old set, yet the new one starts at its own first frame, and
    // having just one frame it finishes on the next tick.
    animator_->registerSprite(layer, "single", HSSprite::PlayOnce);
    EXPECT_EQ(animator_->spriteCount(), 1u);
    tick();
    EXPECT_EQ(layer->contents(), frames_[2]);
    ASSERT_EQ(recorder_->finished.size(), 1u);
    EXPECT_EQ(recorder_->finished[0].second, "single");
}

TEST_F(FrameAnimatorTest, ACallbackThatStartsTheNextSpriteLeavesTheOthersRunning) {
    auto once = make<Layer>();
    auto looping = make<Layer>();
    auto next = make<Layer>();
    recorder_->onFirstFinish = [&] { animator_->registerSprite(next, "sparkle", HSSprite::PlayOnce); };
    animator_->registerSprite(once, "sparkle", HSSprite::PlayOnce);
    animator_->registerSprite(looping, "sparkle");
    animator_->startTimer();
    // Tick 3 finishes `once`, and the callback registers `next` during it. On tick 4 the looping
    // sprite wraps to frame 0 and `next` shows its first frame, so both layers hold frame 0.
    for (int i = 0; i < 4; ++i) tick();
    ASSERT_EQ(recorder_->finished.size(), 1u);
    EXPECT_EQ(looping->contents(), frames_[0]);
    EXPECT_EQ(next->contents(), frames_[0]);
    // Ticks 5 and 6 bring `next` to frames 1 and 2, where it finishes; the looping sprite is the
    // one left.
    for (int i = 0; i < 2; ++i) tick();
    ASSERT_EQ(recorder_->finished.size(), 2u);
    EXPECT_EQ(recorder_->finished[1].first, next);
    EXPECT_EQ(animator_->spriteCount(), 1u);
}

TEST_F(FrameAnimatorTest, StopForgetsSpritesAndTakesTheirLayersOff) {
    auto parent = make<Layer>();
    auto layer = make<Layer>();
    parent->addSublayer(layer);
    animator_->registerSprite(layer, "sparkle");
    animator_->stopTimer();
    EXPECT_EQ(animator_->spriteCount(), 1u) << "nothing to stop while idle";

    animator_->startTimer();
    tick();
    // With the timer running, stopping takes the layer off its parent but leaves its last picture,
    // which the tick below must not change.
    animator_->stopTimer();
    EXPECT_EQ(animator_->spriteCount(), 0u);
    EXPECT_EQ(layer->superlayer(), nullptr);
    const auto shown = layer->contents();
    tick();
    EXPECT_EQ(layer->contents(), shown);

    // Its frame sets are gone too: a new sprite on the old set shows nothing.
    animator_->registerSprite(layer, "sparkle");
    animator_->startTimer();
    tick();
    EXPECT_EQ(layer->contents(), nullptr);
}

}  // namespace
}  // namespace tavo
