// Pictures of the comment lists and the emoticon keyboard: the 36 emoticons in their two
// sizes (the keyboard's "NAME" and the comment text's "x_NAME"), the keyboard's tiled
// background, the comment row's background, line and reply mark, and the three origin
// marks of comments.

#include <cmath>
#include <string>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr Rgb kSkin{1.0, 0.80, 0.22};
// Outlines every head as well as the raised hand, whatever skin the face has, so the greyish, blue
// and red faces keep this same rim.
constexpr Rgb kSkinEdge{0.86, 0.58, 0.08};
constexpr Rgb kInk{0.30, 0.20, 0.10};
constexpr Rgb kRed{0.90, 0.22, 0.20};
// Colours the sweat drop too, so changing it alters both marks.
constexpr Rgb kTear{0.30, 0.62, 0.95};
constexpr Rgb kBlush{1.0, 0.52, 0.52};

// eye() has one case for each value and no default, so a value added here without a case leaves
// the face without eyes. The same holds for Mouth and mouth().
enum class Eyes { Dots, Happy, Lines, Crosses, Wide, Hearts, Wink, Sad, Spirals, Stars };
enum class Mouth { Smile, Grin, Flat, Frown, Open, Wavy, Tongue, Kiss, Teeth, Smirk };
// Each value is its own bit, so marks can be joined with | in the table and tested one by one in
// extras(). Anger | Brows, for example, is 8 + 256 = 264. A new mark needs the next free power of
// two, 2048.
enum Extra : unsigned {
    None = 0,
    Tear = 1,
    Sweat = 2,
    Blush = 4,
    Anger = 8,
    Sleepy = 16,
    Nosebleed = 32,
    Thumb = 64,
    Hand = 128,
    Brows = 256,
    Question = 512,
    Arrow = 1024,
};

struct Face {
    // Used twice as a picture name: as it stands for the large picture and behind "x_" for the
    // small one.
    const char* name;
    Eyes eyes;
    Mouth mouth;
    unsigned extras;
    Rgb skin;
};

// One face per emoticon, in keyboard order; the features say the name at a glance.
const Face kFaces[] = {
    {"awesome", Eyes::Stars, Mouth::Grin, None, kSkin},
    {"badluck", Eyes::Sad, Mouth::Frown, Sweat, {0.78, 0.80, 0.70}},
    {"bye", Eyes::Happy, Mouth::Smile, Hand, kSkin},
    {"contempt", Eyes::Lines, Mouth::Smirk, Brows, kSkin},
    {"cute", Eyes::Wide, Mouth::Smile, Blush, kSkin},
    {"daze", Eyes::Wide, Mouth::Flat, None, kSkin},
    {"dive", Eyes::Lines, Mouth::Open, Sweat, {0.55, 0.80, 0.98}},
    {"dizzy", Eyes::Spirals, Mouth::Wavy, None, kSkin},
    {"doubt", Eyes::Dots, Mouth::Flat, Question, kSkin},
    {"drop", Eyes::Lines, Mouth::Flat, Sweat, kSkin},
    {"excited", Eyes::Happy, Mouth::Grin, Blush, kSkin},
    {"fil", Eyes::Wink, Mouth::Tongue, None, kSkin},
    {"good", Eyes::Happy, Mouth::Smile, Thumb, kSkin},
    {"grief", Eyes::Sad, Mouth::Open, Tear, kSkin},
    {"grievance", Eyes::Sad, Mouth::Wavy, Tear, kSkin},
    {"grimace", Eyes::Crosses, Mouth::Teeth, None, kSkin},
    {"guise", Eyes::Wink, Mouth::Smirk, None, kSkin},
    {"indecent", Eyes::Hearts, Mouth::Smirk, Blush, kSkin},
    {"jiong", Eyes::Sad, Mouth::Open, Brows, {0.85, 0.85, 0.82}},
    {"kiss", Eyes::Happy, Mouth::Kiss, Blush, kSkin},
    {"laugh", Eyes::Happy, Mouth::Grin, None, kSkin},
    {"laughing", Eyes::Happy, Mouth::Grin, Tear, kSkin},
    {"lovely", Eyes::Hearts, Mouth::Smile, None, kSkin},
    {"moving", Eyes::Wide, Mouth::Wavy, Tear, kSkin},
    {"nosebleed", Eyes::Hearts, Mouth::Flat, Nosebleed, kSkin},
    {"proud", Eyes::Lines, Mouth::Smile, Brows, kSkin},
    {"rage", Eyes::Dots, Mouth::Teeth, Anger | Brows, {0.98, 0.45, 0.32}},
    {"revel", Eyes::Stars, Mouth::Tongue, None, kSkin},
    {"scare", Eyes::Wide, Mouth::Open, Sweat, {0.70, 0.82, 0.95}},
    {"shy", Eyes::Sad, Mouth::Smile, Blush, kSkin},
    {"sleep", Eyes::Lines, Mouth::Flat, Sleepy, kSkin},
    {"sleep2", Eyes::Lines, Mouth::Open, Sleepy, kSkin},
    {"snicker", Eyes::Happy, Mouth::Smirk, None, kSkin},
    {"sorry", Eyes::Sad, Mouth::Flat, Sweat | Brows, kSkin},
    {"trick", Eyes::Wink, Mouth::Grin, Brows, kSkin},
    {"up", Eyes::Dots, Mouth::Smile, Arrow, kSkin},
};

