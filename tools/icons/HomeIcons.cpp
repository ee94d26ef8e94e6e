// Pictures of the home tab: the title bar's buttons and logo, and the recommend feed's
// section header.

#include <string>
#include <utility>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

// The two looks of every title-bar button: brand-coloured at rest, faded while pressed.
constexpr std::pair<const char*, double> kBarLooks[] = {{"normal", 1.0}, {"pressed", 0.55}};

void navigatorGlyph(cairo_t* cr, double cx, double cy) {
    // Four tiles: the channel grid the button uncovers.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            roundedRect(cr, cx - 9 + column * 10, cy - 9 + row * 10, 8, 8, 2);
            cairo_fill(cr);
        }
}

void cloudPlayGlyph(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, kStroke);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - 6, cy + 2, 5, kPi * 0.5, kPi * 1.5);
    cairo_arc(cr, cx, cy - 3, 7, kPi * 1.1, kPi * 1.9);
    cairo_arc(cr, cx + 7, cy + 2, 5, kPi * 1.5, kPi * 0.5);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 2, cy - 2);
    cairo_line_to(cr, cx + 3.5, cy + 1.5);
    cairo_line_to(cr, cx - 2, cy + 5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void searchGlyph(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 2.2);
    cairo_arc(cr, cx - 2, cy - 2, 7, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + 3.5, cy + 3.5);
    cairo_line_to(cr, cx + 9, cy + 9);
    cairo_stroke(cr);
}

void barButton(const std::string& stem, double width, void (*glyph)(cairo_t*, double, double), double glyphX) {
    for (auto [look, alpha] : kBarLooks)
        picture(stem + look, width, 44, [opacity = alpha, glyph, glyphX](cairo_t* cr, double, double h) {
            set(cr, kBarGlyph, opacity);
            glyph(cr, glyphX, h / 2);
        });
}

}  // namespace

void drawHomePictures() {
    // The navigator button is wide: the grid mark and a chevron saying the bar slides down.
    for (auto [look, alpha] : kBarLooks)
        picture(std::string("actionbar_ic_navigator_") + look, 78, 44,
                [opacity = alpha](cairo_t* cr, double, double h) {
                    set(cr, kBarGlyph, opacity);
                    navigatorGlyph(cr, 20, h / 2);
                    cairo_set_line_width(cr, kStroke);
                    cairo_move_to(cr, 35, h / 2 - 2);
                    cairo_line_to(cr, 39, h / 2 + 2);
                    cairo_line_to(cr, 43, h / 2 - 2);
                    cairo_stroke(cr);
                });
    barButton("actionbar_ic_play_", 40, cloudPlayGlyph, 20);
    barButton("actionbar_ic_search_", 40, searchGlyph, 20);
    picture("actionbar_logo", 54, 44,
            [](cairo_t* cr, double w, double h) { text(cr, "Tavo", 19, true, w / 2, h / 2 + 7, kBarGlyph); });

    // Section header: a brand mark before the channel's name and "更多 ›" at the right end;
    // the header's insets leave the picture a 303 × 24 box from x 8, y 11.
    for (auto [look, shade] : {std::pair{"normal", kIdle}, std::pair{"pressed", kPressed}})
        picture(std::string("icon_channel_") + look, 303, 24, [color = shade](cairo_t* cr, double w, double) {
            set(cr, kBrand);
            cairo_rectangle(cr, 0, 1, 4, 16);
            cairo_fill(cr);
            text(cr, "更多", 12, false, w - 26, 14, color);
            set(cr, color);
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, w - 10, 5);
            cairo_line_to(cr, w - 6, 9.5);
            cairo_line_to(cr, w - 10, 14);
            cairo_stroke(cr);
        });
}

}  // namespace icons
