// Pictures of the title bars, the pulled lists, the status overlays, the small controls,
// the tab bar, the launch picture and the guide.

#include <cmath>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

void arrow(cairo_t* cr, double w, double h, bool down) {
    set(cr, kIdle);
    cairo_set_line_width(cr, kStroke);
    double cx = w / 2, top = h * 0.2, bottom = h * 0.8;
    double tip = down ? bottom : top, tail = down ? top : bottom, dir = down ? -1 : 1;
    cairo_move_to(cr, cx, tail);
    cairo_line_to(cr, cx, tip);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 6, tip + dir * 6);
    cairo_line_to(cr, cx, tip);
    cairo_line_to(cr, cx + 6, tip + dir * 6);
    cairo_stroke(cr);
}

// A television with a sad face: the empty and failed states.
void television(cairo_t* cr, double w, double h) {
    double s = w / 111;
    set(cr, kLine);
    cairo_set_line_width(cr, 3 * s);
    double bx = 18 * s, by = 30 * s, bw = 75 * s, bh = 56 * s;
    roundedRect(cr, bx, by, bw, bh, 9 * s);
    cairo_stroke(cr);
    cairo_move_to(cr, 42 * s, 12 * s);
    cairo_line_to(cr, 55.5 * s, by);
    cairo_line_to(cr, 69 * s, 12 * s);
    cairo_stroke(cr);
    cairo_arc(cr, 42 * s, 51 * s, 3.2 * s, 0, 2 * kPi);
    cairo_arc(cr, 69 * s, 51 * s, 3.2 * s, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc_negative(cr, 55.5 * s, 76 * s, 10 * s, -0.2 * kPi, -0.8 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, 34 * s, by + bh + 8 * s);
    cairo_line_to(cr, 77 * s, by + bh + 8 * s);
    cairo_stroke(cr);
}

void launch(const std::string& name, double h) {
    picture(name, 320, h, [](cairo_t* cr, double w, double h) {
        verticalGradient(cr, w, h, kBrand, kBrandDark);
        playMark(cr, w / 2, h * 0.40, 38, kWhite, kBrand);
        text(cr, "Tavo视频", 30, true, w / 2, h * 0.40 + 86, kWhite);
        text(cr, "看见 · 拍下 · 分享", 14, false, w / 2, h * 0.40 + 114, {0.85, 0.93, 1});
    });
}

void guide(const std::string& name, double h) {
    picture(name, 320, h, [](cairo_t* cr, double w, double h) {
        verticalGradient(cr, w, h, {0.97, 0.98, 1}, {0.88, 0.94, 0.99});
        set(cr, kBrand, 0.12);
        cairo_arc(cr, w / 2, h * 0.36, 110, 0, 2 * kPi);
        cairo_fill(cr);
        camera(cr, w / 2, h * 0.36, 96, kBrand);
        text(cr, "随手拍，随时看", 24, true, w / 2, h * 0.66, {0.15, 0.18, 0.22});
        text(cr, "短视频拍摄、滤镜与分享，一步完成", 13, false, w / 2, h * 0.66 + 30, {0.45, 0.48, 0.52});
        // The start button has no look of its own: it lies over the picture's bottom-right
        // 117 × 40 points, so its look is drawn here.
        const double bx = w - 117, by = h - 40;
        set(cr, kBrand);
        roundedRect(cr, bx + 8, by + 4, 101, 30, 15);
        cairo_fill(cr);
        text(cr, "开始体验", 14, true, bx + 52, by + 24, kWhite);
        set(cr, kWhite);
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, bx + 87, by + 13);
        cairo_line_to(cr, bx + 92, by + 19);
        cairo_line_to(cr, bx + 87, by + 25);
        cairo_stroke(cr);
    });
}

using Glyph = void (*)(cairo_t*, double cx, double cy);

