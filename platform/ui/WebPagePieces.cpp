#include "platform/ui/WebPagePieces.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/Image.h"

namespace platform {

void WebPagePieces::setLook(double width, double contentHeight, double zoom, double scale) {
    if (width == width_ && contentHeight == contentHeight_ && zoom == zoom_ && scale == scale_) return;
    width_ = width;
    contentHeight_ = contentHeight;
    zoom_ = zoom;
    scale_ = scale;
    ++look_;
}

void WebPagePieces::laidOut() { ++look_; }

std::vector<WebPagePieces::Wanted> WebPagePieces::wanted(double visibleTop, double visibleHeight) {
    std::vector<Wanted> wanted;
    if (width_ <= 0 || contentHeight_ <= 0) return wanted;
    const int bandCount = int(std::ceil(contentHeight_ / kPieceHeight));
    const int shownFirst = std::max(0, int(std::floor(visibleTop / kPieceHeight)));
    const int shownLast = std::min(bandCount - 1, int(std::floor((visibleTop + visibleHeight) / kPieceHeight)));
    const int screen = int(std::ceil(visibleHeight / kPieceHeight));
    const int first = std::max(0, shownFirst - screen), last = std::min(bandCount - 1, shownLast + screen);
    // Farther than two screens: dropped.
    for (auto it = bands_.begin(); it != bands_.end();)
        it = it->first < shownFirst - 2 * screen || it->first > shownLast + 2 * screen || it->first >= bandCount
                 ? bands_.erase(it)
                 : std::next(it);
    // The bands to draw, in runs of neighbours.
    for (int index = first; index <= last; ++index) {
        Band& band = bands_[index];
        if (band.look == look_ || band.askedLook == look_) continue;
        band.askedLook = look_;
        // What shows is a run of its own, drawn first: the bands around it come after.
        const bool sameSide =
            (index >= shownFirst && index <= shownLast) == (index - 1 >= shownFirst && index - 1 <= shownLast);
        Wanted* run = wanted.empty() ? nullptr : &wanted.back();
        if (run && run->first + run->count == index && run->count < kMostBandsAtOnce && sameSide)
            ++run->count;
        else
            wanted.push_back({index, 1, look_, {}});
    }
    for (Wanted& run : wanted) run.area = Rect{0, run.first * kPieceHeight, width_, run.count * kPieceHeight};
    // The run with what shows first, then outwards.
    auto distance = [&](const Wanted& run) {
        const int end = run.first + run.count - 1;
        return end < shownFirst ? shownFirst - end : std::max(0, run.first - shownLast);
    };
    std::stable_sort(wanted.begin(), wanted.end(),
                     [&](const Wanted& a, const Wanted& b) { return distance(a) < distance(b); });
    return wanted;
}

void WebPagePieces::arrived(const Wanted& wanted, int index, std::shared_ptr<Image> band) {
    auto found = bands_.find(index);
    // A band dropped meanwhile, or one a newer drawing of has come.
    if (found == bands_.end() || !band || (found->second.image && found->second.look > wanted.look)) return;
    found->second.image = std::move(band);
    found->second.width = wanted.area.width();
    found->second.look = wanted.look;
}

void WebPagePieces::draw(cairo_t* cr, const Rect& clip) const {
    // Each band is clipped to its edge. At a scrolled position between two pixels an
    // antialiased edge would cover the row the bands share half from each side, letting the
    // view's background show through as a line: whole pixels tile.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const auto& [index, band] : bands_) {
        if (!band.image) continue;
        const Rect area{0, index * kPieceHeight, band.width, kPieceHeight};
        if (area.maxY() <= clip.minY() || area.minY() >= clip.maxY()) continue;
        band.image->draw(cr, area);
    }
    cairo_restore(cr);
}

bool WebPagePieces::drawnWhereShown(double visibleTop, double visibleHeight) const {
    if (width_ <= 0 || contentHeight_ <= 0) return true;
    const int bandCount = int(std::ceil(contentHeight_ / kPieceHeight));
    const int shownFirst = std::max(0, int(std::floor(visibleTop / kPieceHeight)));
    const int shownLast = std::min(bandCount - 1, int(std::floor((visibleTop + visibleHeight) / kPieceHeight)));
    for (int index = shownFirst; index <= shownLast; ++index) {
        auto found = bands_.find(index);
        if (found == bands_.end() || !found->second.image || found->second.look != look_) return false;
    }
    return true;
}

}  // namespace platform
