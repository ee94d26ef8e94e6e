/*
 * Sets up a double-resolution cairo surface per picture, hands its context to the caller's drawing
 * function and writes the result as a PNG; the other functions are the shapes, gradients and
 * lettering such a drawing can call. They work in points with y growing downwards, since `picture`
 * has already scaled the context. The output folder is the one thing kept between pictures. Within
 * a picture, colour, line width and font stay as the last call left them, so set them before each
 * step that depends on them.
 */
#include "IconKit.h"

#include <cmath>
#include <cstdio>

namespace icons {

std::string folder;

void set(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Only builds the path; the caller fills or strokes it. cairo joins each arc to the one before
// with a straight line, which makes the sides, and the new sub-path keeps a line from running in
// from an earlier point. `r` may be at most half the shorter side.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// 320 × 44 points become 640 × 88 pixels. A failed write is reported and the run goes on with the
// next picture.
void picture(const std::string& name, double w, double h, const Draw& draw) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(w * 2)), int(std::lround(h * 2)));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw(cr, w, h);
    cairo_destroy(cr);
    bool explicit2x = name.size() > 3 && name.compare(name.size() - 3, 3, "@2x") == 0;
    std::string path = folder + "/" + name + (explicit2x ? "" : "@2x") + ".png";
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    cairo_surface_destroy(surface);
}

void camera(cairo_t* cr, double cx, double cy, double size, Rgb color) {
    set(cr, color);
    cairo_set_line_width(cr, size * 0.09);
    roundedRect(cr, cx - size / 2, cy - size * 0.32, size, size * 0.7, size * 0.12);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - size * 0.18, cy - size * 0.32);
    cairo_line_to(cr, cx - size * 0.1, cy - size * 0.45);
    cairo_line_to(cr, cx + size * 0.1, cy - size * 0.45);
    cairo_line_to(cr, cx + size * 0.18, cy - size * 0.32);
    cairo_stroke(cr);
    // The body runs from 0.32 above `cy` to 0.38 below it, so 0.03 down is its middle.
    cairo_arc(cr, cx, cy + size * 0.03, size * 0.18, 0, 2 * kPi);
    cairo_stroke(cr);
}

void verticalGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // The context holds its own reference, so the gradient also stays the source until the next
    // `set`.
    cairo_pattern_destroy(g);
}

void text(cairo_t* cr, const char* words, double size, bool bold, double cx, double baseline, Rgb color) {
    cairo_select_font_face(cr, "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, words, &e);
    set(cr, color);
    // Centres by the advance, which includes the space around the glyphs, not by the inked width.
    cairo_move_to(cr, cx - e.x_advance / 2, baseline);
    cairo_show_text(cr, words);
}

void haloText(cairo_t* cr, const char* words, double size, double cx, double baseline, Rgb color) {
    cairo_select_font_face(cr, "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, words, &e);
    cairo_move_to(cr, cx - e.x_advance / 2, baseline);
    cairo_text_path(cr, words);
    set(cr, {0, 0, 0}, 0.6);
    cairo_set_line_width(cr, size * 0.22);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Half the stroke, 0.11 of the size, falls outside the letters; the fill then covers the inner
    // half, so the halo must come first.
    cairo_stroke_preserve(cr);
    set(cr, color);
    cairo_fill(cr);
}

void playMark(cairo_t* cr, double cx, double cy, double r, Rgb ring, Rgb triangle) {
    set(cr, ring);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    set(cr, triangle);
    cairo_move_to(cr, cx - r * 0.3, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 0.5, cy);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.45);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void ringedPlay(cairo_t* cr, double w, double h) {
    set(cr, {0, 0, 0}, 0.45);
    cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
    cairo_fill(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, w / 2, h / 2, w / 2 - 3, 0, 2 * kPi);
    cairo_stroke(cr);
    // These offsets are fixed points that suit a 60-point picture; only the disc and ring follow
    // `w`.
    cairo_move_to(cr, w / 2 - 7, h / 2 - 11);
    cairo_line_to(cr, w / 2 + 12, h / 2);
    cairo_line_to(cr, w / 2 - 7, h / 2 + 11);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void brandSweep(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, kBrand.r, kBrand.g, kBrand.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, kBrand.r, kBrand.g, kBrand.b, 1);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace icons
