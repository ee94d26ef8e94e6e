// Pictures of the camera's effects: the fourteen filter icons of the effect strip (a small
// scene shown through roughly what each filter does, with the filter's name), the eighteen
// stickers, the white overlay of the dreamy filter and the two handles of a sticker.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

// Width and height handed to picture() for the square icons below. The sticker drawings mix w and
// h with fixed coordinates such as 46 or 118 that suit a side of 160, so changing kStickerSide
// alone would pull their parts away from one another.
constexpr double kIconSide = 54;
constexpr double kStickerSide = 160;
constexpr Rgb kInk{0.16, 0.13, 0.12};
constexpr Rgb kHeart{0.93, 0.23, 0.36};
constexpr Rgb kGold{1.0, 0.78, 0.16};
constexpr Rgb kSky{0.36, 0.70, 0.95};
constexpr Rgb kLeaf{0.30, 0.72, 0.36};
constexpr Rgb kPink{0.99, 0.62, 0.74};

// ---- the filter icons --------------------------------------------------------------------

// Colours in [0, 1], straight alpha, as the per-pixel looks below take them.
struct Pixel {
    // A look may return values outside the range, for example 2 * g, because Canvas::write clamps
    // them. There is no alpha field: write makes each pixel opaque.
    double r, g, b;
};

// A scene with soft light, strong edges and every primary: sky, sun, hills and a red kite.
void scene(cairo_t* cr, double w, double h) {
    // The sky goes first because everything after it is painted on top. Later shapes are given as
    // fractions of w and h, so the scene follows the icon's size.
    verticalGradient(cr, w, h, {0.42, 0.72, 0.98}, {1.0, 0.84, 0.66});
    set(cr, {1.0, 0.86, 0.25});
    cairo_arc(cr, w * 0.70, h * 0.34, w * 0.14, 0, 2 * kPi);
    cairo_fill(cr);
    set(cr, {0.22, 0.62, 0.30});
    cairo_move_to(cr, 0, h * 0.78);
    cairo_curve_to(cr, w * 0.25, h * 0.52, w * 0.45, h * 0.62, w * 0.62, h * 0.80);
    cairo_line_to(cr, w * 0.62, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    set(cr, {0.12, 0.45, 0.24});
    // This nearer hill starts at 0.35 w, left of where the first one ends at 0.62 w, so the two
    // overlap and no sky shows between them at the bottom edge.
    cairo_move_to(cr, w * 0.35, h);
    cairo_curve_to(cr, w * 0.55, h * 0.60, w * 0.80, h * 0.58, w, h * 0.70);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    set(cr, {0.90, 0.16, 0.22});
    cairo_move_to(cr, w * 0.26, h * 0.30);
    cairo_line_to(cr, w * 0.36, h * 0.42);
    cairo_line_to(cr, w * 0.26, h * 0.56);
    cairo_line_to(cr, w * 0.16, h * 0.42);
    cairo_close_path(cr);
    cairo_fill(cr);
    set(cr, kInk);
    cairo_set_line_width(cr, 0.8);
    // The string starts at the kite's lowest corner, (0.26 w, 0.56 h). Its line width of 0.8 is in
    // drawing units and does not grow with the icon.
    cairo_move_to(cr, w * 0.26, h * 0.56);
    cairo_curve_to(cr, w * 0.30, h * 0.66, w * 0.22, h * 0.72, w * 0.30, h * 0.82);
    cairo_stroke(cr);
}

// The pixels of a drawn surface as straight colours, and back.
struct Canvas {
    // Borrowed from the cairo context: cairo_get_target adds no reference, so Canvas must not
    // destroy it and must not outlive the context. The members are initialised in the order they
    // are declared here, and the ones below read surface, so it has to stay first.
    cairo_surface_t* surface;
    int width, height, stride;
    unsigned char* data;

    // Make the Canvas after the drawing it should read. The comma expression flushes pending
    // drawing before the data pointer is fetched; without the flush the bytes might not yet hold
    // the scene.
    explicit Canvas(cairo_t* cr)
        : surface(cairo_get_target(cr)),
          width(cairo_image_surface_get_width(surface)),
          height(cairo_image_surface_get_height(surface)),
          stride(cairo_image_surface_get_stride(surface)),
          data((cairo_surface_flush(surface), cairo_image_surface_get_data(surface))) {}

    // Returns the pixels row by row from the top, so pixel (x, y) sits at y * width + x. The looks
    // and write() rely on that order.
    std::vector<Pixel> read() const {
        std::vector<Pixel> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows are stride bytes apart, which can be more than width * 4, so the address
                // must be built from stride. The pixel is one native 32-bit word with red in bits
                // 16 to 23. Alpha is dropped without dividing by it, so the colours come out
                // straight where the surface is opaque.
                auto v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
                pixels.push_back({((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0});
            }
        return pixels;
    }
    // Expects at least width * height pixels in the order read() gives them; a shorter vector
    // would be read past its end.
    void write(const std::vector<Pixel>& pixels) {
        // Clamps before scaling, so an overshoot cannot spill into the neighbouring channel's
        // bits. 0.5 becomes lround(127.5) = 128, 1.3 becomes 255 and -0.2 becomes 0.
        auto level = [](double c) { return std::uint32_t(std::lround(std::clamp(c, 0.0, 1.0) * 255)); };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel& p = pixels[std::size_t(y) * width + x];
                *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) =
                    0xFF000000u | level(p.r) << 16 | level(p.g) << 8 | level(p.b);
            }
        // Cairo has to be told that the bytes changed behind its back before anything more is
        // drawn on this surface, as the name band is.
        cairo_surface_mark_dirty(surface);
    }
};

