/*
 * Checks that the changes a fetched results controller reports after a save turn the old table
 * content into the new one. TableModel is the delegate: it collects the changes between the
 * will-change and did-change calls, applies them at the end, and keeps a text log. Fixture ties a
 * temporary store, a controller and the model together, and its save() compares model and
 * controller after each save. Because batches are differences, the model must start from the same
 * content as the controller. Some tests compare exact logs for small cases, and one runs random
 * edits and relies on the comparison alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/store/FetchedResultsController.h"
#include "tests/platform/store/StoreTestSupport.h"

using namespace platform;
using storetest::insert;

namespace {

// The first character here has a higher code point than the first of kFinished, so a descending
// sort on status puts unfinished rows ahead of finished ones.
const char* const kUnfinished = "未完成";
const char* const kFinished = "已完成";

// A plain table model that applies each batch of changes as a table view does: removals
// against the old layout (rows, then sections, last first), then insertions against the
// new one (sections, then rows, first first), moves as a removal plus an insertion.
// It also checks that the controller delivers each kind in the order a table applies it.
class TableModel final : public FetchedResultsControllerDelegate {
public:
    // Rows are plain pointers compared by identity. The model does not keep the objects alive, so
    // a pointer is meaningful only while the store or a test holds its object.
    struct Section {
        std::string name;
        std::vector<StoreObject*> rows;
    };
    std::vector<Section> sections;
    std::vector<std::string> log;  // "delete 0.1", "insert 1.0", "move 0.2>1.0", "update 0.0", "section+ 1"...
    // Objects reported as updated in the last finished batch. It is cleared when a batch opens and
    // filled when it closes.
    std::vector<StoreObject*> reloaded;
    int batches = 0;

    // Sets the baseline that later batches are applied to. Existing content is dropped first, so
    // it can be called again at any time outside a batch.
    void load(const FetchedResultsController& controller) {
        sections.clear();
        for (const auto& section : controller.sections()) {
            Section copy{section.name, {}};
            for (const auto& object : section.objects) copy.rows.push_back(object.get());
            sections.push_back(std::move(copy));
        }
    }

    void controllerWillChangeContent(FetchedResultsController&) override {
        // Batches must not nest: a second will-change call before the matching did-change call
        // fails here.
        EXPECT_FALSE(inBatch_);
        inBatch_ = true;
        removals_.clear();
        insertions_.clear();
        sectionRemovals_.clear();
        sectionInsertions_.clear();
        updates_.clear();
        log.clear();
        reloaded.clear();
        // moves_ is not reset here because controllerDidChangeContent empties it as soon as it has
        // copied the moves out.
        phase_ = 0;
    }

    void didChangeObject(FetchedResultsController&, const std::shared_ptr<StoreObject>& object,
                         std::optional<IndexPath> indexPath, FetchedResultsChangeType type,
                         std::optional<IndexPath> newIndexPath) override {
        EXPECT_TRUE(inBatch_);
        switch (type) {
            case FetchedResultsChangeType::Delete:
                enterPhase(0);
                ASSERT_TRUE(indexPath);
                if (!removals_.empty()) {
                    // The comparison is strict, so the same path reported twice fails as well as a
                    // wrong order.
                    EXPECT_LT(*indexPath, removals_.back()) << "deletes come last first";
                }
                removals_.push_back(*indexPath);
                log.push_back("delete " + text(*indexPath));
                break;
            case FetchedResultsChangeType::Insert:
                enterPhase(3);
                ASSERT_TRUE(newIndexPath);
                if (!insertions_.empty()) {
                    EXPECT_GT(*newIndexPath, insertions_.back().first) << "inserts come first first";
                }
                // The object is kept with its path because the row is put into the model only when
                // the batch closes.
                insertions_.push_back({*newIndexPath, object.get()});
                log.push_back("insert " + text(*newIndexPath));
                break;
            case FetchedResultsChangeType::Move:
                enterPhase(4);
                ASSERT_TRUE(indexPath && newIndexPath);
                // A move holds two layouts at once: the first path is a position before the batch,
                // the second a position after it.
                moves_.push_back({*indexPath, *newIndexPath, object.get()});
                log.push_back("move " + text(*indexPath) + ">" + text(*newIndexPath));
                break;
            case FetchedResultsChangeType::Update:
                enterPhase(5);
                ASSERT_TRUE(indexPath);
                // An update changes no position, and the model holds pointers, so remembering the
                // object is enough.
                updates_.push_back(object.get());
                log.push_back("update " + text(*indexPath));
                break;
        }
    }

    void didChangeSection(FetchedResultsController&, const FetchedResultsSection& section, std::size_t index,
                          FetchedResultsChangeType type) override {
        EXPECT_TRUE(inBatch_);
        if (type == FetchedResultsChangeType::Delete) {
            // Section deletes follow row deletes, since the model expects a section to be empty by
            // the time it is erased.
            enterPhase(1);
            if (!sectionRemovals_.empty()) {
                EXPECT_LT(index, sectionRemovals_.back());
            }
            sectionRemovals_.push_back(index);
            log.push_back("section- " + std::to_string(index));
        } else {
            enterPhase(2);
            if (!sectionInsertions_.empty()) {
                EXPECT_GT(index, sectionInsertions_.back().first);
            }
            // The name is copied because the section is created in the model later, when the batch
            // closes.
            sectionInsertions_.push_back({index, section.name});
            log.push_back("section+ " + std::to_string(index));
        }
    }

    void controllerDidChangeContent(FetchedResultsController&) override {
        EXPECT_TRUE(inBatch_);
        inBatch_ = false;
        ++batches;
        // Works on copies so that moves can be merged in, while the member lists keep the order in
        // which the changes were delivered.
        std::vector<IndexPath> removals = removals_;
        std::vector<std::pair<IndexPath, StoreObject*>> insertions = insertions_;
        for (const auto& move : moves_) {
            removals.push_back(move.from);
            insertions.push_back({move.to, move.object});
        }
        moves_.clear();
        // Sorting through reverse iterators gives descending order, so erasing one row never
        // shifts a row still to be erased. With rows x, a, b, c and the log "delete 0.0, move
        // 0.1>0.1", a goes first and then x, leaving b, c; inserting a at row 1 gives b, a, c.
        std::sort(removals.rbegin(), removals.rend());
        for (const auto& path : removals) {
            // A failed ASSERT leaves only this method, with the model partly changed, so the
            // comparison after the save will usually fail too.
            ASSERT_LT(path.section, sections.size());
            auto& rows = sections[path.section].rows;
            ASSERT_LT(path.row, rows.size());
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(path.row));
        }
        for (auto index : sectionRemovals_) {  // already last first
            ASSERT_LT(index, sections.size());
            // Rows must have left through deletes or moves before their section goes. The moves
            // are already counted, because they were merged into the removals above.
            EXPECT_TRUE(sections[index].rows.empty()) << "a deleted section keeps rows";
            sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // Indexes are positions in the new layout and come in ascending order, so each section
        // lands at its final place without being shifted by a later one.
        for (const auto& [index, name] : sectionInsertions_) {
            // An index equal to the size is allowed and appends a section.
            ASSERT_LE(index, sections.size());
            sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(index), Section{name, {}});
        }
        // Moves were appended after the plain inserts, so the list has to be sorted again before
        // rows go in from the first position to the last.
        std::sort(insertions.begin(), insertions.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [path, object] : insertions) {
            ASSERT_LT(path.section, sections.size());
            auto& rows = sections[path.section].rows;
            ASSERT_LE(path.row, rows.size());
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(path.row), object);
        }
        reloaded = updates_;
    }

    // The table shows exactly what the controller holds.
    void expectMatches(const FetchedResultsController& controller, const std::string& step) const {
        // Stops on a different section count, so that the loop below never indexes past the
        // controller's sections.
        ASSERT_EQ(sections.size(), controller.sections().size()) << step;
        for (std::size_t s = 0; s < sections.size(); ++s) {
            EXPECT_EQ(sections[s].name, controller.sections()[s].name) << step;
            std::vector<StoreObject*> expected;
            for (const auto& object : controller.sections()[s].objects) expected.push_back(object.get());
            // Compares pointers in order, so two rows with equal values but swapped places still
            // count as a mismatch.
            EXPECT_EQ(sections[s].rows, expected) << step << " section " << s;
        }
    }

private:
    struct Move {
        IndexPath from, to;
        StoreObject* object;
    };
    static std::string text(IndexPath path) { return std::to_string(path.section) + "." + std::to_string(path.row); }
    // The phase may stay the same or rise within a batch, but not fall: 0 row deletes, 1 section
    // deletes, 2 section inserts, 3 row inserts, 4 moves, 5 updates. An insert after a move, for
    // example, would be 3 after 4 and fails.
    void enterPhase(int phase) {
        EXPECT_GE(phase, phase_) << "changes come deletes, section deletes, section inserts, inserts, moves, updates";
        phase_ = phase;
    }

    bool inBatch_ = false;
    int phase_ = 0;
    std::vector<IndexPath> removals_;
    std::vector<std::pair<IndexPath, StoreObject*>> insertions_;
    std::vector<std::size_t> sectionRemovals_;
    std::vector<std::pair<std::size_t, std::string>> sectionInsertions_;
    std::vector<Move> moves_;
    std::vector<StoreObject*> updates_;
};

// The offline list's view: unfinished first, newest first in each section.
FetchRequest downloadsRequest() {
    FetchRequest request;
    request.entityName = "DownloadItem";
    // The section key has to be the first descriptor, or the fetch is refused, as
    // SectionKeyMustLeadTheSortOrder shows. Date only orders the rows within one status.
    request.sortDescriptors = {{"status", false}, {"date", false}};
    return request;
}

// Members are built in this order because the context needs the folder and the controller needs
// the context; they are destroyed in reverse.
struct Fixture {
    storetest::TempFolder folder;
    std::shared_ptr<StoreContext> context = storetest::openContext(folder.path());
    std::shared_ptr<FetchedResultsController> controller =
        make<FetchedResultsController>(downloadsRequest(), context, "status");
    std::shared_ptr<TableModel> table = std::make_shared<TableModel>();

    Fixture() {
        // The fetch comes before the delegate and the load, so the model starts with the content
        // that the first batch will be measured against.
        EXPECT_TRUE(controller->performFetch());
        controller->setDelegate(table);
        table->load(*controller);
    }
    std::shared_ptr<StoreObject> add(const std::string& flvid, const char* status, double date) {
        // The new row reaches the controller's sections at the next save, so several calls before
        // one save() arrive as a single batch.
        return insert(*context, "DownloadItem", {{"flvid", flvid}, {"status", status}, {"date", Date{date}}});
    }
    void save(const std::string& step) {
        // A failed save returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_TRUE(context->save()) << step;
        table->expectMatches(*controller, step);
    }
};

}  // namespace

TEST(FetchedResultsControllerTest, OfflineListSequence) {
    Fixture f;
    EXPECT_TRUE(f.controller->sections().empty());  // no rows, no sections

    auto a = f.add("a", kUnfinished, 10);
    auto b = f.add("b", kUnfinished, 20);
    f.save("two downloads added");
    // Inserts are listed by final position and not by creation: b, with date 20, takes 0.0 and a,
    // with date 10, takes 0.1.
    EXPECT_EQ(f.table->log, (std::vector<std::string>{"section+ 0", "insert 0.0", "insert 0.1"}));
    EXPECT_EQ(f.controller->objectAtIndexPath({0, 0}), b);  // newest first

    a->setValue("progress", 0.25);
    f.save("progress");
    // A change to a value that is not a sort key leaves the row where it is, so it is an update.
    EXPECT_EQ(f.table->log, (std::vector<std::string>{"update 0.1"}));
    EXPECT_EQ(f.table->reloaded, std::vector<StoreObject*>{a.get()});

    a->setValue("status", kFinished);  // the transfer finished: it moves to the other section
    a->setValue("state", 2);
    a->setValue("date", Date{30});
    f.save("finished");
    // Three changed values on one object give a single move and no extra update. The old path 0.1
    // is a's place behind b, and 1.0 is the first row of the new section.
    EXPECT_EQ(f.table->log, (std::vector<std::string>{"section+ 1", "move 0.1>1.0"}));
    EXPECT_EQ(f.controller->sections()[1].name, kFinished);

    auto c = f.add("c", kUnfinished, 40);
    f.context->deleteObject(b);
    f.save("one added, one deleted");
    // Both paths read 0.0 but belong to different layouts: b leaves the old first row, and c, with
    // date 40, takes the new one.
    EXPECT_EQ(f.table->log, (std::vector<std::string>{"delete 0.0", "insert 0.0"}));

    f.context->deleteObject(c);
    f.save("the last unfinished deleted");
    // The row is deleted before its section, and a slides from 1.0 to 0.0 without an entry, since
    // its shift follows from the section's removal.
    EXPECT_EQ(f.table->log, (std::vector<std::string>{"delete 0.0", "section- 0"}));
    EXPECT_EQ(f.controller->indexPathForObject(*a), (IndexPath{0, 0}));

    int batches = f.table->batches;
    auto other = insert(*f.context, "Sample", {{"name", "x"}});
    f.save("another entity");
    // An equal count means the controller opened no batch at all, not even an empty one.
    EXPECT_EQ(f.table->batches, batches);  // nothing to tell
}

TEST(FetchedResultsControllerTest, UpdatedRowThatPassesANeighbourOnItsOldPathMoves) {
    Fixture f;
    auto x = f.add("x", kUnfinished, 50);
    auto a = f.add("a", kUnfinished, 40);
    auto b = f.add("b", kUnfinished, 30);
    auto c = f.add("c", kUnfinished, 20);
    f.save("four rows");
    // x goes and a falls behind b: a stays at row 1, yet b has passed it.
    f.context->deleteObject(x);
    // Date 25 puts a between b at 30 and c at 20, so the order goes from x, a, b, c to b, a, c.
    a->setValue("date", Date{25});
    f.save("re-sorted in place");
    EXPECT_EQ(f.table->log, (std::vector<std::string>{"delete 0.0", "move 0.1>0.1"}));
    std::vector<StoreObject*> expected = {b.get(), a.get(), c.get()};
    EXPECT_EQ(f.table->sections.at(0).rows, expected);
}

// A row that changes section is a move even where its index path stays the same: a table
// told "update" would keep it in the section it left.
TEST(FetchedResultsControllerTest, ARowThatChangesSectionMovesWhateverItsPath) {
    // Plain data for one stored row. The tables below always include a row called "a", the one
    // that is changed.
    struct Row {
        const char* flvid;
        const char* status;
        double date;
    };
    struct Case {
        const char* layout;
        std::vector<Row> rows;
        const char* status;  // row "a" changes to this status...
        double date;         // ...and this date
        // The left path of a move belongs to the layout before the save and the right one to the
        // layout after it. "section- 0, section+ 0, move 0.0>0.0" thus takes a out of the old
        // section 0 and puts it into a different, new section 0. In the fourth case date 5 sorts
        // behind b's 20, hence 0.1.
        std::vector<std::string> log;
    } cases[] = {
        {"the only unfinished row finishes, no finished section yet",
         {{"a", kUnfinished, 10}},
         kFinished,
         30,
         {"section- 0", "section+ 0", "move 0.0>0.0"}},
        {"the only unfinished row finishes ahead of the finished ones",
         {{"a", kUnfinished, 10}, {"b", kFinished, 20}},
         kFinished,
         30,
         {"section- 0", "move 0.0>0.0"}},
        {"the only finished row goes back to the caching page",
         {{"a", kFinished, 10}},
         kUnfinished,
         30,
         {"section- 0", "section+ 0", "move 0.0>0.0"}},
        {"the only unfinished row finishes behind a newer finished one",
         {{"a", kUnfinished, 10}, {"b", kFinished, 20}},
         kFinished,
         5,
         {"section- 0", "move 0.0>0.1"}},
        {"an unfinished row finishes, others stay unfinished",
         {{"a", kUnfinished, 30}, {"b", kUnfinished, 20}},
         kFinished,
         40,
         {"section+ 1", "move 0.0>1.0"}},
    };
    for (const auto& c : cases) {
        // A new fixture for each case gives it an empty store, so paths from one case cannot
        // affect the next.
        Fixture f;
        std::shared_ptr<StoreObject> a;
        for (const auto& row : c.rows) {
            auto object = f.add(row.flvid, row.status, row.date);
            if (std::string(row.flvid) == "a") a = object;
        }
        // This save sets up the starting layout. Its log is cleared when the batch of the second
        // save opens, so only the change to a is compared.
        f.save(c.layout);
        a->setValue("status", c.status);
        a->setValue("date", Date{c.date});
        f.save(c.layout);
        EXPECT_EQ(f.table->log, c.log) << c.layout;
        // The move already covers the changed values, so the same row must not be reported as an
        // update too.
        EXPECT_TRUE(f.table->reloaded.empty()) << c.layout;
    }
}

TEST(FetchedResultsControllerTest, RandomSequencesApplyCleanlyToATable) {
    Fixture f;
    // The fixed seed yields the same numbers on each run, so a failing step can be reproduced.
    std::mt19937 random(20261214);
    std::vector<std::shared_ptr<StoreObject>> live;
    int next = 0;
    for (int step = 0; step < 60; ++step) {
        int operations = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < operations; ++i) {
            // Out of ten values, 0 to 2 insert, 3 and 4 delete, 5 and 6 change the date, 7 changes
            // the status, and 8 and 9 change only the progress. An empty list forces an insert,
            // which also keeps the modulo by live.size() below from dividing by zero.
            int choice = static_cast<int>(random() % 10);
            if (live.empty() || choice < 3) {
                // Only eight different dates are used, so rows with equal sort keys are common and
                // their order has to agree as well.
                live.push_back(f.add(std::to_string(next++), random() % 2 ? kUnfinished : kFinished,
                                     static_cast<double>(random() % 8)));
            } else if (choice < 5) {
                auto victim = live.begin() + static_cast<std::ptrdiff_t>(random() % live.size());
                // The victim may have been added in this same step, so a row can come and go
                // without ever being saved.
                f.context->deleteObject(*victim);
                live.erase(victim);
            } else if (choice < 7) {
                live[random() % live.size()]->setValue("date", Date{static_cast<double>(random() % 8)});
            } else if (choice < 8) {
                live[random() % live.size()]->setValue("status", random() % 2 ? kUnfinished : kFinished);
            } else {
                live[random() % live.size()]->setValue("progress", static_cast<double>(random() % 100) / 100);
            }
        }
        f.save("step " + std::to_string(step));
        // Later batches would be applied to a model that is already wrong, so stopping here keeps
        // the first failing step easy to read.
        if (::testing::Test::HasFailure()) break;
    }
    // Guards against passing with little tested: more than half of the 60 saves must have produced
    // a batch.
    EXPECT_GT(f.table->batches, 30);
}

TEST(FetchedResultsControllerTest, PredicateMovesRowsInAndOut) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    FetchRequest request;
    request.entityName = "DownloadItem";
    // Only rows whose state is 1 or 4 belong to the result, so changing a state can add or remove
    // a row without inserting or deleting an object.
    request.predicate = Predicate::in("state", {1, 4});
    request.sortDescriptors = {{"flvid", true}};
    auto controller = make<FetchedResultsController>(request, context);
    ASSERT_TRUE(controller->performFetch());
    // No load() is needed: the store is still empty, so the empty model is the right starting
    // point.
    auto table = std::make_shared<TableModel>();
    controller->setDelegate(table);
    auto a = insert(*context, "DownloadItem", {{"flvid", "a"}, {"state", 4}});
    auto b = insert(*context, "DownloadItem", {{"flvid", "b"}, {"state", 3}});
    ASSERT_TRUE(context->save());
    table->expectMatches(*controller, "inserted");
    EXPECT_EQ(controller->fetchedObjects(), std::vector<std::shared_ptr<StoreObject>>{a});
    a->setValue("state", 3);
    b->setValue("state", 1);
    ASSERT_TRUE(context->save());
    // Setting a from 4 to 3 takes it out of the set and is reported as a delete; b going from 3 to
    // 1 enters it and is reported as an insert. The section stays, because it has a row both
    // before and after.
    EXPECT_EQ(table->log, (std::vector<std::string>{"delete 0.0", "insert 0.0"}));
    table->expectMatches(*controller, "swapped");
}

TEST(FetchedResultsControllerTest, SectionKeyMustLeadTheSortOrder) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    FetchRequest request = downloadsRequest();
    // Puts date ahead of status. Rows of one status would then no longer be sure to lie together,
    // so they could not form sections.
    std::swap(request.sortDescriptors[0], request.sortDescriptors[1]);
    auto controller = make<FetchedResultsController>(request, context, "status");
    auto fetched = controller->performFetch();
    // The fetch has to report the bad request as an error value, whose code is checked next.
    ASSERT_FALSE(fetched);
    EXPECT_EQ(fetched.error().code, static_cast<int>(StoreErrorCode::InvalidFetch));
}
