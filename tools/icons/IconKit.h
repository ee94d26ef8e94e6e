#pragma once
// The drawing kit every picture set shares: one palette, one stroke weight and one way to
// write a picture at scale 2, so that pictures drawn by different sets look like one app.

#include <cairo.h>

#include <functional>
#include <string>

namespace icons {

struct Rgb {
    double r, g, b;
};

inline constexpr Rgb kBrand{0.09, 0.62, 0.93};  // title bar, active tab, spinner
inline constexpr Rgb kBrandDark{0.05, 0.50, 0.80};
inline constexpr Rgb kBarTop{0.99, 0.99, 1.0};  // title bar, light enough for grey titles
inline constexpr Rgb kBarBottom{0.94, 0.95, 0.96};
inline constexpr Rgb kBarGlyph{0.04, 0.42, 0.70};  // title-bar buttons and logo
inline constexpr Rgb kIdle{0.60, 0.62, 0.65};      // tab icons at rest
inline constexpr Rgb kPressed{0.38, 0.40, 0.43};
inline constexpr Rgb kLine{0.80, 0.81, 0.83};  // empty-state drawings
inline constexpr Rgb kWhite{1, 1, 1};
inline constexpr double kStroke = 2;  // points
inline constexpr double kPi = 3.14159265358979323846;

using Draw = std::function<void(cairo_t*, double w, double h)>;

// Where `picture` writes; set once by main.
extern std::string folder;

void set(cairo_t* cr, Rgb c, double a = 1);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// `name` without extension; points w × h drawn at scale 2. A name that already ends in
// "@2x" (the bundle asks for some so) is written as it is.
void picture(const std::string& name, double w, double h, const Draw& draw);
void camera(cairo_t* cr, double cx, double cy, double size, Rgb color);
void verticalGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom);
void text(cairo_t* cr, const char* words, double size, bool bold, double cx, double baseline, Rgb color);
// Bold words centred on `cx` inside a dark halo, so they read over any picture.
void haloText(cairo_t* cr, const char* words, double size, double cx, double baseline, Rgb color);
void playMark(cairo_t* cr, double cx, double cy, double r, Rgb ring, Rgb triangle);
// The large play symbol laid over a paused picture: a dark disc with a white ring and triangle.
void ringedPlay(cairo_t* cr, double w, double h);
// A buffering sweep: the brand colour fading in from the left.
void brandSweep(cairo_t* cr, double w, double h);

}  // namespace icons