using Look = std::function<std::vector<Pixel>(const std::vector<Pixel>&, int w, int h)>;

// The weights add up to 1, so a grey pixel keeps its own value and white gives 1.
double luminance(const Pixel& p) { return 0.2125 * p.r + 0.7154 * p.g + 0.0721 * p.b; }

// Turns a function of one pixel into a Look. op also gets the pixel's centre as u, v in (0, 1):
// with w = 54 the first column has u = 0.5 / 54, about 0.009. Looks can then measure distance from
// the middle at (0.5, 0.5) whatever the size.
Look perPixel(std::function<Pixel(const Pixel&, double u, double v)> op) {
    return [op](const std::vector<Pixel>& in, int w, int h) {
        // Filled in the same row order as the input, one result for each pixel, which is what
        // Canvas::write indexes by.
        std::vector<Pixel> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(op(in[std::size_t(y) * w + x], (x + 0.5) / w, (y + 0.5) / h));
        return out;
    };
}

// Samples the picture at moved coordinates (nearest texel, clamped).
Look displaced(std::function<void(double& u, double& v)> move) {
    // Works backwards: for each output pixel, move says where in the input its colour comes from.
    // Pulling colours this way leaves no holes, which pushing input pixels to new places could.
    return [move](const std::vector<Pixel>& in, int w, int h) {
        std::vector<Pixel> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double u = (x + 0.5) / w, v = (y + 0.5) / h;
                // move changes u and v in place. If it returns without touching them the pixel
                // stays as it was, since int(u * w) takes x + 0.5 back to x.
                move(u, v);
                // The moved point may lie outside the picture; the clamp then repeats the border
                // pixel instead of reading outside the vector.
                int sx = std::clamp(int(u * w), 0, w - 1), sy = std::clamp(int(v * h), 0, h - 1);
                out.push_back(in[std::size_t(sy) * w + sx]);
            }
        return out;
    };
}

// Turns a function of a pixel's surroundings into a Look. tap(dx, dy) reads the input at an offset
// counted in surface pixels, so a fixed offset covers a smaller part of a larger picture. Reads
// come from in and results go to out, so pixels already done do not affect later ones.
Look neighbourhood(std::function<Pixel(const std::function<Pixel(int, int)>& tap)> op) {
    return [op](const std::vector<Pixel>& in, int w, int h) {
        std::vector<Pixel> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(op([&](int dx, int dy) {
                    // Offsets beyond an edge repeat the border pixel: at x = 0, tap(-2, 0) gives
                    // the same as tap(0, 0). The lambda holds x, y and in by reference, so op may
                    // use tap during its call but must not keep it.
                    return in[std::size_t(std::clamp(y + dy, 0, h - 1)) * w + std::clamp(x + dx, 0, w - 1)];
                }));
        return out;
    };
}

