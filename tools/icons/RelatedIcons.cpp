// Pictures of the related page: the episode buttons of a TV play (numbers), the instalment rows of
// a variety show, each in the light look under the player and the dark look of the
// full-screen panel, and the tile of a deleted video. "Pressed" marks the playing episode;
// the "new" pictures carry a red corner for the newest episode of a series being updated.

#include <string>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {

namespace {

constexpr Rgb kNewCorner{0.86, 0.24, 0.22};

struct Look {
    Rgb fill;
    double fillAlpha;
    Rgb border;
    double borderAlpha;
};

// Light rows on the white page, dark rows on the panel's dark background.
constexpr Look kLightNormal{kWhite, 1, kLine, 1};
constexpr Look kLightPressed{kBrand, 0.14, kBrand, 1};
constexpr Look kDarkNormal{kWhite, 0.07, kWhite, 0.22};
constexpr Look kDarkPressed{kBrand, 0.35, kBrand, 1};

void newCorner(cairo_t* cr, double w) {
    set(cr, kNewCorner);
    cairo_move_to(cr, w - 14, 0.5);
    cairo_line_to(cr, w - 3.5, 0.5);
    cairo_arc(cr, w - 3.5, 3.5, 3, -kPi / 2, 0);
    cairo_line_to(cr, w - 0.5, 14);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void box(cairo_t* cr, double w, double h, Look look, bool isNew) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3.5);
    set(cr, look.fill, look.fillAlpha);
    cairo_fill_preserve(cr);
    set(cr, look.border, look.borderAlpha);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (isNew) newCorner(cr, w);
}

// A small play mark in the 25 points left of an instalment's title.
void instalmentMark(cairo_t* cr, double h, Rgb color, double alpha) {
    set(cr, color, alpha);
    cairo_move_to(cr, 10, h / 2 - 5);
    cairo_line_to(cr, 17, h / 2);
    cairo_line_to(cr, 10, h / 2 + 5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The four pictures of one button: normal, pressed, new-normal, new-pressed.
void episodeSet(const std::string& normal, const std::string& pressed, const std::string& newNormal,
                const std::string& newPressed, double w, double h, bool dark, bool instalment) {
    Look rest = dark ? kDarkNormal : kLightNormal;
    Look playing = dark ? kDarkPressed : kLightPressed;
    auto draw = [=](Look look, bool isNew, bool isPlaying) {
        return [=](cairo_t* cr, double pw, double ph) {
            box(cr, pw, ph, look, isNew);
            if (instalment) instalmentMark(cr, ph, isPlaying ? kBrand : (dark ? kWhite : kIdle), isPlaying ? 1 : 0.6);
        };
    };
    picture(normal, w, h, draw(rest, false, false));
    picture(pressed, w, h, draw(playing, false, true));
    picture(newNormal, w, h, draw(rest, true, false));
    picture(newPressed, w, h, draw(playing, true, true));
}

}  // namespace

void drawRelatedPictures() {
    episodeSet("plot_tv_bg_normal", "plot_tv_bg_pressed", "plot_tv_bg_new_normal", "plot_tv_bg_new_pressed", 38, 38,
               false, false);
    episodeSet("right_plot_tv_bg_normal", "right_plot_tv_bg_pressed", "right_plot_tv_bg_new_normal",
               "right_plot_tv_bg_new_pressed", 36, 36, true, false);
    episodeSet("plot_list_bg_normal", "plot_list_bg_pressed", "plot_list_bg_new_normal", "plot_list_bg_new_pressed",
               272, 38, false, true);
    episodeSet("right_plot_list_normal", "right_plot_list_pressed", "right_plot_list_new_normal",
               "right_plot_list_new_pressed", 271, 38, true, true);
    episodeSet("right_plot_list_normal_p5", "right_plot_list_pressed_p5", "right_plot_list_new_normal_p5",
               "right_plot_list_new_pressed_p5", 409, 38, true, true);

    // A deleted video's tile: the placeholder's grey with a crossed-out frame.
    picture("smallpic_del@2x", 147, 96, [](cairo_t* cr, double w, double h) {
        set(cr, {0.90, 0.91, 0.92});
        cairo_paint(cr);
        double fw = 40, fh = 28, x = (w - fw) / 2, y = (h - fh) / 2;
        roundedRect(cr, x, y, fw, fh, 3);
        set(cr, kIdle);
        cairo_set_line_width(cr, kStroke);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 8, y + 6);
        cairo_line_to(cr, x + fw - 8, y + fh - 6);
        cairo_move_to(cr, x + fw - 8, y + 6);
        cairo_line_to(cr, x + 8, y + fh - 6);
        cairo_stroke(cr);
    });
}

}  // namespace icons
