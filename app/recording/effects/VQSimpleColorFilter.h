#pragma once
// The camera's own colour grade, drawn in one pass: channel gains, brightness, a colour
// matrix mixed in by its intensity, a vignette, saturation, contrast, exposure and a tone
// curve per channel, in that order and unclamped between the steps; the input's alpha is
// kept. With its defaults it gives its input back, up to the rounding of the curve's
// 256-entry lookup. The catalogue's filter types 0, 1, 4 and 5 are made of it.
//
// Parameters may be set from any thread and hold for every frame drawn after the setter
// returns. Setting control points rebuilds the curve texture on the processing queue before
// the setter returns; the texture is made with the stage and released with it.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/gl/Filter.h"
#include "platform/graphics/Geometry.h"

namespace tavo {

class VQSimpleColorFilter : public platform::Filter {
public:
    // (x, y) points of a curve, both in [0, 1].
    using ControlPoints = std::vector<platform::Point>;
    // Four rows of four: output channel k is the dot product of (r, g, b, a) with row k.
    using ColorMatrix = std::array<std::array<float, 4>, 4>;
    static constexpr int kCurveEntries = 256;

    explicit VQSimpleColorFilter(std::shared_ptr<platform::ProcessingContext> context);
    ~VQSimpleColorFilter() override;

    float red() const { return red_; }
    void setRed(float red);
    float green() const { return green_; }
    void setGreen(float green);
    float blue() const { return blue_; }
    void setBlue(float blue);
    float brightness() const { return brightness_; }
    void setBrightness(float brightness);
    float saturation() const { return saturation_; }
    void setSaturation(float saturation);
    ColorMatrix colorMatrix() const;
    void setColorMatrix(const ColorMatrix& matrix);
    float intensity() const { return intensity_; }
    void setIntensity(float intensity);
    float vignetteStart() const { return vignetteStart_; }
    // Kept for callers to come; nothing in the app calls it yet.
    void setVignetteStart(float start);
    float vignetteEnd() const { return vignetteEnd_; }
    void setVignetteEnd(float end);
    float contrast() const { return contrast_; }
    void setContrast(float contrast);
    float exposure() const { return exposure_; }
    void setExposure(float exposure);

    // Kept for callers to come; nothing in the app calls these yet.
    ControlPoints redControlPoints() const;
    ControlPoints greenControlPoints() const;
    ControlPoints blueControlPoints() const;
    void setRGBControlPoints(const ControlPoints& points);
    void setRedControlPoints(const ControlPoints& points);
    void setGreenControlPoints(const ControlPoints& points);
    void setBlueControlPoints(const ControlPoints& points);

    // The curve through `points` (taken in ascending x, scaled to 0-255): for each integer
    // level from the first point's, the spline's value there less the level. Empty for fewer
    // than two points.
    static std::vector<float> curveOffsets(ControlPoints points);
    // The curve texture's texels as R, G, B, A bytes, as last uploaded.
    std::vector<std::uint8_t> toneCurveBytes() const;

protected:
    platform::Result<void> prepare() override;
    void bindExtraInputs(platform::GLProgram& program, platform::GLSize size, std::string_view prefix,
                         const platform::CropRegion& region) override;

private:
    enum Channel { Red, Green, Blue };
    void setParameter(std::atomic<float>& field, const char* name, float value);
    void setControlPoints(std::initializer_list<Channel> channels, const ControlPoints& points);
    // Fills the staging bytes from the curves when all three are whole (under mutex_).
    bool stageCurves();
    void uploadCurves();  // processing queue

    std::atomic<float> red_{1}, green_{1}, blue_{1}, brightness_{0}, saturation_{1}, intensity_{0}, vignetteStart_{0},
        vignetteEnd_{0}, contrast_{1}, exposure_{0};
    mutable std::mutex mutex_;  // the matrix, points, curves and staging bytes: setters on any thread
    ColorMatrix colorMatrix_{};
    std::array<ControlPoints, 3> controlPoints_;
    std::array<std::vector<float>, 3> curves_;
    std::vector<std::uint8_t> staging_;                 // kCurveEntries texels, made with the first whole curves
    std::shared_ptr<platform::Framebuffer> toneCurve_;  // processing queue; kept for good
};

}  // namespace tavo
