// Pictures of the settings, download-quality, about, feedback and featured-apps pages.

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr Rgb kTrackOff{0.82, 0.83, 0.85};
constexpr Rgb kGreen{0.30, 0.76, 0.40};

void toggle(const std::string& name, bool on) {
    picture(name, 52, 30, [on](cairo_t* cr, double w, double h) {
        set(cr, on ? kBrand : kTrackOff);
        roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
        cairo_fill(cr);
        const double r = (h - 6) / 2;
        set(cr, kWhite);
        cairo_arc(cr, on ? w - 3 - r : 3 + r, h / 2, r, 0, 2 * kPi);
        cairo_fill(cr);
    });
}

void wideButton(const std::string& name, Rgb fill) {
    picture(name, 280, 44, [fill](cairo_t* cr, double w, double h) {
        set(cr, fill);
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
        cairo_fill(cr);
    });
}

void installButton(const std::string& name, Rgb fill) {
    picture(name, 80, 30, [fill](cairo_t* cr, double w, double h) {
        set(cr, fill);
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 15);
        cairo_fill(cr);
        text(cr, "免费安装", 13, true, w / 2, h / 2 + 5, kWhite);
    });
}

}  // namespace

void drawSettingsPictures() {
    toggle("btn_on", true);
    toggle("btn_off", false);
    wideButton("site_about_normal", kBrand);
    wideButton("site_about_press", kBrandDark);
    // The feedback page's category boxes are the registration form's "ic_agree_*".
    installButton("btn_install_normal", kGreen);
    installButton("btn_install_pressed", {0.22, 0.60, 0.31});

    // The check of the marked download quality.
    picture("ic_quality_checked", 20, 20, [](cairo_t* cr, double, double) {
        set(cr, kBrand);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, 3, 10.5);
        cairo_line_to(cr, 8, 15.5);
        cairo_line_to(cr, 17, 5);
        cairo_stroke(cr);
    });

    // The arrow at the end of a row that opens a page.
    picture("setting_arrow", 8, 13, [](cairo_t* cr, double w, double h) {
        set(cr, kIdle);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, 1.5, 1.5);
        cairo_line_to(cr, w - 1.5, h / 2);
        cairo_line_to(cr, 1.5, h - 1.5);
        cairo_stroke(cr);
    });

    // The about page's mark.
    picture("about_logo", 96, 96, [](cairo_t* cr, double w, double h) {
        set(cr, kBrand);
        roundedRect(cr, 0, 0, w, h, 20);
        cairo_fill(cr);
        playMark(cr, w / 2, h / 2, 26, kWhite, kBrand);
    });

    // The banner of the maker's camera app on the featured-apps page.
    picture("recommend_banner", 320, 110, [](cairo_t* cr, double w, double h) {
        verticalGradient(cr, w, h, {0.16, 0.70, 0.96}, kBrandDark);
        set(cr, kWhite, 0.95);
        roundedRect(cr, 16, 20, 70, 70, 16);
        cairo_fill(cr);
        camera(cr, 51, 57, 40, kBrand);
        text(cr, "Tavo拍客", 20, true, 160, 48, kWhite);
        text(cr, "拍下精彩，一键分享", 12, false, 160, 70, {0.85, 0.93, 1});
    });
}

}  // namespace icons