void houseGlyph(cairo_t* cr, double cx, double cy) {
    cairo_move_to(cr, cx - 10, cy);
    cairo_line_to(cr, cx, cy - 9);
    cairo_line_to(cr, cx + 10, cy);
    cairo_move_to(cr, cx - 7, cy - 2);
    cairo_line_to(cr, cx - 7, cy + 9);
    cairo_line_to(cr, cx + 7, cy + 9);
    cairo_line_to(cr, cx + 7, cy - 2);
    cairo_stroke(cr);
}

void heartGlyph(cairo_t* cr, double cx, double cy) {
    cairo_move_to(cr, cx, cy + 9);
    cairo_curve_to(cr, cx - 14, cy, cx - 9, cy - 12, cx, cy - 4);
    cairo_curve_to(cr, cx + 9, cy - 12, cx + 14, cy, cx, cy + 9);
    cairo_stroke(cr);
}

void downloadGlyph(cairo_t* cr, double cx, double cy) {
    cairo_move_to(cr, cx, cy - 10);
    cairo_line_to(cr, cx, cy + 4);
    cairo_move_to(cr, cx - 6, cy - 2);
    cairo_line_to(cr, cx, cy + 4);
    cairo_line_to(cr, cx + 6, cy - 2);
    cairo_move_to(cr, cx - 10, cy + 5);
    cairo_line_to(cr, cx - 10, cy + 10);
    cairo_line_to(cr, cx + 10, cy + 10);
    cairo_line_to(cr, cx + 10, cy + 5);
    cairo_stroke(cr);
}

void personGlyph(cairo_t* cr, double cx, double cy) {
    cairo_arc(cr, cx, cy - 4, 5, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy + 12, 10, -kPi * 0.95, -kPi * 0.05);
    cairo_stroke(cr);
}

void tabIcons(const char* tab, Glyph glyph) {
    const std::pair<const char*, Rgb> looks[] = {{"normal", kIdle}, {"pressed", kPressed}, {"present", kBrand}};
    for (auto& [look, color] : looks)
        picture(std::string("bottom_ic_") + tab + "_" + look, 44, 44,
                [glyph, shade = color](cairo_t* cr, double w, double h) {
                    set(cr, shade);
                    cairo_set_line_width(cr, kStroke);
                    glyph(cr, w / 2, h / 2);
                });
}

void switchTrack(const std::string& name, bool on) {
    picture(name, 87, 42, [on](cairo_t* cr, double w, double h) {
        set(cr, on ? kBrand : Rgb{0.85, 0.86, 0.88});
        roundedRect(cr, 4, 6, w - 8, h - 12, (h - 12) / 2);
        cairo_fill(cr);
        double knobX = on ? w - 4 - (h - 12) / 2 : 4 + (h - 12) / 2;
        set(cr, {0, 0, 0}, 0.12);
        cairo_arc(cr, knobX, h / 2 + 1, (h - 12) / 2 - 1, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kWhite);
        cairo_arc(cr, knobX, h / 2, (h - 12) / 2 - 2, 0, 2 * kPi);
        cairo_fill(cr);
    });
}

}  // namespace

