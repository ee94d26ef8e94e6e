// Pictures of the search screen and the interest-tag pages: the title bar's search and
// cancel buttons, the field's clear button, the suggestion rows' dotted line, the chosen sort's backing, the series cards' "展开更多"
// button, "new" badge and source arrow, the tag chips with their add and remove ends, the
// hot-word, "换一批" and subscribe buttons, the guide's check marks, and the pages'
// separator line.

#include <string>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr double kChipWidth = 143;
constexpr double kChipHeight = 31;
constexpr double kChipEnd = 38;
constexpr Rgb kRemove{0.88, 0.30, 0.30};

void chip(const std::string& name, bool pressed) {
    picture(name, kChipWidth, kChipHeight, [pressed](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
        set(cr, pressed ? kBrand : kWhite);
        cairo_fill_preserve(cr);
        set(cr, pressed ? kBrandDark : kLine);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

// The right end of a chip: a divider and a plus (add) or a cross (remove).
void chipEnd(const std::string& name, bool add, bool pressed) {
    picture(name, kChipEnd, kChipHeight, [add, pressed](cairo_t* cr, double w, double h) {
        set(cr, kLine);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, 0.5, 6);
        cairo_line_to(cr, 0.5, h - 6);
        cairo_stroke(cr);
        const Rgb color = add ? (pressed ? kBrandDark : kBrand) : (pressed ? kPressed : kRemove);
        if (pressed) {
            set(cr, color, 0.15);
            cairo_arc(cr, w / 2, h / 2, 11, 0, 2 * kPi);
            cairo_fill(cr);
        }
        set(cr, color);
        cairo_set_line_width(cr, 2);
        const double arm = 6;
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        if (!add) cairo_rotate(cr, kPi / 4);
        cairo_move_to(cr, -arm, 0);
        cairo_line_to(cr, arm, 0);
        cairo_move_to(cr, 0, -arm);
        cairo_line_to(cr, 0, arm);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
}

void wideButton(const std::string& name, Rgb fill) {
    picture(name, 291, 34, [fill](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0, 0, w, h, 5);
        set(cr, fill);
        cairo_fill(cr);
    });
}

void moreButton(const std::string& name, bool pressed) {
    picture(name, 272, 34, [pressed](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 5);
        set(cr, pressed ? kBarBottom : kWhite);
        cairo_fill_preserve(cr);
        set(cr, kLine);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

// The title bar's button beside the field: its word in the brand colour, on a light
// backing while pressed.
void wordButton(const std::string& name, const char* word, bool pressed) {
    picture(name, 48, 30, [word, pressed](cairo_t* cr, double w, double h) {
        if (pressed) {
            roundedRect(cr, 2, 2, w - 4, h - 4, 4);
            set(cr, kBrand, 0.14);
            cairo_fill(cr);
        }
        text(cr, word, 14, true, w / 2, 20, pressed ? kBrandDark : kBrand);
    });
}

// The source site's arrow: down while the picker is closed, up while it is open.
void unfoldArrow(const std::string& name, bool open) {
    picture(name, 10, 6, [open](cairo_t* cr, double w, double h) {
        set(cr, kBrand);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, 1, open ? h - 1 : 1);
        cairo_line_to(cr, w / 2, open ? 1 : h - 1);
        cairo_line_to(cr, w - 1, open ? h - 1 : 1);
        cairo_stroke(cr);
    });
}

}  // namespace

void drawSearchPictures() {
    wordButton("btn_search", "搜索", false);
    wordButton("btn_search_pressed", "搜索", true);
    wordButton("btn_cancel", "取消", false);
    wordButton("btn_cancel_pressed", "取消", true);
    moreButton("btn_more_normal", false);
    moreButton("btn_more_pressed", true);
    unfoldArrow("form_ic_unfold_normal", false);
    unfoldArrow("form_ic_unfold_back_normal", true);
    // Drawn in the top half only: the episode number under it stays readable.
    picture("icon_new", 23, 21, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0, 0, w, 10, 2.5);
        set(cr, Rgb{0.93, 0.33, 0.25});
        cairo_fill(cr);
        text(cr, "NEW", 6.5, true, w / 2, 7.5, kWhite);
    });
    picture("search_clear", 20, 20, [](cairo_t* cr, double w, double h) {
        set(cr, kIdle);
        cairo_arc(cr, w / 2, h / 2, 8, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kWhite);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, w / 2 - 3.5, h / 2 - 3.5);
        cairo_line_to(cr, w / 2 + 3.5, h / 2 + 3.5);
        cairo_move_to(cr, w / 2 + 3.5, h / 2 - 3.5);
        cairo_line_to(cr, w / 2 - 3.5, h / 2 + 3.5);
        cairo_stroke(cr);
    });
    picture("search_dottedline", 315, 1, [](cairo_t* cr, double w, double h) {
        set(cr, kLine);
        for (double x = 15; x < w; x += 4) {
            cairo_rectangle(cr, x, 0, 2, h);
        }
        cairo_fill(cr);
    });
    picture("menu_pressed", 76, 31, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 6, 4, w - 12, h - 8, (h - 8) / 2);
        set(cr, kBrand, 0.16);
        cairo_fill(cr);
    });
    picture("line@2x", 320, 1, [](cairo_t* cr, double w, double h) {
        set(cr, kLine);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    });
    wideButton("btn_complete_normal@2x", kBrand);
    wideButton("btn_subscription", kBrand);
    wideButton("btn_subscription_pressed", kBrandDark);
    picture("ic_select_confirm", 15, 15, [](cairo_t* cr, double w, double h) {
        set(cr, kBrand);
        cairo_arc(cr, w / 2, h / 2, 7, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kWhite);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, w / 2 - 3.5, h / 2);
        cairo_line_to(cr, w / 2 - 1, h / 2 + 2.8);
        cairo_line_to(cr, w / 2 + 3.8, h / 2 - 2.8);
        cairo_stroke(cr);
    });
    picture("bg_select", 15, 15, [](cairo_t* cr, double w, double h) {
        set(cr, kIdle);
        cairo_set_line_width(cr, 1.2);
        cairo_arc(cr, w / 2, h / 2, 6.4, 0, 2 * kPi);
        cairo_stroke(cr);
    });
    wideButton("btn_complete_pressed@2x", kBrandDark);
    chip("tag_bg_normal@2x", false);
    chip("tag_bg_pressed@2x", true);
    chipEnd("tag_add_bg_normal_t@2x", true, false);
    chipEnd("tag_add_bg_pressed_t@2x", true, true);
    chipEnd("tag_del_bg_normal_t@2x", false, false);
    chipEnd("tag_del_bg_pressed_t@2x", false, true);
}

}  // namespace icons
