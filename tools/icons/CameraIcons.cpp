// Pictures of the camera's controls: the top bar's glyphs (close, reshoot, switch camera,
// torch, next), the bottom bar's mode words, library, shutter and effect buttons, the
// sticker-edit bar's two buttons, the time tip, the hint bubbles, the short-clip guide and
// the effect strip's handle, background, item frames and check mark. White glyphs with a
// soft shadow read on any camera picture; pressed looks take the recording red.

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr Rgb kRecord{239 / 255.0, 89 / 255.0, 89 / 255.0};
constexpr Rgb kDim{0.80, 0.80, 0.80};
constexpr Rgb kBubble{0.10, 0.10, 0.12};

// A glyph drawn twice: a faint dark copy one point down as its shadow, then the glyph.
void shadowed(cairo_t* cr, Rgb color, const std::function<void(cairo_t*)>& glyph) {
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    set(cr, {0, 0, 0}, 0.35);
    glyph(cr);
    cairo_restore(cr);
    set(cr, color);
    glyph(cr);
}

void pair(const std::string& normal, const std::string& pressed, double w, double h,
          const std::function<void(cairo_t*, double, double, Rgb)>& draw, Rgb rest = kWhite, Rgb press = kRecord) {
    picture(normal, w, h, [&](cairo_t* cr, double ww, double hh) { draw(cr, ww, hh, rest); });
    picture(pressed, w, h, [&](cairo_t* cr, double ww, double hh) { draw(cr, ww, hh, press); });
}

void closeGlyph(cairo_t* cr, double w, double h, Rgb c) {
    shadowed(cr, c, [&](cairo_t* cr) {
        cairo_set_line_width(cr, 2.6);
        cairo_move_to(cr, w * 0.25, h * 0.25);
        cairo_line_to(cr, w * 0.75, h * 0.75);
        cairo_move_to(cr, w * 0.75, h * 0.25);
        cairo_line_to(cr, w * 0.25, h * 0.75);
        cairo_stroke(cr);
    });
}

