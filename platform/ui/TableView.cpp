/*
 * Shows a long list while keeping cells only for the rows on screen. computeGeometry asks the data
 * source and delegate for counts and heights and stores them as running offsets in sections_, from
 * which the rect and hit-test lookups answer. Scrolling and layout lead to layoutCells, which
 * recycles cells that left, makes those that arrived and then places the headers. Row and section
 * changes recompute the geometry first and then go through applyChange, which gives the live cells
 * their new paths. The data source must already hold the new contents when such a change is
 * called.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/ui/Label.h"

namespace platform {
namespace {

constexpr double kChangeDuration = 0.3;
constexpr double kGroupedGap = 10;

// The default look of a section title.
std::shared_ptr<View> titleView(const std::string& title, TableViewStyle style, Size size) {
    auto view = make<View>(Rect{{}, size});
    auto label = make<Label>();
    if (style == TableViewStyle::Plain) {
        view->setBackgroundColor(Color::rgb255(247, 247, 247, 0.95));
        label->setFont(Font::boldSystemFont(15));
        label->setTextColor(Color::black());
    } else {
        label->setFont(Font::systemFont(14));
        label->setTextColor(Color::rgb255(109, 109, 114));
    }
    label->setText(title);
    // Plain titles fill the bar; grouped ones sit at its bottom, above the rows.
    double h = std::min(size.height, 22.0);
    // In a 45-point grouped header the label is 22 high and starts at 45 - 22 - 6 = 17, which
    // leaves 6 points below it.
    label->setFrame(
        {15, style == TableViewStyle::Plain ? (size.height - h) / 2 : size.height - h - 6, size.width - 30, h});
    label->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    view->addSubview(label);
    view->setUserInfo(Value(title));
    return view;
}

}  // namespace

double TableViewDelegate::heightForRowAtIndexPath(TableView& table, IndexPath) { return table.rowHeight(); }

// A height of 0 makes layoutHeaders skip the header altogether. In the grouped style an untitled
// section still gets spacing: 35 points above the first section and 10 above later ones.
double TableViewDelegate::heightForHeaderInSection(TableView& table, std::size_t section) {
    auto source = table.dataSource();
    bool titled = source && !source->titleForHeaderInSection(table, section).empty();
    if (table.style() == TableViewStyle::Plain) return titled ? table.sectionHeaderHeight() : 0;
    return titled ? 45 : (section == 0 ? 35 : kGroupedGap);
}

// An untitled grouped footer adds 10 points, so with an untitled header after it the gap between
// two groups is 20.
double TableViewDelegate::heightForFooterInSection(TableView& table, std::size_t section) {
    auto source = table.dataSource();
    bool titled = source && !source->titleForFooterInSection(table, section).empty();
    if (table.style() == TableViewStyle::Plain) return titled ? table.sectionFooterHeight() : 0;
    return titled ? 45 : kGroupedGap;
}

// Lets the row swipe begin only where it would do something, so a sideways swipe over a
// table that edits no rows reaches the swipe recognisers of the views around it.
class TableView::RowSwipeGate : public GestureRecognizerDelegate {
public:
    explicit RowSwipeGate(TableView* owner) : owner_(owner) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        return owner_->swipeHasUse(recognizer.locationInView(owner_));
    }

private:
    TableView* owner_;  // owns this gate
};

TableView::TableView() : TableView(Rect{}) {}

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Plain ? Color::whiteColor() : Color::rgb255(239, 239, 244));
    swipe_ = make<SwipeGestureRecognizer>();
    swipe_->direction = SwipeDirectionLeft | SwipeDirectionRight;
    swipe_->addTarget([this](GestureRecognizer&) { handleSwipe(); });
    swipeGate_ = std::make_shared<RowSwipeGate>(this);
    swipe_->setDelegate(swipeGate_);
}

TableView::~TableView() = default;

void TableView::assembleSubviews() {
    ScrollView::assembleSubviews();
    addGestureRecognizer(swipe_);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Clearing loaded_ puts the queries off until the next layout pass, which calls reloadData, so
    // several setters in a row cost one load.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    tableDelegate_ = delegate;
    // The same object also serves as the scroll view's delegate. An expired one locks to null,
    // which leaves the base with an empty reference.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // Separators don't affect the geometry, so restyling the cells on screen is enough; later
    // cells pick the style up when they are made.
    for (auto& [path, cell] : cells_) prepareShownCell(*cell, path);
}

void TableView::setSeparatorColor(const Color& color) {
    separatorColor_ = color;
    for (auto& [path, cell] : cells_) prepareShownCell(*cell, path);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // The header view's height shifts the top of every section, so a loaded table needs new
    // geometry. Before the first load the layout pass takes care of it.
    if (loaded_) reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (loaded_) reloadData();
}

// ---- geometry

double TableView::contentTop() const { return tableHeaderView_ ? tableHeaderView_->frame().height() : 0; }

// Rebuilds sections_ from nothing, in content coordinates. With a 50-point header view, a 35-point
// section header and three 44-point rows, rowTops is {0, 44, 88, 132} and the rows run from 50 +
// 35 = 85 to 217.
void TableView::computeGeometry() {
    sections_.clear();
    auto source = dataSource();
    auto d = tableDelegate();
    // A default delegate supplies the standard heights when none is set, so both cases go through
    // the same calls.
    TableViewDelegate fallback;
    TableViewDelegate& del = d ? *d : fallback;
    double y = contentTop();
    if (source) {
        std::size_t count = source->numberOfSectionsInTableView(*this);
        sections_.resize(count);
        for (std::size_t s = 0; s < count; ++s) {
            Section& sec = sections_[s];
            sec.top = y;
            sec.headerHeight = del.heightForHeaderInSection(*this, s);
            sec.footerHeight = del.heightForFooterInSection(*this, s);
            std::size_t rows = source->numberOfRowsInSection(*this, s);
            // One entry more than there are rows: the last one holds their total height. A row's
            // height is then the difference of two neighbours, and an empty section still has {0}.
            sec.rowTops.resize(rows + 1);
            sec.rowTops[0] = 0;
            for (std::size_t r = 0; r < rows; ++r)
                sec.rowTops[r + 1] = sec.rowTops[r] + del.heightForRowAtIndexPath(*this, {s, r});
            y += sec.height();
        }
    }
    updateContentSize();
}

// Asks the data source nothing, so layoutSubviews can call it on each pass to fit the header view,
// footer view and content size to a new width.
void TableView::updateContentSize() {
    double y = sections_.empty() ? contentTop() : sections_.back().top + sections_.back().height();
    if (tableHeaderView_) {
        Rect f = tableHeaderView_->frame();
        tableHeaderView_->setFrame({0, 0, bounds().width(), f.height()});
    }
    if (tableFooterView_) {
        Rect f = tableFooterView_->frame();
        tableFooterView_->setFrame({0, y, bounds().width(), f.height()});
        y += f.height();
    }
    setContentSize({bounds().width(), y});
}

// Answers from the last computed geometry and not from the data source, so it keeps the old count
// until the geometry is computed again. A section out of range counts as 0 rows.
std::size_t TableView::numberOfRowsInSection(std::size_t section) const {
    return section < sections_.size() ? sections_[section].rowTops.size() - 1 : 0;
}

Rect TableView::rectForRowAtIndexPath(IndexPath p) const {
    // The row's end offset must exist as well as its top: three rows have four offsets, so row 3
    // fails because 3 + 1 >= 4. A path out of range gives an empty rect.
    if (p.section >= sections_.size() || p.row + 1 >= sections_[p.section].rowTops.size()) return {};
    const Section& s = sections_[p.section];
    double top = s.top + s.headerHeight + s.rowTops[p.row];
    return {0, top, bounds().width(), s.rowTops[p.row + 1] - s.rowTops[p.row]};
}

Rect TableView::rectForSection(std::size_t section) const {
    if (section >= sections_.size()) return {};
    return {0, sections_[section].top, bounds().width(), sections_[section].height()};
}

Rect TableView::rectForHeaderInSection(std::size_t section) const {
    if (section >= sections_.size()) return {};
    return {0, sections_[section].top, bounds().width(), sections_[section].headerHeight};
}

Rect TableView::rectForFooterInSection(std::size_t section) const {
    if (section >= sections_.size()) return {};
    const Section& s = sections_[section];
    return {0, s.top + s.headerHeight + s.rowTops.back(), bounds().width(), s.footerHeight};
}

// Returns 0 for a y above the first section and also for an empty table, so callers must check the
// index against sections_ themselves.
std::size_t TableView::sectionAtY(double y) const {
    // The last section whose top is at or above y.
    auto it = std::upper_bound(sections_.begin(), sections_.end(), y,
                               [](double value, const Section& s) { return value < s.top; });
    return it == sections_.begin() ? 0 : std::size_t(it - sections_.begin()) - 1;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    if (sections_.empty() || p.x < 0 || p.x >= bounds().width()) return std::nullopt;
    std::size_t s = sectionAtY(p.y);
    const Section& sec = sections_[s];
    // Now an offset into the section's rows. A point on the header comes out negative and one on
    // the footer lies at or past the last offset, so neither gives a row.
    double y = p.y - sec.top - sec.headerHeight;
    if (y < 0 || y >= sec.rowTops.back()) return std::nullopt;
    // Finds the first top beyond y and steps back one: with {0, 44, 88}, y = 44 finds 88 and gives
    // row 1. Equal tops are passed together, so a zero-height row is never hit.
    auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), y);
    return IndexPath{s, std::size_t(it - sec.rowTops.begin()) - 1};
}

// ---- cells

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    // Takes the cell recycled last under this identifier and removes it from the pool, so the
    // caller holds it from here on. Null means the caller has to make one.
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Looks only among the cells held for the screen, so null means that the row has no cell now and
// not that the path is wrong.
std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath path) const {
    auto it = cells_.find(path);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [path, cell] : cells_) out.push_back(cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [path, cell] : cells_) out.push_back(path);
    return out;
}

// Callbacks from a cell use this search to learn its present row, because inserted or deleted rows
// give a living cell a new path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (auto& [path, c] : cells_)
        if (c.get() == &cell) return path;
    return std::nullopt;
}

// Cells without a reuse identifier are let go, the others wait in the pool. The entry in cells_ is
// left for the caller to remove.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::recycleAll() {
    for (auto& [path, cell] : cells_) recycle(cell);
    cells_.clear();
    // Headers and footers have no pool: they are dropped here and made anew by layoutHeaders.
    for (auto& [s, v] : headers_) v->removeFromSuperview();
    for (auto& [s, v] : footers_) v->removeFromSuperview();
    headers_.clear();
    footers_.clear();
}

// Brings what the table decides about a cell in line with its path. It has to run again when rows
// shift, since being the last row, selected or editable can differ at the new path.
void TableView::prepareShownCell(TableViewCell& cell, IndexPath path) {
    bool last = path.row + 1 == numberOfRowsInSection(path.section);
    bool line = separatorStyle_ == TableViewCellSeparatorStyle::SingleLine;
    cell.setSeparator(separatorColor_, last && style_ == TableViewStyle::Grouped ? 0 : 15, line);
    cell.setSelected(selected_ == path);
    cell.setEditing(editing_ && dataSource() && dataSource()->canEditRowAtIndexPath(*this, path));
    std::weak_ptr<TableView> weak = sharedFromThis<TableView>();
    TableViewCell* raw = &cell;
    // The row is looked up when the control is used rather than captured here, since the cell may
    // have moved to another path by then.
    cell.setEditControlAction([weak, raw] {
        auto self = weak.lock();
        if (!self) return;
        if (auto p = self->indexPathForCell(*raw)) self->showDeleteConfirmation(*p, false);
    });
}

std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath path) {
    auto source = dataSource();
    auto cell = source ? source->cellForRowAtIndexPath(*this, path) : nullptr;
    if (!cell) cell = make<TableViewCell>();  // a data source that gave none still gets a row
    cell->setFrame(rectForRowAtIndexPath(path));
    prepareShownCell(*cell, path);
    insertSubview(cell, 0);  // behind headers and the screen's own views
    // Places the cell's own contents before willDisplayCell, so the delegate meets it at its row's
    // size.
    cell->layoutIfNeeded();
    if (auto d = tableDelegate()) d->willDisplayCell(*this, *cell, path);
    return cell;
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A full reload already ends in layoutCells, so nothing more is needed in this pass.
    if (!loaded_) return reloadData();
    updateContentSize();
    // A new width (rotation, a resized parent) reaches the rows on screen.
    for (auto& [path, cell] : cells_) cell->setFrame(rectForRowAtIndexPath(path));
    layoutCells();
}

void TableView::didScroll() {
    // While changing_ is set, applyChange has given the cells new paths but not yet new frames,
    // and layoutCells would recycle them by the old frames.
    if (loaded_ && !changing_) layoutCells();
}

void TableView::layoutCells() {
    auto self = sharedFromThis<TableView>();  // data sources may drop the table
    Rect visible = bounds();
    // Drop the cells that left the screen.
    for (auto it = cells_.begin(); it != cells_.end();) {
        // Goes by the cell's present frame, so whoever changes the geometry must set new frames
        // before calling layoutCells. A section that no longer exists has no rects, so its cells
        // go as well.
        if (!it->second->frame().intersects(visible) || it->first.section >= sections_.size()) {
            recycle(it->second);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    // Walk the rows on screen from the first one.
    if (!sections_.empty()) {
        double top = std::max(visible.minY(), contentTop());
        for (std::size_t s = sectionAtY(top); s < sections_.size(); ++s) {
            const Section& sec = sections_[s];
            if (sec.top >= visible.maxY()) break;
            double rowsTop = sec.top + sec.headerHeight;
            std::size_t rows = sec.rowTops.size() - 1;
            std::size_t r = 0;
            if (visible.minY() > rowsTop) {
                // Finds the row crossing the top edge. With 44-point rows and the edge 100 points
                // into them, the search stops at 132 and r is 2. If all rows end above the edge, r
                // equals the row count and the loop below makes nothing for this section.
                auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), visible.minY() - rowsTop);
                r = std::size_t(std::max<std::ptrdiff_t>(0, it - sec.rowTops.begin() - 1));
            }
            for (; r < rows && rowsTop + sec.rowTops[r] < visible.maxY(); ++r) {
                IndexPath path{s, r};
                if (sec.rowTops[r + 1] <= sec.rowTops[r]) continue;  // zero-height rows get no cell
                // The right side is evaluated first, so while the data source builds the cell,
                // cellForRowAtIndexPath still gives null for this path.
                if (!cells_.contains(path)) cells_[path] = makeCell(path);
            }
        }
    }
    layoutHeaders();
}

std::shared_ptr<View> TableView::makeHeaderOrFooter(std::size_t section, bool header) {
    auto d = tableDelegate();
    std::shared_ptr<View> view;
    // A view from the delegate wins over a title from the data source; with neither, the result is
    // null.
    if (d) view = header ? d->viewForHeaderInSection(*this, section) : d->viewForFooterInSection(*this, section);
    if (!view) {
        auto source = dataSource();
        std::string title = !source  ? std::string()
                            : header ? source->titleForHeaderInSection(*this, section)
                                     : source->titleForFooterInSection(*this, section);
        if (title.empty()) return nullptr;
        Rect r = header ? rectForHeaderInSection(section) : rectForFooterInSection(section);
        view = titleView(title, style_, r.size);
    }
    addSubview(view);
    return view;
}

void TableView::layoutHeaders() {
    Rect visible = bounds();
    double pinTop = visible.minY() + contentInset().top;
    auto place = [&](std::map<std::size_t, std::shared_ptr<View>>& views, bool header) {
        std::set<std::size_t> onScreen;
        for (std::size_t s = sectionAtY(std::max(visible.minY(), contentTop())); s < sections_.size(); ++s) {
            Rect r = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
            // Sections run downwards, so the first rect below the view ends the search.
            if (r.minY() >= visible.maxY()) break;
            if (r.height() <= 0) continue;
            if (header && style_ == TableViewStyle::Plain) {
                // Pinned: stays at the top of the view while its section scrolls under it.
                Rect sec = rectForSection(s);
                double footer = sections_[s].footerHeight;
                // The header sticks at pinTop, but never rises above its own place nor goes below
                // the end of its rows. For a section from 0 to 300 with a 20-point footer and a
                // 28-point header the limit is 252: at pinTop 100 it sits at 100, and at 270 it
                // stays at 252 and is pushed off the top.
                r.origin.y = std::max(r.minY(), std::min(pinTop, sec.maxY() - footer - r.height()));
            }
            if (!r.intersects(visible)) continue;
            onScreen.insert(s);
            auto it = views.find(s);
            if (it == views.end()) {
                auto v = makeHeaderOrFooter(s, header);
                // Nothing is stored for a section without a view, so the delegate and data source
                // are asked again at the next layout.
                if (!v) continue;
                it = views.emplace(s, v).first;
            }
            it->second->setFrame(r);
            // Repeated on each layout, so views added in the meantime don't cover a pinned header.
            bringSubviewToFront(it->second.get());
        }
        for (auto it = views.begin(); it != views.end();) {
            if (onScreen.contains(it->first)) {
                ++it;
                continue;
            }
            it->second->removeFromSuperview();
            it = views.erase(it);
        }
    };
    // Footers go first, so that headers end up in front where the two overlap.
    place(footers_, false);
    place(headers_, true);
}

// ---- changes

void TableView::reloadData() {
    auto self = sharedFromThis<TableView>();
    // Must come before recycleAll: the cell showing the button is found through cells_, and once
    // recycled it would go into the pool with the button still out.
    hideDeleteConfirmation();
    recycleAll();
    // Set before the queries, so a layout they cause doesn't start another reload.
    loaded_ = true;
    computeGeometry();
    // The selection is kept by position, not by content, and is cleared only if that row no longer
    // exists.
    if (selected_ &&
        (selected_->section >= sections_.size() || selected_->row >= numberOfRowsInSection(selected_->section)))
        selected_.reset();
    Point o = contentOffset();
    Point hi = maximumContentOffset();
    // A shorter table can leave the offset past its end. During a drag or deceleration the offset
    // is left alone, so the correction doesn't fight the motion.
    if (!isDragging() && !isDecelerating() && o.y > hi.y) setContentOffset({o.x, hi.y});
    layoutCells();
}

// The listed rows lose their cells, and the layoutCells call at the end of applyChange fetches new
// ones. The identity mapping keeps the other cells, which only take new frames if heights changed.
// The change shows at once, without animation.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    computeGeometry();
    for (auto& p : paths)
        if (auto it = cells_.find(p); it != cells_.end()) {
            recycle(it->second);
            cells_.erase(it);
        }
    applyChange([](IndexPath p) { return std::optional<IndexPath>(p); }, false);
}

void TableView::reloadSections(const std::vector<std::size_t>& sections, TableViewRowAnimation) {
    computeGeometry();
    std::set<std::size_t> reloaded(sections.begin(), sections.end());
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (reloaded.contains(it->first.section)) {
            recycle(it->second);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto s : sections) {
        // The headers and footers of these sections go as well, so their titles and views are
        // asked for again.
        for (auto* views : {&headers_, &footers_})
            if (auto it = views->find(s); it != views->end()) {
                it->second->removeFromSuperview();
                views->erase(it);
            }
    }
    applyChange([](IndexPath p) { return std::optional<IndexPath>(p); }, false);
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    auto sorted = paths;
    // Inserted paths are positions after the change, and only ascending order makes the running
    // count right. With rows 1 and 2 inserted, old row 1 becomes 2 and then 3; taken the other way
    // round, it would stop at 2.
    std::sort(sorted.begin(), sorted.end());
    computeGeometry();
    applyChange(
        [sorted](IndexPath p) -> std::optional<IndexPath> {
            std::size_t row = p.row;
            for (auto& ins : sorted)
                if (ins.section == p.section && ins.row <= row) ++row;
            return IndexPath{p.section, row};
        },
        animation != TableViewRowAnimation::None);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    // Deleted paths are positions before the change, and the set absorbs duplicates. With rows 1
    // and 3 gone, old row 4 has two before it and becomes 2, while row 1 maps to nothing and its
    // cell leaves.
    std::set<IndexPath> gone(paths.begin(), paths.end());
    computeGeometry();
    applyChange(
        [gone](IndexPath p) -> std::optional<IndexPath> {
            if (gone.contains(p)) return std::nullopt;
            std::size_t before = 0;
            for (auto& d : gone)
                if (d.section == p.section && d.row < p.row) ++before;
            return IndexPath{p.section, p.row - before};
        },
        animation != TableViewRowAnimation::None);
}

void TableView::insertSections(const std::vector<std::size_t>& sections, TableViewRowAnimation animation) {
    auto sorted = sections;
    std::sort(sorted.begin(), sorted.end());
    computeGeometry();
    // These views are keyed by section number, which the insertion shifts, so they are all dropped
    // and made again by layoutHeaders.
    for (auto* views : {&headers_, &footers_}) {
        for (auto& [s, v] : *views) v->removeFromSuperview();
        views->clear();
    }
    applyChange(
        [sorted](IndexPath p) -> std::optional<IndexPath> {
            // Ascending order matters here as it does for rows: inserting sections 0 and 1 moves
            // old section 0 to 1 and then to 2.
            std::size_t s = p.section;
            for (auto ins : sorted)
                if (ins <= s) ++s;
            return IndexPath{s, p.row};
        },
        animation != TableViewRowAnimation::None);
}

void TableView::deleteSections(const std::vector<std::size_t>& sections, TableViewRowAnimation animation) {
    std::set<std::size_t> gone(sections.begin(), sections.end());
    computeGeometry();
    for (auto* views : {&headers_, &footers_}) {
        for (auto& [s, v] : *views) v->removeFromSuperview();
        views->clear();
    }
    applyChange(
        [gone](IndexPath p) -> std::optional<IndexPath> {
            if (gone.contains(p.section)) return std::nullopt;
            // Row numbers stay as they are. Deleting sections 0 and 2 turns section 3 into section
            // 1.
            std::size_t before = 0;
            for (auto d : gone)
                if (d < p.section) ++before;
            return IndexPath{p.section - before, p.row};
        },
        animation != TableViewRowAnimation::None);
}

// Carries the live cells over a change: map gives a row's new path, or nothing if the row is gone.
// The geometry must already be the new one, because the frames and offset limits used here come
// from it.
void TableView::applyChange(const PathMap& map, bool animated) {
    auto self = sharedFromThis<TableView>();
    // Comes before the paths are replaced, since confirmingDelete_ still holds an old path and
    // must find its cell by it.
    hideDeleteConfirmation();
    // The selection follows its row and is cleared when the row is deleted, without telling the
    // delegate.
    if (selected_) selected_ = map(*selected_);
    // Built apart from cells_, since a shifted path can equal one that still belongs to a cell not
    // yet moved.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    std::vector<std::shared_ptr<TableViewCell>> leaving;
    for (auto& [path, cell] : cells_) {
        auto to = map(path);
        if (to)
            moved[*to] = cell;
        else
            leaving.push_back(cell);
    }
    cells_ = std::move(moved);
    // Paths of the cells that were there already, to tell them later from the ones layoutCells
    // adds.
    std::set<IndexPath> before;
    for (auto& [path, cell] : cells_) before.insert(path);
    changing_ = true;
    Point o = contentOffset();
    Point hi = maximumContentOffset();
    // Content that shrank pulls the offset back to the new end, but not below the minimum, which
    // counts when the content is shorter than the view.
    if (!isDragging() && !isDecelerating() && o.y > hi.y)
        setContentOffset({o.x, std::max(hi.y, minimumContentOffset().y)});
    changing_ = false;
    for (auto& [path, cell] : cells_) prepareShownCell(*cell, path);
    // Leaving cells are out of cells_ but remain subviews until this runs. Their alpha goes back
    // to 1, or a faded cell would come out of the pool invisible. The weak reference keeps a
    // running fade from holding the table alive.
    auto finishLeaving = [weak = std::weak_ptr<TableView>(self), leaving] {
        auto table = weak.lock();
        for (auto& cell : leaving) {
            cell->setAlpha(1);
            if (table) table->recycle(cell);
        }
    };
    if (!animated) {
        finishLeaving();
        // The new frames must be set before layoutCells, which judges by them which cells are off
        // the screen.
        for (auto& [path, cell] : cells_) cell->setFrame(rectForRowAtIndexPath(path));
        layoutCells();
        return;
    }
    // Kept cells glide to their new places while the leaving ones fade. The first block captures
    // locals by reference, so it relies on being run before animate returns; the completion holds
    // its own copies.
    View::animate(
        kChangeDuration,
        [&] {
            for (auto& [path, cell] : cells_) cell->setFrame(rectForRowAtIndexPath(path));
            for (auto& cell : leaving) cell->setAlpha(0);
        },
        [finishLeaving](bool) { finishLeaving(); });
    layoutCells();
    // Rows that came on screen with the change fade in.
    for (auto& [path, cell] : cells_) {
        if (before.contains(path)) continue;
        // Set outside the animation, so that the fade starts from transparent.
        cell->setAlpha(0);
        View::animate(kChangeDuration, [&entering = cell] { entering->setAlpha(1); });
    }
}

void TableView::scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position, bool animated) {
    // Without geometry the rect lookups below would come back empty.
    if (!loaded_) reloadData();
    Rect r = rectForRowAtIndexPath(path);
    // A row without height, or one past the section's rows such as row 0 of an empty section,
    // scrolls to the section header instead.
    if (r.height() <= 0 && path.section < sections_.size()) r = rectForHeaderInSection(path.section);
    double viewHeight = bounds().height();
    // A pinned plain header covers the top of the view, so the row has to stop below it. For a row
    // at 500, a 28-point header and a top inset of 64, Top gives 500 - 28 - 64 = 408.
    double pinned =
        style_ == TableViewStyle::Plain && path.section < sections_.size() ? sections_[path.section].headerHeight : 0;
    double y = contentOffset().y;
    switch (position) {
        case TableViewScrollPosition::Top: y = r.minY() - pinned - contentInset().top; break;
        case TableViewScrollPosition::Middle: y = r.midY() - viewHeight / 2; break;
        case TableViewScrollPosition::Bottom: y = r.maxY() - viewHeight + contentInset().bottom; break;
        case TableViewScrollPosition::None:
            // Scrolls by the least distance, and not at all when the row is already clear of the
            // pinned header and the insets.
            if (r.minY() - pinned < y + contentInset().top)
                y = r.minY() - pinned - contentInset().top;
            else if (r.maxY() > y + viewHeight - contentInset().bottom)
                y = r.maxY() - viewHeight + contentInset().bottom;
            break;
    }
    // Rows near either end can't reach the position asked for; the offset stops at the scroll
    // limits.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// ---- selection

void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position) {
    // Tells the delegate nothing; touchesEnded does that for taps. The path is stored even if its
    // row has no cell, and prepareShownCell marks the cell as selected once it is made.
    if (selected_)
        if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(false, animated);
    selected_ = path;
    if (!path) return;
    if (auto cell = cellForRowAtIndexPath(*path)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated) {
    // A call for a row that isn't the selected one leaves the selection alone.
    if (selected_ != path) return;
    selected_.reset();
    auto cell = cellForRowAtIndexPath(path);
    if (!cell) return;
    if (!animated) return cell->setSelected(false);
    View::animate(0.3, [&] { cell->setSelected(false, true); });
}

std::optional<IndexPath> TableView::rowForTouch(const TouchSet& touches) const {
    return indexPathForRowAtPoint(touches.front()->locationInView(this));
}

void TableView::touchesBegan(const TouchSet& touches, const Event&) {
    // With a delete button out, a touch only puts it away and presses no row.
    if (confirmingDelete_) {
        hideDeleteConfirmation();
        return;
    }
    // A touch that stopped a scroll presses nothing, so catching a moving table doesn't select the
    // row under the finger.
    pressed_ = allowsSelection_ && !editing_ && !touchStoppedScrolling() ? rowForTouch(touches) : std::nullopt;
    if (pressed_)
        if (auto cell = cellForRowAtIndexPath(*pressed_)) cell->setHighlighted(true);
}

void TableView::touchesMoved(const TouchSet& touches, const Event&) {
    // Leaving the row ends the press for good; coming back to it doesn't press it again.
    if (pressed_ && rowForTouch(touches) != pressed_) {
        if (auto cell = cellForRowAtIndexPath(*pressed_)) cell->setHighlighted(false);
        pressed_.reset();
    }
}

void TableView::touchesEnded(const TouchSet& touches, const Event&) {
    if (!pressed_) return;
    auto self = sharedFromThis<TableView>();
    IndexPath path = *pressed_;
    // Cleared before the delegate is called, so a reload from there meets no press in progress.
    pressed_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->setHighlighted(false);
    if (rowForTouch(touches) != path) return;
    auto d = tableDelegate();
    // The old row is cleared and reported before the new one is selected. Tapping the selected row
    // again skips this and only repeats didSelectRowAtIndexPath.
    if (selected_ && selected_ != path) {
        IndexPath old = *selected_;
        selectRowAtIndexPath(std::nullopt, false, TableViewScrollPosition::None);
        if (d) d->didDeselectRowAtIndexPath(*this, old);
    }
    selectRowAtIndexPath(path, false, TableViewScrollPosition::None);
    if (d) d->didSelectRowAtIndexPath(*this, path);
}

void TableView::touchesCancelled(const TouchSet&, const Event&) {
    if (!pressed_) return;
    if (auto cell = cellForRowAtIndexPath(*pressed_)) cell->setHighlighted(false);
    pressed_.reset();
}

// ---- editing

void TableView::setEditing(bool editing, bool animated) {
    if (editing == editing_) {
        // A swiped row counts as editing: switching editing off puts its button away.
        if (!editing) hideDeleteConfirmation();
        return;
    }
    editing_ = editing;
    hideDeleteConfirmation();
    auto source = dataSource();
    // Switches only the cells on screen; cells made later get the flag from prepareShownCell.
    for (auto& [path, cell] : cells_)
        cell->setEditing(editing && source && source->canEditRowAtIndexPath(*this, path), animated);
}

bool TableView::swipeHasUse(Point location) {
    if (confirmingDelete_) return true;  // the swipe puts the button away
    if (editing_) return false;
    auto path = indexPathForRowAtPoint(location);
    return path && rowOffersDelete(*path);
}

bool TableView::rowOffersDelete(IndexPath path) {
    auto source = dataSource();
    // The data source must allow editing and the editing style must be Delete; without a delegate,
    // the default one's style decides.
    if (!source || !source->canEditRowAtIndexPath(*this, path)) return false;
    auto d = tableDelegate();
    TableViewDelegate fallback;
    return (d ? *d : fallback).editingStyleForRowAtIndexPath(*this, path) == TableViewCellEditingStyle::Delete;
}

void TableView::handleSwipe() {
    if (editing_ && !confirmingDelete_) return;
    // With a button out, a swipe on whichever row only closes it, and it takes another swipe to
    // open a new one.
    if (confirmingDelete_) return hideDeleteConfirmation();
    auto path = indexPathForRowAtPoint(swipe_->locationInView(this));
    if (path) showDeleteConfirmation(*path, true);
}

void TableView::showDeleteConfirmation(IndexPath path, bool bySwipe) {
    if (!rowOffersDelete(path)) return;
    auto d = tableDelegate();
    TableViewDelegate fallback;
    TableViewDelegate& del = d ? *d : fallback;
    auto cell = cellForRowAtIndexPath(path);
    if (!cell) return;
    // At most one row shows its button. This comes after the checks, so a refused request leaves
    // an open button as it is.
    hideDeleteConfirmation();
    confirmingDelete_ = path;
    // Remembers that the delegate was told of a beginning, so that hiding sends the matching end
    // for swipes only.
    swipedOpen_ = bySwipe;
    if (bySwipe) del.willBeginEditingRowAtIndexPath(*this, path);
    std::weak_ptr<TableView> weak = sharedFromThis<TableView>();
    // The button that keeps this action is the cell's own subview: holding the cell here
    // would keep the cell, and every view in it, alive after the table lets it go.
    std::weak_ptr<TableViewCell> weakCell = cell;
    cell->showDeleteConfirmation(del.titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path), [weak, weakCell] {
        auto self = weak.lock();
        auto cell = weakCell.lock();
        if (!self || !cell) return;
        // Looked up before the button is put away, because the delegate may reload the table when
        // told that editing ended, and the cell would then have no path.
        auto at = self->indexPathForCell(*cell);
        self->hideDeleteConfirmation();
        if (auto source = self->dataSource(); source && at)
            source->commitEditingStyle(*self, TableViewCellEditingStyle::Delete, *at);
    });
}

void TableView::hideDeleteConfirmation() {
    if (!confirmingDelete_) return;
    // A copy, because the member is reset before the delegate is given the path. The swipe flag is
    // likewise cleared before that call, so a nested call can't report the end twice.
    const IndexPath path = *confirmingDelete_;
    if (auto cell = cellForRowAtIndexPath(path)) cell->hideDeleteConfirmation();
    confirmingDelete_.reset();
    // Told after the table is in order again, so the delegate may reload it.
    if (std::exchange(swipedOpen_, false))
        if (auto d = tableDelegate()) d->didEndEditingRowAtIndexPath(*this, path);
}

}  // namespace platform
