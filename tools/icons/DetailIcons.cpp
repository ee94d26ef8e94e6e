// Pictures of the detail area under the player: the selected tab's marker and the page dots
// that stand for the slid-away tab strip.

#include "IconKit.h"
#include "IconSets.h"

namespace icons {

void drawDetailPictures() {
    // A red underline with a small notch pointing up into the selected tab.
    picture("closestory_ic_tab_arrow", 107, 40, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.827, 0.231, 0.231);
        cairo_rectangle(cr, 0, h - 2, w, 2);
        cairo_fill(cr);
        cairo_move_to(cr, w / 2 - 5, h - 2);
        cairo_line_to(cr, w / 2, h - 7);
        cairo_line_to(cr, w / 2 + 5, h - 2);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    picture("closestory_ic_tab_packup_present", 8, 8, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.827, 0.231, 0.231);
        cairo_arc(cr, w / 2, h / 2, 3.5, 0, 2 * kPi);
        cairo_fill(cr);
    });
    picture("closestory_ic_tab_packup_normal", 8, 8, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.72, 0.72, 0.74);
        cairo_arc(cr, w / 2, h / 2, 3.5, 0, 2 * kPi);
        cairo_fill(cr);
    });
}

}  // namespace icons
