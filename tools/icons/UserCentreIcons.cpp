// The user centre's pictures: the relocate button beside the region, a circular arrow that
// turns while the region is asked (white on the header's blue; the pressed one fainter).

#include "IconKit.h"
#include "IconSets.h"

namespace icons {

namespace {

void circularArrow(cairo_t* cr, double w, double h, double alpha) {
    const double r = 7;
    set(cr, kWhite, alpha);
    cairo_set_line_width(cr, kStroke);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, w / 2, h / 2, r, -0.35 * kPi, 1.5 * kPi);
    cairo_stroke(cr);
    // The head at the open end of the arc, pointing along it.
    const double tipX = w / 2 + r * 0.454, tipY = h / 2 - r * 0.891;
    cairo_move_to(cr, tipX + 3.6, tipY - 2.6);
    cairo_line_to(cr, tipX, tipY);
    cairo_line_to(cr, tipX + 0.6, tipY + 4.2);
    cairo_stroke(cr);
}

}  // namespace

void drawUserCentrePictures() {
    picture("closestory_btn_position", 22, 22, [](cairo_t* cr, double w, double h) { circularArrow(cr, w, h, 1); });
    picture("closestory_btn_position_press", 22, 22,
            [](cairo_t* cr, double w, double h) { circularArrow(cr, w, h, 0.6); });
}

}  // namespace icons
