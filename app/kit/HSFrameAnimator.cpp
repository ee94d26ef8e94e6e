/*
 * Plays named image lists on registered layers, matching the two by name on every tick. A set can
 * therefore be added after its sprite, or removed while the sprite is registered. startTimer
 * drives advanceFrame; stopTimer forgets sets and sprites, so both must be registered again before
 * the next run.
 */
#include "app/kit/HSFrameAnimator.h"

#include "platform/ui/Transaction.h"

namespace tavo {

HSFrameAnimator::~HSFrameAnimator() { stopTimer(); }

void HSFrameAnimator::addFrameset(Images images, const std::string& key) { textures_[key] = std::move(images); }

void HSFrameAnimator::removeFramesetWithKey(const std::string& key) { textures_.erase(key); }

// A layer has one entry at most: registering it again restarts it at frame 0 with the new set and
// mode.
void HSFrameAnimator::registerSprite(const std::shared_ptr<platform::Layer>& layer, const std::string& frameset,
                                     std::int32_t animationMode) {
    for (auto& [key, sprite] : sprites_) {
        if (sprite->sprite != layer) continue;
        sprite->frameset = frameset;
        sprite->frame = 0;
        sprite->animationMode = animationMode;
        return;
    }
    auto sprite = platform::make<HSSprite>();
    sprite->sprite = layer;
    sprite->frameset = frameset;
    sprite->animationMode = animationMode;
    sprites_[spriteCounter_++] = sprite;
}

void HSFrameAnimator::deregisterSprite(const std::shared_ptr<platform::Layer>& layer) {
    std::erase_if(sprites_, [&](const auto& item) { return item.second->sprite == layer; });
}

// framerate_ is read only here, so a new rate takes effect at the next startTimer. The old timer
// is invalidated first, or two would advance the frames.
void HSFrameAnimator::startTimer() {
    if (timer_) timer_->invalidate();
    timer_ = platform::RunLoop::main().scheduleTimer(
        framerate_, true,
        [weak = weakFromThis<HSFrameAnimator>()](platform::Timer&) {
            if (auto self = weak.lock()) self->advanceFrame();
        },
        this);
}

void HSFrameAnimator::stopTimer() {
    // With no timer nothing is cleared, so sets and sprites registered before the first start are
    // kept.
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
    for (auto& [key, sprite] : sprites_) sprite->sprite->removeFromSuperlayer();
    sprites_.clear();
    textures_.clear();
    finished_.clear();
    spriteCounter_ = 0;
}

void HSFrameAnimator::advanceFrame() {
    platform::Transaction::begin();
    platform::Transaction::setDisableActions(true);
    for (auto& [key, sprite] : sprites_) {
        const auto found = textures_.find(sprite->frameset);
        const std::size_t count = found == textures_.end() ? 0 : found->second.size();
        const bool shown = sprite->frame >= 0 && static_cast<std::size_t>(sprite->frame) < count;
        sprite->sprite->setContents(shown ? found->second[sprite->frame] : nullptr);
        ++sprite->frame;
        // With three images, ticks show 0, 1 and 2; the third tick moves the index to 3, which
        // equals the count and ends the round.
        if (static_cast<std::size_t>(sprite->frame) != count) continue;
        if (sprite->animationMode == HSSprite::Loop)
            sprite->frame = 0;
        else if (sprite->animationMode == HSSprite::PlayOnce)
            finished_.push_back(sprite);
    }
    platform::Transaction::commit();

    // Finished sprites are handled after the loop, since erasing from sprites_ inside it would
    // break the iteration. The local list also stays intact if the callback calls stopTimer, which
    // clears finished_.
    auto finished = std::move(finished_);
    finished_.clear();
    for (const auto& sprite : finished) {
        deregisterSprite(sprite->sprite);
        if (callback_) callback_->hasFinishedAnimatingSprite(sprite->sprite, sprite->frameset);
    }
}

}  // namespace tavo
