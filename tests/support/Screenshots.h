#pragma once
// Pictures the tests take of screens: each test checks what its picture shows in every
// run; the PNG file is written only when TAVO_SCREENSHOT_DIR names a folder, to refresh
// the ones under docs/screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/graphics/Image.h"

namespace tavo::testing {

// Writes `image` as NAME.png into TAVO_SCREENSHOT_DIR when it is set; nothing otherwise.
inline void writeScreenshotIfAsked(const platform::Image& image, const std::string& name) {
    const char* folder = std::getenv("TAVO_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.writePng(std::filesystem::path(folder) / (name + ".png"))) << name;
}

// How many pixels of `rect` (in points) pass `counts`.
template <typename Test>
int pixelsWhere(const platform::Image& image, const platform::Rect& rect, Test counts) {
    const double scale = image.scale();
    const int left = std::max(0, int(rect.x() * scale)), top = std::max(0, int(rect.y() * scale));
    const int right = std::min(image.pixelWidth(), int(rect.maxX() * scale));
    const int bottom = std::min(image.pixelHeight(), int(rect.maxY() * scale));
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (counts(image.pixel(x, y))) ++count;
    return count;
}

// How many pixels of `rect` (in points) differ from `background` by more than a tenth in
// some channel: a measure of what is drawn there.
inline int pixelsUnlike(const platform::Image& image, const platform::Rect& rect, const platform::Color& background) {
    return pixelsWhere(image, rect, [&](const platform::Color& c) {
        return std::abs(c.red - background.red) > 0.1 || std::abs(c.green - background.green) > 0.1 ||
               std::abs(c.blue - background.blue) > 0.1;
    });
}

// How many pixels of `rect` (in points) have colour: two of their channels differ by more
// than a quarter. Placeholders, text and the pages' backgrounds are grey, white or black.
inline int colouredPixels(const platform::Image& image, const platform::Rect& rect) {
    return pixelsWhere(image, rect, [](const platform::Color& c) {
        return std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}) > 0.25;
    });
}

// How many pixels of `rect` in `after` differ by more than `tolerance` in some channel from
// those of `before` in the rect moved down by `rise` points.
inline int pixelsChanged(const platform::Image& before, const platform::Image& after, const platform::Rect& rect,
                         double rise = 0, double tolerance = 0.02) {
    const double scale = after.scale();
    int count = 0;
    for (int y = int(rect.minY() * scale); y < int(rect.maxY() * scale); ++y)
        for (int x = int(rect.minX() * scale); x < int(rect.maxX() * scale); ++x) {
            const platform::Color a = before.pixel(x, y + int(rise * scale)), b = after.pixel(x, y);
            if (std::abs(a.red - b.red) > tolerance || std::abs(a.green - b.green) > tolerance ||
                std::abs(a.blue - b.blue) > tolerance)
                ++count;
        }
    return count;
}

}  // namespace tavo::testing
