/*
 * Averages a decoder's rows down to the surface's size, or lets them through untouched when the
 * sizes agree. The constructor counts how many source columns and rows fall in each surface column
 * and row. For each source row the decoder fills the memory `row` gives, then calls `rowWritten`,
 * which adds it to the sums of its surface row; the last one due triggers the division and the
 * write.
 */
#include "platform/graphics/PictureRows.h"

#include <algorithm>

namespace platform {
namespace {

// The surface index a source index falls in: `target` of them over `source`.
int sharedIndex(int index, int source, int target) { return int(std::int64_t(index) * target / source); }

}  // namespace

PictureRows::PictureRows(PixelSize source, DecodedSurface& surface, int rowsAtOnce)
    : source_(source), surface_(surface), rowsAtOnce_(std::max(rowsAtOnce, 1)) {
    // Returning here leaves `scratch_` empty, which is how the other methods know that nothing is
    // averaged.
    if (source.width == surface.width() && source.height == surface.height()) return;
    scratch_.resize(std::size_t(source.width) * std::size_t(rowsAtOnce_));
    columnOf_.resize(std::size_t(source.width));
    columnShare_.assign(std::size_t(surface.width()), 0);
    for (int x = 0; x < source.width; ++x) {
        // Five columns over two surface columns map to 0, 0, 0, 1, 1, so the shares are 3 and 2:
        // the divisor can differ between neighbours.
        columnOf_[std::size_t(x)] = sharedIndex(x, source.width, surface.width());
        ++columnShare_[std::size_t(columnOf_[std::size_t(x)])];
    }
    rowShare_.assign(std::size_t(surface.height()), 0);
    for (int y = 0; y < source.height; ++y) ++rowShare_[std::size_t(sharedIndex(y, source.height, surface.height()))];
    rowsLeft_ = rowShare_;
    sums_.resize(std::size_t(surface.height()));
}

std::uint32_t* PictureRows::row(int y) {
    if (!shrinks()) return surface_.pixels(y);
    // Rows `y` and `y + rowsAtOnce_` share a slot, so a row must be handed back before the later
    // one is filled.
    return scratch_.data() + std::size_t(y % rowsAtOnce_) * std::size_t(source_.width);
}

void PictureRows::rowWritten(int y) {
    if (!shrinks()) return;
    const int target = sharedIndex(y, source_.height, surface_.height());
    std::vector<std::uint64_t>& sums = sums_[std::size_t(target)];
    // Sums exist only from a surface row's first source row to its last, so rows coming in order
    // keep one set alive at a time.
    if (sums.empty()) sums.assign(std::size_t(surface_.width()) * 4, 0);
    const std::uint32_t* pixels = row(y);
    for (int x = 0; x < source_.width; ++x) {
        const std::uint32_t pixel = pixels[x];
        std::uint64_t* sum = &sums[std::size_t(columnOf_[std::size_t(x)]) * 4];
        sum[0] += pixel >> 24;
        sum[1] += (pixel >> 16) & 0xFF;
        sum[2] += (pixel >> 8) & 0xFF;
        sum[3] += pixel & 0xFF;
    }
    if (--rowsLeft_[std::size_t(target)] == 0) writeSurfaceRow(target);
}

// Premultiplied samples average to the premultiplied average, so edges stay clean.
void PictureRows::writeSurfaceRow(int y) {
    std::vector<std::uint64_t>& sums = sums_[std::size_t(y)];
    std::uint32_t* pixels = surface_.pixels(y);
    for (int x = 0; x < surface_.width(); ++x) {
        // Neither share is 0 as long as the source is at least the surface's size, so the division
        // below has a divisor.
        const std::uint64_t count =
            std::uint64_t(columnShare_[std::size_t(x)]) * std::uint64_t(rowShare_[std::size_t(y)]);
        const std::uint64_t* sum = &sums[std::size_t(x) * 4];
        // Half the count is added to round to nearest: a total of 100 over 6 pixels gives 103 / 6
        // = 17.
        auto average = [count](std::uint64_t total) { return std::uint32_t((total + count / 2) / count); };
        pixels[x] = (average(sum[0]) << 24) | (average(sum[1]) << 16) | (average(sum[2]) << 8) | average(sum[3]);
    }
    // The swap releases the memory, which `clear` would keep, and leaves the entry empty.
    std::vector<std::uint64_t>().swap(sums);
}

}  // namespace platform
