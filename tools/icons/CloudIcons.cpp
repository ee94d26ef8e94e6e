// Pictures of the cloud-play screen and the nearby page: the sign-in prompt's strip, the
// nearby title bar's camera button, the unknown-region picture, and the first-visit tip
// with its close button. The locate button's pictures are the user centre's.

#include <string>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr Rgb kPromptFill{0.99, 0.97, 0.88};
constexpr Rgb kPromptEdge{0.93, 0.86, 0.62};

// A map pin: a disc over a point, hollow in the middle.
void pin(cairo_t* cr, double cx, double top, double radius, Rgb color, double lineWidth) {
    set(cr, color);
    cairo_set_line_width(cr, lineWidth);
    cairo_new_path(cr);
    cairo_arc(cr, cx, top + radius, radius, kPi * 0.8, kPi * 2.2);
    cairo_line_to(cr, cx, top + radius * 2.9);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_arc(cr, cx, top + radius, radius * 0.35, 0, 2 * kPi);
    cairo_stroke(cr);
}

}  // namespace

void drawCloudPictures() {
    // The sign-in prompt: a pale strip, its last 7 points a soft shadow under it.
    picture("memory_bg", 320, 28, [](cairo_t* cr, double w, double h) {
        const double body = h - 7;
        set(cr, kPromptFill);
        cairo_rectangle(cr, 0, 0, w, body);
        cairo_fill(cr);
        set(cr, kPromptEdge);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, 0, body - 0.5);
        cairo_line_to(cr, w, body - 0.5);
        cairo_stroke(cr);
        cairo_pattern_t* shadow = cairo_pattern_create_linear(0, body, 0, h);
        cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.08);
        cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
        cairo_set_source(cr, shadow);
        cairo_rectangle(cr, 0, body, w, h - body);
        cairo_fill(cr);
        cairo_pattern_destroy(shadow);
    });

    for (auto [look, color] : {std::pair{"normal", kBarGlyph}, std::pair{"press", kPressed}})
        picture(std::string("closestory_btn_shooting_") + look, 40, 44,
                [color](cairo_t* cr, double w, double h) { camera(cr, w / 2, h / 2, 22, color); });

    // No region: a pin with a question mark beside it.
    picture("closestory_ic_searchfails", 103, 103, [](cairo_t* cr, double w, double h) {
        pin(cr, w / 2 - 6, 14, 24, kLine, 4);
        text(cr, "?", 30, true, w / 2 + 26, 44, kLine);
        set(cr, kLine);
        cairo_set_line_width(cr, 3);
        cairo_save(cr);
        cairo_translate(cr, w / 2 - 6, 90);
        cairo_scale(cr, 1, 0.3);
        cairo_arc(cr, 0, 0, 26, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_stroke(cr);
    });

    // The tip: a rounded bubble whose notch points up at the camera button.
    picture("closestory_bg_tips", 95, 27, [](cairo_t* cr, double w, double h) {
        const double notch = 4;
        set(cr, kBrand);
        roundedRect(cr, 0, notch, w, h - notch, 4);
        cairo_fill(cr);
        cairo_move_to(cr, 78, notch);
        cairo_line_to(cr, 82, 0);
        cairo_line_to(cr, 86, notch);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    picture("closestory_tips_close", 20, 20, [](cairo_t* cr, double w, double h) {
        set(cr, kWhite);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, 6, 7);
        cairo_line_to(cr, 14, 15);
        cairo_move_to(cr, 14, 7);
        cairo_line_to(cr, 6, 15);
        cairo_stroke(cr);
    });
}

}  // namespace icons
