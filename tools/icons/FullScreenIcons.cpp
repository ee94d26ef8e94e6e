// Pictures of the full-screen player: its bars' backgrounds and buttons, the quality
// badges in their four looks, praise and favourite, the side buttons, the speaker, the
// seek bubble's arrows, the pause mark, the buffering mark and the ad strip. White glyphs
// over dark translucent bars, the brand colour for what is on or chosen.

#include <cmath>
#include <string>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

// The glyph functions take their colour as a parameter, so one shape serves several states. This
// is the resting colour, and the next is for a pressed button.
constexpr Rgb kGlyph{0.86, 0.87, 0.90};
constexpr Rgb kGlyphPressed{0.55, 0.57, 0.62};
constexpr Rgb kOff{0.42, 0.43, 0.47};
constexpr Rgb kPraise{1.0, 0.55, 0.15};
constexpr Rgb kHeart{0.93, 0.26, 0.33};

// A bar background: dark, fading towards the picture.
void barBackground(const char* name, bool fadeDown) {
    picture(name, 8, 40, [fadeDown](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        // fadeDown puts the heavier alpha, 0.85, at the top edge and 0.35 at the bottom; false
        // swaps them. The colour does not vary across the width, so 8 units are enough to show it.
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, fadeDown ? 0.85 : 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, fadeDown ? 0.35 : 0.85);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
}

using Glyph = void (*)(cairo_t*, double w, double h);

// The normal and pressed pictures of a glyph button.
void pair(const std::string& base, const char* normal, const char* pressed, double w, double h,
          void (*glyph)(cairo_t*, double, double, Rgb)) {
    // glyph is a plain function pointer, which the lambda copies. The two pictures differ in
    // nothing but the colour passed to it.
    picture(base + normal, w, h, [glyph](cairo_t* cr, double w, double h) { glyph(cr, w, h, kGlyph); });
    picture(base + pressed, w, h, [glyph](cairo_t* cr, double w, double h) { glyph(cr, w, h, kGlyphPressed); });
}

// Strokes the path the caller has built and then clears it. The round cap and join stay set in the
// context afterwards, so later strokes in the same picture inherit them.
void stroke(cairo_t* cr, Rgb c, double width = kStroke) {
    set(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void backArrow(cairo_t* cr, double w, double h, Rgb c) {
    cairo_move_to(cr, w / 2 + 4, h / 2 - 8);
    cairo_line_to(cr, w / 2 - 4, h / 2);
    cairo_line_to(cr, w / 2 + 4, h / 2 + 8);
    stroke(cr, c, 2.5);
}

void download(cairo_t* cr, double w, double h, Rgb c) {
    const double x = w / 2, y = h / 2;
    cairo_move_to(cr, x, y - 9);
    cairo_line_to(cr, x, y + 4);
    // A new move_to starts a separate line without joining it to the shaft. Shaft, arrowhead and
    // base line are then stroked in one go.
    cairo_move_to(cr, x - 5, y - 1);
    cairo_line_to(cr, x, y + 4);
    cairo_line_to(cr, x + 5, y - 1);
    cairo_move_to(cr, x - 8, y + 9);
    cairo_line_to(cr, x + 8, y + 9);
    stroke(cr, c);
}

void share(cairo_t* cr, double w, double h, Rgb c) {
    const double x = w / 2, y = h / 2;
    // The left dot is in the middle of the list because the line runs from the upper right through
    // it to the lower right.
    const double dots[3][2] = {{x + 6, y - 7}, {x - 6, y}, {x + 6, y + 7}};
    cairo_move_to(cr, dots[0][0], dots[0][1]);
    cairo_line_to(cr, dots[1][0], dots[1][1]);
    cairo_line_to(cr, dots[2][0], dots[2][1]);
    stroke(cr, c, 1.5);
    set(cr, c);
    // The dots come after the line to cover its ends and its corner. Filling after each arc also
    // empties the path, so no line links one dot to the next.
    for (auto& d : dots) {
        cairo_arc(cr, d[0], d[1], 3, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void playTriangle(cairo_t* cr, double w, double h, Rgb c) {
    set(cr, c);
    // Reaches 6 to the left and 9 to the right of the middle, because a triangle centred by its
    // box looks too far left. drawFullScreenPictures also uses it enlarged in the pause mark.
    cairo_move_to(cr, w / 2 - 6, h / 2 - 9);
    cairo_line_to(cr, w / 2 + 9, h / 2);
    cairo_line_to(cr, w / 2 - 6, h / 2 + 9);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void pauseBars(cairo_t* cr, double w, double h, Rgb c) {
    set(cr, c);
    // The bars cover -7 to -2 and 2 to 7 around the middle, so they are symmetric with a gap of 4.
    roundedRect(cr, w / 2 - 7, h / 2 - 9, 5, 18, 1);
    cairo_fill(cr);
    roundedRect(cr, w / 2 + 2, h / 2 - 9, 5, 18, 1);
    cairo_fill(cr);
}

void thumbUp(cairo_t* cr, double w, double h, Rgb c) {
    // The top left corner of the hand; all other points are offsets from it. The cuff ends at x +
    // 4 and the hand starts at x + 6, which leaves a gap of 2.
    const double x = w / 2 - 9, y = h / 2 - 9;
    set(cr, c);
    roundedRect(cr, x, y + 8, 4, 10, 1);
    cairo_fill(cr);
    cairo_move_to(cr, x + 6, y + 8);
    cairo_line_to(cr, x + 10, y);
    cairo_curve_to(cr, x + 13, y, x + 13, y + 3, x + 12, y + 6);
    cairo_line_to(cr, x + 17, y + 6);
    cairo_curve_to(cr, x + 19, y + 6, x + 19, y + 9, x + 18, y + 10);
    cairo_line_to(cr, x + 16, y + 17);
    cairo_curve_to(cr, x + 15.5, y + 18, x + 15, y + 18, x + 14, y + 18);
    cairo_line_to(cr, x + 6, y + 18);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void heart(cairo_t* cr, double w, double h, Rgb c) {
    // One unit below the middle, because the shape reaches 8 down from here. The second curve
    // mirrors the first.
    const double x = w / 2, y = h / 2 + 1;
    set(cr, c);
    cairo_move_to(cr, x, y + 8);
    cairo_curve_to(cr, x - 12, y, x - 8, y - 11, x, y - 5);
    cairo_curve_to(cr, x + 8, y - 11, x + 12, y, x, y + 8);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A quality badge: the name in a rounded frame; the chosen one filled.
void badge(const std::string& name, const char* words, Rgb frame, Rgb ink, bool filled) {
    picture(name, 40, 22, [=](cairo_t* cr, double w, double h) {
        // Inset by 1 so that the 1.2 wide frame, which extends 0.6 beyond the path, is not cut off
        // at the picture's edge.
        roundedRect(cr, 1, 1, w - 2, h - 2, 4);
        if (filled) {
            set(cr, frame);
            cairo_fill(cr);
        } else {
            set(cr, frame);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        text(cr, words, 11, true, w / 2, h / 2 + 4, ink);
    });
}

// A side button: a glyph over its label.
void sideButton(const std::string& base, const char* label, void (*glyph)(cairo_t*, double, double, Rgb)) {
    // Draws the resting and the pressed picture in one loop, where the suffix completes the name.
    for (auto [suffix, color] : {std::pair{"_mormal", kGlyph}, std::pair{"_pressed", kGlyphPressed}})
        picture(base + suffix, 51, 60, [glyph, label, color = color](cairo_t* cr, double w, double h) {
            // The glyph is told the picture is 14 shorter, so it centres itself at (60 - 14) / 2 =
            // 23 and leaves room for the label.
            glyph(cr, w, h - 14, color);
            text(cr, label, 10, false, w / 2, h - 12, color);
        });
}

void infoGlyph(cairo_t* cr, double w, double h, Rgb c) {
    cairo_arc(cr, w / 2, h / 2, 9, 0, 2 * kPi);
    stroke(cr, c, 1.6);
    set(cr, c);
    // The dot ends 3 above the middle and the bar starts 1.5 above it, which leaves a small gap;
    // both stay inside the ring of radius 9.
    cairo_arc(cr, w / 2, h / 2 - 4.5, 1.5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_rectangle(cr, w / 2 - 1, h / 2 - 1.5, 2, 7.5);
    cairo_fill(cr);
}

void listGlyph(cairo_t* cr, double w, double h, Rgb c) {
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, w / 2 - 4, h / 2 + i * 6);
        cairo_line_to(cr, w / 2 + 9, h / 2 + i * 6);
        // The stroke empties the path before the bullet's arc is added, so no line connects the
        // two.
        stroke(cr, c, 1.8);
        set(cr, c);
        cairo_arc(cr, w / 2 - 9, h / 2 + i * 6, 1.6, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void forwardGlyph(cairo_t* cr, double w, double h, Rgb c) {
    cairo_move_to(cr, w / 2 - 4, h / 2 - 8);
    cairo_line_to(cr, w / 2 + 4, h / 2);
    cairo_line_to(cr, w / 2 - 4, h / 2 + 8);
    stroke(cr, c, 2.5);
}

void speaker(cairo_t* cr, double w, double h, Rgb c, bool mute) {
    const double x = w / 2 - 6, y = h / 2;
    set(cr, c);
    cairo_move_to(cr, x - 3, y - 3);
    cairo_line_to(cr, x + 1, y - 3);
    cairo_line_to(cr, x + 6, y - 7);
    cairo_line_to(cr, x + 6, y + 7);
    cairo_line_to(cr, x + 1, y + 3);
    cairo_line_to(cr, x - 3, y + 3);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (mute) {
        // Here x + 9 to x + 15 is the same space beside the cone that the sound waves take
        // otherwise. Both branches leave an open path for the stroke after them.
        cairo_move_to(cr, x + 9, y - 3);
        cairo_line_to(cr, x + 15, y + 3);
        cairo_move_to(cr, x + 15, y - 3);
        cairo_line_to(cr, x + 9, y + 3);
    } else {
        cairo_arc(cr, x + 7, y, 5, -kPi / 4, kPi / 4);
        // Without a new sub-path cairo would link the end of the inner wave to the start of the
        // outer one. Both waves span 45 degrees either side of level.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 7, y, 9, -kPi / 4, kPi / 4);
    }
    stroke(cr, c, 1.6);
}

}  // namespace

// Draws the whole set. Names are put together from a base and a suffix, so a changed suffix
// renames several pictures. The helpers keep no state between calls, so the order does not matter.
void drawFullScreenPictures() {
    barBackground("full_top_bg", true);
    barBackground("full_bottom_bg", false);
    pair("full_ic_back", "_normal", "_pressed", 50, 40, backArrow);
    pair("full_ic_download", "_normal", "_pressed", 50, 40, download);
    pair("full_ic_share", "_normal", "_pressed", 50, 40, share);
    // While paused the button offers play, while playing it offers pause.
    pair("bottom_ic_suspend", "_normal", "_pressed", 40, 38, playTriangle);
    pair("bottom_ic_star", "_normal", "_pressed", 40, 38, pauseBars);
    pair("bottom_ic_zan", "_normal", "_pressed", 46, 38, thumbUp);
    // The same shape and size as the two pictures before it, so the button does not jump when the
    // colour changes.
    picture("bottom_ic_zan_collected", 46, 38, [](cairo_t* cr, double w, double h) { thumbUp(cr, w, h, kPraise); });
    picture("bottom_ic_like_play_normal", 46, 38, [](cairo_t* cr, double w, double h) { heart(cr, w, h, kGlyph); });
    picture("bottom_ic_like_collected", 46, 38, [](cairo_t* cr, double w, double h) { heart(cr, w, h, kHeart); });
    // Four badges for each tag, twelve in all. The frame and the words share a colour except in
    // the filled one, where white words stand on the brand colour.
    for (auto [tag, words] : {std::pair{"uc", "超清"}, std::pair{"hd", "高清"}, std::pair{"sd", "标清"}}) {
        const std::string base = std::string("bottom_definition_") + tag;
        badge(base + "_normal", words, kGlyph, kGlyph, false);
        badge(base + "_pressed", words, kGlyphPressed, kGlyphPressed, false);
        badge(base + "_present_pressed", words, kBrand, kWhite, true);
        badge(base + "_disadle", words, kOff, kOff, false);
    }
    sideButton("right_ic_more", "详情", infoGlyph);
    sideButton("right_ic_link", "相关", listGlyph);
    // The lambda must capture nothing, because sideButton takes a plain function pointer.
    sideButton("right_ic_back", "收起", [](cairo_t* cr, double w, double h, Rgb c) { forwardGlyph(cr, w, h, c); });
    picture("volume_ic", 24, 24, [](cairo_t* cr, double w, double h) { speaker(cr, w, h, kGlyph, false); });
    picture("volume_ic_mute", 24, 24, [](cairo_t* cr, double w, double h) { speaker(cr, w, h, kGlyph, true); });
    // The seek bubble: the arrow of the direction of travel lights up.
    for (auto [name, lit, forward] :
         {std::tuple{"ic_forward_present", true, true}, std::tuple{"ic_forward_normal", false, true},
          std::tuple{"ic_reverse_present", true, false}, std::tuple{"ic_reverse_normal", false, false}})
        picture(name, 28, 28, [lit = lit, forward = forward](cairo_t* cr, double w, double h) {
            if (!forward) {
                // Mirrors the picture for the backward arrows. The shift has to come before the
                // flip so that x lands on w - x: with w = 28 a point at 10 moves to 18. Without it
                // the drawing would fall left of the picture.
                cairo_translate(cr, w, 0);
                cairo_scale(cr, -1, 1);
            }
            const Rgb c = lit ? kBrand : kOff;
            // The glyph centres itself in the width it is given, so a false width moves it
            // sideways: 20 puts it at x = 10 and the next call's 32 puts it at 16.
            forwardGlyph(cr, w - 8, h, c);
            forwardGlyph(cr, w + 4, h, c);
        });
    picture("full_pause_mark", 64, 64, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 3, 0, 2 * kPi);
        stroke(cr, kWhite, 2);
        cairo_save(cr);
        // Doubles the play triangle. Given 21 by 19 it centres on (10.5, 9.5), which scales to
        // (21, 19) and shifts by (12, 13) to (33, 32), one unit right of the middle of the 64 wide
        // mark.
        cairo_translate(cr, w / 2 - 20, h / 2 - 19);
        cairo_scale(cr, 2, 2);
        playTriangle(cr, 21, 19, kWhite);
        cairo_restore(cr);
    });
    picture("full_buffer_mark", 58, 4, brandSweep);
    picture("full_ad_bg", 140, 30, [](cairo_t* cr, double w, double h) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        // A corner radius of half the height turns the two ends into half circles.
        roundedRect(cr, 0, 0, w, h, h / 2);
        cairo_fill(cr);
    });
}

}  // namespace icons
