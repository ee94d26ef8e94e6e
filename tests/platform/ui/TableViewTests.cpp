/*
 * Exercises the table view through a fixture that puts a 320 by 548 table, 20 points down, into a
 * test window. ListSource is both model and recorder: the table pulls rows and headers from it,
 * and it logs selections, deletions and scroll or editing callbacks. Tests fill the source, call
 * show(), then act by finger, by driver or by direct calls, and compare the table with the log. A
 * test that changes the model later must also tell the table, by a reload or a matching insert or
 * delete. Two tests at the end render whole screens and sample pixels.
 */
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/TableView.h"
#include "tests/platform/ui/Finger.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

// A list of sections of named rows that counts the cells it had to create.
class ListSource : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> headers;
    // Counts cells built because the reuse queue had none to give, so it stays flat while cells
    // are being recycled.
    int created = 0;
    bool editable = false;
    std::vector<IndexPath> selectedRows, deletedRows;
    // One log for scroll and editing callbacks and commits together, so tests can check their
    // order relative to one another.
    std::vector<std::string> calls;
    // Runs each time a cell is handed out, reused ones included, so whatever it adds must not be
    // added twice.
    std::function<void(TableViewCell&, IndexPath)> decorate;

    std::size_t numberOfSectionsInTableView(TableView&) override { return sections.size(); }
    std::size_t numberOfRowsInSection(TableView&, std::size_t s) override { return sections[s].size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath p) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = make<TableViewCell>(TableViewCellStyle::Subtitle, "row");
            ++created;
        }
        // Set on reused cells too, since they still carry the text of the row they showed before.
        cell->textLabel()->setText(sections[p.section][p.row]);
        if (decorate) decorate(*cell, p);
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, std::size_t s) override {
        // Sections beyond the end of headers get an empty title, so tests without headers can
        // leave the list empty.
        return s < headers.size() ? headers[s] : "";
    }
    bool canEditRowAtIndexPath(TableView&, IndexPath) override { return editable; }
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle, IndexPath p) override {
        deletedRows.push_back(p);
        calls.push_back("commit " + std::to_string(p.row));
        // The model shrinks before the table is told, so that the row counts the table asks for
        // during the deletion already match the new state.
        sections[p.section].erase(sections[p.section].begin() + long(p.row));
        table.deleteRowsAtIndexPaths({p}, TableViewRowAnimation::Fade);
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath p) override { selectedRows.push_back(p); }
    void willBeginEditingRowAtIndexPath(TableView&, IndexPath p) override {
        calls.push_back("willBeginEditing " + std::to_string(p.row));
    }
    void didEndEditingRowAtIndexPath(TableView&, IndexPath p) override {
        calls.push_back("didEndEditing " + std::to_string(p.row));
    }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        // The offset is cut to whole points, toward zero, to keep the log entries easy to compare.
        calls.push_back("didEndDragging " + std::to_string(int(s.contentOffset().y)) +
                        (decelerate ? " decelerate" : ""));
    }
    void scrollViewDidEndDecelerating(ScrollView& s) override {
        calls.push_back("didEndDecelerating " + std::to_string(int(s.contentOffset().y)));
    }
};