void reshootGlyph(cairo_t* cr, double w, double h, Rgb c) {
    shadowed(cr, c, [&](cairo_t* cr) {
        // A circle open at the upper right, its end an arrow head turning clockwise.
        const double r = w * 0.30, end = kPi * 1.70;
        cairo_set_line_width(cr, 2.4);
        cairo_arc(cr, w / 2, h / 2, r, kPi * 0.05, end);
        cairo_stroke(cr);
        const double ex = w / 2 + r * std::cos(end), ey = h / 2 + r * std::sin(end);
        const double tx = -std::sin(end), ty = std::cos(end);  // along the turn
        const double nx = std::cos(end), ny = std::sin(end);   // outwards
        cairo_move_to(cr, ex + tx * 5, ey + ty * 5);
        cairo_line_to(cr, ex - tx * 1 + nx * 4.5, ey - ty * 1 + ny * 4.5);
        cairo_line_to(cr, ex - tx * 1 - nx * 4.5, ey - ty * 1 - ny * 4.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

void switchGlyph(cairo_t* cr, double w, double h, Rgb c) {
    shadowed(cr, c, [&](cairo_t* cr) {
        camera(cr, w / 2, h / 2 + 1, w * 0.9, c);
        cairo_set_line_width(cr, 1.6);
        cairo_arc(cr, w / 2, h / 2 + 1, w * 0.16, kPi * 0.1, kPi * 0.9);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h / 2 + 1, w * 0.16, kPi * 1.1, kPi * 1.9);
        cairo_stroke(cr);
    });
}

void torchGlyph(cairo_t* cr, double w, double h, Rgb c) {
    shadowed(cr, c, [&](cairo_t* cr) {
        cairo_move_to(cr, w * 0.58, h * 0.06);
        cairo_line_to(cr, w * 0.24, h * 0.56);
        cairo_line_to(cr, w * 0.48, h * 0.56);
        cairo_line_to(cr, w * 0.40, h * 0.94);
        cairo_line_to(cr, w * 0.78, h * 0.40);
        cairo_line_to(cr, w * 0.54, h * 0.40);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

void nextGlyph(cairo_t* cr, double w, double h, Rgb c) {
    // A filled pill with a check: the clip is done, go on to publishing.
    set(cr, c);
    roundedRect(cr, 2, 4, w - 4, h - 8, (h - 8) / 2);
    cairo_fill(cr);
    set(cr, kWhite);
    cairo_set_line_width(cr, 2.6);
    cairo_move_to(cr, w * 0.34, h * 0.52);
    cairo_line_to(cr, w * 0.46, h * 0.66);
    cairo_line_to(cr, w * 0.68, h * 0.36);
    cairo_stroke(cr);
}

// The mode words lie on the camera's picture, bright or dark: a halo keeps the grey one of
// the mode not in use legible over a bright sky.
void modeWord(cairo_t* cr, double w, double h, Rgb c, const char* word) { haloText(cr, word, 13, w / 2, h / 2 + 5, c); }

void libraryGlyph(cairo_t* cr, double w, double h, Rgb c) {
    shadowed(cr, c, [&](cairo_t* cr) {
        cairo_set_line_width(cr, 2);
        roundedRect(cr, w * 0.20, h * 0.26, w * 0.62, h * 0.52, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.30, h * 0.16);
        cairo_line_to(cr, w * 0.90, h * 0.16);
        cairo_line_to(cr, w * 0.90, h * 0.64);
        cairo_stroke(cr);
        // A hill and a sun inside the picture.
        cairo_move_to(cr, w * 0.24, h * 0.72);
        cairo_line_to(cr, w * 0.42, h * 0.50);
        cairo_line_to(cr, w * 0.56, h * 0.64);
        cairo_line_to(cr, w * 0.64, h * 0.56);
        cairo_line_to(cr, w * 0.78, h * 0.72);
        cairo_stroke(cr);
    });
}

void shutter(const std::string& name, bool recording) {
    picture(name, 62, 62, [recording](cairo_t* cr, double w, double h) {
        set(cr, kWhite);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        set(cr, kRecord);
        if (recording) {
            roundedRect(cr, w / 2 - 11, h / 2 - 11, 22, 22, 4);
        } else {
            cairo_arc(cr, w / 2, h / 2, w / 2 - 7, 0, 2 * kPi);
        }
        cairo_fill(cr);
    });
}

// Three overlapping rings, as colours mix: the filters.
void filterGlyph(cairo_t* cr, double w, double h, Rgb c) {
    shadowed(cr, c, [&](cairo_t* cr) {
        cairo_set_line_width(cr, 2);
        const double r = w * 0.22;
        for (auto [x, y] : {std::pair{0.38, 0.40}, std::pair{0.62, 0.40}, std::pair{0.50, 0.62}}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, w * x, h * y, r, 0, 2 * kPi);
        }
        cairo_stroke(cr);
    });
}

// The focus box: a thin square with a tick in the middle of each side, drawn large so it
// stays sharp while it shrinks onto the point.
void focusBox(cairo_t* cr, double w, double h) {
    set(cr, {1.0, 0.82, 0.20});
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_move_to(cr, w / 2, 1);
    cairo_line_to(cr, w / 2, 14);
    cairo_move_to(cr, w / 2, h - 1);
    cairo_line_to(cr, w / 2, h - 14);
    cairo_move_to(cr, 1, h / 2);
    cairo_line_to(cr, 14, h / 2);
    cairo_move_to(cr, w - 1, h / 2);
    cairo_line_to(cr, w - 14, h / 2);
    cairo_stroke(cr);
}

void effectGlyph(cairo_t* cr, double w, double h, Rgb c) {
    shadowed(cr, c, [&](cairo_t* cr) {
        // A smiling face with a sparkle: stickers and colour.
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, w * 0.46, h * 0.54, w * 0.30, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.36, h * 0.48, 1.6, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, w * 0.56, h * 0.48, 1.6, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, w * 0.46, h * 0.56, w * 0.14, kPi * 0.15, kPi * 0.85);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.84, h * 0.06);
        cairo_line_to(cr, w * 0.88, h * 0.18);
        cairo_line_to(cr, w * 0.98, h * 0.22);
        cairo_line_to(cr, w * 0.88, h * 0.26);
        cairo_line_to(cr, w * 0.84, h * 0.38);
        cairo_line_to(cr, w * 0.80, h * 0.26);
        cairo_line_to(cr, w * 0.70, h * 0.22);
        cairo_line_to(cr, w * 0.80, h * 0.18);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

void editButton(const std::string& name, const char* word, Rgb fill, Rgb ink) {
    picture(name, 50, 24, [&](cairo_t* cr, double w, double h) {
        set(cr, fill);
        roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
        cairo_fill(cr);
        text(cr, word, 12, true, w / 2, h / 2 + 4.5, ink);
    });
}

// A dark rounded bubble with a small pointer at the given side.
void bubble(cairo_t* cr, double w, double h, double radius, double alpha) {
    set(cr, kBubble, alpha);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
    cairo_fill(cr);
}

void tipBubble(const std::string& name, double w, double h, const char* words) {
    picture(name, w, h, [words](cairo_t* cr, double ww, double hh) {
        bubble(cr, ww, hh, 8, 0.72);
        text(cr, words, 12, true, ww / 2, hh / 2 + 4.5, kWhite);
    });
}

void hand(cairo_t* cr, double w, double h) {
    // A finger pressing down, with rings where it touches.
    set(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, w * 0.42, h * 0.14, 8, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.42, h * 0.14, 13, kPi * 1.1, kPi * 1.9);
    cairo_stroke(cr);
    set(cr, kWhite);
    roundedRect(cr, w * 0.42 - 5, h * 0.14, 10, h * 0.42, 5);
    cairo_fill(cr);
    roundedRect(cr, w * 0.20, h * 0.44, w * 0.62, h * 0.50, 14);
    cairo_fill(cr);
    set(cr, {0.75, 0.75, 0.78});
    cairo_set_line_width(cr, 1);
    for (double x : {0.52, 0.64}) {
        cairo_move_to(cr, w * x, h * 0.50);
        cairo_line_to(cr, w * x, h * 0.62);
        cairo_stroke(cr);
    }
}

void itemFrame(const std::string& name, Rgb ring, double width) {
    picture(name, 54, 54, [ring, width](cairo_t* cr, double w, double h) {
        set(cr, {0.16, 0.16, 0.18});
        roundedRect(cr, 1, 1, w - 2, h - 2, 6);
        cairo_fill(cr);
        set(cr, ring);
        cairo_set_line_width(cr, width);
        roundedRect(cr, width / 2 + 0.5, width / 2 + 0.5, w - width - 1, h - width - 1, 6);
        cairo_stroke(cr);
    });
}

}  // namespace

void drawCameraPictures() {
    pair("shooting_btn_cancel_normal", "shooting_btn_cancel_press", 30, 30, closeGlyph);
    pair("shooting_btn_reshoot_normal", "shooting_btn_reshoot_press", 30, 30, reshootGlyph);
    pair("shooting_btn_turn_normal", "shooting_btn_turn_press", 25, 25, switchGlyph);
    // The torch's pressed look is its lit look: the bar swaps the two while it burns.
    pair("shooting_btn_photoflash_normal", "shooting_btn_photoflash_press", 25, 25, torchGlyph, kWhite,
         {1.0, 0.82, 0.20});
    pair("shooting_btn_continue_normal", "shooting_btn_continue_press", 48, 35, nextGlyph, kRecord, {0.75, 0.30, 0.30});
    picture("shooting_ic_switching", 5, 5, [](cairo_t* cr, double w, double h) {
        set(cr, kRecord);
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * kPi);
        cairo_fill(cr);
    });
    pair(
        "shooting_btn_short_normal", "shooting_btn_short_press", 40, 30,
        [](cairo_t* cr, double w, double h, Rgb c) { modeWord(cr, w, h, c, "短片"); }, kDim);
    pair(
        "shooting_btn_long_normal", "shooting_btn_long_press", 40, 30,
        [](cairo_t* cr, double w, double h, Rgb c) { modeWord(cr, w, h, c, "长片"); }, kDim);
    pair("shooting_btn_thislocality_normal", "shooting_btn_thislocality_press", 30, 30, libraryGlyph);
    shutter("shooting_btn_shootbutton_normal", false);
    shutter("shooting_btn_shootbutton_shooting", true);
    pair("shooting_btn_stickers_normal", "shooting_btn_stickers_press", 30, 30, effectGlyph);
    pair("shooting_btn_filter_normal", "shooting_btn_filter_press", 30, 30, filterGlyph);
    picture("shooting_btn_filter_select", 30, 30,
            [](cairo_t* cr, double w, double h) { filterGlyph(cr, w, h, kRecord); });
    picture("shooting_focus", 160, 160, focusBox);
    editButton("shooting_btn_canceledit_normal", "取消", {0.30, 0.30, 0.32}, kWhite);
    editButton("shooting_btn_canceledit_press", "取消", {0.20, 0.20, 0.22}, kDim);
    editButton("shooting_btn_savetheedited_normal", "保存", kRecord, kWhite);
    editButton("shooting_btn_savetheedited_press", "保存", {0.75, 0.30, 0.30}, kDim);

    picture("shooting_portrait_time_bg", 34, 18, [](cairo_t* cr, double w, double h) {
        // Hangs under the progress fill: its pointer at the top middle.
        set(cr, kRecord);
        cairo_move_to(cr, w / 2 - 4, 4);
        cairo_line_to(cr, w / 2, 0);
        cairo_line_to(cr, w / 2 + 4, 4);
        cairo_fill(cr);
        roundedRect(cr, 0, 3, w, h - 3, 3);
        cairo_fill(cr);
    });
    picture("shooting_horizontal_time_bg", 34, 18, [](cairo_t* cr, double w, double h) {
        // Drawn for the tip turned a quarter: its pointer on the side that faces the bar.
        set(cr, kRecord);
        cairo_move_to(cr, 4, h / 2 - 4);
        cairo_line_to(cr, 0, h / 2);
        cairo_line_to(cr, 4, h / 2 + 4);
        cairo_fill(cr);
        roundedRect(cr, 3, 0, w - 3, h, 3);
        cairo_fill(cr);
    });
    picture("bg_tips", 60, 60, [](cairo_t* cr, double w, double h) { bubble(cr, w, h, 10, 0.72); });
    tipBubble("shooting_tips4", 150, 40, "按住屏幕继续拍摄");
    tipBubble("shooting_tips5", 150, 40, "点击红色按钮开始拍摄");
    tipBubble("shooting_tips1", 113, 24, "按住屏幕开始拍摄");
    picture("shooting_tips_hand", 60, 85, hand);
    tipBubble("shooting_tips2", 145, 28, "左右滑动切换短片和长片");
    tipBubble("shooting_tips3", 145, 24, "上下滑动切换短片和长片");

    picture("stickers_packup_normal", 66, 20, [](cairo_t* cr, double w, double h) {
        set(cr, {0.10, 0.10, 0.12}, 0.8);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 6, 2);
        cairo_curve_to(cr, 7, 0.5, 8, 0, 10, 0);
        cairo_line_to(cr, w - 10, 0);
        cairo_curve_to(cr, w - 8, 0, w - 7, 0.5, w - 6, 2);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        cairo_fill(cr);
        set(cr, kWhite, 0.85);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, w / 2 - 7, h / 2 - 2);
        cairo_line_to(cr, w / 2, h / 2 + 3);
        cairo_line_to(cr, w / 2 + 7, h / 2 - 2);
        cairo_stroke(cr);
    });
    picture("stickers_overall_bg", 320, 64, [](cairo_t* cr, double w, double h) {
        set(cr, {0.10, 0.10, 0.12}, 0.8);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    });
    itemFrame("stickers_bg_normal", {0.40, 0.40, 0.44}, 1);
    itemFrame("stickers_bg_press", kRecord, 2.5);
    picture("stickers_complete", 20, 20, [](cairo_t* cr, double w, double h) {
        set(cr, kRecord);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 0.5, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kWhite);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, w * 0.28, h * 0.52);
        cairo_line_to(cr, w * 0.44, h * 0.68);
        cairo_line_to(cr, w * 0.72, h * 0.36);
        cairo_stroke(cr);
    });
}

}  // namespace icons
