#pragma once
// JPEG files of cairo image surfaces, written by libjpeg-turbo. JPEG has no alpha: the
// premultiplied colour is written as it is, which is the colour over black, so clear
// areas come out black, as on the phone. Above quality 90 the colour keeps its full
// resolution; at 90 and below it is halved both ways, as usual.

#include <cairo.h>

#include "platform/foundation/Value.h"

namespace platform {

class JpegEncoder {
public:
    // `quality` 1 to 100. Empty for a surface that is not ARGB32 or RGB24, or unusable.
    static Bytes encode(cairo_surface_t* surface, int quality);
};

}  // namespace platform
