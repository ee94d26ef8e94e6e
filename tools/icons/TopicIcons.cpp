// Pictures of the topics tab and the points screen: the join buttons of the list's rows,
// the topic-kind tags, the placeholders of the two row pictures, the input bar with its
// send button, and the speech bubbles of the points.

#include <string>
#include <tuple>
#include <utility>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr Rgb kCollect{0.98, 0.55, 0.16};  // collect topics: orange
constexpr Rgb kDiscuss{0.24, 0.70, 0.44};  // discussion topics: green
constexpr std::pair<const char*, double> kLooks[] = {{"normal", 1.0}, {"pressed", 0.7}};

void pill(cairo_t* cr, double w, double h, Rgb color, double alpha) {
    set(cr, color, alpha);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
    cairo_fill(cr);
}

void speechGlyph(cairo_t* cr, double cx, double cy) {
    set(cr, kWhite);
    roundedRect(cr, cx - 7, cy - 6, 14, 10, 3);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 3, cy + 3);
    cairo_line_to(cr, cx - 5, cy + 7);
    cairo_line_to(cr, cx + 1, cy + 3);
    cairo_fill(cr);
}

void placeholder(const std::string& name, double w, double h) {
    picture(name, w, h, [](cairo_t* cr, double pw, double ph) {
        verticalGradient(cr, pw, ph, {0.93, 0.94, 0.95}, {0.88, 0.89, 0.91});
        text(cr, "Tavo", ph / 5, true, pw / 2, ph / 2 + ph / 14, kLine);
    });
}

// A rounded bubble with a small tail at its lower left, filled with `fill`.
void bubble(const std::string& name, Rgb fill, Rgb edge) {
    picture(name, 274, 45, [fill, edge](cairo_t* cr, double w, double h) {
        roundedRect(cr, 6, 3, w - 9, h - 10, 12);
        cairo_move_to(cr, 16, h - 8);
        cairo_line_to(cr, 8, h - 1);
        cairo_line_to(cr, 28, h - 8);
        set(cr, fill);
        cairo_fill_preserve(cr);
        set(cr, edge);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

}  // namespace

void drawTopicPictures() {
    // The first row's join buttons carry their words; the other rows' buttons get a title.
    for (auto [look, alpha] : kLooks) {
        const double a = alpha;
        picture(std::string("btn_join_") + look, 86, 30, [a](cairo_t* cr, double w, double h) {
            pill(cr, w, h, kCollect, a);
            camera(cr, 17, h / 2, 14, kWhite);
            text(cr, "我要参与", 12, true, 52, h / 2 + 4.5, kWhite);
        });
        picture(std::string("btn_talk2_") + look, 86, 30, [a](cairo_t* cr, double w, double h) {
            pill(cr, w, h, kDiscuss, a);
            speechGlyph(cr, 17, h / 2);
            text(cr, "发表观点", 12, true, 52, h / 2 + 4.5, kWhite);
        });
        picture(std::string("btn_topic_row_") + look, 86, 30,
                [a](cairo_t* cr, double w, double h) { pill(cr, w, h, kBrand, a); });
        picture(std::string("comment_btn_send_") + look, 45, 39, [a](cairo_t* cr, double w, double h) {
            set(cr, kBrand, a);
            roundedRect(cr, 4, 7, w - 8, h - 14, 4);
            cairo_fill(cr);
            text(cr, "发送", 11, true, w / 2, h / 2 + 4, kWhite);
        });
    }
    // The tags sit in the picture's top-left corner: square there, rounded at the far end.
    for (auto [name, words, color] :
         {std::tuple{"tag_solicitation", "征集", kCollect}, std::tuple{"tag_discuss", "讨论", kDiscuss}})
        picture(name, 52, 20, [words = words, color = color](cairo_t* cr, double w, double h) {
            set(cr, color);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, w, 0);
            cairo_line_to(cr, w, h - 8);
            cairo_arc(cr, w - 8, h - 8, 8, 0, kPi / 2);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            cairo_fill(cr);
            text(cr, words, 11, true, w / 2, h / 2 + 4, kWhite);
        });
    placeholder("bigpic_default@2x", 320, 160);
    placeholder("midpic_default@2x", 196, 87);

    picture("comment_textfieled", 320, 39, [](cairo_t* cr, double w, double h) {
        verticalGradient(cr, w, h, {0.97, 0.97, 0.98}, {0.92, 0.93, 0.94});
        set(cr, kLine);
        cairo_rectangle(cr, 0, 0, w, 1);
        cairo_fill(cr);
        set(cr, kWhite);
        roundedRect(cr, 5, 5, w - 52, h - 10, 5);
        cairo_fill_preserve(cr);
        set(cr, kLine);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    picture("ic_point", 8, 12, [](cairo_t* cr, double w, double h) {
        set(cr, kBrand);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, h / 2);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    bubble("bg_discuss_pink", {1.0, 0.88, 0.91}, {0.95, 0.70, 0.78});
    bubble("bg_discuss_blue", {0.85, 0.93, 1.0}, {0.62, 0.80, 0.95});
    bubble("bg_discuss_yellow", {1.0, 0.96, 0.80}, {0.94, 0.84, 0.52});
    bubble("bg_discuss_gray", {0.96, 0.96, 0.96}, {0.86, 0.86, 0.87});
}

}  // namespace icons