// Numbering starts at 0, so the number in a title equals the row index: rows(2, "S") gives "S0"
// and "S1".
std::vector<std::string> rows(int n, const std::string& prefix = "Row ") {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

class TableViewTests : public UiTestWorld {
protected:
    // Lays the window out at once, so cells exist when it returns and the source should be filled
    // beforehand. With rows of 44 points and no header, the middle of row r is at window y 20 + 44
    // * r + 22 while the table is at offset 0.
    void show(TableViewStyle style = TableViewStyle::Plain) {
        table = make<TableView>(Rect{0, 20, 320, 548}, style);
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
        window->layoutIfNeeded();
    }
    void drag(Point from, Point to, int steps = 12, double hold = 0) { Finger(*clock).drag(from, to, steps, hold); }
    // Reads the text from the cells the table holds, not from the model, so a table that missed an
    // update shows up as a difference.
    std::vector<std::string> visibleTitles() {
        std::vector<std::string> out;
        for (auto& p : table->indexPathsForVisibleRows())
            out.push_back(table->cellForRowAtIndexPath(p)->textLabel()->text());
        return out;
    }

    std::shared_ptr<ListSource> source = std::make_shared<ListSource>();
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTests, TenThousandRowsCreateOnlyTheVisibleCells) {
    source->sections = {rows(10000)};
    show();
    EXPECT_EQ(source->created, 13);  // 548 / 44 rounded up
    EXPECT_EQ(table->contentSize().height, 440000);
    table->setContentOffset({0, 44 * 5000});
    EXPECT_EQ(visibleTitles().front(), "Row 5000");
    // An offset between two row edges can show 14 rows instead of 13. At i = 6 the offset is 42
    // points into row 5000, and (42 + 548) / 44 is 13.4, rounded up to 14. The other cells have to
    // come from reuse.
    for (int i = 0; i < 100; ++i) table->setContentOffset({0, 44 * 5000 + i * 7.0});
    EXPECT_LE(source->created, 14);
    EXPECT_LE(table->visibleCells().size(), 14u);
    // The point is in content coordinates, so a row far off screen can be looked up.
    EXPECT_EQ(*table->indexPathForRowAtPoint({10, 44 * 9999 + 1}), (IndexPath{0, 9999}));
}

TEST_F(TableViewTests, PullPastTheTopReportsTheNegativeOffsetAndBouncesBack) {
    source->sections = {rows(30)};
    show();
    // Sits directly above the first row, outside the visible area until the table is pulled down
    // by up to its 60 points.
    auto refresh = make<Label>(Rect{0, -60, 320, 60});
    refresh->setText("Pull to refresh");
    table->addSubview(refresh);
    Driver driver(renderer);
    EXPECT_FALSE(driver.findText("Pull to refresh"));
    drag({160, 100}, {160, 220}, 12, 0.3);  // 120 points of finger, half of it shows
    // The drag ends with "decelerate" although the finger rested, because the table still has to
    // travel back from -60 to 0.
    EXPECT_EQ(source->calls, (std::vector<std::string>{"willBeginDragging", "didEndDragging -60 decelerate"}));
    RunLoop::main().advance(0.05);
    EXPECT_TRUE(driver.findText("Pull to refresh"));
    RunLoop::main().advance(1.5);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(source->calls.back(), "didEndDecelerating 0");
}

TEST_F(TableViewTests, PlainSectionHeadersStayPinned) {
    source->sections = {rows(20, "A"), rows(20, "B")};
    source->headers = {"First", "Second"};
    show();
    Driver driver(renderer);
    // The title's label sits in the header view.
    auto header = [&](const std::string& title) {
        auto label = driver.findText(title);
        return label ? label->superview() : nullptr;
    };
    table->setContentOffset({0, 300});
    ASSERT_TRUE(header("First"));
    // Header frames are in content coordinates, so a pinned header has a y equal to the content
    // offset.
    EXPECT_EQ(header("First")->frame().y(), 300);  // pinned at the top of the view
    // Near the end of the first section, the next header pushes it up.
    double secondTop = table->rectForHeaderInSection(1).y();
    // Just 10 points are left above the second header, less than a header's height, so the first
    // one has to stick out over the top edge for its bottom to meet secondTop.
    table->setContentOffset({0, secondTop - 10});
    EXPECT_EQ(header("First")->frame().maxY(), secondTop);
    table->setContentOffset({0, secondTop + 200});
    EXPECT_EQ(header("Second")->frame().y(), secondTop + 200);
    EXPECT_FALSE(header("First"));
}

TEST_F(TableViewTests, TapSelectsARowAndADragDoesNot) {
    source->sections = {rows(30)};
    show();
    // Window y 128 is 108 points into the table, which falls in row 2 (88 to 132).
    tap({160, 20 + 44 * 2 + 20});
    EXPECT_EQ(source->selectedRows, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    drag({160, 300}, {160, 200});
    // Still the one selection from the tap; the drag has added none.
    EXPECT_EQ(source->selectedRows.size(), 1u);
    table->deselectRowAtIndexPath({0, 2}, false);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTests, TapOnAMovingListStopsItWithoutSelecting) {
    source->sections = {rows(1000)};
    show();
    // Six quick steps without a hold leave the list with speed when the finger lifts, so it is
    // still moving 0.2 seconds later.
    Finger(*clock).drag({160, 500}, {160, 200}, 6);
    RunLoop::main().advance(0.2);
    ASSERT_TRUE(table->isDecelerating());
    // This touch is spent on stopping the list. The same tap on the resting list below does
    // select.
    tap({160, 300});
    EXPECT_FALSE(table->isDecelerating());
    EXPECT_TRUE(source->selectedRows.empty());
    tap({160, 300});
    EXPECT_EQ(source->selectedRows.size(), 1u);
}

TEST_F(TableViewTests, DragStartingOnAButtonInARowScrollsWithoutPressingIt) {
    source->sections = {rows(30)};
    int presses = 0;
    source->decorate = [&](TableViewCell& cell, IndexPath) {
        // A recycled cell already has its button; without this check it would gain another one
        // with each reuse.
        if (cell.contentView()->viewWithTag(7)) return;
        auto button = make<Button>(Rect{220, 7, 80, 30});
        button->setTag(7);
        button->setTitle("Play");
        button->addTarget(
            nullptr, [&](Control&) { ++presses; }, ControlEventTouchUpInside);
        cell.contentView()->addSubview(button);
    };
    show();
    // Starts on the button of row 5 and goes up by three rows, so the button sees the touch begin
    // but must not fire.
    drag({260, 20 + 22 + 44 * 5}, {260, 20 + 22 + 44 * 2}, 12, 0.3);
    EXPECT_EQ(presses, 0);
    // 3 * 44 = 132: the whole finger travel ends up in the offset, with nothing lost to
    // recognising the drag.
    EXPECT_NEAR(table->contentOffset().y, 132, 1e-6);
    // At offset 132 this point is 154 points into the content, the middle of row 3, and so on that
    // row's button.
    tap({260, 20 + 22});
    EXPECT_EQ(presses, 1);
}

TEST_F(TableViewTests, AnimatedInsertAndDeleteMoveTheRowsOnScreen) {
    source->sections = {rows(5)};
    show();
    // Model first, then the table, with the same index in both. The table is not reloaded, so a
    // mismatch would leave the two out of step.
    source->sections[0].insert(source->sections[0].begin() + 1, "New");
    table->insertRowsAtIndexPaths({{0, 1}}, TableViewRowAnimation::Fade);
    EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"Row 0", "New", "Row 1", "Row 2", "Row 3", "Row 4"}));
    // Row 4 is now "Row 3", moved down one place. Its frame already holds the final position
    // although the animation has not been advanced.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4})->frame().y(), 44 * 4);
    EXPECT_EQ(table->contentSize().height, 44 * 6);

    source->sections[0].erase(source->sections[0].begin());
    // Fetched before the deletion, because afterwards index 0 belongs to "New". The model has
    // already changed here, but the table still holds the old cell.
    auto leaving = table->cellForRowAtIndexPath({0, 0});
    table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade);
    EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"New", "Row 1", "Row 2", "Row 3", "Row 4"}));
    EXPECT_TRUE(leaving->superview());  // still fading out
    // Lets the fade finish; until then the deleted cell stays in the view tree, though it no
    // longer counts as a visible row.
    RunLoop::main().advance(0.5);
    EXPECT_FALSE(leaving->superview());
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 4}).y(), 44 * 4);

    source->sections.push_back(rows(2, "S"));
    table->insertSections({1}, TableViewRowAnimation::Fade);
    EXPECT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(visibleTitles().back(), "S1");
    source->sections.erase(source->sections.begin());
    // Without an animation the old section is gone at once, so the titles can be checked with no
    // advance of the run loop.
    table->deleteSections({0}, TableViewRowAnimation::None);
    EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"S0", "S1"}));
}

