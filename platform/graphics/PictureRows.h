#pragma once
// Where a decoder puts a picture's rows. The decoder reads rows of its own size (the
// picture's, or what libjpeg already scaled it to) and the surface has the decoded size
// (PictureFit): rows of the surface's size go straight into it, larger ones are averaged
// into it by area (each source pixel counts once, in the surface pixel it falls in), a row
// at a time, so a picture larger than its place never lies whole in memory. Rows may come
// in any order (an interlaced GIF's do), each exactly once; a surface row is written when
// the last source row falling in it has come.

#include <cstdint>
#include <vector>

#include "platform/graphics/DecodedSurface.h"

namespace platform {

class PictureRows {
public:
    // `rowsAtOnce` rows may be asked for before they are handed back (libjpeg fills several
    // in one call). `source` is at least the surface's size on both sides.
    PictureRows(PixelSize source, DecodedSurface& surface, int rowsAtOnce = 1);
    PictureRows(const PictureRows&) = delete;
    PictureRows& operator=(const PictureRows&) = delete;

    int width() const { return source_.width; }
    int height() const { return source_.height; }
    // Where source row `y` goes: `width()` premultiplied ARGB32 pixels, cairo's words.
    std::uint32_t* row(int y);
    // Source row `y` is in place.
    void rowWritten(int y);

private:
    bool shrinks() const { return !scratch_.empty(); }
    void writeSurfaceRow(int y);

    const PixelSize source_;
    DecodedSurface& surface_;
    const int rowsAtOnce_;
    std::vector<std::uint32_t> scratch_;            // the rows being written, when they are averaged
    std::vector<int> columnOf_;                     // the surface column of each source column
    std::vector<int> columnShare_;                  // source columns in each surface column
    std::vector<int> rowShare_;                     // source rows in each surface row
    std::vector<int> rowsLeft_;                     // source rows still to come for each surface row
    std::vector<std::vector<std::uint64_t>> sums_;  // per surface row being filled: A, R, G, B sums
};

}  // namespace platform
