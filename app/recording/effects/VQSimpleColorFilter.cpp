/*
 * Grades a frame in one shader pass whose last step looks each channel up in a 256 × 1 curve
 * texture. Scalars and the matrix go straight to uniforms. Control points take a longer way: a
 * spline turns them into per-level offsets, the offsets of the three channels are merged into
 * staging bytes, and those bytes go to the texture on the processing queue. The constructor stages
 * straight curves first, so prepare() has bytes to make the texture from, and drawing relies on
 * prepare() having succeeded.
 */
#include "app/recording/effects/VQSimpleColorFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/gl/GLError.h"
#include "platform/gl/PictureSource.h"
#include "platform/gl/ShaderComposition.h"

namespace tavo {

using platform::GLProgram;
using platform::GLSize;
using platform::Point;
using platform::Result;

namespace {

// The vignette factor is 1 at vignetteStart and 0 at vignetteEnd. With 0.3 and 0.7, a distance of
// 0.4 gives s = 0.75 and a factor of about 0.84. The smooth step is written out because GLSL
// leaves smoothstep undefined when its first edge is not below its second, and equal ends skip it
// to avoid dividing by zero.
const char* const kColorGradeShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D toneCurveTexture;
uniform float red;
uniform float green;
uniform float blue;
uniform float brightness;
uniform mat4 colorMatrix;
uniform float intensity;
uniform float vignetteStart;
uniform float vignetteEnd;
uniform float saturation;
uniform float contrast;
uniform float exposure;
const vec3 luminanceWeighting = vec3(0.2125, 0.7154, 0.0721);
void main() {
    vec4 color = texture2D(inputImageTexture, textureCoordinate);
    vec4 graded = vec4(color.rgb * vec3(red, green, blue) + vec3(brightness), color.a);
    vec4 mixed = intensity * (colorMatrix * graded) + (1.0 - intensity) * graded;
    float factor = 1.0;
    if (vignetteStart != vignetteEnd) {
        float d = distance(textureCoordinate, vec2(0.5, 0.5));
        float s = clamp((d - vignetteEnd) / (vignetteStart - vignetteEnd), 0.0, 1.0);
        factor = s * s * (3.0 - 2.0 * s);
    }
    vec3 rgb = mixed.rgb * factor;
    float luminance = dot(rgb, luminanceWeighting);
    rgb = vec3(luminance) + saturation * (rgb - vec3(luminance));
    rgb = (rgb - vec3(0.5)) * contrast + vec3(0.5);
    rgb = rgb * pow(2.0, exposure);
    gl_FragColor = vec4(texture2D(toneCurveTexture, vec2(rgb.r, 0.0)).r,
                        texture2D(toneCurveTexture, vec2(rgb.g, 0.0)).g,
                        texture2D(toneCurveTexture, vec2(rgb.b, 0.0)).b, color.a);
}
)";

constexpr VQSimpleColorFilter::ColorMatrix kIdentityMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

const VQSimpleColorFilter::ControlPoints kIdentityPoints = {{0, 0}, {0.5, 0.5}, {1, 1}};

// Units 2 to 5 carry the frame, a second input and the camera's two planes; a stage drawn in
// a composed pass needs a unit of its own, so its number there picks one.
GLint toneCurveUnit(std::string_view prefix) {
    // Stages 1 to 8 get units 7 to 14; a prefix that matches none of them, as in a plain draw,
    // gets unit 6.
    for (std::size_t stage = 1; stage <= 8; ++stage)
        if (prefix == platform::composedName(stage, "")) return GLint(6 + stage);
    return 6;
}

// Second derivatives of the natural cubic spline through `points` (0 at both ends): the
// tridiagonal system of the inner points, solved by forward elimination and back substitution.
std::vector<double> secondDerivatives(const std::vector<Point>& points) {
    // Needs at least two points with strictly rising x, since every gap is a divisor; curveOffsets
    // sees to both. With exactly two points neither loop runs, the derivatives stay 0 and the
    // curve is a straight line.
    std::size_t n = points.size();
    auto gap = [&](std::size_t i) { return points[i + 1].x - points[i].x; };
    auto slope = [&](std::size_t i) { return (points[i + 1].y - points[i].y) / gap(i); };
    std::vector<double> diagonal(n, 1.0), right(n, 0.0), derivatives(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        diagonal[i] = (points[i + 1].x - points[i - 1].x) / 3;
        right[i] = slope(i) - slope(i - 1);
        // Row 1 has nothing to eliminate: its left neighbour is the end point, whose derivative is
        // fixed at 0.
        if (i > 1) {
            double factor = (gap(i - 1) / 6) / diagonal[i - 1];
            diagonal[i] -= factor * gap(i - 1) / 6;
            right[i] -= factor * right[i - 1];
        }
    }
    // The test comes before the decrement, so i runs from n − 2 down to 1 without the unsigned
    // index wrapping. For (0, 0), (100, 150), (200, 200) the one inner derivative is (0.5 − 1.5) /
    // (200 / 3) = −0.015.
    for (std::size_t i = n - 1; i-- > 1;) derivatives[i] = (right[i] - gap(i) / 6 * derivatives[i + 1]) / diagonal[i];
    return derivatives;
}

}  // namespace