TEST_F(TableViewTests, SwipeToDeleteShowsTheButtonAndCommits) {
    source->sections = {rows(5)};
    source->editable = true;
    show();
    // A 100-point drag to the left along the middle of row 1.
    drag({250, 20 + 44 + 22}, {150, 20 + 44 + 22}, 6);
    Driver driver(renderer);
    ASSERT_TRUE(driver.tapText("Delete"));
    EXPECT_EQ(source->deletedRows, (std::vector<IndexPath>{{0, 1}}));
    // Gives the Fade used by commitEditingStyle() time to end before the rows and the button are
    // looked for.
    RunLoop::main().advance(0.5);
    EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"Row 0", "Row 2", "Row 3", "Row 4"}));
    EXPECT_FALSE(driver.findText("Delete"));
}

// The row in the log is its index before any deletion. With the delete button, the end of editing
// is reported before the commit, so a delegate hears about row 1 while that row still exists.
TEST_F(TableViewTests, ASwipeReportsItsStartAndItsEndWhicheverWayItEnds) {
    using Calls = std::vector<std::string>;
    const double row1 = 20 + 44 + 22;
    struct Case {
        const char* name;
        std::function<void()> end;
        Calls calls;
    } cases[] = {
        {"the delete button",
         [this] { Driver(renderer).tapText("Delete"); },
         {"willBeginEditing 1", "didEndEditing 1", "commit 1"}},
        {"swiped back",
         [this, row1] {
             drag({250, row1}, {150, row1}, 6);
         },
         {"willBeginEditing 1", "didEndEditing 1"}},
        {"editing switched off", [this] { table->setEditing(false); }, {"willBeginEditing 1", "didEndEditing 1"}},
        {"a reload", [this] { table->reloadData(); }, {"willBeginEditing 1", "didEndEditing 1"}},
    };
    for (const auto& c : cases) {
        // Each case gets its own source and table, so neither log entries nor an open delete
        // button carry over. The old table leaves the window first, or it would stay there beneath
        // the new one.
        source = std::make_shared<ListSource>();
        source->sections = {rows(5)};
        source->editable = true;
        if (table) table->removeFromSuperview();
        show();
        drag({250, row1}, {150, row1}, 6);
        // The functions reach the table through the fixture when called, so they act on the table
        // that show() has just made.
        c.end();
        EXPECT_EQ(source->calls, c.calls) << c.name;
    }
}

