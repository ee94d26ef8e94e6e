// Pictures of the players: the progress sliders' tracks, buffered bars and thumbs; the
// embedded player's panels, buttons, loading and end screens, seek bubble and overlays;
// the video page's tool bar.

#include <string>
#include <utility>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

// The groove under the played and buffered parts; both of its uses draw it at alpha 0.9.
constexpr Rgb kTrackRest{0.30, 0.31, 0.33};
constexpr Rgb kBuffered{0.85, 0.87, 0.90};

// A flat band: the slider stretches it along the track.
void band(const char* name, double h, Rgb color, double alpha = 1) {
    // Nothing varies along x, so the width of 8 carries no shape and stretching sideways changes
    // nothing; only `h` is seen.
    picture(name, 8, h, [color, alpha](cairo_t* cr, double w, double h) {
        set(cr, color, alpha);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    });
}

// A white disc with a soft shadow and a brand-coloured core.
void thumb(const char* name, double size, double core) {
    picture(name, size, size, [core](cairo_t* cr, double w, double h) {
        // The margin of 1.5 leaves room for the shadow. At size 20 the disc has radius 8.5 and the
        // shadow 9.1, set 0.8 lower: it reaches 9.9 below the centre, just inside the edge, and
        // only 8.3 above, where the disc hides it.
        double r = w / 2 - 1.5;
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_arc(cr, w / 2, h / 2 + 0.8, r + 0.6, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kWhite);
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kBrand);
        cairo_arc(cr, w / 2, h / 2, core, 0, 2 * kPi);
        cairo_fill(cr);
    });
}

// Black to clear (or the reverse) behind a panel, so its controls read over any picture.
void shade(const char* name, double w, double h, bool darkTop) {
    picture(name, w, h, [darkTop](cairo_t* cr, double w, double h) {
        // Both stops are black and only alpha changes, so the fade adds no tint. The clear end
        // must face the middle of the picture: the bottom for a top panel, the top for a bottom
        // one.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, darkTop ? 0.75 : 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, darkTop ? 0 : 0.8);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
}

// The two looks of a glyph button: white at rest, brand-coloured while pressed.
void glyphButton(const std::string& stem, double w, double h, void (*glyph)(cairo_t*, double, double)) {
    // The colour is set before the glyph runs, so a glyph must draw with the current source and
    // not pick its own. `c = color` copies the binding under a new name, since structured bindings
    // can't be captured directly before C++20.
    for (auto [look, color] : {std::pair{"normal", kWhite}, std::pair{"pressed", kBrand}})
        picture(stem + look, w, h, [glyph, c = color](cairo_t* cr, double w, double h) {
            set(cr, c);
            glyph(cr, w / 2, h / 2);
        });
}

void triangle(cairo_t* cr, double cx, double cy) {
    // Reaches 5 left and 7 right, because a triangle centred by its box looks shifted to the left.
    cairo_move_to(cr, cx - 5, cy - 7);
    cairo_line_to(cr, cx + 7, cy);
    cairo_line_to(cr, cx - 5, cy + 7);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void bars(cairo_t* cr, double cx, double cy) {
    // Spans 12 × 14 like `triangle`, so the button keeps its weight when play and pause swap. Each
    // `roundedRect` starts its own sub-path, so one fill paints both bars without joining them.
    roundedRect(cr, cx - 6, cy - 7, 4, 14, 1);
    roundedRect(cr, cx + 2, cy - 7, 4, 14, 1);
    cairo_fill(cr);
}

void expand(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, kStroke);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // The signs mirror one L-shaped corner into all four. With sx 1 and sy −1 it runs (8,
            // −3), (8, −8), (3, −8) from the centre, leaving a gap of 6 in each side.
            cairo_move_to(cr, cx + sx * 8, cy + sy * 3);
            cairo_line_to(cr, cx + sx * 8, cy + sy * 8);
            cairo_line_to(cr, cx + sx * 3, cy + sy * 8);
            cairo_stroke(cr);
        }
}

void cross(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, kStroke);
    cairo_move_to(cr, cx - 6, cy - 6);
    cairo_line_to(cr, cx + 6, cy + 6);
    cairo_move_to(cr, cx + 6, cy - 6);
    cairo_line_to(cr, cx - 6, cy + 6);
    cairo_stroke(cr);
}

