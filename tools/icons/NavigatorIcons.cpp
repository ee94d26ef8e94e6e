// Pictures of the channel navigator (one round icon per channel, at rest and selected)
// and the placeholder of the home banner's pages.

#include <array>
#include <string>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

struct ChannelIcon {
    const char* name;   // between "navigator_ic_" and "_normal" / "_pressed"
    const char* glyph;  // the character the icon shows
};

constexpr std::array<ChannelIcon, 14> kChannelIcons{{
    {"home", "首"},
    {"logo", "T"},
    {"entertainment", "娱"},
    {"funny", "笑"},
    {"heat", "热"},
    {"music", "音"},
    {"original", "原"},
    {"game", "游"},
    {"tv", "剧"},
    {"movie", "影"},
    {"shows", "综"},
    {"cartoon", "漫"},
    {"popularity", "人"},
    {"new", "新"},
}};

// The grid is dark (45, 45, 45): at rest a grey ring, selected a filled brand disc.
void channelIcon(const ChannelIcon& icon, bool pressed) {
    std::string name = std::string("navigator_ic_") + icon.name + (pressed ? "_pressed" : "_normal");
    picture(name, 41, 41, [&icon, pressed](cairo_t* cr, double w, double h) {
        double cx = w / 2, cy = h / 2, r = 18.5;
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        if (pressed) {
            set(cr, kBrand);
            cairo_fill(cr);
        } else {
            set(cr, kIdle);
            cairo_set_line_width(cr, kStroke);
            cairo_stroke(cr);
        }
        text(cr, icon.glyph, 17, true, cx, cy + 6.5, pressed ? kWhite : Rgb{0.78, 0.79, 0.82});
    });
}

// Shown on a banner page until its picture arrives, and when it never does.
void bannerPlaceholder() {
    picture("pic_home", 320, 201, [](cairo_t* cr, double w, double h) {
        verticalGradient(cr, w, h, {0.93, 0.94, 0.95}, {0.84, 0.86, 0.88});
        playMark(cr, w / 2, h * 0.42, 26, kLine, kWhite);
        text(cr, "Tavo视频", 16, true, w / 2, h * 0.42 + 52, kIdle);
    });
}

}  // namespace

void drawNavigatorPictures() {
    for (const ChannelIcon& icon : kChannelIcons) {
        channelIcon(icon, false);
        channelIcon(icon, true);
    }
    bannerPlaceholder();
}

}  // namespace icons
