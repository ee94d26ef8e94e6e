#pragma once
// Where the image cache keeps a key's picture: the remote-image loader's folder and file
// naming, so either finds what the other stored.

#include <string>
#include <string_view>

namespace tavo {

class ImageCacheNaming {
public:
    static std::string folder();
    static std::string pathForKey(std::string_view key);
    // 2 for a key whose name carries the retina marker "@2x." before a three-letter
    // extension, else 1 (1 always when the screen reports no scale).
    static double scaleForKey(std::string_view key);
};

}  // namespace tavo