// Two chevrons pointing left (dir −1) or right (dir 1).
void chevrons(const char* name, int dir, Rgb color) {
    picture(name, 20, 20, [dir, color](cairo_t* cr, double w, double h) {
        set(cr, color);
        cairo_set_line_width(cr, 2.4);
        for (double shift : {-4.0, 3.0}) {
            // Multiplying every x offset by `dir` mirrors the pair. For dir 1 the chevrons span x
            // 2 to 9 and 9 to 16; for dir −1 they span 18 to 11 and 11 to 4.
            double x = w / 2 + dir * shift;
            cairo_move_to(cr, x - dir * 4, h / 2 - 6);
            cairo_line_to(cr, x + dir * 3, h / 2);
            cairo_line_to(cr, x - dir * 4, h / 2 + 6);
            cairo_stroke(cr);
        }
    });
}

void backdrop(const char* name, double h) {
    picture(name, 320, h, [](cairo_t* cr, double w, double h) {
        // Near black where the loading bar's black mask lies, so the mask does not show.
        verticalGradient(cr, w, h, {0.08, 0.09, 0.11}, {0, 0, 0});
        set(cr, kBrand, 0.08);
        // Measured from the bottom, so a taller picture gains its extra room above the glow: the
        // centre is at y 85 for height 180 and at y 105 for 200.
        cairo_arc(cr, w / 2, h - 95, 42, 0, 2 * kPi);
        cairo_fill(cr);
    });
}

void pill(const char* name, double w, double h, Rgb color, double alpha) {
    picture(name, w, h, [color, alpha](cairo_t* cr, double w, double h) {
        set(cr, color, alpha);
        // A radius of half the height turns the ends into semicircles, which needs `w` to be at
        // least `h`. A 48 × 22 pill keeps 26 points of straight edge.
        roundedRect(cr, 0, 0, w, h, h / 2);
        cairo_fill(cr);
    });
}

void toolbarGlyphs() {
    struct Tool {
        const char* stem;
        void (*glyph)(cairo_t*, double, double);
    };
    // The glyphs are lambdas without captures, because only those convert to the plain function
    // pointer in `Tool`. Each sets its own line width and leaves the colour to the loop below.
    const Tool tools[] = {
        {"toolbar_ic_back_",
         [](cairo_t* cr, double cx, double cy) {
             cairo_set_line_width(cr, 2.4);
             cairo_move_to(cr, cx + 3, cy - 8);
             cairo_line_to(cr, cx - 5, cy);
             cairo_line_to(cr, cx + 3, cy + 8);
             cairo_stroke(cr);
         }},
        {"toolbar_ic_download_",
         [](cairo_t* cr, double cx, double cy) {
             cairo_set_line_width(cr, kStroke);
             // Shaft, head and tray are separate sub-paths in one stroke; the head's tip must stay
             // at the shaft's end, cy + 3.
             cairo_move_to(cr, cx, cy - 9);
             cairo_line_to(cr, cx, cy + 3);
             cairo_move_to(cr, cx - 5, cy - 2);
             cairo_line_to(cr, cx, cy + 3);
             cairo_line_to(cr, cx + 5, cy - 2);
             cairo_move_to(cr, cx - 9, cy + 4);
             cairo_line_to(cr, cx - 9, cy + 9);
             cairo_line_to(cr, cx + 9, cy + 9);
             cairo_line_to(cr, cx + 9, cy + 4);
             cairo_stroke(cr);
         }},
        {"toolbar_ic_share_",
         [](cairo_t* cr, double cx, double cy) {
             cairo_set_line_width(cr, 1.8);
             cairo_move_to(cr, cx - 6, cy);
             cairo_line_to(cr, cx + 6, cy - 6);
             cairo_move_to(cr, cx - 6, cy);
             cairo_line_to(cr, cx + 6, cy + 6);
             cairo_stroke(cr);
             // The dots come after the lines so that they cover the line ends. The stroke has
             // emptied the path, so no stray line leads into the first dot.
             for (auto [x, y] : {std::pair{-6.0, 0.0}, std::pair{6.0, -6.0}, std::pair{6.0, 6.0}}) {
                 cairo_arc(cr, cx + x, cy + y, 3, 0, 2 * kPi);
                 cairo_fill(cr);
             }
         }},
        {"toolbar_ic_comment_",
         [](cairo_t* cr, double cx, double cy) {
             cairo_set_line_width(cr, kStroke);
             roundedRect(cr, cx - 10, cy - 8, 20, 14, 3);
             cairo_stroke(cr);
             // The tail starts and ends on the bubble's lower edge, cy − 8 + 14 = cy + 6; move
             // both if the body's height changes.
             cairo_move_to(cr, cx - 4, cy + 6);
             cairo_line_to(cr, cx - 6, cy + 10);
             cairo_line_to(cr, cx + 1, cy + 6);
             cairo_stroke(cr);
         }},
    };
    // Here the grey `kPressed` is the resting colour, as white would vanish on the light
    // `toolbar_bg`. Four tools in two looks give eight pictures.
    for (const auto& tool : tools)
        for (auto [look, color] : {std::pair{"normal", kPressed}, std::pair{"pressed", kBrand}})
            picture(std::string(tool.stem) + look, 64, 44,
                    [glyph = tool.glyph, c = color](cairo_t* cr, double w, double h) {
                        set(cr, c);
                        glyph(cr, w / 2, h / 2);
                    });
}

