#pragma once
// A scrolling list of sections of rows.
//
// Geometry: on reload the table asks every row's height once and keeps the row tops of
// each section in a prefix-sum array (and the section tops in another), so finding what
// is on screen is a binary search and scrolling costs the same for ten rows or a million.
// Only rows on screen have cells; a cell that scrolls away goes to the reuse pool of its
// identifier. Cells sit behind every other subview, so views a screen adds (a refresh
// header at negative y) stay on top. Section headers of a plain table stay pinned at the
// top while their section scrolls under them.
//
// Changes: the data source changes first, then the table is told (reloadData,
// reloadRows/Sections, insert/delete rows/sections); inserts and deletes move the cells
// on screen to their new places over 0.3 s (deleted ones fade out, new ones fade in).
//
// Data source and delegate operations that pass the table first are named by their second
// keyword. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableViewCell.h"

namespace platform {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::size_t numberOfSectionsInTableView(TableView& table) { return 1; }
    virtual std::size_t numberOfRowsInSection(TableView& table, std::size_t section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath path) = 0;
    virtual std::string titleForHeaderInSection(TableView& table, std::size_t section) { return {}; }
    virtual std::string titleForFooterInSection(TableView& table, std::size_t section) { return {}; }
    // Rows can be swiped to delete, or deleted in edit mode, only when this says yes
    // (overriding commitEditingStyle alone is not visible to the table).
    virtual bool canEditRowAtIndexPath(TableView& table, IndexPath path) { return false; }
    virtual void commitEditingStyle(TableView& table, TableViewCellEditingStyle style, IndexPath path) {}
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Heights: the default asks the table (its rowHeight, and header/footer heights that
    // depend on the titles).
    virtual double heightForRowAtIndexPath(TableView& table, IndexPath path);
    virtual double heightForHeaderInSection(TableView& table, std::size_t section);
    virtual double heightForFooterInSection(TableView& table, std::size_t section);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& table, std::size_t section) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& table, std::size_t section) { return nullptr; }
    virtual void willDisplayCell(TableView& table, TableViewCell& cell, IndexPath path) {}
    virtual void didSelectRowAtIndexPath(TableView& table, IndexPath path) {}
    virtual void didDeselectRowAtIndexPath(TableView& table, IndexPath path) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& table, IndexPath path) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView& table, IndexPath path) {
        return "Delete";
    }
    // A swipe bared the row's delete button, and that button went away again (deleted,
    // swiped back, a touch elsewhere, editing switched off, a reload). The edit controls of
    // edit mode report neither.
    virtual void willBeginEditingRowAtIndexPath(TableView& table, IndexPath path) {}
    virtual void didEndEditingRowAtIndexPath(TableView& table, IndexPath path) {}
};

class TableView : public ScrollView {
    TAVO_OBJECT(TableView, ScrollView)
public:
    TableView();
    explicit TableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Also the scroll view delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // Cells.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath path) const;  // on screen only
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;  // content coordinates

    // Geometry (content coordinates).
    std::size_t numberOfSections() const { return sections_.size(); }
    std::size_t numberOfRowsInSection(std::size_t section) const;
    Rect rectForRowAtIndexPath(IndexPath path) const;
    Rect rectForSection(std::size_t section) const;
    Rect rectForHeaderInSection(std::size_t section) const;
    Rect rectForFooterInSection(std::size_t section) const;

    // Changes.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void reloadSections(const std::vector<std::size_t>& sections, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void insertSections(const std::vector<std::size_t>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<std::size_t>& sections, TableViewRowAnimation animation);
    // Kept for callers that batch changes; each change applies at once here.
    void beginUpdates() {}
    void endUpdates() {}

    void scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position, bool animated);

    // Selection.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(IndexPath path, bool animated);

    // Editing.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void didScroll() override;
    void assembleSubviews() override;

private:
    struct Section {
        double top = 0;  // of its header
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops;  // prefix sums: rowTops[r] is row r's top, one more than rows
        double height() const { return headerHeight + rowTops.back() + footerHeight; }
    };
    using PathMap = std::function<std::optional<IndexPath>(IndexPath)>;

    void computeGeometry();
    void updateContentSize();
    void layoutCells();
    void layoutHeaders();
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void recycleAll();
    std::shared_ptr<TableViewCell> makeCell(IndexPath path);
    void prepareShownCell(TableViewCell& cell, IndexPath path);
    std::shared_ptr<View> makeHeaderOrFooter(std::size_t section, bool header);
    // Re-keys the cells on screen after a change; cells mapped to nothing fade out.
    void applyChange(const PathMap& map, bool animated);
    std::size_t sectionAtY(double y) const;
    double contentTop() const;
    class RowSwipeGate;
    // Whether a sideways swipe here would show or put away a row's delete button.
    bool swipeHasUse(Point location);
    // The row can be deleted and its edit style is delete.
    bool rowOffersDelete(IndexPath path);
    void handleSwipe();
    void showDeleteConfirmation(IndexPath path, bool bySwipe);
    void hideDeleteConfirmation();
    std::optional<IndexPath> rowForTouch(const TouchSet& touches) const;

    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    TableViewStyle style_ = TableViewStyle::Plain;
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = 22;
    double sectionFooterHeight_ = 22;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb255(200, 199, 204);
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::vector<Section> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> cells_;  // on screen, by row
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
    std::map<std::size_t, std::shared_ptr<View>> headers_;  // on screen, by section
    std::map<std::size_t, std::shared_ptr<View>> footers_;
    std::shared_ptr<SwipeGestureRecognizer> swipe_;
    std::shared_ptr<RowSwipeGate> swipeGate_;  // the swipe's delegate
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> pressed_;  // row under a finger that may select it
    std::optional<IndexPath> confirmingDelete_;
    bool swipedOpen_ = false;  // the delete button shown came from a swipe
    bool allowsSelection_ = true;
    bool editing_ = false;
    bool loaded_ = false;    // reloadData ran at least once
    bool changing_ = false;  // inside a change: no layout from scrolling
};

}  // namespace platform
