/*
 * Turns a drag on the thumb into a clamped value and places two track pieces and the thumb from
 * that value. Both directions share trackRectForBounds and thumbRectForBounds: layoutSubviews maps
 * the value to a position, and valueAt inverts that mapping for a finger. A drag runs through
 * beginTracking, which stores the grab offset, then continueTracking, which sets the value and
 * lays out at once, then endTracking. Pictures are kept per control state, and refresh applies
 * them again when a picture or the state changes.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace platform {
namespace {
constexpr double kTrackHeight = 2;
constexpr double kThumbSize = 28;
// Added on each side of the thumb when testing for a grab, so the default 28-point thumb answers
// to a 58-point square.
constexpr double kThumbSlop = 15;
}  // namespace

Slider::Slider() : Slider(Rect{}) {}

Slider::Slider(const Rect& frame) : Control(frame) {
    minTrackView_ = make<ImageView>();
    maxTrackView_ = make<ImageView>();
    thumbView_ = make<ImageView>();
    minTrackView_->setBackgroundColor(Color::rgb255(0, 122, 255));
    maxTrackView_->setBackgroundColor(Color::rgb255(183, 183, 183));
    for (auto& v : {minTrackView_, maxTrackView_, thumbView_}) v->setUserInteractionEnabled(false);
    refresh();
}

void Slider::assembleSubviews() {
    addSubview(minTrackView_);
    addSubview(maxTrackView_);
    addSubview(thumbView_);
}

void Slider::setValue(double value, bool animated) {
    // std::clamp needs its upper bound not to lie below the lower one, hence the inner max: with
    // minimum 5 and maximum 1 the value becomes 5.
    value_ = std::clamp(value, min_, std::max(min_, max_));
    if (animated)
        View::animate(0.2, [&] { layoutSubviews(); });
    else
        setNeedsLayout();
}

void Slider::setMinimumValue(double value) {
    min_ = value;
    // Runs the stored value through the clamp again, so it moves only if the new bound excludes
    // it: 0.2 becomes 0.5 when the minimum rises to 0.5.
    setValue(value_);
}

void Slider::setMaximumValue(double value) {
    max_ = value;
    setValue(value_);
}

// Tries the exact state, then the normal one. A null result means the part is drawn in code.
std::shared_ptr<Image> Slider::pick(const Images& images, unsigned state) {
    if (auto it = images.find(state); it != images.end()) return it->second;
    if (auto it = images.find(ControlStateNormal); it != images.end()) return it->second;
    return nullptr;
}

void Slider::setMinimumTrackImage(std::shared_ptr<Image> image, unsigned state) {
    minTrack_[state] = std::move(image);
    refresh();
}
void Slider::setMaximumTrackImage(std::shared_ptr<Image> image, unsigned state) {
    maxTrack_[state] = std::move(image);
    refresh();
}
void Slider::setThumbImage(std::shared_ptr<Image> image, unsigned state) {
    thumb_[state] = std::move(image);
    refresh();
}
std::shared_ptr<Image> Slider::thumbImageForState(unsigned state) const { return pick(thumb_, state); }

void Slider::setMinimumTrackTintColor(const Color& color) { minTrackView_->setBackgroundColor(color); }
void Slider::setMaximumTrackTintColor(const Color& color) { maxTrackView_->setBackgroundColor(color); }

void Slider::stateDidChange() { refresh(); }

void Slider::refresh() {
    unsigned s = state();
    auto minImage = pick(minTrack_, s), maxImage = pick(maxTrack_, s), thumb = pick(thumb_, s);
    minTrackView_->setImage(minImage);
    maxTrackView_->setImage(maxImage);
    thumbView_->setImage(thumb);
    if (minImage) minTrackView_->setBackgroundColor(Color::clear());
    if (maxImage) maxTrackView_->setBackgroundColor(Color::clear());
    // Without a picture the thumb is a white disc with a grey rim.
    thumbView_->setBackgroundColor(thumb ? Color::clear() : Color::whiteColor());
    thumbView_->setCornerRadius(thumb ? 0 : kThumbSize / 2);
    thumbView_->setBorderWidth(thumb ? 0 : 0.5);
    thumbView_->setBorderColor(Color::white(0.7));
    setAlpha(isEnabled() ? 1 : 0.5);
    setNeedsLayout();
}

Rect Slider::trackRectForBounds(const Rect& b) const {
    // The maximum-track picture alone sets the height, and the minimum piece shares it.
    auto image = pick(maxTrack_, state());
    double h = image ? image->size().height : kTrackHeight;
    return {b.x(), b.midY() - h / 2, b.width(), h};
}

Rect Slider::thumbRectForBounds(const Rect& b, const Rect& track, double value) const {
    auto image = thumbImageForState(state());
    Size size = image ? image->size() : Size{kThumbSize, kThumbSize};
    // The thumb's left edge travels the track width less the thumb width, so the thumb stays on
    // the track at both ends. On a 200-point track, share 0.5 puts a 28-point thumb at 86, its
    // centre at 100. An empty range gives 0 instead of dividing by zero.
    double share = max_ > min_ ? (value - min_) / (max_ - min_) : 0;
    return {track.x() + (track.width() - size.width) * share, track.midY() - size.height / 2, size.width, size.height};
}

void Slider::layoutSubviews() {
    Rect track = trackRectForBounds(bounds());
    Rect thumb = thumbRectForBounds(bounds(), track, value_);
    double split = thumb.midX();
    minTrackView_->setFrame({track.x(), track.y(), std::max(0.0, split - track.x()), track.height()});
    maxTrackView_->setFrame({split, track.y(), std::max(0.0, track.maxX() - split), track.height()});
    minTrackView_->setCornerRadius(pick(minTrack_, state()) ? 0 : track.height() / 2);
    maxTrackView_->setCornerRadius(pick(maxTrack_, state()) ? 0 : track.height() / 2);
    thumbView_->setFrame(thumb);
}

double Slider::valueAt(double x) const {
    Rect track = trackRectForBounds(bounds());
    Rect thumb = thumbRectForBounds(bounds(), track, min_);
    double travel = track.width() - thumb.width();
    // The inverse of thumbRectForBounds, with x as the thumb's centre: on that 200-point track x =
    // 100 gives (100 - 14) / 172 = 0.5.
    double share = travel > 0 ? (x - track.x() - thumb.width() / 2) / travel : 0;
    return min_ + std::clamp(share, 0.0, 1.0) * (max_ - min_);
}

bool Slider::beginTracking(const Touch& touch, const Event&) {
    Point p = touch.locationInView(this);
    Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value_);
    if (!thumb.insetBy(-kThumbSlop, -kThumbSlop).contains(p)) return false;
    // Subtracted from each later x, so the thumb's centre doesn't jump to the finger when it is
    // grabbed off centre.
    grabOffset_ = p.x - thumb.midX();
    return true;
}

bool Slider::continueTracking(const Touch& touch, const Event&) {
    setValue(valueAt(touch.locationInView(this).x - grabOffset_));
    // setValue only marks layout as needed; doing it now moves the thumb before the handlers run.
    layoutIfNeeded();
    if (continuous_) sendActionsForControlEvents(ControlEventValueChanged);
    return true;
}

void Slider::endTracking(const Touch*, const Event*) {
    if (!continuous_) sendActionsForControlEvents(ControlEventValueChanged);
}

}  // namespace platform
