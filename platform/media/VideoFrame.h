#pragma once
// One decoded picture handed from the decoder to whoever draws it.
//
// Pixels are premultiplied BGRA in memory order, 4 bytes a pixel: the layout of cairo's
// ARGB32 on a little-endian machine, so the renderer wraps them without converting. The
// buffer is shared and never written after the frame is handed over, so copies are cheap
// and any thread may read them.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct VideoFrame {
    int width = 0;
    int height = 0;
    int stride = 0;               // bytes from one row to the next
    double presentationTime = 0;  // seconds on the item's timeline
    std::shared_ptr<const std::vector<std::uint8_t>> buffer;

    bool empty() const { return !buffer || width <= 0 || height <= 0; }
    const std::uint8_t* pixels() const { return buffer ? buffer->data() : nullptr; }
};

}  // namespace platform