TEST_F(TableViewTests, EditModesMinusButtonIsNoSwipe) {
    source->sections = {rows(3)};
    source->editable = true;
    show();
    table->setEditing(true);
    window->layoutIfNeeded();
    // x 19 is the middle of the 38-point strip that holds the minus button. Tapping it and leaving
    // edit mode must log neither a begin nor an end, as those callbacks belong to the swipe.
    tap({19, 20 + 22});
    table->setEditing(false);
    EXPECT_EQ(source->calls, std::vector<std::string>{});
}

TEST_F(TableViewTests, RowsThatCannotBeEditedIgnoreTheSwipe) {
    // editable stays false here, so canEditRowAtIndexPath() refuses each row.
    source->sections = {rows(5)};
    show();
    drag({250, 20 + 44 + 22}, {150, 20 + 44 + 22}, 6);
    Driver driver(renderer);
    EXPECT_FALSE(driver.findText("Delete"));
}

// A sideways swipe the table has no use for goes on to a swipe recogniser of a view around
// it (a page that closes with a right swipe); one that bares a row's delete button does not.
TEST_F(TableViewTests, ASwipeTheTableDoesNotUseReachesTheRecogniserAroundIt) {
    const double row1 = 20 + 44 + 22;
    struct Case {
        const char* name;
        bool editable;
        bool editing;
        int parentSwipes;
        bool deleteShown;
    } cases[] = {
        {"rows that cannot be edited", false, false, 1, false},
        {"edit mode", true, true, 1, false},
        {"rows that delete by swipe", true, false, 0, true},
    };
    for (const auto& c : cases) {
        source = std::make_shared<ListSource>();
        source->sections = {rows(5)};
        source->editable = c.editable;
        // The table is built by hand here instead of by show(), because it has to sit inside the
        // page that owns the recogniser.
        auto page = make<View>(Rect{0, 0, 320, 568});
        window->addSubview(page);
        table = make<TableView>(Rect{0, 20, 320, 548}, TableViewStyle::Plain);
        table->setDataSource(source);
        table->setDelegate(source);
        page->addSubview(table);
        int parentSwipes = 0;
        auto swipe = make<SwipeGestureRecognizer>([&parentSwipes](GestureRecognizer&) { ++parentSwipes; });
        swipe->direction = SwipeDirectionLeft;
        page->addGestureRecognizer(swipe);
        table->setEditing(c.editing);
        window->layoutIfNeeded();
        drag({250, row1}, {150, row1}, 6);
        EXPECT_EQ(parentSwipes, c.parentSwipes) << c.name;
        EXPECT_EQ(Driver(renderer).findText("Delete") != nullptr, c.deleteShown) << c.name;
        // Takes the page and its table off the window, so the next case's drag and text search
        // meet just its own views.
        page->removeFromSuperview();
    }
}

