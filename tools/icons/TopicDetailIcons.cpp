// Pictures of a topic's screen: the title bar's camera and share buttons, the selected sort
// tab, the inline player's slider, play symbol and buffer icon, the video row's action icons,
// the participants' round avatars, the header's join buttons, description and prize marks,
// and the backgrounds of the points panel.

#include <string>
#include <utility>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

// Draws the pictures of a topic's screen with cairo, each through a `picture` call that takes a
// name, a size and a drawing function. The one public function runs through them in order, and the
// helpers before it hold shapes that recur or differ only in colour, opacity or direction. Some
// helpers register a whole picture, while others draw into a context handed to them. Among the
// latter, `heart` only lays a path and `shareGlyph` relies on the colour already set, so their
// callers must supply the rest. Normal and pressed looks come from the same drawing with a
// different opacity or colour.
constexpr Rgb kOrange{0.98, 0.55, 0.16};  // collect topics, as in the topic list
constexpr Rgb kGreen{0.24, 0.70, 0.44};   // discussion topics
constexpr Rgb kVote{0.93, 0.33, 0.36};
constexpr Rgb kBarIcon{0.52, 0.53, 0.56};
constexpr Rgb kTrack{0.78, 0.79, 0.81};
constexpr std::pair<const char*, double> kLooks[] = {{"normal", 1.0}, {"pressed", 0.7}};

// The band is one unit shorter than its picture and its radius is half its own height, so the ends
// are half circles. At 8 by 4 it runs from y 0.5 to 3.5 with radius 1.5.
void roundBand(const char* name, Rgb color, double alpha) {
    picture(name, 8, 4, [color, alpha](cairo_t* cr, double w, double h) {
        set(cr, color, alpha);
        roundedRect(cr, 0, 0.5, w, h - 1, (h - 1) / 2);
        cairo_fill(cr);
    });
}

void chevron(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, Rgb color) {
    set(cr, color);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// Only adds the closed path, from the bottom tip up the left side to the notch and back down the
// right. The caller then strokes or fills it. With `cy` 9 and `s` 15 the tip is at y 15.3 and the
// notch at 5.7.
void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.75, cy - s * 0.05, cx - s * 0.42, cy - s * 0.6, cx, cy - s * 0.22);
    cairo_curve_to(cr, cx + s * 0.42, cy - s * 0.6, cx + s * 0.75, cy - s * 0.05, cx, cy + s * 0.42);
    cairo_close_path(cr);
}

// The lambda copies the `words` pointer, not the characters, so pass text that outlives the
// drawing, such as the literals used here.
void joinButton(const std::string& name, Rgb color, double alpha, const char* words, bool withCamera) {
    picture(name, 108, 32, [=](cairo_t* cr, double w, double h) {
        // The shadow must come before the body, which covers all but its lower edge. At height 32
        // the shadow ends at y 31.5 and the body at 30.5. A pressed body is translucent, so the
        // shadow also tints it.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
        roundedRect(cr, 1, 1.5, w - 2, h - 2, (h - 2) / 2);
        cairo_fill(cr);
        set(cr, color, alpha);
        roundedRect(cr, 0.5, 0.5, w - 1, h - 2, (h - 2) / 2);
        cairo_fill(cr);
        if (withCamera) {
            camera(cr, 20, h / 2 - 0.5, 15, kWhite);
        } else {
            set(cr, kWhite);
            roundedRect(cr, 12, h / 2 - 7, 16, 11, 3);
            cairo_fill(cr);
            // The tail starts at y 19 while the bubble ends at 20; this overlap keeps a seam from
            // showing between the two fills.
            cairo_move_to(cr, 16, h / 2 + 3);
            cairo_line_to(cr, 14, h / 2 + 8);
            cairo_line_to(cr, 21, h / 2 + 3);
            cairo_fill(cr);
        }
        text(cr, words, 13, true, 64, h / 2 + 4, kWhite);
    });
}

// The share button uses the number as its opacity. The camera button only tests whether it is
// below 1, and then changes colour instead of fading.
constexpr std::pair<const char*, double> kBarLooks[] = {{"normal", 1.0}, {"pressed", 0.55}};

