#pragma once
// What the two player sliders share: a bar behind the thumb that shows the buffered share
// of the video, and variable-speed scrubbing. The further the finger strays vertically
// from where the drag began, the more slowly the thumb follows its horizontal moves, so a
// long video can be placed to the second; moving back towards the slider pulls the thumb
// gradually back under the finger. Both sliders are non-continuous: value-changed goes
// out once, when the drag ends.
//
// The subclasses choose the pictures and where the buffered bar sits, and may hear the
// drag's three moments.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Slider.h"

namespace tavo {

class ScrubbingSlider : public platform::Slider {
    TAVO_OBJECT(ScrubbingSlider, platform::Slider)
public:
    // The answer of indexOfLowerScrubbingSpeed when no number is greater than the offset.
    static constexpr std::size_t kNotFound = 2147483647;

    static std::vector<float> defaultScrubbingSpeeds();                // 1.0, 0.5, 0.25, 0.1
    static std::vector<float> defaultScrubbingSpeedChangePositions();  // 0, 70, 140, 210 points
    // The index of the first number greater than `offset`, or kNotFound.
    static std::size_t indexOfLowerScrubbingSpeed(const std::vector<float>& numbers, float offset);

    const std::vector<float>& scrubbingSpeeds() const { return scrubbingSpeeds_; }
    void setScrubbingSpeeds(std::vector<float> speeds) { scrubbingSpeeds_ = std::move(speeds); }
    const std::vector<float>& scrubbingSpeedChangePositions() const { return changePositions_; }
    void setScrubbingSpeedChangePositions(std::vector<float> positions) { changePositions_ = std::move(positions); }
    // The factor in force; the first speed when no drag is under way.
    float scrubbingSpeed() const { return scrubbingSpeed_; }
    void setScrubbingSpeed(float speed) { scrubbingSpeed_ = speed; }
    // Where the finger's horizontal moves alone would have put the value.
    float realPositionValue() const { return realPositionValue_; }
    void setRealPositionValue(float value) { realPositionValue_ = value; }
    // The thumb's centre when the drag began.
    platform::Point beganTrackingLocation() const { return beganTrackingLocation_; }
    void setBeganTrackingLocation(platform::Point location) { beganTrackingLocation_ = location; }

    // The buffered share, 0 to 1; setting it lays the bar out.
    float cacheValue() const { return cacheValue_; }
    void setCacheValue(float share);
    const std::shared_ptr<platform::ImageView>& cacheView() const { return cacheView_; }
    // Kept for the owner; the slider itself never reads it.
    bool showCache() const { return showCache_; }
    void setShowCache(bool show) { showCache_ = show; }

    bool beginTracking(const platform::Touch& touch, const platform::Event& event) override;
    bool continueTracking(const platform::Touch& touch, const platform::Event& event) override;
    void endTracking(const platform::Touch* touch, const platform::Event* event) override;
    void layoutSubviews() override;

protected:
    struct Pictures {
        const char* maximumTrack;
        const char* minimumTrack;
        const char* thumb;
        const char* buffered;
    };
    ScrubbingSlider(const platform::Rect& frame, const Pictures& pictures, const platform::Rect& cacheFrame);

    // The buffered bar's frame for the current share.
    virtual platform::Rect cacheFrame() const = 0;
    // The drag's moments, after the slider's own bookkeeping.
    virtual void didBeginScrubbing() {}
    virtual void didScrub() {}
    virtual void didEndScrubbing() {}

    void assembleSubviews() override;

private:
    void layoutCacheView();
    float speedForOffset(float offset) const;

    std::vector<float> scrubbingSpeeds_ = defaultScrubbingSpeeds();
    std::vector<float> changePositions_ = defaultScrubbingSpeedChangePositions();
    float scrubbingSpeed_ = 1;
    float realPositionValue_ = 0;
    platform::Point beganTrackingLocation_;
    float cacheValue_ = 0;
    bool showCache_ = false;
    const char* cachePicture_;
    std::shared_ptr<platform::ImageView> cacheView_;  // owned subview
};

}  // namespace tavo