// Draws in a 32-point box; smaller pictures scale the context.
void stroke(cairo_t* cr, double width) {
    // Strokes and clears the path the caller has built, in the colour already set. The round cap
    // adds half the width at each open end: the flat mouth runs from 11.5 to 20.5, and at width
    // 1.8 it covers 10.6 to 21.4. The cap and the width stay set on the context afterwards.
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Starts at the lower tip, s below the centre, and runs up one side to the notch half of s above
// the centre, then down the mirrored side. It fills with the current colour, so the caller sets
// that first.
void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s);
    cairo_curve_to(cr, cx - 2 * s, cy - 0.2 * s, cx - s, cy - 1.6 * s, cx, cy - 0.5 * s);
    cairo_curve_to(cr, cx + s, cy - 1.6 * s, cx + 2 * s, cy - 0.2 * s, cx, cy + s);
    cairo_fill(cr);
}

void star(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it, which
        // gives five points. Since y grows downwards, starting at -90 degrees puts the first point
        // at the top. With r = 3.6 the inner corners lie 1.62 from the centre.
        double a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? r * 0.45 : r;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Draws one eye around (cx, cy). Ink is set first as the default, and the cases that need another
// colour replace it. The right flag matters only to Wink; the other kinds look the same on both
// sides.
void eye(cairo_t* cr, Eyes kind, double cx, double cy, bool right) {
    set(cr, kInk);
    switch (kind) {
        case Eyes::Dots:
            cairo_arc(cr, cx, cy, 2.2, 0, 2 * kPi);
            cairo_fill(cr);
            break;
        case Eyes::Happy:
            // Cairo's angles grow clockwise on screen, so going from 1.15 to 1.85 pi passes over
            // the top and gives an arch. The centre is lowered by 1.5 to keep the arch level with
            // the other eyes: its top is at cy - 1.5.
            cairo_arc(cr, cx, cy + 1.5, 3, kPi * 1.15, kPi * 1.85);
            stroke(cr, 1.8);
            break;
        case Eyes::Lines:
            cairo_move_to(cr, cx - 3, cy);
            cairo_line_to(cr, cx + 3, cy);
            stroke(cr, 1.8);
            break;
        case Eyes::Crosses:
            cairo_move_to(cr, cx - 2.5, cy - 2.5);
            cairo_line_to(cr, cx + 2.5, cy + 2.5);
            cairo_move_to(cr, cx + 2.5, cy - 2.5);
            cairo_line_to(cr, cx - 2.5, cy + 2.5);
            stroke(cr, 1.6);
            break;
        case Eyes::Wide:
            set(cr, kWhite);
            cairo_arc(cr, cx, cy, 3.6, 0, 2 * kPi);
            // Preserving the path lets the same circle be outlined in ink after its white fill.
            // The pupil then goes on top, half a point low.
            cairo_fill_preserve(cr);
            set(cr, kInk);
            stroke(cr, 1);
            cairo_arc(cr, cx, cy + 0.5, 1.8, 0, 2 * kPi);
            cairo_fill(cr);
            break;
        case Eyes::Hearts:
            set(cr, kRed);
            heart(cr, cx, cy, 2.6);
            break;
        case Eyes::Wink:
            if (right) {
                cairo_arc(cr, cx, cy + 1.5, 3, kPi * 1.15, kPi * 1.85);
                stroke(cr, 1.8);
            } else {
                cairo_arc(cr, cx, cy, 2.2, 0, 2 * kPi);
                cairo_fill(cr);
            }
            break;
        case Eyes::Sad:
            // The reverse of the happy eye: these angles pass through the bottom of the circle, so
            // the curve sags to cy + 1.5.
            cairo_arc(cr, cx, cy - 1.5, 3, kPi * 0.15, kPi * 0.85);
            stroke(cr, 1.8);
            break;
        case Eyes::Spirals:
            // Two turns in short straight steps, the radius growing with the angle from 0.3 to
            // about 3.4. The test against 0 is exact because a starts there and only grows, so
            // just the first point opens the path.
            for (double a = 0; a < 4 * kPi; a += 0.2) {
                double r = 0.3 + a * 0.25;
                if (a == 0)
                    cairo_move_to(cr, cx + r, cy);
                else
                    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            }
            stroke(cr, 1);
            break;
        case Eyes::Stars:
            set(cr, {0.95, 0.45, 0.05});
            star(cr, cx, cy, 3.6);
            break;
    }
}

void mouth(cairo_t* cr, Mouth kind) {
    set(cr, kInk);
    // The shapes are placed around this point, on the face's vertical middle line at x = 16 and
    // below the eyes at y = 13.
    const double cx = 16, cy = 21.5;
    switch (kind) {
        case Mouth::Smile:
            cairo_arc(cr, cx, cy - 4, 6, kPi * 0.2, kPi * 0.8);
            stroke(cr, 1.8);
            break;
        case Mouth::Grin:
            cairo_move_to(cr, cx - 7, cy - 2);
            // The negative arc runs from pi to 0 through the bottom, giving a half disc with its
            // flat side up, from y = 19.5 down to 26.5. A plain cairo_arc with these angles would
            // bulge upwards instead.
            cairo_arc_negative(cr, cx, cy - 2, 7, kPi, 0);
            cairo_close_path(cr);
            cairo_fill(cr);
            set(cr, kRed);
            // When the end angle is smaller, cairo_arc adds a full turn, so this goes from pi to 2
            // pi over the top. The result is a tongue 2.6 high with its flat side at y = 25,
            // inside the open mouth.
            cairo_arc(cr, cx, cy + 3.5, 2.6, kPi, 0);
            cairo_fill(cr);
            break;
        case Mouth::Flat:
            cairo_move_to(cr, cx - 4.5, cy);
            cairo_line_to(cr, cx + 4.5, cy);
            stroke(cr, 1.8);
            break;
        case Mouth::Frown:
            cairo_arc(cr, cx, cy + 5, 6, kPi * 1.2, kPi * 1.8);
            stroke(cr, 1.8);
            break;
        case Mouth::Open:
            // A unit circle stretched to an ellipse 5.2 wide and 6.8 high. The path keeps its
            // shape after the restore, and the restore must come before extras() draws, or its
            // marks would be stretched and shifted too.
            cairo_save(cr);
            cairo_translate(cr, cx, cy + 1);
            cairo_scale(cr, 2.6, 3.4);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            cairo_fill(cr);
            break;
        case Mouth::Wavy:
            cairo_move_to(cr, cx - 6, cy);
            // Four humps, each 3 wide and ending back on the line, bend up and down in turn.
            // Starting at cx - 6, they end at cx + 6, which keeps the mouth centred.
            for (int i = 0; i < 4; ++i) cairo_rel_curve_to(cr, 1, i % 2 ? 2.5 : -2.5, 2, i % 2 ? 2.5 : -2.5, 3, 0);
            stroke(cr, 1.5);
            break;
        case Mouth::Tongue:
            cairo_arc(cr, cx, cy - 3, 5.5, kPi * 0.15, kPi * 0.85);
            stroke(cr, 1.8);
            set(cr, kRed);
            // The lower half of a disc, its flat side at y = 23.8. That is where the smile passes
            // at this x: 18.5 + sqrt(5.5² - 1.5²) is about 23.8, so the tongue hangs from the lip.
            cairo_arc(cr, cx + 1.5, cy + 2.3, 2.4, 0, kPi);
            cairo_fill(cr);
            break;
        case Mouth::Kiss:
            cairo_move_to(cr, cx - 1, cy - 3);
            cairo_curve_to(cr, cx + 3, cy - 2.5, cx + 3, cy - 0.5, cx, cy);
            cairo_curve_to(cr, cx + 3, cy + 0.5, cx + 3, cy + 2.5, cx - 1, cy + 3);
            stroke(cr, 1.6);
            set(cr, kRed);
            heart(cr, cx + 9, cy - 2, 1.8);
            break;
        case Mouth::Teeth:
            set(cr, kWhite);
            cairo_rectangle(cr, cx - 6.5, cy - 2.5, 13, 5);
            cairo_fill_preserve(cr);
            set(cr, kInk);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 6.5, cy);
            cairo_line_to(cr, cx + 6.5, cy);
            // Uprights at -3.2, 0 and 3.2 from the middle, with the level line above, split the
            // white box into two rows of four teeth. They are stroked together, thinner than the
            // frame.
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, cx + i * 3.2, cy - 2.5);
                cairo_line_to(cr, cx + i * 3.2, cy + 2.5);
            }
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            break;
        case Mouth::Smirk:
            cairo_move_to(cr, cx - 4, cy + 1);
            cairo_curve_to(cr, cx, cy + 1.5, cx + 3, cy, cx + 5, cy - 2.5);
            stroke(cr, 1.8);
            break;
    }
}