void shareGlyph(cairo_t* cr, double cx, double cy) {
    const double dots[3][2] = {{cx + 6, cy - 7}, {cx - 6, cy}, {cx + 6, cy + 7}};
    cairo_set_line_width(cr, 1.5);
    // The joining lines are stroked before the dots, which clears the path. Otherwise the first
    // arc would be linked to the last line's end.
    cairo_move_to(cr, dots[0][0], dots[0][1]);
    cairo_line_to(cr, dots[1][0], dots[1][1]);
    cairo_line_to(cr, dots[2][0], dots[2][1]);
    cairo_stroke(cr);
    for (auto& dot : dots) {
        cairo_arc(cr, dot[0], dot[1], 3, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

}  // namespace

void drawTopicDetailPictures() {
    for (auto [look, alpha] : kBarLooks) {
        // A plain copy, because a structured binding cannot be captured by name in a lambda before
        // C++20.
        const double a = alpha;
        picture(std::string("actionbar_ic_shooting_") + look, 40, 44,
                [a](cairo_t* cr, double w, double h) { camera(cr, w / 2, h / 2, 20, a < 1 ? kBrandDark : kBarGlyph); });
        // The share button is sized from its picture, so the picture carries the bar's height.
        picture(std::string("actionbar_ic_share_") + look + "@2x", 44, 44, [a](cairo_t* cr, double w, double h) {
            set(cr, kBarGlyph, a);
            shareGlyph(cr, w / 2, h / 2);
        });
    }
    // The selected sort tab: white with a brand line along its bottom.
    picture("tab_bg_pressed@2x", 151, 39, [](cairo_t* cr, double w, double h) {
        set(cr, kWhite);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        set(cr, kBrand);
        cairo_rectangle(cr, 0, h - 3, w, 3);
        cairo_fill(cr);
    });
    // The inline player. Its slider hangs below the picture, over the white row.
    roundBand("progressbar_bg", kTrack, 1);
    roundBand("progressbar_now", kOrange, 1);
    roundBand("progressebar_buffer", kBarIcon, 0.6);
    picture("progressbar_btn", 16, 16, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        // The shadow is slightly larger and lower than the white knob. It reaches y 15 where the
        // knob ends at 14, but at the top it starts at 2.2, hidden behind the knob's 2.
        cairo_arc(cr, w / 2, h / 2 + 0.6, 6.4, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kWhite);
        cairo_arc(cr, w / 2, h / 2, 6, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kOrange);
        cairo_arc(cr, w / 2, h / 2, 2.5, 0, 2 * kPi);
        cairo_fill(cr);
    });
    picture("topic_play_big", 58, 58, ringedPlay);
    picture("ic_buffer", 33, 33, [](cairo_t* cr, double w, double h) {
        cairo_set_line_width(cr, 3);
        set(cr, kWhite, 0.35);
        cairo_arc(cr, w / 2, h / 2, 12, 0, 2 * kPi);
        cairo_stroke(cr);
        set(cr, kOrange);
        // Angles grow clockwise on screen, so the arc starts at the top and covers 162 degrees, 45
        // percent of the ring. It is drawn after the pale ring to lie over it.
        cairo_arc(cr, w / 2, h / 2, 12, -kPi / 2, kPi * 0.4);
        cairo_stroke(cr);
    });

    // The video row's bar.
    picture("ic_praise_nomal", 18, 17, [](cairo_t* cr, double w, double h) {
        heart(cr, w / 2, h / 2 + 0.5, 15);
        set(cr, kBarIcon);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    picture("ic_praise_release", 18, 17, [](cairo_t* cr, double w, double h) {
        // Same centre and size as the outlined heart, so swapping the two pictures does not shift
        // the shape.
        heart(cr, w / 2, h / 2 + 0.5, 15);
        set(cr, kVote);
        cairo_fill(cr);
    });
    picture("ic_topic_comment", 18, 17, [](cairo_t* cr, double, double) {
        set(cr, kBarIcon);
        cairo_set_line_width(cr, 1.5);
        roundedRect(cr, 1.5, 1.5, 15, 10.5, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, 5, 12);
        cairo_line_to(cr, 4, 16);
        cairo_line_to(cr, 9, 12);
        cairo_stroke(cr);
    });
    picture("ic_topic_share", 18, 17, [](cairo_t* cr, double, double) {
        set(cr, kBarIcon);
        cairo_set_line_width(cr, 1.5);
        // The frame is left open at its upper right, between (7, 3) and (15, 10), to let the arrow
        // drawn next pass through.
        cairo_move_to(cr, 7, 3);
        cairo_line_to(cr, 2, 3);
        cairo_line_to(cr, 2, 15);
        cairo_line_to(cr, 15, 15);
        cairo_line_to(cr, 15, 10);
        cairo_stroke(cr);
        cairo_move_to(cr, 7, 11);
        cairo_curve_to(cr, 8, 6, 11, 4.5, 15.5, 4.5);
        cairo_stroke(cr);
        cairo_move_to(cr, 12.5, 1.5);
        cairo_line_to(cr, 15.5, 4.5);
        cairo_line_to(cr, 12.5, 7.5);
        cairo_stroke(cr);
    });

    // Avatars: a grey person until the picture arrives, and the round frame over it.
    for (auto [name, side] : {std::pair{"roundavatar_default", 54.0}, std::pair{"headpic_default", 34.0}})
        picture(name, side, side, [](cairo_t* cr, double w, double h) {
            set(cr, {0.86, 0.87, 0.89});
            cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * kPi);
            cairo_fill(cr);
            set(cr, kWhite);
            cairo_arc(cr, w / 2, h * 0.4, w * 0.17, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_arc(cr, w / 2, h * 0.95, w * 0.32, kPi, 2 * kPi);
            cairo_fill(cr);
        });
    picture("roundavatar_bg", 54, 54, [](cairo_t* cr, double w, double h) {
        // White outside the circle, so a square picture under it looks round.
        set(cr, kWhite);
        // The rectangle and the circle run in the same direction, so the default winding rule
        // would fill the circle too. Even-odd leaves it clear because it lies inside both shapes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kLine);
        cairo_set_line_width(cr, 1);
        // The circle is laid again because the fill consumed the path, and stroking the old one
        // would also have outlined the rectangle.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * kPi);
        cairo_stroke(cr);
    });

    // The header.
    for (auto [look, alpha] : kLooks) {
        joinButton(std::string("btn_join2_") + look, kOrange, alpha, "我要参与", true);
        joinButton(std::string("btn_talk_") + look, kGreen, alpha, "我要讨论", false);
    }
    picture("ic_spesker", 12, 11, [](cairo_t* cr, double, double h) {
        set(cr, kOrange);
        cairo_move_to(cr, 0.5, 3.5);
        cairo_line_to(cr, 3, 3.5);
        cairo_line_to(cr, 6.5, 0.5);
        cairo_line_to(cr, 6.5, h - 0.5);
        cairo_line_to(cr, 3, h - 3.5);
        cairo_line_to(cr, 0.5, h - 3.5);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.2);
        // Both sound waves are centred on the horn's front edge and span 60 degrees either side of
        // level. Each is stroked separately, so no line joins them.
        cairo_arc(cr, 6.5, h / 2, 3, -kPi / 3, kPi / 3);
        cairo_stroke(cr);
        cairo_arc(cr, 6.5, h / 2, 5, -kPi / 3, kPi / 3);
        cairo_stroke(cr);
    });
    picture("ic_down", 5, 12, [](cairo_t* cr, double w, double h) {
        chevron(cr, 0.5, h / 2 - 1.5, w / 2, h / 2 + 1.5, w - 0.5, h / 2 - 1.5, kBarIcon);
    });
    // Mirrors `ic_down` about the middle: both occupy y 4.5 to 7.5, so the arrow stays in place
    // when one replaces the other.
    picture("ic_up", 5, 12, [](cairo_t* cr, double w, double h) {
        chevron(cr, 0.5, h / 2 + 1.5, w / 2, h / 2 - 1.5, w - 0.5, h / 2 + 1.5, kBarIcon);
    });
    for (auto [name, alpha] : {std::pair{"ic_prize_normal", 1.0}, std::pair{"ic_prize_pressed", 0.6}})
        picture(name, 16, 16, [alpha = alpha](cairo_t* cr, double w, double) {
            set(cr, kVote, alpha);
            cairo_rectangle(cr, 2, 7, w - 4, 8);
            cairo_fill(cr);
            cairo_rectangle(cr, 1, 4.5, w - 2, 3);
            cairo_fill(cr);
            set(cr, kWhite);
            cairo_rectangle(cr, w / 2 - 1, 4.5, 2, 10.5);
            cairo_fill(cr);
            set(cr, kVote, alpha);
            cairo_set_line_width(cr, 1.3);
            cairo_arc(cr, w / 2 - 2.5, 3, 2, 0, 2 * kPi);
            cairo_stroke(cr);
            cairo_arc(cr, w / 2 + 2.5, 3, 2, 0, 2 * kPi);
            cairo_stroke(cr);
        });
    picture("user_dashed", 302, 1, [](cairo_t* cr, double w, double) {
        set(cr, kLine);
        // Dashes of 3 with gaps of 3 are gathered into one path and filled once. The last starts
        // at x 300 and is cut to 2 by the picture's edge.
        for (double x = 0; x < w; x += 6) cairo_rectangle(cr, x, 0, 3, 1);
        cairo_fill(cr);
    });
    picture("ic_left_more", 8, 14,
            [](cairo_t* cr, double w, double h) { chevron(cr, w - 1.5, 1.5, 1.5, h / 2, w - 1.5, h - 1.5, kTrack); });
    picture("ic_right_more", 8, 14,
            [](cairo_t* cr, double w, double h) { chevron(cr, 1.5, 1.5, w - 1.5, h / 2, 1.5, h - 1.5, kTrack); });

    // The points panel's buttons.
    for (auto [name, fill] :
         {std::pair{"tips_bg_normal", Rgb{0.97, 0.99, 0.99}}, std::pair{"tips_bg_pressed", Rgb{0.88, 0.95, 0.96}}})
        picture(name, 20, 30, [fill = fill](cairo_t* cr, double w, double h) {
            set(cr, fill);
            // The half-unit inset centres the one-unit edge on whole pixels, keeping it sharp
            // along the straight sides. The fill preserves the path so that the stroke can follow
            // the same outline.
            roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
            cairo_fill_preserve(cr);
            set(cr, {0.64, 0.84, 0.87});
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        });
}

}  // namespace icons
