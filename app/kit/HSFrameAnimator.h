#pragma once
// Shows frame sets on layers, one frame per tick of a main-run-loop timer.
//
// Each tick sets every sprite's layer contents to the image at its frame index (without
// implicit animation) and moves the index on. At the end of its set a looping sprite
// starts again at 0; a play-once sprite is deregistered after the tick and the callback
// hears of it. Any other mode keeps the index past the end, where no image is shown; a
// sprite whose set has no images keeps counting and shows nothing.
// Idle → running (startTimer) → idle (stopTimer, which also removes every sprite's layer
// from its superlayer and forgets every sprite and frame set). Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/HSSprite.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Layer.h"

namespace tavo {

class HSFrameAnimatorCallback {
public:
    virtual ~HSFrameAnimatorCallback() = default;
    virtual void hasFinishedAnimatingSprite(const std::shared_ptr<platform::Layer>& sprite,
                                            const std::string& frameset) {}
};

class HSFrameAnimator : public platform::Object {
    TAVO_OBJECT(HSFrameAnimator, platform::Object)
public:
    using Images = std::vector<std::shared_ptr<platform::Image>>;

    HSFrameAnimator() = default;
    ~HSFrameAnimator() override;

    // Kept for callers to come; nothing in the app calls these yet.
    void addFrameset(Images images, const std::string& key);
    void removeFramesetWithKey(const std::string& key);
    void registerSprite(const std::shared_ptr<platform::Layer>& layer, const std::string& frameset,
                        std::int32_t animationMode = HSSprite::Loop);
    void startTimer();
    // Also run by the animator itself: for a sprite whose frames ended, on each frame and
    // when it goes.
    void deregisterSprite(const std::shared_ptr<platform::Layer>& layer);
    void stopTimer();
    void advanceFrame();

    float framerate() const { return framerate_; }
    void setFramerate(float seconds) { framerate_ = seconds; }
    const std::shared_ptr<HSFrameAnimatorCallback>& callback() const { return callback_; }
    void setCallback(std::shared_ptr<HSFrameAnimatorCallback> callback) { callback_ = std::move(callback); }
    // Kept for callers to come; nothing in the app calls it yet.
    std::size_t spriteCount() const { return sprites_.size(); }

private:
    float framerate_ = 0.04f;  // seconds between frames; main thread, as all below
    std::int32_t spriteCounter_ = 0;
    std::map<std::int32_t, std::shared_ptr<HSSprite>> sprites_;
    std::map<std::string, Images> textures_;
    std::vector<std::shared_ptr<HSSprite>> finished_;    // of the current tick
    std::shared_ptr<HSFrameAnimatorCallback> callback_;  // retained
    std::shared_ptr<platform::Timer> timer_;
};

}  // namespace tavo