// An S-shaped step from 0 at edge0 to 1 at edge1, flat at both ends so that a fade shows no hard
// ring. smooth(0.3, 0.5, 0.4) has t = 0.5 and gives 0.5. The edges must differ, or the division
// has a zero divisor.
double smooth(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// One row of the table: name goes to picture(), label is written on the icon, and an empty look
// leaves the scene unfiltered.
struct FilterIcon {
    const char* name;
    const char* label;
    Look look;
};

// Builds the table afresh at each call. Looks return unclamped colours and leave the limiting to
// Canvas::write.
std::vector<FilterIcon> filterIcons() {
    return {
        {"yuantu", "原图", nullptr},
        {"maimeng", "卖萌", perPixel([](const Pixel& p, double u, double v) {
             // The share of white mixed in: 0.25 in the middle, rising to about 0.57 in the
             // corners, where the distance is 0.707. Green gets nine tenths of it, which tints the
             // haze pink.
             double glow = 0.25 + 0.45 * std::hypot(u - 0.5, v - 0.5);
             return Pixel{p.r + (1 - p.r) * glow, p.g + (1 - p.g) * glow * 0.9, p.b + (1 - p.b) * glow};
         })},
        {"wennuan", "温暖", perPixel([](const Pixel& p, double, double) {
             // Four times the contrast around mid-grey. A channel at or below 0.375 ends at 0 and
             // one at or above 0.625 ends at 1, so little between the extremes survives.
             return Pixel{(p.r - 0.5) * 4 + 0.5, (p.g - 0.5) * 4 + 0.5, (p.b - 0.5) * 4 + 0.5};
         })},
        {"nihong", "霓虹", neighbourhood([](const auto& tap) {
             // c is a pointer to a member of Pixel, so one formula serves red, green and blue, and
             // an edge keeps the colour of the channels that change across it.
             auto edge = [&](double Pixel::*c) {
                 // The row two pixels below minus the row two pixels above; vv does the same with
                 // columns. Flat areas cancel to 0 and turn black, while a sharp horizontal edge
                 // of 0.2 gives 3 * 0.2 = 0.6.
                 double hh = -(tap(-2, -2).*c) - (tap(0, -2).*c) - (tap(2, -2).*c) + (tap(-2, 2).*c) + (tap(0, 2).*c) +
                             (tap(2, 2).*c);
                 double vv = -(tap(-2, 2).*c) - (tap(-2, 0).*c) - (tap(-2, -2).*c) + (tap(2, 2).*c) + (tap(2, 0).*c) +
                             (tap(2, -2).*c);
                 return std::hypot(hh, vv);
             };
             return Pixel{edge(&Pixel::r), edge(&Pixel::g), edge(&Pixel::b)};
         })},
        {"heibai", "黑白", perPixel([](const Pixel& p, double, double) {
             // Slightly more contrast around mid-grey: luminance 1 becomes about 1.06 and 0
             // becomes about -0.06, both cut off when written.
             double l = (luminance(p) - 0.5) * 1.1265 + 0.5;
             return Pixel{l, l, l};
         })},
        {"huaijiu", "怀旧", perPixel([](const Pixel& p, double u, double v) {
             // The steps depend on their order: gain and offset for each channel, a sepia mix,
             // darkening towards the corners, then saturation, contrast and brightness on the
             // result.
             double r = p.r * 1.15 - 0.069, g = p.g * 1.046 - 0.069, b = p.b * 1.023 - 0.069;
             double sr = 0.3588 * r + 0.7044 * g + 0.1368 * b, sg = 0.2990 * r + 0.5870 * g + 0.1140 * b,
                    sb = 0.2392 * r + 0.4696 * g + 0.0912 * b;
             // k is the sepia share, 63.2 percent, with the rest left in colour. keep is 1 in the
             // middle and about 0.72 in the corners, where smooth gives about 0.47.
             double k = 0.632, keep = 1 - smooth(0, 1.4636, std::hypot(u - 0.5, v - 0.5)) * 0.6;
             Pixel q{(k * sr + (1 - k) * r) * keep, (k * sg + (1 - k) * g) * keep, (k * sb + (1 - k) * b) * keep};
             // l is taken from q, after the sepia and the darkening, so that grade moves colours
             // away from the grey they have by then. boost comes to about 1.30.
             double l = luminance(q), boost = std::pow(2.0, 0.697) * 0.8;
             // Moves c away from the grey l by 1.38, narrows the contrast to 0.797 around the
             // middle, then scales everything by boost. A grey of 0.5 ends as 0.5 * boost, about
             // 0.65.
             auto grade = [&](double c) { return ((l + 1.38 * (c - l)) - 0.5) * 0.797 * boost + 0.5 * boost; };
             return Pixel{grade(q.r), grade(q.g), grade(q.b)};
         })},
        {"sumiao", "素描", neighbourhood([](const auto& tap) {
             auto l = [&](int dx, int dy) { return luminance(tap(dx, dy)); };
             // Sobel weights 1, 2, 1 on the rows above and below; vv applies them to the columns
             // left and right. They use luminance, so an edge between two colours of equal
             // luminance leaves no line.
             double hh = -l(-1, -1) - 2 * l(0, -1) - l(1, -1) + l(-1, 1) + 2 * l(0, 1) + l(1, 1);
             double vv = -l(-1, 1) - 2 * l(-1, 0) - l(-1, -1) + l(1, 1) + 2 * l(1, 0) + l(1, -1);
             // Subtracting from 1 gives dark lines on white paper. A flat area is 1, and a
             // straight vertical or horizontal edge with a luminance step of 0.25 already gives 1
             // - 4 * 0.25 = 0.
             double m = 1 - std::hypot(hh, vv);
             return Pixel{m, m, m};
         })},
        {"shuicai", "水彩", neighbourhood([](const auto& tap) {
             // Starts at the highest value a channel can have, so the first tap replaces it or
             // equals it.
             Pixel least{1, 1, 1};
             // The darkest value of each channel among 7 by 7 = 49 pixels, which spreads dark
             // shapes by three pixels and flattens small light details. The channels are compared
             // separately, so the result may be a colour that no single pixel had.
             for (int dy = -3; dy <= 3; ++dy)
                 for (int dx = -3; dx <= 3; ++dx) {
                     Pixel p = tap(dx, dy);
                     least = {std::min(least.r, p.r), std::min(least.g, p.g), std::min(least.b, p.b)};
                 }
             return least;
         })},
        {"yingguang", "荧光", perPixel([](const Pixel& p, double, double) {
             // Green of 0.5 or more reaches full strength; red and blue stay as they are.
             return Pixel{p.r, p.g * 2, p.b};
         })},
        {"maoyan", "猫眼", perPixel([](const Pixel& p, double u, double v) {
             // Full brightness up to 0.3 from the middle, black from 0.5 on. The corners lie at
             // about 0.7 and are therefore black.
             double keep = 1 - smooth(0.3, 0.5, std::hypot(u - 0.5, v - 0.5));
             return Pixel{p.r * keep, p.g * keep, p.b * keep};
         })},
        {"guiyi", "诡异", perPixel([](const Pixel& p, double, double) {
             double l = luminance(p);
             // Light turns red and shadow turns blue: white gives (1, 0, 0) and black gives (0, 0,
             // 0.5).
             return Pixel{l, 0, 0.5 * (1 - l)};
         })},
        {"dipian", "底片", perPixel([](const Pixel& p, double, double) {
             return Pixel{1 - p.r, 1 - p.g, 1 - p.b};
         })},
        {"gaoguai", "搞怪", displaced([](double& u, double& v) {
             double d = std::hypot(u - 0.5, v - 0.5);
             if (d >= 0.5) return;
             // The angle in radians falls with the square of the distance: 1.92 in the middle,
             // 0.48 at d = 0.25 and 0 at d = 0.5. Reaching zero at the rim lets the swirl join the
             // untouched part without a seam.
             double turn = std::pow((0.5 - d) / 0.5, 2) * 0.12 * 8 * 2;
             // Both offsets are saved first, because u is overwritten before v is worked out from
             // them.
             double du = u - 0.5, dv = v - 0.5;
             u = 0.5 + du * std::cos(turn) - dv * std::sin(turn);
             v = 0.5 + du * std::sin(turn) + dv * std::cos(turn);
         })},
        {"guangjiao", "广角", displaced([](double& u, double& v) {
             double d = std::hypot(u - 0.5, v - 0.5);
             if (d >= 1) return;
             // 1.55 near the middle, 1 at d = 0.5 and about 0.77 in the corners. A factor above 1
             // fetches from farther out, so the middle looks smaller; below 1 it fetches from
             // nearer, so the corners look stretched.
             double factor = 1 + (0.5 - d) / 0.5 * 0.55;
             u = 0.5 + (u - 0.5) * factor;
             v = 0.5 + (v - 0.5) * factor;
         })},
    };
}

void drawFilterIcons() {
    for (const auto& icon : filterIcons()) {
        // The lambda refers to icon, which lasts for this turn of the loop, so it must not be
        // called after that.
        picture(icon.name, kIconSide, kIconSide, [&icon](cairo_t* cr, double w, double h) {
            scene(cr, w, h);
            if (icon.look) {
                Canvas canvas(cr);
                // Looks get the surface's own pixel counts from the canvas rather than w and h,
                // because they index its pixels directly.
                canvas.write(icon.look(canvas.read(), canvas.width, canvas.height));
            }
            // The name on a dark band along the top, clear of the check mark at the bottom right.
            set(cr, {0, 0, 0}, 0.45);
            // Drawn after the filter has been written back, so the band and the name look alike on
            // all icons and are not swirled or inverted.
            cairo_rectangle(cr, 0, 0, w, 15);
            cairo_fill(cr);
            text(cr, icon.label, 10, true, w / 2, 11, kWhite);
        });
    }
}

// ---- the stickers ------------------------------------------------------------------------

void outline(cairo_t* cr, double width = 5) {
    set(cr, kWhite);
    cairo_set_line_width(cr, width);
    // Needs a finished path and keeps it for the fill that follows. The stroke straddles the edge
    // and the fill then hides the inner half, so a width of 7 shows as a rim of about 3.5.
    cairo_stroke_preserve(cr);
}

// Adds a heart to the path and leaves painting to the caller. The tip is at cy + 0.9 s and the
// notch at cy - 0.45 s; with s = 52 that is 46.8 below and 23.4 above the centre. The second curve
// mirrors the first on the way back.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.4, cy - s * 0.1, cx - s * 0.8, cy - s * 1.2, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.8, cy - s * 1.2, cx + s * 1.4, cy - s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

// Goes round 2 * points corners, alternating outer and inner radius and starting straight up at
// -90 degrees. Five points give steps of 36 degrees. The path is left for the caller to paint.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 ? inner : outer, a = -kPi / 2 + i * kPi / points;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Fills the current path and clears it, so outline has to come before this call.
void fillWith(cairo_t* cr, Rgb colour) {
    set(cr, colour);
    cairo_fill(cr);
}

// Paints at once, so the path must be empty on entry: cairo_arc would otherwise draw a line from
// the current point into the pupil. The glint sits up and to the right.
void eye(cairo_t* cr, double x, double y, double r) {
    set(cr, kInk);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    set(cr, kWhite);
    cairo_arc(cr, x + r * 0.35, y - r * 0.35, r * 0.35, 0, 2 * kPi);
    cairo_fill(cr);
}

void smile(cairo_t* cr, double cx, double cy, double r) {
    set(cr, kInk);
    cairo_set_line_width(cr, 4);
    // Cairo's y axis points down, so 27 to 153 degrees is the lower part of the circle. cy is the
    // circle's centre, and the mouth hangs r below it.
    cairo_arc(cr, cx, cy, r, kPi * 0.15, kPi * 0.85);
    cairo_stroke(cr);
}

// The box and its tail form one path, so a single outline and a single fill cover both. The words
// come last, on top of the fill.
void bubble(cairo_t* cr, double w, double h, const char* words, Rgb fill, double size) {
    roundedRect(cr, 12, 22, w - 24, h - 62, 26);
    cairo_move_to(cr, 40, h - 42);
    cairo_line_to(cr, 30, h - 14);
    cairo_line_to(cr, 70, h - 42);
    cairo_close_path(cr);
    outline(cr, 6);
    fillWith(cr, fill);
    text(cr, words, size, true, w / 2, h / 2 + size * 0.12, kWhite);
}

using Sticker = std::function<void(cairo_t*, double w, double h)>;

// The position in this list decides a sticker's number in drawStickers, so inserting or moving an
// entry renames the ones after it. Within a sticker, later shapes cover earlier ones.
std::vector<Sticker> stickers() {
    return {
        [](cairo_t* cr, double w, double h) {  // a heart
            heartPath(cr, w / 2, h / 2 + 6, 52);
            outline(cr, 7);
            fillWith(cr, kHeart);
            set(cr, kWhite, 0.55);
            cairo_arc(cr, w / 2 - 30, h / 2 - 18, 9, 0, 2 * kPi);
            cairo_fill(cr);
        },
        [](cairo_t* cr, double w, double h) {  // a star
            starPath(cr, w / 2, h / 2 + 4, 70, 30, 5);
            outline(cr, 7);
            fillWith(cr, kGold);
            eye(cr, w / 2 - 14, h / 2, 5);
            eye(cr, w / 2 + 14, h / 2, 5);
            smile(cr, w / 2, h / 2 + 6, 10);
        },
        [](cairo_t* cr, double w, double h) {  // a beaming sun
            starPath(cr, w / 2, h / 2, 74, 52, 12);
            outline(cr, 6);
            fillWith(cr, {1.0, 0.62, 0.12});
            // The disc of radius 46 stays inside the inner corners of the rays at 52, so a ring of
            // the darker orange remains around it.
            cairo_arc(cr, w / 2, h / 2, 46, 0, 2 * kPi);
            fillWith(cr, kGold);
            eye(cr, w / 2 - 16, h / 2 - 8, 6);
            eye(cr, w / 2 + 16, h / 2 - 8, 6);
            smile(cr, w / 2, h / 2 + 2, 18);
            set(cr, kPink, 0.8);
            cairo_arc(cr, w / 2 - 28, h / 2 + 10, 7, 0, 2 * kPi);
            // Cairo joins this circle to the first cheek with a line. Both circles start at the
            // same height, so that line runs level and encloses no area in the fill.
            cairo_arc(cr, w / 2 + 28, h / 2 + 10, 7, 0, 2 * kPi);
            cairo_fill(cr);
        },
        [](cairo_t* cr, double w, double h) {  // sunglasses
            for (double side : {-1.0, 1.0}) {
                // side shifts a lens to the left or right: with w = 160 they span 12 to 72 and 88
                // to 148, leaving a gap of 16 for the bridge.
                roundedRect(cr, w / 2 + side * 38 - 30, h / 2 - 22, 60, 42, 16);
                outline(cr, 6);
                fillWith(cr, kInk);
                set(cr, kWhite, 0.35);
                // side moves the glint along with its lens but does not mirror it, so both glints
                // lie at the upper left, as from one light.
                cairo_move_to(cr, w / 2 + side * 38 - 20, h / 2 - 12);
                cairo_line_to(cr, w / 2 + side * 38 - 8, h / 2 - 12);
                cairo_line_to(cr, w / 2 + side * 38 - 20, h / 2 + 4);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            set(cr, kInk);
            cairo_set_line_width(cr, 6);
            // Drawn after both lenses, from 70 to 90, so its ends lie over their white outlines.
            cairo_move_to(cr, w / 2 - 10, h / 2 - 12);
            cairo_curve_to(cr, w / 2 - 4, h / 2 - 20, w / 2 + 4, h / 2 - 20, w / 2 + 10, h / 2 - 12);
            cairo_stroke(cr);
        },
        [](cairo_t* cr, double w, double h) {  // a crown
            cairo_move_to(cr, 22, h - 40);
            cairo_line_to(cr, 16, 46);
            cairo_line_to(cr, 50, 76);
            cairo_line_to(cr, w / 2, 30);
            cairo_line_to(cr, w - 50, 76);
            cairo_line_to(cr, w - 16, 46);
            cairo_line_to(cr, w - 22, h - 40);
            cairo_close_path(cr);
            outline(cr, 6);
            fillWith(cr, kGold);
            // The first pair is spelt out because it gives the list its element type; the braced
            // ones after it are converted to that.
            for (auto [x, colour] : {std::pair{w / 2, kHeart}, {46.0, kSky}, {w - 46, kLeaf}}) {
                cairo_arc(cr, x, h - 62, 9, 0, 2 * kPi);
                fillWith(cr, colour);
            }
        },
        [](cairo_t* cr, double w, double h) {
            bubble(cr, w, h, "赞!", {1.0, 0.45, 0.20}, 40);
        },
        [](cairo_t* cr, double w, double h) {  // cat ears and whiskers
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, w / 2 + side * 22, 56);
                cairo_line_to(cr, w / 2 + side * 64, 14);
                cairo_line_to(cr, w / 2 + side * 66, 72);
                cairo_close_path(cr);
                outline(cr, 6);
                fillWith(cr, {0.98, 0.66, 0.30});
                cairo_move_to(cr, w / 2 + side * 34, 56);
                cairo_line_to(cr, w / 2 + side * 58, 30);
                cairo_line_to(cr, w / 2 + side * 58, 64);
                cairo_close_path(cr);
                fillWith(cr, kPink);
                set(cr, kInk);
                cairo_set_line_width(cr, 3);
                for (double dy : {-8.0, 4.0}) {
                    // Half of dy at the inner end and all of it at the outer end makes the
                    // whiskers fan out: with h = 160 one runs from 110 up to 106, the other from
                    // 116 down to 118.
                    cairo_move_to(cr, w / 2 + side * 24, h - 46 + dy / 2);
                    cairo_line_to(cr, w / 2 + side * 70, h - 46 + dy);
                }
                cairo_stroke(cr);
            }
            cairo_move_to(cr, w / 2 - 8, h - 50);
            cairo_line_to(cr, w / 2 + 8, h - 50);
            cairo_line_to(cr, w / 2, h - 40);
            cairo_close_path(cr);
            fillWith(cr, kPink);
        },
        [](cairo_t* cr, double w, double h) {  // a rainbow
            const Rgb bands[] = {{0.93, 0.25, 0.28}, {1.0, 0.60, 0.16}, kGold, kLeaf, kSky, {0.52, 0.36, 0.85}};
            set(cr, kWhite);
            // A white band under the colours, reaching from radius 13 to 83. The colours cover 19
            // to 79, which leaves a white rim of 4 outside and 6 inside.
            cairo_set_line_width(cr, 70);
            cairo_arc(cr, w / 2, h - 30, 48, kPi, 2 * kPi);
            cairo_stroke(cr);
            for (int i = 0; i < 6; ++i) {
                set(cr, bands[i]);
                cairo_set_line_width(cr, 10);
                // The radius shrinks by the line width, 74, 64 and so on down to 24, so the bands
                // touch without gaps. Angles from kPi to 2 * kPi are the upper half.
                cairo_arc(cr, w / 2, h - 30, 74 - i * 10, kPi, 2 * kPi);
                cairo_stroke(cr);
            }
        },
        [](cairo_t* cr, double w, double h) {  // a cloud saying 萌
            cairo_new_path(cr);
            cairo_arc(cr, 50, h / 2 + 10, 30, 0, 2 * kPi);
            // Starts a separate shape; without it cairo would draw a line from the first circle to
            // the next, and the white stroke would show it.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 84, h / 2 - 14, 38, 0, 2 * kPi);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 116, h / 2 + 8, 30, 0, 2 * kPi);
            cairo_new_sub_path(cr);
            roundedRect(cr, 22, h / 2 + 6, w - 44, 38, 19);
            set(cr, kWhite);
            cairo_set_line_width(cr, 8);
            // Strokes all the outlines, including those where the shapes overlap. The fill that
            // follows hides the inner ones.
            cairo_stroke_preserve(cr);
            fillWith(cr, {0.80, 0.90, 1.0});
            text(cr, "萌", 40, true, w / 2, h / 2 + 24, kSky);
        },
        [](cairo_t* cr, double w, double h) {  // a flower
            for (int i = 0; i < 6; ++i) {
                double a = i * kPi / 3;
                cairo_new_sub_path(cr);
                // Petal centres are 36 apart and the petals 28 in radius, so neighbours overlap.
                // They stop 8 short of the middle, and the disc of radius 26 drawn later covers
                // that opening.
                cairo_arc(cr, w / 2 + 36 * std::cos(a), h / 2 + 36 * std::sin(a), 28, 0, 2 * kPi);
            }
            outline(cr, 6);
            fillWith(cr, kPink);
            cairo_arc(cr, w / 2, h / 2, 26, 0, 2 * kPi);
            fillWith(cr, kGold);
            eye(cr, w / 2 - 9, h / 2 - 4, 4);
            eye(cr, w / 2 + 9, h / 2 - 4, 4);
            smile(cr, w / 2, h / 2 + 2, 8);
        },
        [](cairo_t* cr, double w, double h) {  // a lightning bolt
            cairo_move_to(cr, 92, 14);
            cairo_line_to(cr, 40, 90);
            cairo_line_to(cr, 76, 90);
            cairo_line_to(cr, 60, h - 12);
            cairo_line_to(cr, 122, 66);
            cairo_line_to(cr, 86, 66);
            cairo_line_to(cr, 108, 14);
            cairo_close_path(cr);
            outline(cr, 7);
            fillWith(cr, kGold);
        },
        [](cairo_t* cr, double w, double h) {  // a balloon
            set(cr, kInk);
            cairo_set_line_width(cr, 3);
            // The string is painted first, so the balloon, whose lower edge is at about 114,
            // covers its upper end at 112.
            cairo_move_to(cr, w / 2, 112);
            cairo_curve_to(cr, w / 2 - 16, 126, w / 2 + 16, 138, w / 2 - 4, h - 8);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, w / 2, 64);
            cairo_scale(cr, 1, 1.2);
            // The circle becomes an ellipse 42 by 50.4 through the scale. Cairo keeps path points
            // already transformed, so after the restore the shape remains but the outline's pen is
            // round again and the rim is even.
            cairo_arc(cr, 0, 0, 42, 0, 2 * kPi);
            cairo_restore(cr);
            outline(cr, 6);
            fillWith(cr, kHeart);
            cairo_move_to(cr, w / 2 - 8, 120);
            cairo_line_to(cr, w / 2 + 8, 120);
            cairo_line_to(cr, w / 2, 110);
            cairo_close_path(cr);
            fillWith(cr, kHeart);
            set(cr, kWhite, 0.5);
            cairo_arc(cr, w / 2 - 18, 44, 9, 0, 2 * kPi);
            cairo_fill(cr);
        },
        [](cairo_t* cr, double w, double h) {  // a bow
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, w / 2, h / 2);
                // side mirrors the loop about the middle. Both loops go into one path before it is
                // outlined, and the knot drawn afterwards covers the point where they meet.
                cairo_curve_to(cr, w / 2 + side * 40, h / 2 - 70, w / 2 + side * 90, h / 2 - 20, w / 2 + side * 70,
                               h / 2 + 10);
                cairo_curve_to(cr, w / 2 + side * 60, h / 2 + 40, w / 2 + side * 30, h / 2 + 20, w / 2, h / 2);
                cairo_close_path(cr);
            }
            outline(cr, 6);
            fillWith(cr, kPink);
            cairo_arc(cr, w / 2, h / 2, 16, 0, 2 * kPi);
            outline(cr, 4);
            fillWith(cr, kHeart);
        },
        [](cairo_t* cr, double w, double h) {  // a party hat
            cairo_move_to(cr, w / 2, 18);
            cairo_line_to(cr, w / 2 + 50, h - 28);
            cairo_line_to(cr, w / 2 - 50, h - 28);
            cairo_close_path(cr);
            outline(cr, 6);
            fillWith(cr, kSky);
            set(cr, kGold);
            for (double y : {66.0, 100.0}) {
                cairo_arc(cr, w / 2 - 8, y, 7, 0, 2 * kPi);
                cairo_fill(cr);
                cairo_arc(cr, w / 2 + 14, y + 16, 6, 0, 2 * kPi);
                cairo_fill(cr);
            }
            // The star is centred on the hat's tip and drawn last to cover it. With an outer
            // radius of 16 around y = 18 it reaches up to y = 2.
            starPath(cr, w / 2, 18, 16, 7, 5);
            fillWith(cr, kHeart);
        },
        [](cairo_t* cr, double w, double h) {
            bubble(cr, w, h, "哈哈", {0.40, 0.74, 0.36}, 36);
        },
        [](cairo_t* cr, double w, double h) {  // a moustache
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, w / 2, h / 2 - 6);
                cairo_curve_to(cr, w / 2 + side * 30, h / 2 - 36, w / 2 + side * 60, h / 2 - 10, w / 2 + side * 74,
                               h / 2 - 30);
                // Each half ends on a shared edge at w / 2, 12 units high. The outline paints
                // white along that edge too, and the fill of the two halves covers it again.
                cairo_curve_to(cr, w / 2 + side * 72, h / 2 + 20, w / 2 + side * 30, h / 2 + 24, w / 2, h / 2 + 6);
                cairo_close_path(cr);
            }
            outline(cr, 6);
            fillWith(cr, {0.30, 0.20, 0.14});
        },
        [](cairo_t* cr, double w, double h) {  // the site's stamp
            cairo_arc(cr, w / 2, h / 2, 62, 0, 2 * kPi);
            outline(cr, 6);
            fillWith(cr, kBrand);
            set(cr, kWhite);
            cairo_set_line_width(cr, 3);
            cairo_arc(cr, w / 2, h / 2, 52, 0, 2 * kPi);
            cairo_stroke(cr);
            text(cr, "Tavo", 34, true, w / 2, h / 2 + 12, kWhite);
        },
        [](cairo_t* cr, double w, double h) {  // musical notes
            set(cr, kWhite);
            // The same line is stroked twice: here 18 wide in white, and at the end 7 wide in
            // violet, which leaves a white rim of 5.5 on either side.
            cairo_set_line_width(cr, 18);
            cairo_move_to(cr, 56, 110);
            cairo_line_to(cr, 56, 40);
            cairo_line_to(cr, 118, 28);
            cairo_line_to(cr, 118, 98);
            cairo_stroke(cr);
            for (double x : {46.0, 108.0}) {
                cairo_save(cr);
                // The comparison with 46.0 is exact because x is an unchanged copy of that
                // literal. The right head sits 12 higher, like the stem it belongs to.
                cairo_translate(cr, x, x == 46.0 ? 112 : 100);
                cairo_scale(cr, 1.3, 1);
                cairo_arc(cr, 0, 0, 14, 0, 2 * kPi);
                cairo_restore(cr);
                outline(cr, 6);
                fillWith(cr, {0.52, 0.36, 0.85});
            }
            set(cr, {0.52, 0.36, 0.85});
            cairo_set_line_width(cr, 7);
            cairo_move_to(cr, 56, 110);
            cairo_line_to(cr, 56, 40);
            cairo_line_to(cr, 118, 28);
            cairo_line_to(cr, 118, 98);
            cairo_stroke(cr);
        },
    };
}

