/*
 * Computes test pictures and a sine tone from their arguments alone. frame() paints luma at full
 * range (bands with grain, then the square, then the number box and its digits), maps it to the
 * asked range into the NV12 buffer, and writes the interleaved chroma behind it. tone() works out
 * each sample from its absolute position.
 */
#include "platform/media/SyntheticPattern.h"

#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Segments a to g of the digits 0 to 9.
constexpr std::array<std::uint8_t, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// A hash of the position, not a random source; unsigned arithmetic lets the products wrap, and the
// mask keeps 0 to 63.
std::uint8_t grain(int x, int y) {
    auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<std::uint8_t>((h >> 24) & 0x3F);
}

// Luma 0-255 mapped to the range the frame is in.
std::uint8_t toRange(int value, bool fullRange, bool chroma) {
    value = value < 0 ? 0 : (value > 255 ? 255 : value);
    if (fullRange) return static_cast<std::uint8_t>(value);
    int span = chroma ? 224 : 219;
    // Adding 127 rounds to the nearest step. Luma 255 gives 16 + 219 = 235, and chroma 128 gives
    // 16 + 112 = 128, so neutral colour stays neutral.
    return static_cast<std::uint8_t>(16 + (value * span + 127) / 255);
}

// Clips to the picture, so shapes may start or end outside it.
void fillRect(std::vector<std::uint8_t>& y, int width, int height, int x0, int y0, int w, int h, std::uint8_t value) {
    for (int row = std::max(0, y0); row < std::min(height, y0 + h); ++row)
        for (int col = std::max(0, x0); col < std::min(width, x0 + w); ++col)
            y[static_cast<std::size_t>(row) * width + col] = value;
}

void drawDigit(std::vector<std::uint8_t>& y, int width, int height, int x, int top, int digit, int unit,
               std::uint8_t ink) {
    // A digit is 4 units wide and 8 tall, with strokes one unit thick.
    int w = unit * 4, len = unit * 4;
    auto on = [&](int segment) { return (kSegments[digit] >> segment) & 1; };
    if (on(0)) fillRect(y, width, height, x, top, w, unit, ink);
    if (on(1)) fillRect(y, width, height, x + w - unit, top, unit, len, ink);
    if (on(2)) fillRect(y, width, height, x + w - unit, top + len, unit, len, ink);
    if (on(3)) fillRect(y, width, height, x, top + 2 * len - unit, w, unit, ink);
    if (on(4)) fillRect(y, width, height, x, top + len, unit, len, ink);
    if (on(5)) fillRect(y, width, height, x, top, unit, len, ink);
    if (on(6)) fillRect(y, width, height, x, top + len - unit / 2, w, unit, ink);
}

}  // namespace

std::vector<std::uint8_t> SyntheticPattern::frame(int width, int height, std::int64_t index, bool fullRange,
                                                  int variant) {
    std::vector<std::uint8_t> planes(CameraFrame::planeBytes(width, height));
    // The remainder bounds the products below so they fit an int; the pattern jumps back once
    // every 100,000 frames.
    auto shift = static_cast<int>(index % 100000);
    int dx = shift * 3, dy = shift * 2;
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // Diagonal bands, 40 pixels wide along a row, move 4 pixels a frame; variant 1 shifts
            // them by 60, one band and a half.
            int band = ((col + row + shift * 4 + variant * 60) / 40) % 6;
            // The highest sum is 40 + 150 + 63 = 253, which still fits a byte.
            int value = 40 + band * 30 + grain(col + dx, row + dy);
            luma[static_cast<std::size_t>(row) * width + col] = static_cast<std::uint8_t>(value);
        }
    // A square going round the middle, and the frame number.
    double angle = index * 2 * std::numbers::pi / 90.0;
    int side = std::min(width, height) / 6;
    int cx = width / 2 + static_cast<int>(std::cos(angle) * width / 4) - side / 2;
    int cy = height / 2 + static_cast<int>(std::sin(angle) * height / 4) - side / 2;
    fillRect(luma, width, height, cx, cy, side, side, 250);
    // At height 720 the unit is 12, so digits are 96 pixels tall; each takes 6 units across, 2 of
    // them a gap.
    int unit = std::max(2, height / 60);
    auto text = std::to_string(index);
    fillRect(luma, width, height, unit, unit, static_cast<int>(text.size()) * unit * 6 + unit, unit * 10, 10);
    for (std::size_t i = 0; i < text.size(); ++i)
        drawDigit(luma, width, height, unit * 2 + static_cast<int>(i) * unit * 6, unit * 2, text[i] - '0', unit, 245);
    for (std::size_t i = 0; i < luma.size(); ++i) planes[i] = toRange(luma[i], fullRange, false);

    auto* chroma = planes.data() + luma.size();
    for (int row = 0; row < height / 2; ++row)
        for (int col = 0; col < width / 2; ++col) {
            int phase = (col * 2 + shift * 2 + variant * 90) % 360;
            double hue = phase * std::numbers::pi / 180.0;
            // Half as many pairs, two bytes each, make a chroma row as long in bytes as a luma
            // row.
            auto* uv = chroma + static_cast<std::size_t>(row) * width + col * 2;
            uv[0] = toRange(128 + static_cast<int>(60 * std::cos(hue)), fullRange, true);
            uv[1] = toRange(128 + static_cast<int>(60 * std::sin(hue + row * 0.01)), fullRange, true);
        }
    return planes;
}

std::vector<std::int16_t> SyntheticPattern::tone(int sampleRate, double frequency, std::int64_t first, int count) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(first + i) / sampleRate;
        // The peak of 9,000 stays well inside the 16-bit range.
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(9000 * std::sin(2 * std::numbers::pi * frequency * t)));
    }
    return samples;
}

}  // namespace platform
