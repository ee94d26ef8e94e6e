#pragma once
// One generated picture of the sample site: where it goes and what it shows.

#include <string>

namespace server {

struct PictureSpec {
    // Tiles and banners stand for a video's, album's or topic's own picture: the client
    // draws their titles and badges over and beside them, so they carry no words. A titled
    // banner is a topic's wide picture, which the topic list's smaller rows show without a
    // title of their own: its title is part of its artwork. An app icon carries its title's
    // first letter.
    enum class Kind { Tile, Banner, TitledBanner, AppIcon, Launch, Icon, IconPressed, Avatar };

    Kind kind = Kind::Tile;
    std::string path;  // below the data folder's "pictures" folder; ".png" or ".jpg"
    int width = 0;
    int height = 0;
    int hue = 0;          // 0..359, the picture's colour
    std::string title;    // drawn on it, where its kind carries words
    std::string caption;  // smaller second line
};

}  // namespace server