void guideHint(cairo_t* cr, double cx, double cy, const char* words, void (*arrow)(cairo_t*, double, double)) {
    set(cr, kWhite, 0.9);
    // Colour and width are set before the call because the arrow functions set neither. `text`
    // then brings its own colour, at full strength.
    cairo_set_line_width(cr, kStroke);
    arrow(cr, cx, cy);
    text(cr, words, 11, false, cx, cy + 30, kWhite);
}

}  // namespace

// Each picture gets a fresh context, so these calls can be reordered freely, but `folder` must be
// set before the first. The names become file names, odd spellings included, and a repeated name
// would overwrite the earlier file.
void drawPlaybackPictures() {
    // The embedded player's slider: a 4-point track over the dark bottom panel.
    band("video_progressebar_bg", 4, kTrackRest, 0.9);
    band("video_progressebar_now", 4, kBrand);
    band("video_progressebar_buffer", 4, kBuffered, 0.35);
    thumb("video_progressebar_btn", 20, 3.5);
    // The full-screen slider: a thinner track; its maximum track is "slider_slelect".
    band("slider_slelect", 2, kTrackRest, 0.9);
    band("slider_normal", 2, kBrand);
    band("slider_cache", 2, kBuffered, 0.35);
    thumb("volume_btn", 22, 4);

    // The embedded player's panels and buttons.
    shade("play_top_bg", 320, 32, true);
    // The panels are as tall as their buttons: 44 here like the play, pause and full-screen
    // buttons, 32 above like the close button.
    shade("play_bottom_bg", 320, 44, false);
    glyphButton("video_ic_suspend_", 34, 44, triangle);  // paused: the button plays
    glyphButton("video_ic_star_", 34, 44, bars);         // playing: the button pauses
    glyphButton("video_ic_fullscreen_", 42, 44, expand);
    glyphButton("video_ic_close_", 34, 32, cross);
    picture("play_ic_play_big", 60, 60, ringedPlay);
    // The seek bubble's arrows: the drag's direction lights up.
    chevrons("play_ic_reverse_normal", -1, kIdle);
    // Both looks share one shape and differ only in colour, so swapping them moves nothing.
    chevrons("play_ic_reverse_present", -1, kBrand);
    chevrons("play_ic_forward_normal", 1, kIdle);
    chevrons("play_ic_forward_present", 1, kBrand);

    // Loading and the end screen.
    backdrop("buffer_bg_small", 180);
    // 20 points taller than the one above; the glow keeps its distance from the bottom.
    backdrop("buffer_bg_smalliOS7", 200);
    picture("buffer_logo", 84, 29, [](cairo_t* cr, double w, double h) {
        playMark(cr, 12, h / 2, 10, kBrand, kWhite);
        text(cr, "Tavo", 17, true, 52, h / 2 + 6, kWhite);
    });
    band("bufferbar_bg", 2, {0.22, 0.23, 0.26});
    picture("bufferbar_fouse", 58, 2, brandSweep);
    // The end screen's logo shows through the replay button's middle: the arrow sits
    // above it and the word below.
    for (auto [name, ring] : {std::pair{"btn_replay_normal", kWhite}, std::pair{"btn_replay_pressed", kBrand}})
        picture(name, 92, 87, [c = ring](cairo_t* cr, double w, double) {
            set(cr, c);
            cairo_set_line_width(cr, 2.4);
            // Angles run clockwise on screen, so the arc starts at the upper right and sweeps
            // 1.7π, about 306°, to just left of the top. The gap of 54° is what makes it read as a
            // turning arrow.
            cairo_arc(cr, w / 2, 12, 9, -0.25 * kPi, 1.45 * kPi);
            cairo_stroke(cr);
            // The head sits over the arc's start, about 6.4 right of and above its centre; change
            // the start angle and these points together.
            cairo_move_to(cr, w / 2 + 10, 2);
            cairo_line_to(cr, w / 2 + 10, 9);
            cairo_line_to(cr, w / 2 + 3, 8);
            cairo_close_path(cr);
            cairo_fill(cr);
            // The arc ends near y 22 and the 13-point word begins near y 67, which keeps the
            // middle clear.
            text(cr, "重播", 13, true, w / 2, 80, c);
        });
    picture("guide_small", 320, 180, [](cairo_t* cr, double w, double h) {
        set(cr, {0, 0, 0}, 0.78);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        // The three hints stand 100 points apart. Eight characters at size 11 plus a space take
        // about 91, so longer words would run into the next hint.
        guideHint(cr, 60, 72, "左右滑动 调节进度", [](cairo_t* cr, double cx, double cy) {
            cairo_move_to(cr, cx - 22, cy);
            cairo_line_to(cr, cx + 22, cy);
            cairo_stroke(cr);
            for (int dir : {-1, 1}) {
                cairo_move_to(cr, cx + dir * 16, cy - 6);
                cairo_line_to(cr, cx + dir * 22, cy);
                cairo_line_to(cr, cx + dir * 16, cy + 6);
                cairo_stroke(cr);
            }
        });
        guideHint(cr, 160, 72, "上下滑动 调节音量", [](cairo_t* cr, double cx, double cy) {
            // The shaft reaches 18 down and the words' baseline lies 30 below the centre, so a
            // longer arrow would touch them.
            cairo_move_to(cr, cx, cy - 18);
            cairo_line_to(cr, cx, cy + 18);
            cairo_stroke(cr);
            for (int dir : {-1, 1}) {
                cairo_move_to(cr, cx - 6, cy + dir * 12);
                cairo_line_to(cr, cx, cy + dir * 18);
                cairo_line_to(cr, cx + 6, cy + dir * 12);
                cairo_stroke(cr);
            }
        });
        guideHint(cr, 260, 72, "轻点 显示或隐藏", [](cairo_t* cr, double cx, double cy) {
            // The dot must come before the ring. The previous hint's text leaves a current point
            // that this arc joins with a line; a fill gives that line no area, but a stroke would
            // show it.
            cairo_arc(cr, cx, cy, 6, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, 14, 0, 2 * kPi);
            cairo_stroke(cr);
        });
        text(cr, "点击任意处开始观看", 12, true, w / 2, 150, {0.55, 0.80, 1.0});
    });

    // Pre-roll ads and the failure overlay.
    pill("ad_time_bg", 48, 22, {0, 0, 0}, 0.6);
    pill("ad_detail_bg", 84, 24, kBrand, 0.9);
    pill("btn_reload", 80, 30, kBrand, 1);
    picture("play_ic_failed", 40, 40, [](cairo_t* cr, double w, double h) {
        set(cr, kIdle);
        cairo_set_line_width(cr, 2.5);
        cairo_arc(cr, w / 2, h / 2, 17, 0, 2 * kPi);
        cairo_stroke(cr);
        // With its round cap the stem ends near y 24 and the dot starts near y 27, so the two stay
        // apart. These heights are fixed for a 40-point picture.
        cairo_move_to(cr, w / 2, 10);
        cairo_line_to(cr, w / 2, 23);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, 29, 1.8, 0, 2 * kPi);
        cairo_fill(cr);
    });

    // The video page's tool bar.
    picture("toolbar_bg", 320, 44, [](cairo_t* cr, double w, double h) {
        verticalGradient(cr, w, h, kBarTop, kBarBottom);
        set(cr, kLine);
        // Half a point is exactly one pixel at scale 2. The colour is set again beforehand because
        // the gradient is still the source.
        cairo_rectangle(cr, 0, 0, w, 0.5);
        cairo_fill(cr);
    });
    toolbarGlyphs();
}

}  // namespace icons
