#pragma once
// One generated picture of the sample site: where it goes and what it shows.

#include <string>

namespace server {

struct PictureSpec {
    enum class Kind { Tile, Banner, Launch, Icon, IconPressed, Avatar };

    Kind kind = Kind::Tile;
    std::string path;  // below the data folder's "pictures" folder; ".png" or ".jpg"
    int width = 0;
    int height = 0;
    int hue = 0;          // 0..359, the picture's colour
    std::string title;    // drawn on it
    std::string caption;  // smaller second line
};

}  // namespace server
