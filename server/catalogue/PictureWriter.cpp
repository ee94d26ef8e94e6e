/*
 * Turns one picture description into an image file. The write function at the end makes a cairo
 * surface, hands it to the one drawing routine that suits the kind, then encodes the result beside
 * its final path and renames it. The routines build on each other: a background is the base of
 * scenes, icons and launch pictures, and a titled scene is a scene with text on top. Positions and
 * sizes are mostly fractions of the picture's size, and variety comes from the hue alone, so the
 * same description draws the same shapes again.
 */
#include "server/catalogue/PictureWriter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/JpegEncoder.h"

namespace server {
namespace {

// Channels run from 0 to 1, as cairo takes them.
struct Rgb {
    double r, g, b;
};

// Converts hue, saturation and value to RGB by 60 degree sectors. The hue wraps at 360, so callers
// may add an offset to it. For hue 240, saturation 0.7 and value 0.45, h is 4, c is 0.315, x is 0
// and m is 0.135, which gives (0.135, 0.135, 0.45).
Rgb colourOfHue(int hue, double saturation, double value) {
    double h = (hue % 360) / 60.0;
    double c = value * saturation;
    double x = c * (1 - std::fabs(std::fmod(h, 2) - 1));
    double m = value - c;
    Rgb rgb{0, 0, 0};
    switch (static_cast<int>(h)) {
        case 0: rgb = {c, x, 0}; break;
        case 1: rgb = {x, c, 0}; break;
        case 2: rgb = {0, c, x}; break;
        case 3: rgb = {0, x, c}; break;
        case 4: rgb = {x, 0, c}; break;
        default: rgb = {c, 0, x}; break;
    }
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

// A layout of `text` in the sample font, `width` wide, at most `lines` lines (0: any).
PangoLayout* textLayout(cairo_t* cr, const std::string& text, double size, double width, bool centred, int lines = 0) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC Bold");
    // An absolute size is in device units, here pixels, so the letters scale with the picture and
    // not with a screen resolution.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (lines > 0) {
        // Pango reads a negative height as a number of lines, and heeds it only while ellipsizing
        // is on.
        pango_layout_set_height(layout, -lines);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    pango_layout_set_alignment(layout, centred ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, text.c_str(), -1);
    // The caller owns the layout and must release it, which showLayout does.
    return layout;
}

double layoutHeight(PangoLayout* layout) {
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return height;
}

// Draws in the current source colour with the layout's top left corner at x, y, and releases the
// layout, which must not be used afterwards.
void showLayout(cairo_t* cr, PangoLayout* layout, double x, double y) {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

void drawText(cairo_t* cr, const std::string& text, double size, double x, double y, double width, bool centred) {
    if (text.empty()) return;
    showLayout(cr, textLayout(cr, text, size, width, centred), x, y);
}

void drawBackground(cairo_t* cr, const PictureSpec& spec) {
    Rgb top = colourOfHue(spec.hue, 0.55, 0.85);
    Rgb bottom = colourOfHue(spec.hue + 40, 0.7, 0.45);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, spec.width * 0.3, spec.height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    // The context takes its own reference to the gradient, so ours can be dropped after painting.
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    // Soft circles, placed by the hue, so neighbouring tiles look different.
    for (int i = 0; i < 5; ++i) {
        // The remainder keeps each centre inside the picture: hue 100 in a 200 wide picture gives
        // 2190 for the first circle, so x is 190.
        double cx = std::fmod(spec.hue * (i + 3) * 7.3, spec.width);
        double cy = std::fmod(spec.hue * (i + 5) * 3.1, spec.height);
        double radius = (0.12 + 0.05 * i) * std::min(spec.width, spec.height);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// A landscape in the picture's colours: hills under a sun, placed by the hue so that
// neighbouring tiles differ. No words: the client shows the title and badges itself.
void drawScene(cairo_t* cr, const PictureSpec& spec) {
    drawBackground(cr, spec);
    const double w = spec.width, h = spec.height;
    // Stays between 20% and 80% of the width. The sun's lower edge reaches 43% of the height at
    // most, above the taller hill's top at 55%.
    const double sunX = w * (0.2 + 0.6 * std::fmod(spec.hue * 0.618, 1.0));
    cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.85);
    cairo_arc(cr, sunX, h * 0.32, std::min(w, h) * 0.11, 0, 2 * M_PI);
    cairo_fill(cr);
    // Peak is a fraction of the width, height a fraction of the picture's height from its foot,
    // and shade the colour's value. The taller, lighter hill comes first so that the lower, darker
    // one stands in front.
    struct Hill {
        double peak, height, shade;
    } hills[] = {{0.3 + 0.4 * std::fmod(spec.hue * 0.37, 1.0), 0.45, 0.35},
                 {0.75 - 0.5 * std::fmod(spec.hue * 0.23, 1.0), 0.3, 0.22}};
    for (const Hill& hill : hills) {
        const Rgb ink = colourOfHue(spec.hue + 60, 0.6, hill.shade);
        cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
        // Starting and ending a tenth of the width outside the picture hides the hill's ends. The
        // control points beside the peak are level with it, so the two curves join in a smooth
        // crest.
        cairo_move_to(cr, -w * 0.1, h);
        cairo_curve_to(cr, w * (hill.peak - 0.3), h * (1 - hill.height), w * (hill.peak - 0.1), h * (1 - hill.height),
                       w * hill.peak, h * (1 - hill.height));
        cairo_curve_to(cr, w * (hill.peak + 0.1), h * (1 - hill.height), w * (hill.peak + 0.3), h * (1 - hill.height),
                       w * 1.1, h);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// The scene with the title along its foot, over a shade that keeps it readable on any
// colour and leaves the sun and the kind tag in the top corner clear: for rows that show
// the picture and no title of their own.
void drawTitledScene(cairo_t* cr, const PictureSpec& spec) {
    drawScene(cr, spec);
    const double w = spec.width, h = spec.height;
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, h * 0.4, 0, h);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.6);
    cairo_set_source(cr, shade);
    cairo_rectangle(cr, 0, h * 0.4, w, h * 0.6);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    const double margin = h * 0.09;
    // A long title gets smaller type before it takes a second line.
    PangoLayout* title = nullptr;
    // In a picture 100 high the sizes tried are 16, 15, 14, 13 and 12. The loop keeps the first
    // layout that fits one line, or else the last, whose overflow past two lines is ellipsized.
    for (double size = h * 0.16;; size -= h * 0.01) {
        if (title) g_object_unref(title);
        title = textLayout(cr, spec.title, size, w - 2 * margin, false, 2);
        if (pango_layout_get_line_count(title) == 1 || size <= h * 0.12) break;
    }
    // Measured up from the foot, so a second line raises the title instead of pushing it off the
    // picture.
    const double top = h - margin - layoutHeight(title);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_move_to(cr, margin + 1.5, top + 1.5);
    // Shown directly because showLayout would release the layout, which is needed again for the
    // white letters over this shadow.
    pango_cairo_show_layout(cr, title);
    cairo_set_source_rgb(cr, 1, 1, 1);
    showLayout(cr, title, margin, top);
}

// An app's icon: its title's first letter, centred.
void drawAppIcon(cairo_t* cr, const PictureSpec& spec) {
    drawBackground(cr, spec);
    cairo_set_source_rgb(cr, 1, 1, 1);
    PangoLayout* letter = textLayout(cr, spec.title, spec.height * 0.5, spec.width, true, 1);
    // The width given to the layout centres it across; its measured height centres it down.
    showLayout(cr, letter, 0, (spec.height - layoutHeight(letter)) / 2);
}

void drawLaunch(cairo_t* cr, const PictureSpec& spec) {
    drawBackground(cr, spec);
    cairo_set_source_rgb(cr, 1, 1, 1);
    drawText(cr, spec.title, spec.width * 0.13, 0, spec.height * 0.38, spec.width, true);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    drawText(cr, spec.caption, spec.width * 0.06, 0, spec.height * 0.50, spec.width, true);
}

void drawRound(cairo_t* cr, const PictureSpec& spec, Rgb fill, Rgb ink) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    // Replaces the pixels outright; the usual operator would blend in clear paint and change
    // nothing. It is restored so that the disc's smoothed edge blends.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    double radius = std::min(spec.width, spec.height) / 2.0 - 2;
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    cairo_arc(cr, spec.width / 2.0, spec.height / 2.0, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    drawText(cr, spec.title, radius, 0, spec.height / 2.0 - radius * 0.72, spec.width, true);
}

bool writeJpeg(cairo_surface_t* surface, const std::filesystem::path& file) {
    const platform::Bytes jpeg = platform::JpegEncoder::encode(surface, 85);
    // An empty encoding counts as a failure and leaves no file written.
    return !jpeg.empty() && platform::FileSystem::writeFile(file, jpeg).ok();
}

}  // namespace

bool PictureWriter::write(const PictureSpec& spec, const std::filesystem::path& picturesFolder) {
    std::filesystem::path file = picturesFolder / spec.path;
    std::error_code error;
    // The error is not examined here: without the folder the write below fails and the result is
    // false.
    std::filesystem::create_directories(file.parent_path(), error);
    // Only an exact ".jpg" selects JPEG, which has no alpha and so gets a surface without it.
    bool jpeg = file.extension() == ".jpg";
    cairo_surface_t* surface =
        cairo_image_surface_create(jpeg ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    cairo_t* cr = cairo_create(surface);
    switch (spec.kind) {
        case PictureSpec::Kind::Tile:
        case PictureSpec::Kind::Banner: drawScene(cr, spec); break;
        case PictureSpec::Kind::TitledBanner: drawTitledScene(cr, spec); break;
        case PictureSpec::Kind::AppIcon: drawAppIcon(cr, spec); break;
        case PictureSpec::Kind::Launch: drawLaunch(cr, spec); break;
        case PictureSpec::Kind::Icon: drawRound(cr, spec, {0.33, 0.35, 0.40}, {0.85, 0.86, 0.90}); break;
        case PictureSpec::Kind::IconPressed: drawRound(cr, spec, {0.95, 0.45, 0.20}, {1, 1, 1}); break;
        case PictureSpec::Kind::Avatar: drawRound(cr, spec, colourOfHue(spec.hue, 0.5, 0.8), {1, 1, 1}); break;
    }
    cairo_destroy(cr);
    // Finishes pending drawing before the encoder reads the pixels.
    cairo_surface_flush(surface);
    // Written aside and renamed: a server reading the folder meanwhile sees the old
    // picture or the new one, never half of one.
    std::filesystem::path part = file;
    // Appends to the whole name, "a.jpg" becoming "a.jpg.part", so the format has to be chosen
    // from the final name.
    part += ".part";
    bool written =
        jpeg ? writeJpeg(surface, part) : cairo_surface_write_to_png(surface, part.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    std::error_code renamed;
    if (written)
        std::filesystem::rename(part, file, renamed);
    else
        std::filesystem::remove(part, renamed);
    // A failed removal of the part file does not matter here, as written is already false.
    return written && !renamed;
}

}  // namespace server
