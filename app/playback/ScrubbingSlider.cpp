/*
 * Turns finger moves into slider values at a speed that falls with vertical distance, and draws
 * the buffered bar among the slider's own views. A drag runs through beginTracking, which records
 * the starting point, continueTracking, which moves the value, and endTracking, which announces
 * it. The bar is placed from the subclass's frame both when its share changes and at each layout.
 */
#include "app/playback/ScrubbingSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/BundleImages.h"

namespace tavo {

using platform::Point;
using platform::Rect;

ScrubbingSlider::ScrubbingSlider(const Rect& frame, const Pictures& pictures, const Rect& cacheFrame)
    : Slider(frame), cachePicture_(pictures.buffered) {
    setContinuous(false);
    setMaximumTrackImage(platform::imageNamed(pictures.maximumTrack));
    setMinimumTrackImage(platform::imageNamed(pictures.minimumTrack));
    setThumbImage(platform::imageNamed(pictures.thumb));
    scrubbingSpeed_ = scrubbingSpeeds_.front();
    // The first frame comes in as an argument because a constructor cannot reach the subclass's
    // cacheFrame().
    cacheView_ = make<platform::ImageView>(cacheFrame);
    // Touches on the bar must go to the slider beneath it.
    cacheView_->setUserInteractionEnabled(false);
}

void ScrubbingSlider::assembleSubviews() {
    Slider::assembleSubviews();
    addSubview(cacheView_);
}

std::vector<float> ScrubbingSlider::defaultScrubbingSpeeds() { return {1.0f, 0.5f, 0.25f, 0.1f}; }

std::vector<float> ScrubbingSlider::defaultScrubbingSpeedChangePositions() { return {0.0f, 70.0f, 140.0f, 210.0f}; }

std::size_t ScrubbingSlider::indexOfLowerScrubbingSpeed(const std::vector<float>& numbers, float offset) {
    auto it = std::find_if(numbers.begin(), numbers.end(), [offset](float n) { return n > offset; });
    return it == numbers.end() ? kNotFound : std::size_t(it - numbers.begin());
}

// With the default lists, an offset of 100 finds 140 at index 2, and the zone before it gives
// speed 0.5. An offset of exactly 70 gives 0.5 too; from 210 on no position is greater and the
// last speed, 0.1, holds.
float ScrubbingSlider::speedForOffset(float offset) const {
    if (scrubbingSpeeds_.empty()) return 1;
    std::size_t zone = indexOfLowerScrubbingSpeed(changePositions_, offset);
    if (zone == kNotFound) zone = scrubbingSpeeds_.size();
    // An offset before the first change position (a list that does not start at 0) or
    // more positions than speeds would index outside the speeds: the nearest zone holds.
    std::size_t index = std::clamp<std::size_t>(zone, 1, scrubbingSpeeds_.size()) - 1;
    return scrubbingSpeeds_[index];
}

void ScrubbingSlider::setCacheValue(float share) {
    cacheValue_ = share;
    cacheView_->setImage(platform::imageNamed(cachePicture_)->resizable({}));
    layoutCacheView();
    // The order of subviews can be checked only once they have been added.
    assembleIfNeeded();
    const auto& views = subviews();
    // Keeps the bar third from the back. When it sits fourth, inserting it below the third view
    // moves that view in front of it; the next call finds it in place.
    if (views.size() >= 3 && views[2] != cacheView_) insertSubviewBelow(cacheView_, views[2].get());
}

void ScrubbingSlider::layoutCacheView() { cacheView_->setFrame(cacheFrame()); }

void ScrubbingSlider::layoutSubviews() {
    Slider::layoutSubviews();
    layoutCacheView();
}

bool ScrubbingSlider::beginTracking(const platform::Touch& touch, const platform::Event& event) {
    bool took = Slider::beginTracking(touch, event);
    if (took) {
        Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value());
        // Vertical distance is measured from the thumb's centre, not from where the finger landed.
        beganTrackingLocation_ = {thumb.midX(), thumb.midY()};
        realPositionValue_ = float(value());
        didBeginScrubbing();
    }
    return took;
}

bool ScrubbingSlider::continueTracking(const platform::Touch& touch, const platform::Event&) {
    if (!isTracking()) return false;
    Point previous = touch.previousLocationInView(this);
    Point current = touch.locationInView(this);
    double startY = beganTrackingLocation_.y;
    float verticalOffset = float(std::abs(current.y - startY));
    scrubbingSpeed_ = speedForOffset(verticalOffset);

    double trackWidth = trackRectForBounds(bounds()).width();
    // A slider with no width has no position to scrub to.
    if (trackWidth <= 0) return isTracking();
    double range = maximumValue() - minimumValue();
    double dx = current.x - previous.x;
    // Unscaled, unlike the step below: on a track 300 wide with range 1, a move of 30 at speed 0.5
    // adds 0.1 here but 0.05 to the value.
    realPositionValue_ += float(dx / trackWidth * range);
    double step = dx / trackWidth * scrubbingSpeed_ * range;
    bool towardsSlider =
        (startY < current.y && current.y < previous.y) || (startY > current.y && current.y > previous.y);
    // Closes part of the gap only while the finger nears the starting height. A gap of 0.2 at
    // offset 4 gives 0.2 / 5 = 0.04; the nearer the finger, the larger the part.
    double catchUp = towardsSlider ? (realPositionValue_ - value()) / (1 + verticalOffset) : 0;
    setValue(value() + step + catchUp);
    layoutIfNeeded();
    if (isContinuous()) sendActionsForControlEvents(platform::ControlEventValueChanged);
    didScrub();
    return isTracking();
}

void ScrubbingSlider::endTracking(const platform::Touch*, const platform::Event*) {
    if (!isTracking()) return;
    // The next drag starts at full speed again; an emptied speed list falls back to 1.
    scrubbingSpeed_ = scrubbingSpeeds_.empty() ? 1 : scrubbingSpeeds_.front();
    sendActionsForControlEvents(platform::ControlEventValueChanged);
    didEndScrubbing();
}

}  // namespace tavo