TEST_F(TableViewTests, ACellShowingItsDeleteButtonIsLetGoWithItsTable) {
    const double row1 = 20 + 44 + 22;
    source->sections = {rows(5)};
    source->editable = true;
    show();
    drag({250, row1}, {150, row1}, 6);
    ASSERT_TRUE(Driver(renderer).findText("Delete"));
    // Held weakly so that the test itself does not keep the cell alive.
    std::weak_ptr<TableViewCell> cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_FALSE(cell.expired());
    table->removeFromSuperview();
    // The fixture's pointer has to go as well as the window's. If the cell survives both,
    // something about the open delete button still owns it, for example a cycle between the two.
    table.reset();
    EXPECT_TRUE(cell.expired());
}

TEST_F(TableViewTests, EditModeDeletesThroughTheMinusButton) {
    source->sections = {rows(3)};
    source->editable = true;
    show();
    table->setEditing(true);
    window->layoutIfNeeded();
    tap({19, 20 + 22});  // the round minus of row 0
    Driver driver(renderer);
    // The minus alone deletes nothing: it bares the "Delete" button, and the tap on that one
    // commits.
    ASSERT_TRUE(driver.tapText("Delete"));
    EXPECT_EQ(source->deletedRows, (std::vector<IndexPath>{{0, 0}}));
}

// Works on a cell without a table. Both parts move during the animation, so their positions on
// screen are compared at 0, 0.1, 0.2, 0.3 and 0.4 seconds, not just at the end.
TEST_F(TableViewTests, AnAnimatedEditModeSlidesTheMinusInBesideTheRowNeverOverIt) {
    auto cell = make<TableViewCell>(TableViewCellStyle::Default, "row");
    cell->setFrame({0, 20, 320, 70});
    auto thumbnail = make<View>(Rect{10, 8, 96, 54});
    cell->contentView()->addSubview(thumbnail);
    window->addSubview(cell);
    window->layoutIfNeeded();
    cell->setEditing(true, true);
    std::shared_ptr<View> minus;
    // The minus is found as the button that is a direct subview of the cell, beside the content
    // view.
    for (auto& view : cell->subviews())
        if (view != cell->contentView() && std::dynamic_pointer_cast<Button>(view)) minus = view;
    ASSERT_TRUE(minus);
    for (int step = 0; step <= 4; ++step) {
        // The presentation layer gives the position in mid-animation; frame() would give the final
        // one straight away and hide an overlap.
        const double minusRight = minus->layer()->presentation().frame().maxX();
        // The thumbnail's x is relative to the content view, so the content view's animated x is
        // added to compare it with the minus in the cell's coordinates.
        const double thumbnailLeft = cell->contentView()->layer()->presentation().frame().x() + thumbnail->frame().x();
        EXPECT_LE(minusRight, thumbnailLeft + 1e-9) << "after " << step * 0.1 << " s";
        clock->advance(0.1);
    }
    EXPECT_EQ(minus->frame(), (Rect{0, 0, 38, 70}));
    EXPECT_EQ(cell->contentView()->frame().x(), 38);
}