void drawShellPictures() {
    // Title bar.
    // Light, so that the titles' grey (92, 92, 92) and the bar's brand-coloured buttons
    // both stand out from it; a brand line marks its lower edge.
    picture("actionbar_bg", 320, 44, [](cairo_t* cr, double w, double h) {
        verticalGradient(cr, w, h, kBarTop, kBarBottom);
        set(cr, kBrand);
        cairo_rectangle(cr, 0, h - 1.5, w, 1.5);
        cairo_fill(cr);
    });
    for (auto [look, alpha] : {std::pair{"normal", 1.0}, std::pair{"pressed", 0.55}})
        picture(std::string("actionbar_ic_back_") + look, 40, 44, [opacity = alpha](cairo_t* cr, double w, double h) {
            set(cr, kBarGlyph, opacity);
            cairo_set_line_width(cr, 2.5);
            cairo_move_to(cr, w / 2 + 4, h / 2 - 9);
            cairo_line_to(cr, w / 2 - 5, h / 2);
            cairo_line_to(cr, w / 2 + 4, h / 2 + 9);
            cairo_stroke(cr);
        });

    // Pulled lists.
    picture("loading_pull_down", 33, 33, [](cairo_t* cr, double w, double h) { arrow(cr, w, h, true); });
    picture("loading_pull_up", 33, 33, [](cairo_t* cr, double w, double h) { arrow(cr, w, h, false); });
    picture("icon_up", 12, 12, [](cairo_t* cr, double w, double h) {
        set(cr, kIdle);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, w / 2, h - 1);
        cairo_line_to(cr, w / 2, 1.5);
        cairo_move_to(cr, 2, 5.5);
        cairo_line_to(cr, w / 2, 1.5);
        cairo_line_to(cr, w - 2, 5.5);
        cairo_stroke(cr);
    });
    picture("loading_pull_bg", 33, 33, [](cairo_t* cr, double w, double h) {
        set(cr, {0.90, 0.91, 0.92});
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, w / 2, h / 2, 11, 0, 2 * kPi);
        cairo_stroke(cr);
    });
    picture("loading_pull_fouse", 33, 33, [](cairo_t* cr, double w, double h) {
        set(cr, kBrand);
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, w / 2, h / 2, 11, -kPi / 2, kPi / 6);
        cairo_stroke(cr);
    });

    // Empty and failed states.
    picture("loading_fail@2x", 111, 120, television);
    picture("loading_fail_small@2x", 90, 97, television);
    // Flat: lists of the full-screen panel stretch it over each row, where a gradient bands.
    picture("right_related_bg@2x", 20, 20, [](cairo_t* cr, double, double) {
        set(cr, {0.14, 0.15, 0.16});
        cairo_paint(cr);
    });
    for (auto [look, color] : {std::pair{"normal", kBrand}, std::pair{"press", kBrandDark}})
        picture(std::string("closestory_btn_shooting1_") + look, 103, 103,
                [fill = color](cairo_t* cr, double w, double h) {
                    set(cr, fill);
                    cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
                    cairo_fill(cr);
                    camera(cr, w / 2, h / 2, 44, kWhite);
                });

    // Small controls.
    picture("homepage_pic_normal", 6, 6, [](cairo_t* cr, double w, double h) {
        set(cr, kWhite, 0.5);
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * kPi);
        cairo_fill(cr);
    });
    picture("homepage_pic_present", 6, 6, [](cairo_t* cr, double w, double h) {
        set(cr, kWhite);
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * kPi);
        cairo_fill(cr);
    });
    picture("homepage_point", 8, 8, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgb(cr, 0.95, 0.25, 0.2);
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * kPi);
        cairo_fill(cr);
    });
    switchTrack("btn_switch_on_p5", true);
    switchTrack("btn_switch_off_p5", false);
    picture("btn_switch_edge2_p5", 84, 44, [](cairo_t* cr, double w, double h) {
        // White outside the pill hides the sliding tracks' square ends.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, 0, 0, w, h);
        roundedRect(cr, 3, 7, w - 6, h - 14, (h - 14) / 2);
        set(cr, kWhite);
        cairo_fill(cr);
    });

    // Tab bar.
    picture("bottom_bg", 320, 48, [](cairo_t* cr, double w, double h) {
        set(cr, {0.98, 0.98, 0.99});
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        set(cr, {0, 0, 0}, 0.12);
        cairo_rectangle(cr, 0, 0, w, 0.5);
        cairo_fill(cr);
    });
    tabIcons("home", houseGlyph);
    tabIcons("like", heartGlyph);
    tabIcons("download", downloadGlyph);
    tabIcons("mine", personGlyph);
    picture("bottom_ic_shoot_normal", 64, 44, [](cairo_t* cr, double w, double h) {
        set(cr, kBrand);
        roundedRect(cr, 8, 4, w - 16, h - 8, 10);
        cairo_fill(cr);
        camera(cr, w / 2, h / 2, 22, kWhite);
    });

    // Launch picture and guide.
    launch("Default-568h@2x", 568);
    launch("Default", 480);
    guide("001", 480);
    guide("001_p5", 568);
}

}  // namespace icons
