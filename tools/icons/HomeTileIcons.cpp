// Pictures of the video tiles and the channel video list: the picture placeholders, the
// delete button of edit mode, the stacked-album backing and badge, and the movie switch.

#include <algorithm>

#include "IconKit.h"
#include "IconSets.h"

namespace icons {
namespace {

constexpr Rgb kPlaceholder{0.90, 0.91, 0.92};
constexpr Rgb kAlbumLayer{0.78, 0.80, 0.83};
constexpr Rgb kAlarm{0.92, 0.30, 0.26};

void placeholder(const std::string& name, double w, double h) {
    picture(name, w, h, [](cairo_t* cr, double w, double h) {
        set(cr, kPlaceholder);
        cairo_paint(cr);
        double r = std::min(w, h) * 0.16;
        playMark(cr, w / 2, h / 2, r, kWhite, kLine);
    });
}

// Two sheets peeking out at the right and the bottom of the picture they lie under.
void albumBack(const std::string& name, double w, double h) {
    picture(name, w, h, [](cairo_t* cr, double w, double h) {
        set(cr, kAlbumLayer);
        cairo_rectangle(cr, 3, 3, w - 3, h - 3);
        cairo_fill(cr);
        set(cr, kLine);
        cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
        cairo_fill(cr);
    });
}

void deleteButton(const std::string& name, Rgb fill) {
    picture(name, 30, 30, [fill](cairo_t* cr, double w, double h) {
        set(cr, fill);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * kPi);
        cairo_fill(cr);
        set(cr, kWhite);
        cairo_set_line_width(cr, kStroke * 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        double d = w * 0.2;
        cairo_move_to(cr, w / 2 - d, h / 2 - d);
        cairo_line_to(cr, w / 2 + d, h / 2 + d);
        cairo_move_to(cr, w / 2 + d, h / 2 - d);
        cairo_line_to(cr, w / 2 - d, h / 2 + d);
        cairo_stroke(cr);
    });
}

void sortButton(const std::string& name, bool pressed) {
    picture(name, 95, 25, [pressed](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
        if (pressed) {
            set(cr, kBrand, 0.15);
            cairo_fill_preserve(cr);
        }
        set(cr, pressed ? kBrand : kLine);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

}  // namespace

void drawHomeTilePictures() {
    placeholder("pic_list_horizontal", 147, 96);
    placeholder("pic_list_vertical", 94, 126);
    deleteButton("mine_btn_del_normal", kAlarm);
    deleteButton("mine_btn_del_pressed", {0.70, 0.18, 0.15});
    albumBack("bg_album", 149, 98);
    albumBack("bg_album1", 96, 128);
    // The badge: a folded corner with the word for album.
    picture("tag_album", 32, 32, [](cairo_t* cr, double w, double h) {
        set(cr, kBrand);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, w * 0.68, h * 0.32);
        cairo_rotate(cr, kPi / 4);
        text(cr, "专辑", 8, true, 0, 3, kWhite);
        cairo_restore(cr);
    });
    sortButton("btn_movie_sort_normal", false);
    sortButton("btn_movie_sort_pressed", true);
}

}  // namespace icons
