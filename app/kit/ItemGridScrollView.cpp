/*
 * Keeps views alive for just the items near the visible part of a large grid. Setting new items,
 * changing the frame and scrolling all end in showItemsInRange, which turns the visible bounds
 * into a range of rows and columns and then into a set of item indexes. It compares that set with
 * made_, drops the views that fell out and asks the maker for the ones that are missing.
 */
#include "app/kit/ItemGridScrollView.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tavo {

using platform::Rect;

namespace {

// Lines (rows or columns) of `count` whose span [start + k × step, start + k × step + size]
// meets [low, high]: the first and one past the last; all of them when the step is 0.
std::pair<std::size_t, std::size_t> linesMeeting(double low, double high, double start, double step, double size,
                                                 std::size_t count) {
    // With start 0, step 100, size 90 and the range -480 to 960, first is floor(-5.7) = -6,
    // clamped to 0, and the end is ceil(9.6) + 1 = 11. Rounding outward may take in a line just
    // outside the range but drops none that meets it.
    if (count == 0) return {0, 0};
    if (step <= 0) return {0, count};
    const double first = std::floor((low - start - size) / step);
    const double last = std::ceil((high - start) / step);
    const auto clamp = [count](double k) {
        // Clamped while still a double: converting a negative value to size_t is undefined. A
        // range wholly past the last line gives count twice, so it is empty.
        return static_cast<std::size_t>(std::clamp(k, 0.0, static_cast<double>(count)));
    };
    return {clamp(first), clamp(last + 1)};
}

}  // namespace

// With 3 columns, item 7 sits in column 7 % 3 = 1 and row 7 / 3 = 2. A column count of 0 is taken
// as 1, which keeps the division valid.
Rect ItemGrid::frameOf(std::size_t index) const {
    const std::size_t perRow = std::max<std::size_t>(columns, 1);
    return {first.x + step.width * static_cast<double>(index % perRow),
            first.y + step.height * static_cast<double>(index / perRow), item.width, item.height};
}

void ItemGridScrollView::setItems(std::size_t count, const ItemGrid& grid, ItemMaker make) {
    // Views are dropped even for indexes that stay in range, since they came from the earlier
    // maker. With an empty new maker the view is left without items.
    for (auto& [index, view] : made_) view->removeFromSuperview();
    made_.clear();
    count_ = count;
    grid_ = grid;
    make_ = std::move(make);
    showItemsInRange();
}

std::shared_ptr<platform::View> ItemGridScrollView::itemView(std::size_t index) const {
    auto found = made_.find(index);
    return found == made_.end() ? nullptr : found->second;
}

void ItemGridScrollView::setFrame(const Rect& frame) {
    // The base class goes first so that bounds() already has the new size when the range is worked
    // out.
    ScrollView::setFrame(frame);
    showItemsInRange();
}

void ItemGridScrollView::didScroll() { showItemsInRange(); }

void ItemGridScrollView::showItemsInRange() {
    if (!make_) return;
    // What shows, and one view's size of it on every side.
    const Rect shown = bounds();
    // A view 480 tall scrolled to 1000 covers 520 to 1960 here.
    const double lowX = shown.x() - shown.width(), highX = shown.maxX() + shown.width();
    const double lowY = shown.y() - shown.height(), highY = shown.maxY() + shown.height();
    const std::size_t columns = std::max<std::size_t>(grid_.columns, 1);
    // Rounds up so that a partly filled last row counts: 10 items in 3 columns make 4 rows. The
    // index test below then drops the empty places 10 and 11.
    const std::size_t rows = (count_ + columns - 1) / columns;
    const auto [firstRow, endRow] =
        linesMeeting(lowY, highY, grid_.first.y, grid_.step.height, grid_.item.height, rows);
    const auto [firstColumn, endColumn] =
        linesMeeting(lowX, highX, grid_.first.x, grid_.step.width, grid_.item.width, columns);

    std::set<std::size_t> wanted;
    for (std::size_t row = firstRow; row < endRow; ++row)
        for (std::size_t column = firstColumn; column < endColumn; ++column)
            if (std::size_t index = row * columns + column; index < count_) wanted.insert(index);

    for (auto it = made_.begin(); it != made_.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        // Erasing the entry gives up just this map's reference, so the view has to leave its
        // superview as well.
        it->second->removeFromSuperview();
        it = made_.erase(it);
    }
    for (std::size_t index : wanted) {
        if (made_.contains(index)) continue;
        auto view = make_(index, grid_.frameOf(index));
        // A null view is not recorded, so the maker is asked again for that index on the next pass
        // while it is in range.
        if (!view) continue;
        addSubview(view);
        made_.emplace(index, std::move(view));
    }
}

}  // namespace tavo
