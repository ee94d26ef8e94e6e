// Pictures of the players: the progress sliders' tracks, buffered bars and thumbs.

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr Rgb kTrackRest{0.30, 0.31, 0.33};
constexpr Rgb kBuffered{0.72, 0.74, 0.77};

// A flat band: the slider stretches it along the track.
void band(const char* name, double h, Rgb color, double alpha = 1) {
    picture(name, 8, h, [color, alpha](cairo_t* cr, double w, double h) {
        set(cr, color, alpha);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    });
}

// A white disc with a soft shadow and a brand-coloured core.
void thumb(const char* name, double size, double core) {
    picture(name, size, size, [core](cairo_t* cr, double w, double h) {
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

}  // namespace

void drawPlaybackPictures() {
    // The embedded player's slider: a 4-point track over the dark bottom panel.
    band("video_progressebar_bg", 4, kTrackRest, 0.9);
    band("video_progressebar_now", 4, kBrand);
    band("video_progressebar_buffer", 4, kBuffered, 0.8);
    thumb("video_progressebar_btn", 20, 3.5);
    // The full-screen slider: a thinner track; its maximum track is "slider_slelect".
    band("slider_slelect", 2, kTrackRest, 0.9);
    band("slider_normal", 2, kBrand);
    band("slider_cache", 2, kBuffered, 0.8);
    thumb("volume_btn", 22, 4);
}

}  // namespace icons