TEST_F(TableViewTests, ScrollToRowPositions) {
    source->sections = {rows(100)};
    show();
    // The offsets come from rows of 44 in a view of 548. For row 50, Top is 2200, Middle puts the
    // row's centre at 2222 less half the view, 1948, and Bottom is 2244 - 548 = 1696.
    struct Case {
        TableViewScrollPosition position;
        double y;
    } cases[] = {
        {TableViewScrollPosition::Top, 44 * 50},
        {TableViewScrollPosition::Middle, 44 * 50 + 22 - 274},
        {TableViewScrollPosition::Bottom, 44 * 51 - 548},
        {TableViewScrollPosition::Top, 44 * 100 - 548},  // clamped at the end
    };
    int row = 50;
    for (auto& c : cases) {
        // Recognises the clamped case by its address, so it must stay at index 3 and the loop must
        // go by reference. Row 99 starts at 4356, but the largest offset is 4400 - 548 = 3852.
        if (&c == &cases[3]) row = 99;
        table->scrollToRowAtIndexPath({0, std::size_t(row)}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.y);
    }
    table->setContentOffset({});
    // None moves just far enough to show the row: row 20 ends at 924, so the offset goes from 0 to
    // 924 - 548 = 376.
    table->scrollToRowAtIndexPath({0, 20}, TableViewScrollPosition::None, true);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(table->contentOffset().y, 44 * 21 - 548);
}

TEST_F(TableViewTests, EmptyAndShrinkingListsStayConsistent) {
    source->sections = {};
    show();
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 10}));
    // An index path that does not exist gives an empty rectangle, not an error.
    EXPECT_EQ(table->rectForRowAtIndexPath({3, 3}), Rect{});
    table->scrollToRowAtIndexPath({0, 5}, TableViewScrollPosition::Top, false);  // no such row
    EXPECT_EQ(table->contentOffset().y, 0);

    source->sections = {rows(200)};
    table->reloadData();
    table->setContentOffset({0, 5000});
    // Row 150 starts at 6600, far below the visible 5000 to 5548, so the selection exists without
    // a cell on screen.
    table->selectRowAtIndexPath(IndexPath{0, 150}, false, TableViewScrollPosition::None);
    source->sections = {rows(2)};
    table->reloadData();  // the offset comes back into range and the selection is gone
    EXPECT_EQ(table->contentOffset().y, table->minimumContentOffset().y);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"Row 0", "Row 1"}));

    auto orphan = make<TableView>(Rect{0, 0, 320, 200});  // no data source at all
    window->addSubview(orphan);
    window->layoutIfNeeded();
    EXPECT_EQ(orphan->numberOfSections(), 0u);
}

TEST_F(TableViewTests, ReloadTakesNewDataAndReusesCells) {
    source->sections = {rows(20)};
    show();
    int before = source->created;
    source->sections = {rows(3, "Fresh ")};
    table->reloadData();
    EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"Fresh 0", "Fresh 1", "Fresh 2"}));
    // Three rows need fewer cells than the 20 before, so the reload must manage with those already
    // made.
    EXPECT_EQ(source->created, before);
    // A change in the model shows once its row is reloaded; here that is asked for row 1 alone.
    source->sections[0][1] = "Changed";
    table->reloadRowsAtIndexPaths({{0, 1}}, TableViewRowAnimation::None);
    EXPECT_EQ(visibleTitles()[1], "Changed");
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// A phone list with a header, pictures, details, accessories and buttons, saved as a
// picture for a person to look at (TAVO_SHOT_DIR) and checked for its separator lines.
TEST_F(TableViewTests, ListWithControlsLooksLikeAPhoneList) {
    source->sections = {rows(6, "视频 "), rows(6, "Item ")};
    source->headers = {"Today", "Earlier"};
    source->decorate = [](TableViewCell& cell, IndexPath p) {
        cell.detailTextLabel()->setText("12:0" + std::to_string(p.row) + " · 播放 1024");
        cell.imageView()->setImage(Image::filled({60, 34}, 2, Color::rgb255(80, 140, 220)));
        cell.setAccessoryType(p.row % 2 ? TableViewCellAccessoryType::DisclosureIndicator
                                        : TableViewCellAccessoryType::Checkmark);
    };
    show();
    source->selectedRows.clear();
    table->selectRowAtIndexPath(IndexPath{0, 1}, false, TableViewScrollPosition::None);
    auto shot = frame();
    // The file is written just when the variable is set; the pixel check below runs either way.
    if (const char* dir = std::getenv("TAVO_SHOT_DIR")) shot->writePng(std::string(dir) + "/table.png");
    // The separator under row 0 (header 22, row 44) is a light grey line.
    Color line = shot->pixel(200 * 2, int((20 + 22 + 44 - 0.25) * 2));
    EXPECT_LT(line.red, 0.9);
    EXPECT_GT(line.red, 0.6);
}

}  // namespace
}  // namespace platform::testing

