// Pictures of the login and registration screens: the field frame, the two buttons, the
// agreement box and the partner sign-in marks.

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

// Each pressed colour is a darker shade of its normal one, so a mark dims under the finger.
constexpr Rgb kQQ{0.12, 0.60, 0.90};
constexpr Rgb kQQPressed{0.08, 0.46, 0.72};
constexpr Rgb kMicroblog{0.90, 0.27, 0.22};
constexpr Rgb kMicroblogPressed{0.72, 0.19, 0.15};
constexpr Rgb kPaleBrand{0.90, 0.95, 0.99};

// The half-unit inset keeps the one-unit border whole: at width 280 the path runs from 0.5 to
// 279.5, and the stroke covers 0 to 280.
void frame(const std::string& name, double w, double h, Rgb fill, Rgb border) {
    picture(name, w, h, [fill, border](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 5);
        set(cr, fill);
        // Keeps the path for the stroke below; a plain fill would clear it and leave no border.
        cairo_fill_preserve(cr);
        set(cr, border);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

void agreeBox(const std::string& name, bool on) {
    picture(name, 20, 20, [on](cairo_t* cr, double w, double h) {
        roundedRect(cr, 1, 1, w - 2, h - 2, 3);
        set(cr, on ? kBrand : kWhite);
        cairo_fill_preserve(cr);
        set(cr, on ? kBrandDark : kIdle);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (!on) return;
        set(cr, kWhite);
        cairo_set_line_width(cr, kStroke);
        // The check's points are fixed for the 20 by 20 picture and don't scale with w and h.
        cairo_move_to(cr, 5, 10.5);
        cairo_line_to(cr, 8.5, 14);
        cairo_line_to(cr, 15, 6.5);
        cairo_stroke(cr);
    });
}

void partnerMark(const std::string& name, Rgb color, const char* words, double size) {
    picture(name, 56, 56, [color, words, size](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * kPi);
        set(cr, color);
        cairo_fill(cr);
        // The drop below the middle grows with the letters: size 18 gives 28 + 6.48 = 34.48.
        text(cr, words, size, true, w / 2, h / 2 + size * 0.36, kWhite);
    });
}

}  // namespace

void drawAccountPictures() {
    frame("logon_normal", 280, 40, kWhite, kLine);
    // With fill and border alike, no outline shows.
    frame("login_btn_normal", 280, 42, kBrand, kBrand);
    frame("login_btn_pressed", 280, 42, kBrandDark, kBrandDark);
    frame("regist_btn_normal", 280, 42, kWhite, kBrand);
    frame("regist_btn_pressed", 280, 42, kPaleBrand, kBrand);
    agreeBox("ic_agree_normal", false);
    agreeBox("ic_agree_pressed", true);
    // Both looks share words and size, so only the colour changes on a press.
    partnerMark("login_ic_qq", kQQ, "QQ", 18);
    partnerMark("login_ic_qq_pressed", kQQPressed, "QQ", 18);
    partnerMark("login_ic_sina", kMicroblog, "微博", 15);
    partnerMark("login_ic_sina_pressed", kMicroblogPressed, "微博", 15);
}

}  // namespace icons
