// Pictures of the offline tab: the title bar's edit button, a pencil over a line while the
// list is browsed and a check mark while it is edited, each in a resting and a pressed look.

#include <string>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr double kPressedAlpha = 0.55;  // as the other title-bar buttons fade while pressed

void pencilGlyph(cairo_t* cr, double cx, double cy) {
    cairo_save(cr);
    cairo_translate(cr, cx + 1, cy - 1);
    cairo_rotate(cr, kPi / 4);
    cairo_set_line_width(cr, kStroke);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The body, its ferrule line and the sharpened tip, pointing down-left.
    roundedRect(cr, -3, -10, 6, 15, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, -3, -6);
    cairo_line_to(cr, 3, -6);
    cairo_stroke(cr);
    cairo_move_to(cr, -3, 5);
    cairo_line_to(cr, 0, 10);
    cairo_line_to(cr, 3, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The line it writes.
    cairo_set_line_width(cr, kStroke);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - 9, cy + 10);
    cairo_line_to(cr, cx + 9, cy + 10);
    cairo_stroke(cr);
}

void checkGlyph(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - 9, cy);
    cairo_line_to(cr, cx - 3, cy + 6);
    cairo_line_to(cr, cx + 9, cy - 7);
    cairo_stroke(cr);
}

// One look of the button: 55 × 44 points, the glyph centred.
void editButton(const std::string& name, double alpha, void (*glyph)(cairo_t*, double, double)) {
    picture(name, 55, 44, [alpha, glyph](cairo_t* cr, double w, double h) {
        set(cr, kBarGlyph, alpha);
        glyph(cr, w / 2, h / 2);
    });
}

}  // namespace

void drawOfflinePictures() {
    editButton("actionbar_site_normal", 1, pencilGlyph);
    editButton("actionbar_shooting_site_press", kPressedAlpha, pencilGlyph);
    editButton("actionbar_shooting_complete_normal", 1, checkGlyph);
    editButton("actionbar_shooting_complete_press", kPressedAlpha, checkGlyph);
}

}  // namespace icons