#include "platform/ui/PageControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"

namespace platform::testing {
namespace {

// A grouped settings list holding the small controls, saved for a look (TAVO_SHOT_DIR).
class SettingsSource : public TableViewDataSource, public TableViewDelegate {
public:
    std::size_t numberOfSectionsInTableView(TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(TableView&, std::size_t s) override { return s == 0 ? 3 : 2; }
    std::string titleForHeaderInSection(TableView&, std::size_t s) override { return s == 0 ? "播放设置" : "账号"; }
    // Builds a new cell on each call instead of dequeuing one. The rows hold different controls,
    // so a recycled cell could bring along another row's. The branches must match the counts
    // above: three rows in section 0, two in section 1.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath p) override {
        auto cell = make<TableViewCell>(TableViewCellStyle::Value1, "");
        cell->setSelectionStyle(TableViewCellSelectionStyle::Gray);
        if (p.section == 0 && p.row == 0) {
            cell->textLabel()->setText("自动播放");
            auto toggle = make<Switch>();
            toggle->setOn(true);
            cell->setAccessoryView(toggle);
        } else if (p.section == 0 && p.row == 1) {
            cell->textLabel()->setText("音量");
            auto slider = make<Slider>(Rect{110, 7, 190, 30});
            slider->setValue(0.6);
            cell->contentView()->addSubview(slider);
        } else if (p.section == 0) {
            cell->textLabel()->setText("清晰度");
            cell->detailTextLabel()->setText("高清");
            cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        } else if (p.row == 0) {
            auto field = make<TextField>(Rect{15, 7, 290, 30});
            field->setPlaceholder("昵称");
            field->setClearButtonMode(TextFieldViewMode::Always);
            field->setText("Tavo用户");
            cell->contentView()->addSubview(field);
        } else {
            auto button = make<Button>(Rect{15, 6, 290, 32});
            button->setTitle("退出登录");
            button->setBackgroundColor(Color::rgb255(255, 59, 48));
            button->setCornerRadius(5);
            cell->contentView()->addSubview(button);
            // This row acts through its button, so the cell itself shows no selection.
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        }
        return cell;
    }
};

TEST_F(TableViewTests, GroupedSettingsWithControlsLookLikeAPhoneScreen) {
    auto settings = std::make_shared<SettingsSource>();
    table = make<TableView>(Rect{0, 20, 320, 548}, TableViewStyle::Grouped);
    table->setDataSource(settings);
    table->setDelegate(settings);
    window->addSubview(table);
    auto shot = frame();
    if (const char* dir = std::getenv("TAVO_SHOT_DIR")) shot->writePng(std::string(dir) + "/settings.png");
    Driver driver(renderer);
    EXPECT_TRUE(driver.findText("退出登录"));
    // The grouped background shows between the sections.
    EXPECT_TRUE(near(shot->pixel(10, int((20 + 45 + 3 * 44 + 5) * 2)), Color::rgb255(239, 239, 244)));
}

}  // namespace
}  // namespace platform::testing
