/*
 * Exercises StoreContext and StoreModel from setting a value to reading it back. Objects come from
 * a context, hold unsaved changes in memory, and reach the file together at save(); fetches
 * combine the file's rows with those pending changes. Hence many tests open a second context on
 * the same folder: it has no objects of its own yet and shows what the file really holds. Other
 * tests cover names and values that must be refused or converted, and the last one the rule that a
 * context belongs to the main thread.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <thread>

#include "platform/foundation/MainThread.h"
#include "tests/platform/store/StoreTestSupport.h"

using namespace platform;
using storetest::fetchAll;
using storetest::insert;

namespace {

// With the defaults, the request has no condition and no sort order, so it matches every record of
// the entity.
FetchRequest requestFor(std::string entity, Predicate predicate = {}, std::vector<SortDescriptor> sorts = {}) {
    FetchRequest request;
    request.entityName = std::move(entity);
    request.predicate = std::move(predicate);
    request.sortDescriptors = std::move(sorts);
    return request;
}

// Keeps the order of the fetch, so comparing with a list of titles checks the sorting as well as
// the selection.
std::vector<std::string> titles(const std::vector<std::shared_ptr<StoreObject>>& objects) {
    std::vector<std::string> result;
    for (const auto& object : objects) result.push_back(object->text("title"));
    return result;
}

}  // namespace

TEST(StoreContextTest, EveryAttributeTypeSurvivesARoundTrip) {
    storetest::TempFolder folder;
    // Includes an emoji, which takes four bytes in UTF-8, next to characters of three bytes.
    const std::string chinese = "离线缓存：视频「测试」😀";
    // Zero bytes at the start and in the middle would cut the value short wherever it were handled
    // as a C string.
    const Bytes withNuls = {0, 1, 0, 0xff, 0, 'a'};
    struct Case {
        const char* attribute;
        Value written;
        Value read;  // what a fresh context reads back
    } cases[] = {
        {"name", Value(chinese), Value(chinese)},
        {"name", Value(""), Value("")},
        {"name", Value(42), Value("42")},  // a number set on a text is its decimal text
        {"small", Value(-32768), Value(-32768)},
        {"small", Value(40000), Value(32767)},  // clamped to 16 bits
        {"medium", Value(2147483647), Value(2147483647)},
        {"medium", Value("-7"), Value(-7)},
        {"large", Value(std::numeric_limits<long long>::max()), Value(std::numeric_limits<long long>::max())},
        {"large", Value(std::numeric_limits<long long>::min()), Value(std::numeric_limits<long long>::min())},
        {"ratio", Value(0.1), Value(0.1)},
        {"ratio", Value(-1e300), Value(-1e300)},
        {"ratio", Value(52428800.0), Value(52428800.0)},
        {"flag", Value(true), Value(true)},
        {"flag", Value(false), Value(false)},
        {"when", Value(Date{1800000000.25}), Value(Date{1800000000.25})},
        {"when", Value(Date{-978307200.5}), Value(Date{-978307200.5})},
        {"blob", Value(withNuls), Value(withNuls)},
        {"blob", Value(Bytes{}), Value(Bytes{})},
        {"note", Value(), Value()},              // cleared default stays absent
        {"when", Value("2026-01-01"), Value()},  // a text has no date meaning
    };
    // Kept outside the block, because the objects and their context are gone when the rows are
    // read back.
    std::vector<std::int64_t> ids;
    {
        auto context = storetest::openContext(folder.path());
        std::vector<std::shared_ptr<StoreObject>> objects;
        for (const auto& c : cases) {
            // Each record has just one attribute set by its case, so the others show their
            // defaults on reading.
            auto object = insert(*context, "Sample", {});
            object->setValue(c.attribute, c.written);
            objects.push_back(object);
        }
        ASSERT_TRUE(context->save());
        // Ids are collected after the save, since a record has none of its own before it.
        for (const auto& object : objects) ids.push_back(object->objectId());
    }
    auto context = storetest::openContext(folder.path());
    // No sort order is given, so records come in the order they were inserted, and objects[i]
    // belongs to cases[i].
    auto objects = fetchAll(*context, requestFor("Sample"));
    ASSERT_EQ(objects.size(), std::size(cases));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(objects[i]->objectId(), ids[i]);
        EXPECT_EQ(objects[i]->value(c.attribute), c.read) << i << " " << c.attribute;
        // The default of "note" must still be there after the round trip, except in the one case
        // that cleared it; otherwise a cleared value and a default could not be told apart.
        if (std::string(c.attribute) != "note") {
            EXPECT_EQ(objects[i]->text("note"), "none") << i;
        }
    }
}

// Each case runs twice: against the file, and against the same records still unsaved,
// where the context filters and sorts in memory. Both must agree.
TEST(StoreContextTest, PredicatesAndSortsFromTheFileAndFromUnsavedRecords) {
    // The rows contain deliberate ties: c and f share status, state, progress and date, and differ
    // only in title and cid. Only c has no cid, which the cases about absent values need.
    struct Row {
        const char* title;
        const char* status;
        int state;
        double progress;
        double date;
        const char* cid;  // null: absent
    } rows[] = {
        {"a", "未完成", 1, 0.5, 100, "3"},  {"b", "已完成", 2, 1.0, 300, "3"}, {"c", "未完成", 4, 0.0, 200, nullptr},
        {"d", "未完成", 5, 0.25, 400, "7"}, {"e", "已完成", 2, 1.0, 50, "7"},  {"f", "未完成", 4, 0.0, 200, "3"},
    };
    using P = Predicate;
    using Op = Predicate::Operator;
    // The date window takes 200 but not 400, giving c and f at 200 and b at 300, without d. A
    // state of at least 4.5 matches only d with 5; cutting the bound to 4 would let in c and f.
    // Comparisons with an absent cid are neither true nor false, so c appears neither under
    // "equal" nor under its negation.
    struct Case {
        const char* label;
        Predicate predicate;
        // For status and date descending, 未完成 sorts after 已完成 by its bytes and so comes first: d
        // (400), c and f (200 each, by insertion), a (100), then b (300) and e (50).
        std::vector<SortDescriptor> sorts;
        std::vector<std::string> expected;
    } cases[] = {
        {"all by title", {}, {{"title", true}}, {"a", "b", "c", "d", "e", "f"}},
        {"status desc, date desc", {}, {{"status", false}, {"date", false}}, {"d", "c", "f", "a", "b", "e"}},
        {"equal", P::equal("state", 4), {{"title", true}}, {"c", "f"}},
        {"equal text of a number", P::equal("state", "4"), {{"title", true}}, {"c", "f"}},
        {"not equal skips absent", P::notEqual("cid", "3"), {{"title", true}}, {"d", "e"}},
        {"greater", P::compare("progress", Op::Greater, 0.25), {{"title", true}}, {"a", "b", "e"}},
        {"at most", P::compare("state", Op::LessOrEqual, 2), {{"title", false}}, {"e", "b", "a"}},
        {"date window",
         P::compare("date", Op::GreaterOrEqual, Date{200}) && P::compare("date", Op::Less, Date{400}),
         {{"date", true}},
         {"c", "f", "b"}},
        {"or", P::equal("title", "a") || P::equal("state", 5), {{"title", true}}, {"a", "d"}},
        {"not", !P::equal("status", "未完成"), {{"title", true}}, {"b", "e"}},
        {"not over absent", !P::equal("cid", "3"), {{"title", true}}, {"d", "e"}},
        {"in", P::in("state", {1, 5, 9}), {{"title", true}}, {"a", "d"}},
        {"in with reals", P::in("state", {4.0}), {{"title", true}}, {"c", "f"}},
        {"real against an integer", P::compare("state", Op::GreaterOrEqual, 4.5), {}, {"d"}},
        {"empty in", P::in("state", {}), {}, {}},
        {"is nil", P::isNil("cid"), {}, {"c"}},
        {"equal nil", P::equal("cid", Value()), {}, {"c"}},
        {"contains", P::contains("status", "完"), {{"title", true}}, {"a", "b", "c", "d", "e", "f"}},
        {"contains prefix", P::contains("status", "已"), {{"title", true}}, {"b", "e"}},
        {"ties go by insertion", P::equal("state", 4), {{"date", false}}, {"c", "f"}},
    };
    auto check = [&](StoreContext& context, const char* where) {
        for (const auto& c : cases) {
            auto request = requestFor("DownloadItem", c.predicate, c.sorts);
            EXPECT_EQ(titles(fetchAll(context, request)), c.expected) << where << ": " << c.label;
            // count() has to follow the same rules as fetch() but may get there another way, so
            // its number is checked for each case.
            auto count = context.count(request);
            ASSERT_TRUE(count.ok());
            EXPECT_EQ(count.value(), c.expected.size()) << where << ": " << c.label;
        }
    };
    auto fill = [&](StoreContext& context) {
        for (const auto& r : rows) {
            // An absent cid is passed as an empty Value; building a Value from the null pointer is
            // avoided.
            insert(context, "DownloadItem",
                   {{"title", r.title},
                    {"status", r.status},
                    {"state", r.state},
                    {"progress", r.progress},
                    {"date", Date{r.date}},
                    {"cid", r.cid ? Value(r.cid) : Value()}});
        }
    };
    storetest::TempFolder saved, unsaved;
    auto fromFile = storetest::openContext(saved.path());
    fill(*fromFile);
    ASSERT_TRUE(fromFile->save());
    // A new context is used because `fromFile` still knows the records it inserted. The new one
    // must get all of them from the file.
    check(*storetest::openContext(saved.path()), "file");
    // Nothing is saved here, so the file has no rows and all matches come from memory.
    auto inMemory = storetest::openContext(unsaved.path());
    fill(*inMemory);
    check(*inMemory, "unsaved");
}

TEST(StoreContextTest, LimitAndOffset) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    for (const char* title : {"a", "b", "c", "d"}) insert(*context, "DownloadItem", {{"title", title}});
    // Sorted descending the titles are d, c, b, a. Offset 1 skips d and limit 2 takes c and b. The
    // sort has to come before the cut, for pending records just as for rows of the file.
    auto request = requestFor("DownloadItem", {}, {{"title", false}});
    request.fetchLimit = 2;
    request.fetchOffset = 1;
    EXPECT_EQ(titles(fetchAll(*context, request)), (std::vector<std::string>{"c", "b"}));  // unsaved
    ASSERT_TRUE(context->save());
    EXPECT_EQ(titles(fetchAll(*context, request)), (std::vector<std::string>{"c", "b"}));  // from the file
    // Skipping three leaves only a, fewer than the limit allows.
    request.fetchOffset = 3;
    EXPECT_EQ(titles(fetchAll(*context, request)), (std::vector<std::string>{"a"}));
    // count() respects limit and offset too: 1 here, although four records match.
    EXPECT_EQ(context->count(request).value(), 1u);
}

TEST(StoreContextTest, QuotesAndSqlTextAreStoredAndMatchedLiterally) {
    storetest::TempFolder folder;
    const std::vector<std::string> hostile = {
        "Robert'); DROP TABLE \"DownloadItem\"; --", "\" OR 1=1 --", "100%_done", "it's", "?",
    };
    {
        auto context = storetest::openContext(folder.path());
        // The same text goes into both attributes, so a record found by title can be recognised by
        // its flvid.
        for (const auto& text : hostile) insert(*context, "DownloadItem", {{"title", text}, {"flvid", text}});
        // An ordinary record that none of the searches may return; a condition that became true
        // for all rows would bring it in.
        insert(*context, "DownloadItem", {{"title", "plain"}, {"flvid", "1"}});
        ASSERT_TRUE(context->save());
    }
    auto context = storetest::openContext(folder.path());
    // All six records still being there shows that the text with DROP TABLE was stored and not
    // run.
    EXPECT_EQ(context->count(requestFor("DownloadItem")).value(), hostile.size() + 1);
    for (const auto& text : hostile) {
        auto found = fetchAll(*context, requestFor("DownloadItem", Predicate::equal("title", text)));
        // If the text with OR 1=1 became part of the condition, six records would be found instead
        // of one.
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_EQ(found[0]->text("flvid"), text);
    }
    // Wildcards of LIKE mean nothing to contains.
    EXPECT_EQ(titles(fetchAll(*context, requestFor("DownloadItem", Predicate::contains("title", "%_")))),
              (std::vector<std::string>{"100%_done"}));
    // As a LIKE pattern this would match "100%_done", which has a d after its percent sign. Taken
    // literally, no title contains "%d".
    EXPECT_TRUE(fetchAll(*context, requestFor("DownloadItem", Predicate::contains("title", "%d"))).empty());
    EXPECT_EQ(fetchAll(*context, requestFor("DownloadItem", Predicate::in("title", {"it's", "\" OR 1=1 --"}))).size(),
              2u);
}

TEST(StoreContextTest, FetchingARowTwiceGivesTheSameObject) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    auto inserted = insert(*context, "DownloadItem", {{"flvid", "9"}});
    // Comparing the shared pointers tests for the very same object, not for equal contents.
    EXPECT_EQ(fetchAll(*context, requestFor("DownloadItem")).at(0), inserted);  // unsaved
    ASSERT_TRUE(context->save());
    // Saving gives the record its row id, a positive number; the object itself stays the one the
    // caller already holds.
    EXPECT_GT(inserted->objectId(), 0);
    auto first = fetchAll(*context, requestFor("DownloadItem")).at(0);
    // A different condition leads to the same row, so the object is found by the row's identity
    // and not by the request.
    auto second = fetchAll(*context, requestFor("DownloadItem", Predicate::equal("flvid", "9"))).at(0);
    EXPECT_EQ(first, inserted);
    EXPECT_EQ(second, inserted);
    // Another context has its own object for the row.
    auto other = storetest::openContext(folder.path());
    auto elsewhere = fetchAll(*other, requestFor("DownloadItem")).at(0);
    // Objects are shared within one context only: the two contexts agree on the id but changes to
    // one object do not show in the other.
    EXPECT_NE(elsewhere, inserted);
    EXPECT_EQ(elsewhere->objectId(), inserted->objectId());
}

TEST(StoreContextTest, UnsavedChangesShowInFetchesAndReachTheFileOnlyAtSave) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    auto a = insert(*context, "DownloadItem", {{"title", "a"}, {"state", 4}});
    auto b = insert(*context, "DownloadItem", {{"title", "b"}, {"state", 4}});
    ASSERT_TRUE(context->save());
    EXPECT_FALSE(context->hasChanges());

    // From here on all three kinds of change are pending at once: an update, a deletion and an
    // insertion.
    a->setValue("state", 1);
    context->deleteObject(b);
    auto c = insert(*context, "DownloadItem", {{"title", "c"}, {"state", 1}});
    EXPECT_TRUE(a->isUpdated());
    EXPECT_TRUE(b->isDeleted());
    EXPECT_TRUE(c->isInserted());
    EXPECT_EQ(a->changedAttributes(), std::vector<std::string>{"state"});
    // On file a still has state 4 and c does not exist, so the file alone would give no match. The
    // pending values decide.
    EXPECT_EQ(titles(fetchAll(*context, requestFor("DownloadItem", Predicate::equal("state", 1), {{"title", true}}))),
              (std::vector<std::string>{"a", "c"}));
    // In the file both a and b match; a is left out because of its new state and b because it is
    // deleted.
    EXPECT_TRUE(fetchAll(*context, requestFor("DownloadItem", Predicate::equal("state", 4))).empty());

    auto reader = storetest::openContext(folder.path());
    // Another context still counts two with state 4, a and b, as nothing has been written since
    // the first save.
    EXPECT_EQ(reader->count(requestFor("DownloadItem", Predicate::equal("state", 4))).value(), 2u);

    ASSERT_TRUE(context->save());
    // Once its row is gone the object is cut loose from the context, and with nothing left to
    // delete it no longer counts as deleted. Code that holds on to it must expect a null context.
    EXPECT_EQ(b->context(), nullptr);
    EXPECT_FALSE(b->isDeleted());
    auto fresh = storetest::openContext(folder.path());
    EXPECT_EQ(titles(fetchAll(*fresh, requestFor("DownloadItem", {}, {{"title", true}}))),
              (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(fresh->count(requestFor("DownloadItem", Predicate::equal("state", 1))).value(), 2u);
}

TEST(StoreContextTest, SettingAValueBackCancelsTheChange) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    auto a = insert(*context, "DownloadItem", {{"progress", 0.5}});
    ASSERT_TRUE(context->save());
    a->setValue("progress", 0.75);
    EXPECT_TRUE(context->hasChanges());
    // The change is measured against the saved value and not by counting calls, so returning to
    // 0.5 leaves nothing to write.
    a->setValue("progress", 0.5);
    EXPECT_FALSE(a->isUpdated());
    EXPECT_FALSE(context->hasChanges());
    // An attribute the model does not have is refused through the return value, so a misspelt name
    // goes unnoticed if the caller ignores it.
    EXPECT_FALSE(a->setValue("no_such_attribute", 1));
}

TEST(StoreContextTest, RollbackDropsEveryUnsavedChange) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    auto kept = insert(*context, "DownloadItem", {{"title", "kept"}});
    auto removed = insert(*context, "DownloadItem", {{"title", "removed"}});
    ASSERT_TRUE(context->save());

    kept->setValue("title", "renamed");
    context->deleteObject(removed);
    auto added = insert(*context, "DownloadItem", {{"title", "added"}});
    // Updates return to the saved values, deletions are forgotten, and new records are let go.
    context->rollback();

    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(kept->text("title"), "kept");
    EXPECT_FALSE(removed->isDeleted());
    // A record that was never saved has no state to go back to, so it loses its context, while the
    // two saved ones stay usable.
    EXPECT_EQ(added->context(), nullptr);
    EXPECT_EQ(titles(fetchAll(*context, requestFor("DownloadItem", {}, {{"title", true}}))),
              (std::vector<std::string>{"kept", "removed"}));
    // Saving with nothing pending succeeds, and the count below shows that none of the dropped
    // changes slipped into the file.
    EXPECT_TRUE(context->save());
    EXPECT_EQ(storetest::openContext(folder.path())->count(requestFor("DownloadItem")).value(), 2u);
}

TEST(StoreContextTest, NamesOutsideTheModelFailWithAnError) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    auto unknownEntity = context->insertNewObject("ItemVideo");
    ASSERT_FALSE(unknownEntity.ok());
    EXPECT_EQ(unknownEntity.error().code, static_cast<int>(StoreErrorCode::UnknownEntity));
    // Entity and attribute names cannot be bound like values, so they have to be looked up in the
    // model before they reach any SQL text.
    FetchRequest cases[] = {
        requestFor("DownloadItem", Predicate::equal("title\"; DROP TABLE x; --", 1)),
        requestFor("DownloadItem", {}, {{"nope", true}}),
        requestFor("DownloadItem", Predicate::contains("state", "1")),  // contains takes texts
        requestFor("Nope"),
    };
    for (const auto& request : cases) {
        // Both calls must refuse the request; count() may not pass over a bad sort attribute just
        // because order does not affect a number.
        EXPECT_FALSE(context->fetch(request).ok());
        EXPECT_FALSE(context->count(request).ok());
    }
}

TEST(StoreModelTest, RejectsNamesThatAreNotPlainIdentifiers) {
    using storetest::AttributeType;
    // Each case breaks one rule. Names that differ only in case clash ("a" and "A", "E" and "e"),
    // as SQLite does not tell them apart. The model's name becomes the name of its file, so it may
    // not contain path parts; that case has no entities, leaving the name as the only possible
    // cause.
    struct Case {
        const char* label;
        std::string model;
        std::vector<EntityDescription> entities;
    } cases[] = {
        {"quote in entity", "M", {EntityDescription("Bad\"Name", {})}},
        {"leading underscore", "M", {EntityDescription("_store_metadata", {})}},
        {"space in attribute", "M", {EntityDescription("E", {{"a b", AttributeType::Text}})}},
        {"attribute twice", "M", {EntityDescription("E", {{"a", AttributeType::Text}, {"A", AttributeType::Real}})}},
        {"entity twice", "M", {EntityDescription("E", {}), EntityDescription("e", {})}},
        {"default of another type", "M", {EntityDescription("E", {{"d", AttributeType::Date, Value("today")}})}},
        {"model name", "M/../x", {}},
    };
    for (const auto& c : cases) {
        auto model = StoreModel::make(c.model, c.entities);
        ASSERT_FALSE(model.ok()) << c.label;
        EXPECT_EQ(model.error().code, static_cast<int>(StoreErrorCode::InvalidModel)) << c.label;
    }
}

TEST(StoreModelTest, VersionHashFollowsNamesAndTypesOnly) {
    using storetest::AttributeType;
    auto make = [](AttributeType type, Value fallback) {
        return StoreModel::make("M", {EntityDescription("E", {{"a", type, fallback}})}).value()->versionHash();
    };
    // Defaults 1 and 2 give the same hash, so a default can change while the model keeps its
    // version. Changing the type from 32 to 64 bits gives another one.
    EXPECT_EQ(make(AttributeType::Integer32, 1), make(AttributeType::Integer32, 2));
    EXPECT_NE(make(AttributeType::Integer32, 1), make(AttributeType::Integer64, 1));
}

TEST(StoreContextTest, AFailedSaveWritesNothingAndKeepsEveryChangePending) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    auto item = insert(*context, "DownloadItem", {{"title", "before"}});
    ASSERT_TRUE(context->save());
    // Another connection breaks the file under the context: the next save cannot finish.
    auto other = SqliteDatabase::open(context->store()->file()).value();
    // Only the table of the second entity goes. The title's update could be written on its own,
    // which makes it a test of whether the save is all or nothing.
    ASSERT_TRUE(other->execute("DROP TABLE \"Sample\""));

    item->setValue("title", "after");
    auto sample = insert(*context, "Sample", {{"name", "x"}});
    ASSERT_FALSE(context->save());
    EXPECT_TRUE(context->hasChanges());
    EXPECT_TRUE(sample->isInserted());
    // The failed save may not leave an id behind, or the record would look as if it had a row.
    EXPECT_EQ(sample->objectId(), 0);
    EXPECT_TRUE(item->isUpdated());
    auto stored = other->query("SELECT title FROM \"DownloadItem\"").value();
    ASSERT_EQ(stored.size(), 1u);
    // The old title shows that the update was undone together with the insertion that failed.
    EXPECT_EQ(stored[0].get("title").text(), "before");

    // The record was never written, so deleting it simply takes it out of the pending changes and
    // needs no access to the missing table.
    context->deleteObject(sample);  // drop what cannot be written; the rest goes through
    ASSERT_TRUE(context->save());
    EXPECT_EQ(other->query("SELECT title FROM \"DownloadItem\"").value()[0].get("title").text(), "after");
}

TEST(StoreContextTest, IdentityHoldsWhileReleasedRecordsAreForgotten) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    // Many more records than are kept alive below, so that a context which forgets released
    // objects has plenty to forget.
    for (int i = 0; i < 1200; ++i) insert(*context, "DownloadItem", {{"flvid", std::to_string(i)}});
    ASSERT_TRUE(context->save());
    auto request = requestFor("DownloadItem", Predicate::equal("flvid", "7"));
    // Declared outside the block, so the object is still held when its context goes away.
    std::shared_ptr<StoreObject> held;
    {
        // A separate context, because the first one made its objects by inserting them and this
        // test is about objects made from rows.
        auto fresh = storetest::openContext(folder.path());
        held = fetchAll(*fresh, request).at(0);
        for (int round = 0; round < 4; ++round) {
            // Two rounds run with an unchanged object and two with an unsaved change. In the later
            // rounds, making a new object for the row would lose the title as well as the
            // identity.
            if (round == 2) held->setValue("title", "unsaved");
            EXPECT_EQ(fetchAll(*fresh, requestFor("DownloadItem")).size(), 1200u);  // released at once
            // While someone still holds the object, fetching its row must return it, however many
            // others were released in between.
            EXPECT_EQ(fetchAll(*fresh, request).at(0), held) << round;
        }
        EXPECT_EQ(held->text("title"), "unsaved");
    }
}

TEST(StoreModelTest, AttributesAreFoundByTheirExactNameOnly) {
    using storetest::AttributeType;
    std::vector<AttributeDescription> attributes;
    for (int i = 0; i < 40; ++i) attributes.emplace_back("a" + std::to_string(i), AttributeType::Text);
    attributes.emplace_back("state", AttributeType::Integer32);
    attributes.emplace_back("status", AttributeType::Text);
    // This entry has index 42 and repeats the name at index 40.
    attributes.emplace_back("state", AttributeType::Real);  // a model would refuse it; the first is found
    const EntityDescription entity("Wide", attributes);
    // Stops at 42 entries, leaving out the repeated name: indexOf("state") gives 40, which would
    // not equal 42.
    for (std::size_t i = 0; i < 42; ++i) EXPECT_EQ(entity.indexOf(attributes[i].name), i) << attributes[i].name;
    // Near misses: other case, a mere beginning, an added zero, one number past the last ("a39"
    // exists, "a40" does not), a letter too few or too many, and a trailing space.
    for (const char* absent : {"A1", "a", "a01", "a40", "stat", "states", "", "status "})
        EXPECT_FALSE(entity.indexOf(absent).has_value()) << '"' << absent << '"';
    EXPECT_FALSE(EntityDescription("Empty", {}).indexOf("a0").has_value());
}

// Set values are held in the attribute's type, kind included: numbers of one value but
// another kind would compare equal and write another column value.
TEST(StoreContextTest, SetValuesTakeTheAttributesTypes) {
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    // Numbers are fitted to the attribute: 40000 becomes 32767 in 16 bits, 2.9 loses its fraction
    // and becomes 2, and the largest unsigned value is clamped to the largest signed one. What has
    // no meaning for the type becomes absent, such as a plain 5.0 for a date or a text for a blob.
    struct Case {
        const char* attribute;
        Value set;
        Value held;
    } cases[] = {
        {"name", Value("text"), Value("text")},
        {"name", Value(7), Value("7")},
        {"name", Value(true), Value("1")},
        {"name", Value::null(), Value()},
        {"name", Value(Bytes{1}), Value()},
        {"small", Value(-5), Value(-5)},
        {"small", Value(40000), Value(32767)},
        {"small", Value(2.9), Value(2)},
        {"medium", Value("12"), Value(12)},
        {"medium", Value(true), Value(1)},
        {"large", Value(18446744073709551615ull), Value(std::numeric_limits<long long>::max())},
        {"ratio", Value(3), Value(3.0)},
        {"ratio", Value(0.5), Value(0.5)},
        {"flag", Value(1), Value(true)},
        {"flag", Value(false), Value(false)},
        {"when", Value(Date{5}), Value(Date{5})},
        {"when", Value(5.0), Value()},
        {"blob", Value(Bytes{9}), Value(Bytes{9})},
        {"blob", Value("text"), Value()},
    };
    for (const auto& c : cases) {
        auto object = insert(*context, "Sample", {});
        object->setValue(c.attribute, c.set);
        // Read without saving, so this is the conversion made by setValue() and not one made by
        // the file.
        const Value& held = object->value(c.attribute);
        EXPECT_EQ(held.type(), c.held.type()) << c.attribute << " " << c.set.stringValue();
        EXPECT_EQ(held.isUnsigned(), c.held.isUnsigned()) << c.attribute;
        EXPECT_EQ(held, c.held) << c.attribute << " " << c.set.stringValue();
    }
}

// A row written by other hands (an older build, a repair) holds what the column's affinity
// made of it; reading gives the attribute's type all the same.
TEST(StoreContextTest, ValuesWrittenOutsideTheStoreReadInTheAttributesTypes) {
    storetest::TempFolder folder;
    // Opening a context creates the tables; it is a temporary and is gone before the row is
    // written by hand. The path is kept as a copy.
    auto file = storetest::openContext(folder.path())->store()->file();
    auto other = SqliteDatabase::open(file).value();
    // "when" is quoted in the column list because WHEN is a keyword of SQL.
    ASSERT_TRUE(
        other->execute("INSERT INTO \"Sample\" (name, small, medium, large, ratio, flag, \"when\", blob, note) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {Value(42), Value(40000), Value("abc"), Value(1.5), Value(5), Value(7), Value("later"),
                        Value("text"), Value(Bytes{'n'})}));
    auto objects = fetchAll(*storetest::openContext(folder.path()), requestFor("Sample"));
    ASSERT_EQ(objects.size(), 1u);
    // Reading is more lenient than setting in places: the text "later" in the date column gives
    // Date{0}, while setValue() with a text leaves a date absent. "abc" reads as 0, 1.5 as 1 and 7
    // as true. Bytes in the text column "note" read as absent, and the default "none" does not
    // step in.
    struct Case {
        const char* attribute;
        Value read;
    } cases[] = {
        {"name", Value("42")},    {"small", Value(32767)}, {"medium", Value(0)},
        {"large", Value(1)},      {"ratio", Value(5.0)},   {"flag", Value(true)},
        {"when", Value(Date{0})}, {"blob", Value()},       {"note", Value()},
    };
    for (const auto& c : cases) {
        const Value& read = objects[0]->value(c.attribute);
        EXPECT_EQ(read.type(), c.read.type()) << c.attribute;
        EXPECT_EQ(read, c.read) << c.attribute;
    }
}

TEST(StoreContextDeathTest, AContextUsedFromAnotherThreadStopsTheProcess) {
    // In this style each death check starts the test program anew and runs this test up to the
    // check, instead of going on from a bare fork. That matters because the statements start
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The check is switched on here for the whole process, so the test does not depend on how it
    // was started.
    setMainThreadChecks(true);
    storetest::TempFolder folder;
    auto context = storetest::openContext(folder.path());
    insert(*context, "DownloadItem", {{"flvid", "9"}});  // here: nothing happens
    // The thread is started inside the checked statement and therefore only in the child process;
    // the parent never makes the forbidden call. The text is matched against what the child wrote
    // to its error stream.
    EXPECT_DEATH(std::thread([&] { (void)context->fetch(requestFor("DownloadItem")); }).join(), "main thread only");
    EXPECT_DEATH(std::thread([&] { (void)context->save(); }).join(), "main thread only");
    // Puts the switch back to what the environment asks for, as it would otherwise stay on for the
    // tests that follow in this process.
    setMainThreadChecks(std::getenv("TAVO_CHECK_MAIN_THREAD") != nullptr);
}
