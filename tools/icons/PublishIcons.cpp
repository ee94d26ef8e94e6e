// Pictures of the publish form and the tag editor: the preview's play button and play
// mark, the "more" arrow, the tag prompt, the tag pills and their delete badges, the
// editor's finish button, and its input bar with the add button.

#include <string>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr Rgb kAccent{214 / 255.0, 104 / 255.0, 97 / 255.0};  // the form's progress red
constexpr Rgb kGreyText{170 / 255.0, 170 / 255.0, 183 / 255.0};
constexpr Rgb kField{0.96, 0.96, 0.97};
constexpr double kPressedAlpha = 0.55;

void chevron(cairo_t* cr, double w, double h, Rgb c, double alpha) {
    set(cr, c, alpha);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, w * 0.40, h * 0.28);
    cairo_line_to(cr, w * 0.62, h * 0.50);
    cairo_line_to(cr, w * 0.40, h * 0.72);
    cairo_stroke(cr);
}

void playTriangle(cairo_t* cr, double w, double h, double alpha) {
    set(cr, {0, 0, 0}, 0.45 * alpha);
    cairo_arc(cr, w / 2, h / 2, w / 2 - 0.5, 0, 2 * kPi);
    cairo_fill(cr);
    set(cr, kWhite, alpha);
    cairo_move_to(cr, w * 0.40, h * 0.30);
    cairo_line_to(cr, w * 0.72, h * 0.50);
    cairo_line_to(cr, w * 0.40, h * 0.70);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void tagGlyph(cairo_t* cr, double x, double y, Rgb c) {
    set(cr, c);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, x, y + 6);
    cairo_line_to(cr, x + 6, y);
    cairo_line_to(cr, x + 14, y);
    cairo_line_to(cr, x + 14, y + 8);
    cairo_line_to(cr, x + 8, y + 14);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_arc(cr, x + 10.5, y + 3.5, 1.4, 0, 2 * kPi);
    cairo_fill(cr);
}

void tagPrompt(const std::string& name, Rgb fill) {
    picture(name, 213, 33, [fill](cairo_t* cr, double w, double h) {
        set(cr, fill);
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
        cairo_fill(cr);
        tagGlyph(cr, 10, h / 2 - 7, kAccent);
        text(cr, "添加标签，让更多人看到你的作品", 11, false, w / 2 + 12, h / 2 + 4,
             {92 / 255.0, 92 / 255.0, 92 / 255.0});
    });
}

void tagPill(const std::string& name, bool chosen) {
    picture(name, 136, 30, [chosen](cairo_t* cr, double w, double h) {
        set(cr, chosen ? kAccent : kField);
        roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
        cairo_fill_preserve(cr);
        set(cr, chosen ? kAccent : Rgb{0.86, 0.86, 0.88});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

void deleteBadge(const std::string& name, double alpha) {
    picture(name, 30, 30, [alpha](cairo_t* cr, double w, double h) {
        set(cr, {0.55, 0.55, 0.58}, alpha);
        cairo_arc(cr, w / 2, h / 2, 8, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kWhite);
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, w / 2 - 3.5, h / 2 - 3.5);
        cairo_line_to(cr, w / 2 + 3.5, h / 2 + 3.5);
        cairo_move_to(cr, w / 2 + 3.5, h / 2 - 3.5);
        cairo_line_to(cr, w / 2 - 3.5, h / 2 + 3.5);
        cairo_stroke(cr);
    });
}

void finishCheck(const std::string& name, double alpha) {
    picture(name, 40, 44, [alpha](cairo_t* cr, double w, double h) {
        set(cr, kBarGlyph, alpha);
        cairo_set_line_width(cr, 2.6);
        cairo_move_to(cr, w / 2 - 9, h / 2);
        cairo_line_to(cr, w / 2 - 3, h / 2 + 6);
        cairo_line_to(cr, w / 2 + 9, h / 2 - 7);
        cairo_stroke(cr);
    });
}

void sendButton(const std::string& name, double alpha) {
    picture(name, 45, 40, [alpha](cairo_t* cr, double w, double h) {
        set(cr, kAccent, alpha);
        roundedRect(cr, 4, 7, w - 8, h - 14, 5);
        cairo_fill(cr);
        text(cr, "添加", 12, true, w / 2, h / 2 + 4.5, kWhite);
    });
}

}  // namespace

void drawPublishPictures() {
    picture("btn_pause", 74, 74, ringedPlay);
    picture("preview_more_normal", 25, 25, [](cairo_t* cr, double w, double h) { chevron(cr, w, h, kGreyText, 1); });
    picture("preview_more_press", 25, 25,
            [](cairo_t* cr, double w, double h) { chevron(cr, w, h, kGreyText, kPressedAlpha); });
    picture("preview_play_normal", 24, 25, [](cairo_t* cr, double w, double h) { playTriangle(cr, w, h, 1); });
    picture("preview_play_press", 24, 25,
            [](cairo_t* cr, double w, double h) { playTriangle(cr, w, h, kPressedAlpha); });
    tagPrompt("preview_tips_bg_normal", kField);
    tagPrompt("preview_tips_bg_press", {0.90, 0.90, 0.92});
    tagPill("videotag_bg_normal", false);
    tagPill("videotag_bg_press", true);
    deleteBadge("videotag_delete_normal", 1);
    deleteBadge("videotag_delete_press", kPressedAlpha);
    finishCheck("actionbar_complete1_normal", 1);
    finishCheck("actionbar_complete1_press", kPressedAlpha);
    picture("input_bg", 320, 70, [](cairo_t* cr, double w, double h) {
        set(cr, kWhite);
        cairo_paint(cr);
        set(cr, {0.90, 0.90, 0.91});
        cairo_rectangle(cr, 0, 0, w, 0.5);
        cairo_fill(cr);
        set(cr, kField);
        roundedRect(cr, 14, 15, w - 28, 40, 6);
        cairo_fill_preserve(cr);
        set(cr, {0.86, 0.86, 0.88});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    sendButton("input_send_normal", 1);
    sendButton("input_send_pressed", kPressedAlpha);
}

}  // namespace icons