VQSimpleColorFilter::VQSimpleColorFilter(std::shared_ptr<platform::ProcessingContext> context)
    : Filter(std::move(context), kColorGradeShader) {
    // These must match the members' initial values in the header, since the getters read the
    // members and the shader reads the uniforms.
    for (auto [name, value] : {std::pair{"red", 1.0f},
                               {"green", 1.0f},
                               {"blue", 1.0f},
                               {"brightness", 0.0f},
                               {"saturation", 1.0f},
                               {"intensity", 0.0f},
                               {"vignetteStart", 0.0f},
                               {"vignetteEnd", 0.0f},
                               {"contrast", 1.0f},
                               {"exposure", 0.0f}})
        uniforms().setFloat(name, value);
    setColorMatrix(kIdentityMatrix);
    // Taken only after setColorMatrix, which locks the same non-recursive mutex itself.
    std::lock_guard lock(mutex_);
    for (int channel : {Red, Green, Blue}) {
        controlPoints_[channel] = kIdentityPoints;
        curves_[channel] = curveOffsets(kIdentityPoints);
    }
    stageCurves();
}

VQSimpleColorFilter::~VQSimpleColorFilter() {
    // The reference is moved out and dropped inside sync, so that if it is the last one the
    // texture is deleted on the processing queue.
    auto toneCurve = std::move(toneCurve_);
    context_->sync([&] { toneCurve.reset(); });
}

Result<void> VQSimpleColorFilter::prepare() {
    if (auto built = Filter::prepare(); !built) return built;
    // Held while the texture is made, as setters on other threads may rewrite the staging bytes.
    // Points staged before this are in the new texture; later ones reach it through uploadCurves.
    std::lock_guard lock(mutex_);
    auto made = platform::PictureSource::texture(context_, {kCurveEntries, 1}, staging_, false);
    if (!made) {
        // The stage is not left half built: bindExtraInputs uses the texture without a check, so
        // the program goes when the texture could not be made.
        program_.reset();
        return made.error();
    }
    toneCurve_ = std::move(*made);
    return {};
}

void VQSimpleColorFilter::setParameter(std::atomic<float>& field, const char* name, float value) {
    field = value;
    uniforms().setFloat(name, value);
}

void VQSimpleColorFilter::setRed(float red) { setParameter(red_, "red", red); }
void VQSimpleColorFilter::setGreen(float green) { setParameter(green_, "green", green); }
void VQSimpleColorFilter::setBlue(float blue) { setParameter(blue_, "blue", blue); }
void VQSimpleColorFilter::setBrightness(float brightness) { setParameter(brightness_, "brightness", brightness); }
void VQSimpleColorFilter::setSaturation(float saturation) { setParameter(saturation_, "saturation", saturation); }
void VQSimpleColorFilter::setIntensity(float intensity) { setParameter(intensity_, "intensity", intensity); }
void VQSimpleColorFilter::setVignetteStart(float start) { setParameter(vignetteStart_, "vignetteStart", start); }
void VQSimpleColorFilter::setVignetteEnd(float end) { setParameter(vignetteEnd_, "vignetteEnd", end); }
void VQSimpleColorFilter::setContrast(float contrast) { setParameter(contrast_, "contrast", contrast); }
void VQSimpleColorFilter::setExposure(float exposure) { setParameter(exposure_, "exposure", exposure); }

VQSimpleColorFilter::ColorMatrix VQSimpleColorFilter::colorMatrix() const {
    std::lock_guard lock(mutex_);
    return colorMatrix_;
}

void VQSimpleColorFilter::setColorMatrix(const ColorMatrix& matrix) {
    // GLSL takes matrices by columns: column j holds element j of every row.
    std::array<float, 16> columns{};
    // The alpha term of the red row, matrix[0][3], for instance, lands in columns[12].
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) columns[column * 4 + row] = matrix[row][column];
    {
        std::lock_guard lock(mutex_);
        colorMatrix_ = matrix;
    }
    uniforms().setMatrix4("colorMatrix", columns);
}

VQSimpleColorFilter::ControlPoints VQSimpleColorFilter::redControlPoints() const {
    std::lock_guard lock(mutex_);
    return controlPoints_[Red];
}

VQSimpleColorFilter::ControlPoints VQSimpleColorFilter::greenControlPoints() const {
    std::lock_guard lock(mutex_);
    return controlPoints_[Green];
}

VQSimpleColorFilter::ControlPoints VQSimpleColorFilter::blueControlPoints() const {
    std::lock_guard lock(mutex_);
    return controlPoints_[Blue];
}

void VQSimpleColorFilter::setRGBControlPoints(const ControlPoints& points) {
    setControlPoints({Red, Green, Blue}, points);
}
void VQSimpleColorFilter::setRedControlPoints(const ControlPoints& points) { setControlPoints({Red}, points); }
void VQSimpleColorFilter::setGreenControlPoints(const ControlPoints& points) { setControlPoints({Green}, points); }
void VQSimpleColorFilter::setBlueControlPoints(const ControlPoints& points) { setControlPoints({Blue}, points); }

