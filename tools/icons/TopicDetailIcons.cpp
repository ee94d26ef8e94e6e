// Pictures of a topic's detail screen: the title bar's camera and share buttons and the
// selected sort tab.

#include <string>
#include <utility>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr std::pair<const char*, double> kBarLooks[] = {{"normal", 1.0}, {"pressed", 0.55}};

void shareGlyph(cairo_t* cr, double cx, double cy) {
    const double dots[3][2] = {{cx + 6, cy - 7}, {cx - 6, cy}, {cx + 6, cy + 7}};
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, dots[0][0], dots[0][1]);
    cairo_line_to(cr, dots[1][0], dots[1][1]);
    cairo_line_to(cr, dots[2][0], dots[2][1]);
    cairo_stroke(cr);
    for (auto& dot : dots) {
        cairo_arc(cr, dot[0], dot[1], 3, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

}  // namespace

void drawTopicDetailPictures() {
    for (auto [look, alpha] : kBarLooks) {
        const double a = alpha;
        picture(std::string("actionbar_ic_shooting_") + look, 40, 44,
                [a](cairo_t* cr, double w, double h) { camera(cr, w / 2, h / 2, 20, a < 1 ? kBrandDark : kBarGlyph); });
        // The share button is sized from its picture, so the picture carries the bar's height.
        picture(std::string("actionbar_ic_share_") + look + "@2x", 44, 44, [a](cairo_t* cr, double w, double h) {
            set(cr, kBarGlyph, a);
            shareGlyph(cr, w / 2, h / 2);
        });
    }
    // The selected sort tab: white with a brand line along its bottom.
    picture("tab_bg_pressed@2x", 151, 39, [](cairo_t* cr, double w, double h) {
        set(cr, kWhite);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        set(cr, kBrand);
        cairo_rectangle(cr, 0, h - 3, w, 3);
        cairo_fill(cr);
    });
}

}  // namespace icons