// Separate tests rather than a switch, since a face may carry several marks. Each mark has a fixed
// place in the 32-point box and sets its own colour; later ones paint over earlier ones. Sweat,
// Anger, Sleepy, Question and Arrow share the upper right corner and would overlap if joined, so
// the table joins only Brows with another mark.
void extras(cairo_t* cr, unsigned what) {
    if (what & Blush) {
        set(cr, kBlush, 0.8);
        for (double x : {7.5, 24.5}) {
            cairo_arc(cr, x, 19, 2.6, 0, 2 * kPi);
            cairo_fill(cr);
        }
    }
    if (what & Tear) {
        set(cr, kTear);
        cairo_move_to(cr, 10, 15);
        cairo_curve_to(cr, 7, 20, 8.5, 23, 10, 23);
        cairo_curve_to(cr, 11.5, 23, 13, 20, 10, 15);
        cairo_fill(cr);
    }
    if (what & Sweat) {
        set(cr, kTear);
        cairo_move_to(cr, 26, 4);
        cairo_curve_to(cr, 22.5, 9, 24, 12, 26, 12);
        cairo_curve_to(cr, 28, 12, 29.5, 9, 26, 4);
        cairo_fill(cr);
    }
    if (what & Brows) {
        set(cr, kInk);
        // The inner ends lie 2 points lower than the outer ones, which gives the frowning slant.
        // The two strokes mirror each other about x = 16.
        cairo_move_to(cr, 7.5, 8.5);
        cairo_line_to(cr, 13, 10.5);
        cairo_move_to(cr, 24.5, 8.5);
        cairo_line_to(cr, 19, 10.5);
        stroke(cr, 1.6);
    }
    if (what & Anger) {
        set(cr, kRed);
        for (int i = 0; i < 4; ++i) {
            // Four spokes on the diagonals around (26, 6), running from 1.2 to 4 points out, so
            // the middle stays open.
            double a = kPi / 4 + i * kPi / 2;
            cairo_move_to(cr, 26 + 1.2 * std::cos(a), 6 + 1.2 * std::sin(a));
            cairo_line_to(cr, 26 + 4 * std::cos(a), 6 + 4 * std::sin(a));
        }
        stroke(cr, 1.6);
    }
    if (what & Sleepy) text(cr, "z", 9, true, 27, 9, {0.25, 0.45, 0.85});
    if (what & Nosebleed) {
        set(cr, kRed);
        cairo_move_to(cr, 14.5, 17);
        cairo_line_to(cr, 14, 23);
        cairo_move_to(cr, 17.5, 17);
        cairo_line_to(cr, 18, 22);
        stroke(cr, 1.4);
    }
    if (what & Question) text(cr, "?", 11, true, 27, 10, {0.25, 0.45, 0.85});
    // Thumb and Hand share the palm and differ only in what rises from it. If both bits were set,
    // the thumb would win and no fingers would be drawn.
    if (what & (Thumb | Hand)) {
        set(cr, {1.0, 0.72, 0.35});
        roundedRect(cr, 23, 20, 8, 9, 2);
        cairo_fill(cr);
        set(cr, kSkinEdge);
        // The fill has cleared the path, so the rectangle is built again for its outline.
        roundedRect(cr, 23, 20, 8, 9, 2);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        if (what & Thumb) {
            set(cr, {1.0, 0.72, 0.35});
            roundedRect(cr, 24, 14, 3.2, 7, 1.6);
            cairo_fill(cr);
        } else
            for (int i = 0; i < 3; ++i) {
                // Fingers start at x = 23.5, 26 and 28.5, and the last ends at 30.7, within the
                // palm's right edge at 31. They reach down to y = 21, one point into the palm, so
                // they cover its outline there and look joined to it.
                roundedRect(cr, 23.5 + i * 2.5, 16, 2.2, 5, 1.1);
                set(cr, {1.0, 0.72, 0.35});
                cairo_fill(cr);
            }
    }
    if (what & Arrow) {
        set(cr, {0.20, 0.70, 0.30});
        cairo_move_to(cr, 27, 2);
        cairo_line_to(cr, 31, 7);
        cairo_line_to(cr, 28.5, 7);
        cairo_line_to(cr, 28.5, 12);
        cairo_line_to(cr, 25.5, 12);
        cairo_line_to(cr, 25.5, 7);
        cairo_line_to(cr, 23, 7);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void face(cairo_t* cr, double w, double h, const Face& f) {
    // Everything after this is measured in a 32-point box, so the scale must come first. For a
    // 16-point picture the factor is 0.5, which halves line widths as well: the 1.4 rim becomes
    // 0.7. The head is painted before the features because it would otherwise cover them.
    cairo_scale(cr, w / 32, h / 32);
    set(cr, f.skin);
    cairo_arc(cr, 16, 16, 14, 0, 2 * kPi);
    cairo_fill_preserve(cr);
    set(cr, kSkinEdge);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    eye(cr, f.eyes, 11, 13, false);
    eye(cr, f.eyes, 21, 13, true);
    mouth(cr, f.mouth);
    extras(cr, f.extras);
}

}  // namespace

void drawCommentPictures() {
    for (const Face& f : kFaces) {
        // Capturing by reference is fine here, as the table's entries last as long as the program.
        picture(f.name, 32, 32, [&f](cairo_t* cr, double w, double h) { face(cr, w, h, f); });
        // The comment text draws it 13 × 14 points; 16 points at scale 2 keep it sharp.
        picture(std::string("x_") + f.name, 16, 16, [&f](cairo_t* cr, double w, double h) { face(cr, w, h, f); });
    }
    // The keyboard's background: a quiet light grid tile.
    picture("player_bg", 8, 8, [](cairo_t* cr, double w, double h) {
        set(cr, {0.93, 0.94, 0.95});
        cairo_paint(cr);
        set(cr, {0.89, 0.90, 0.91});
        // Lines run along the top and left edges only. When the tile repeats, the next tile
        // supplies the right and bottom lines; a full frame would double them to 1 point.
        cairo_rectangle(cr, 0, 0, w, 0.5);
        cairo_rectangle(cr, 0, 0, 0.5, h);
        cairo_fill(cr);
    });
    // The row's card: plain white, so its end under the name line does not show as an edge.
    picture("home_list_bg_normal", 5, 5, [](cairo_t* cr, double, double) {
        set(cr, kWhite);
        cairo_paint(cr);
    });
    picture("comment_line", 4, 1, [](cairo_t* cr, double, double) {
        set(cr, {0.90, 0.91, 0.92});
        cairo_paint(cr);
    });
    picture("comment_reply_icon", 16, 16, [](cairo_t* cr, double, double) {
        set(cr, {0.12, 0.56, 0.84});
        roundedRect(cr, 1.5, 2, 13, 9.5, 2.5);
        // The tail is a second, open line that starts and ends on the bubble's bottom edge, y = 2
        // + 9.5 = 11.5. Bubble and tail are stroked together, and the round join softens the tip.
        cairo_move_to(cr, 4.5, 11.5);
        cairo_line_to(cr, 4, 15);
        cairo_line_to(cr, 8, 11.5);
        cairo_set_line_width(cr, 1.4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    });
    // Origin marks: the service's colour with its first letter.
    struct Mark {
        const char* name;
        Rgb colour;
        const char* letter;
    };
    // The marks live in this braced list until the loop ends, so the reference captured below is
    // good only while the loop runs.
    for (const Mark& m : {Mark{"ic_sina_comment", {0.90, 0.16, 0.16}, "S"}, Mark{"ic_moxtel", {0.16, 0.70, 0.38}, "M"},
                          Mark{"ic_tencent", {0.10, 0.52, 0.90}, "Q"}})
        picture(m.name, 12, 12, [&m](cairo_t* cr, double w, double h) {
            set(cr, m.colour);
            // The radius is half the width, so the disc touches the picture's edges; a rim stroked
            // on it would be cut off.
            cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * kPi);
            cairo_fill(cr);
            text(cr, m.letter, 8.5, true, w / 2, h / 2 + 3, kWhite);
        });
}

}  // namespace icons