void drawStickers() {
    auto all = stickers();
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::string number = std::to_string(i + 1);
        // Pads the number to two digits: 1 gets one zero and becomes 01, 10 gets none. The min
        // keeps the unsigned subtraction from wrapping if a number ever had three digits.
        picture("stickers_" + std::string(2 - std::min<std::size_t>(2, number.size()), '0') + number, kStickerSide,
                kStickerSide, all[i]);
    }
}

// ---- the overlay and the handles ---------------------------------------------------------

void drawOverlayAndHandles() {
    // A soft white light, faint in the middle and stronger towards the corners; stretched over
    // the frame, so it is drawn small.
    picture("filter_white_overlay", 60, 80, [](cairo_t* cr, double w, double h) {
        // The radius is half the diagonal, 50 for 60 by 80, so the last stop falls exactly on the
        // corners. The middle of a long side is 30 away, which is the 0.6 stop with alpha 0.30.
        cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::hypot(w, h) / 2);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.12);
        cairo_pattern_add_color_stop_rgba(glow, 0.6, 1, 1, 1, 0.30);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0.75);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        // The context holds its own reference to the pattern as its source, so this releases the
        // one from the create call.
        cairo_pattern_destroy(glow);
    });
    picture("stickers_ic_close_normal", 30, 30, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, 11, 0, 2 * kPi);
        outline(cr, 2.5);
        fillWith(cr, {0.90, 0.22, 0.24});
        set(cr, kWhite);
        cairo_set_line_width(cr, 2.2);
        for (double side : {-1.0, 1.0}) {
            // The sign of side swaps top and bottom, giving the two diagonals of the cross, which
            // are then stroked together.
            cairo_move_to(cr, w / 2 - 4.5, h / 2 - side * 4.5);
            cairo_line_to(cr, w / 2 + 4.5, h / 2 + side * 4.5);
        }
        cairo_stroke(cr);
    });
    picture("stickers_rotation_normal", 30, 30, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, 11, 0, 2 * kPi);
        outline(cr, 2.5);
        fillWith(cr, kBrand);
        // A turning arrow: most of a circle with a head at its end.
        set(cr, kWhite);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, w / 2, h / 2, 5.5, -kPi * 0.35, kPi * 1.25);
        cairo_stroke(cr);
        // Repeats the arc's starting angle of -63 degrees, so the head is placed at the point
        // where the arc begins, about (17.5, 10.1) in a picture of 30 by 30. Change both angles
        // together.
        double a = -kPi * 0.35, tipX = w / 2 + 5.5 * std::cos(a), tipY = h / 2 + 5.5 * std::sin(a);
        cairo_move_to(cr, tipX + 3.2, tipY - 1.2);
        cairo_line_to(cr, tipX - 0.6, tipY - 3.4);
        cairo_line_to(cr, tipX - 0.2, tipY + 2.6);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

}  // namespace

// The three groups share no state and can run in any order. Each hands picture() a name, a size
// and a function that draws on the context it is given; the filter icons additionally rework the
// drawn pixels through a Canvas.
void drawEffectPictures() {
    drawFilterIcons();
    drawStickers();
    drawOverlayAndHandles();
}

}  // namespace icons
