#pragma once
// A control that picks a value between a minimum and a maximum by dragging a thumb along
// a track. Its subviews are, back to front, the minimum-track picture (left of the
// thumb), the maximum-track picture and the thumb, so a subclass can slide its own bar
// between the tracks and the thumb. A drag must start on the thumb (with some slop);
// while it moves the value follows the finger's x, and value-changed goes out on every
// move when continuous, else once at the end. trackRectForBounds and thumbRectForBounds
// may be overridden; without pictures the track and thumb are drawn in code.

#include <map>
#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

namespace platform {

class Slider : public Control {
    TAVO_OBJECT(Slider, Control)
public:
    Slider();
    explicit Slider(const Rect& frame);

    double value() const { return value_; }
    // Clamped to [minimumValue, maximumValue]; sends nothing.
    virtual void setValue(double value, bool animated = false);
    double minimumValue() const { return min_; }
    void setMinimumValue(double value);
    double maximumValue() const { return max_; }
    void setMaximumValue(double value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    void setMinimumTrackImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    void setMaximumTrackImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    void setThumbImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> thumbImageForState(unsigned state) const;
    void setMinimumTrackTintColor(const Color& color);
    void setMaximumTrackTintColor(const Color& color);

    virtual Rect trackRectForBounds(const Rect& bounds) const;
    virtual Rect thumbRectForBounds(const Rect& bounds, const Rect& trackRect, double value) const;

    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event* event) override;
    void layoutSubviews() override;

protected:
    void stateDidChange() override;
    void assembleSubviews() override;

private:
    using Images = std::map<unsigned, std::shared_ptr<Image>>;
    static std::shared_ptr<Image> pick(const Images& images, unsigned state);
    void refresh();
    double valueAt(double x) const;

    Images minTrack_, maxTrack_, thumb_;
    std::shared_ptr<ImageView> minTrackView_;  // owned subviews, in this order
    std::shared_ptr<ImageView> maxTrackView_;
    std::shared_ptr<ImageView> thumbView_;
    double value_ = 0;
    double min_ = 0;
    double max_ = 1;
    double grabOffset_ = 0;  // finger x minus thumb centre when the drag began
    bool continuous_ = true;
};

}  // namespace platform