void VQSimpleColorFilter::setControlPoints(std::initializer_list<Channel> channels, const ControlPoints& points) {
    // The spline is worked out before the lock is taken, so other threads wait only for the
    // copying.
    auto curve = curveOffsets(points);
    bool whole;
    {
        std::lock_guard lock(mutex_);
        for (Channel channel : channels) {
            controlPoints_[channel] = points;
            curves_[channel] = curve;
        }
        whole = stageCurves();
    }
    // Called with the lock released: uploadCurves takes the same mutex on the processing queue
    // while this thread waits for it, so holding it here would deadlock.
    if (whole) context_->sync([this] { uploadCurves(); });
}

std::vector<float> VQSimpleColorFilter::curveOffsets(ControlPoints points) {
    // A NaN would break the ordering the sort depends on, and an infinite coordinate would spoil
    // the spline's arithmetic.
    std::erase_if(points, [](const Point& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    // Stable, so that among points with equal x the one given first comes first and survives the
    // unique below.
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    // Two points at one level would divide by zero; the first one stands.
    points.erase(std::unique(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x == b.x; }),
                 points.end());
    if (points.size() < 2) return {};
    for (auto& point : points) point = {point.x * 255, point.y * 255};
    auto derivatives = secondDerivatives(points);

    std::vector<Point> samples;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point &from = points[i], &to = points[i + 1];
        double h = to.x - from.x;
        // One sample per level: a segment starting between two levels does not repeat the
        // level its neighbour has sampled already, which would shift the rest of the curve.
        int first = int(from.x);
        if (!samples.empty()) first = std::max(first, int(samples.back().x) + 1);
        // The segment's end is left to the next segment, so the last point of the curve is never
        // sampled here.
        for (int x = first; x < to.x; ++x) {
            double u = (x - from.x) / h, w = 1 - u;
            // The straight line between the points plus the spline's bend. In the example above,
            // level 50 has u = 0.5: 75 from the line and 9.375 from the bend make 84.375.
            double y = w * from.y + u * to.y +
                       h * h / 6 * ((w * w * w - w) * derivatives[i] + (u * u * u - u) * derivatives[i + 1]);
            // A spline can overshoot its points, so the value is held to the range of a byte.
            samples.push_back({double(x), std::clamp(y, 0.0, 255.0)});
        }
    }
    // A curve from 0 to 1 has 255 samples by now, levels 0 to 254, and its last point supplies
    // level 255. One that ends at 0.9 has 230 and stays short, which stageCurves turns down.
    if (samples.size() == kCurveEntries - 1) samples.push_back(points.back());
    std::vector<float> offsets;
    offsets.reserve(samples.size());
    for (const auto& sample : samples) offsets.push_back(float(sample.y - sample.x));
    return offsets;
}

bool VQSimpleColorFilter::stageCurves() {
    // One short curve holds back all three, because they share the texels; its points are stored
    // all the same.
    for (const auto& curve : curves_)
        if (curve.size() < kCurveEntries) return false;  // the texture keeps what it had
    staging_.resize(kCurveEntries * 4);
    for (int i = 0; i < kCurveEntries; ++i) {
        std::uint8_t* texel = &staging_[std::size_t(i) * 4];
        // The channel's number is also its byte in the RGBA texel. An offset of 34.375 at level 50
        // gives 84.375, stored as 84.
        for (int channel : {Red, Green, Blue}) {
            // The integer part of a level that should be whole, not one below it by a rounding.
            double level = std::floor(i + double(curves_[channel][std::size_t(i)]) + 1e-3);
            texel[channel] = std::uint8_t(std::clamp(level, 0.0, 255.0));
        }
        texel[3] = 255;
    }
    return true;
}

void VQSimpleColorFilter::uploadCurves() {
    if (!toneCurve_) return;  // made with the stage, from what is staged then
    std::lock_guard lock(mutex_);
    glBindTexture(GL_TEXTURE_2D, toneCurve_->texture());
    // Overwrites the texels in place, which works because prepare made the texture with this same
    // size.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kCurveEntries, 1, GL_RGBA, GL_UNSIGNED_BYTE, staging_.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    platform::logIfFailed("gl", "tone curve kept as it was", platform::checkGLError("uploading a tone curve"));
}

std::vector<std::uint8_t> VQSimpleColorFilter::toneCurveBytes() const {
    std::lock_guard lock(mutex_);
    return staging_;
}

void VQSimpleColorFilter::bindExtraInputs(GLProgram& program, GLSize size, std::string_view prefix,
                                          const platform::CropRegion&) {
    GLint unit = toneCurveUnit(prefix);
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    glBindTexture(GL_TEXTURE_2D, toneCurve_->texture());
    // In a composed pass the stage's uniforms carry its prefix, so the sampler is looked up under
    // the prefixed name.
    glUniform1i(program.uniform(std::string(prefix) + "toneCurveTexture"), unit);
}

}  // namespace tavo
