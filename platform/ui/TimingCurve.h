#pragma once
// A cubic Bézier timing curve from (0,0) to (1,1): maps the elapsed share of an animation
// to the share of the change shown.

namespace platform {

class TimingCurve {
public:
    static TimingCurve linear() { return {0, 0, 1, 1}; }
    static TimingCurve easeIn() { return {0.42, 0, 1, 1}; }
    static TimingCurve easeOut() { return {0, 0, 0.58, 1}; }
    static TimingCurve easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
    // The layer's own default (a gentle ease).
    static TimingCurve standard() { return {0.25, 0.1, 0.25, 1}; }

    TimingCurve(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
    double value(double t) const;

private:
    double x1_, y1_, x2_, y2_;
};

}  // namespace platform
