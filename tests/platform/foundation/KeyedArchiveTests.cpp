/*
 * Checks that values turned into keyed archives and back keep their kind, value and key order, and
 * that corrupt or overgrown archives give an error. An archive is a flat "$objects" array whose
 * entries refer to one another by position, so the helpers at the top build such arrays by hand
 * and serialise them through PropertyList. The round-trip tests run KeyedArchive in both
 * directions, while the hand-built archives put forms before the reader that the writer need not
 * produce. Numbers passed to uid are positions in the array, so inserting an entry shifts the
 * references to whatever follows it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PropertyList.h"

using namespace platform;

namespace {

// A reference is a dictionary whose single key holds a position in "$objects": uid(1) names the
// second entry, because "$null" takes position 0.
Value uid(int n) { return Value(Dictionary{{"CF$UID", n}}); }

// An archive written by hand: the property-list form of "$objects" and "$top".
Bytes handMade(Array objects, Value root = uid(1)) {
    // The root defaults to object 1, the first after the "$null" placeholder. A test passes
    // another root to aim "$top" past the end of the array or at something that is no reference.
    Value archive(Dictionary{{"$version", 100000},
                             {"$archiver", "NSKeyedArchiver"},
                             {"$top", Dictionary{{"root", root}}},
                             {"$objects", std::move(objects)}});
    return *PropertyList::write(archive, PropertyList::Format::Binary);
}

Value classRecord(const char* name) {
    return Value(Dictionary{{"$classname", name}, {"$classes", Array{name, "NSObject"}}});
}

enum class Containers { Arrays, Dictionaries };

// `levels` containers, each referring twice to the next, above one text: 2^levels texts
// when every reference is copied, a few objects per level in the archive. A dictionary
// holds the next under the keys "a" and "b".
Bytes doubling(int levels, Containers kind) {
    const bool dictionaries = kind == Containers::Dictionaries;
    // These positions are fixed before anything is pushed, so the pushes below must keep their
    // order: "$null", the containers, the text, the class record, the two keys. With 20 levels the
    // containers are 1 to 20, the text 21, the class 22, "a" 23 and "b" 24.
    const int classNumber = levels + 2, keyA = levels + 3, keyB = levels + 4;
    Array objects{"$null"};
    for (int level = 0; level < levels; ++level) {
        // Container `level` sits at position level + 1, so the one it refers to is at level + 2.
        // For the last container that position is the text.
        Value next = uid(level + 2);
        if (dictionaries)
            objects.push_back(Dictionary{{"NS.keys", Array{uid(keyA), uid(keyB)}},
                                         {"NS.objects", Array{next, next}},
                                         {"$class", uid(classNumber)}});
        else
            objects.push_back(Dictionary{{"NS.objects", Array{next, next}}, {"$class", uid(classNumber)}});
    }
    objects.push_back("leaf");
    objects.push_back(classRecord(dictionaries ? "NSDictionary" : "NSArray"));
    objects.push_back("a");
    objects.push_back("b");
    return handMade(std::move(objects));
}

// The keys are not in alphabetical order, so a reader that sorted them would be noticed, and
// `hits` is too large for 32 bits.
Value answer() {
    Array items;
    for (int i = 0; i < 3; ++i)
        items.push_back(
            Dictionary{{"flvid", "v" + std::to_string(i)}, {"title", "标题"}, {"hits", 1000000000000LL + i}});
    return Value(Dictionary{{"error", Dictionary{{"code", 0}, {"msg", ""}}}, {"data", items}, {"num", 30}});
}

}  // namespace

TEST(KeyedArchive, LayoutIsThePlatformsKeyedArchive) {
    // 978'307'200 is the start of 2001 in seconds since 1970, which leaves 10.5 for "NS.time"
    // below.
    Value value(Dictionary{{"t", "视频"}, {"d", Date{978'307'200 + 10.5}}, {"b", Bytes{1, 2}}, {"n", Value::null()}});
    auto bytes = KeyedArchive::archive(value, "Procotol");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
    Value archive = *PropertyList::read(*bytes);
    EXPECT_EQ(archive["$archiver"].text(), "NSKeyedArchiver");
    EXPECT_EQ(archive["$version"].integerValue(), 100000);
    const Value& rootRef = archive["$top"]["Procotol"];
    ASSERT_TRUE(rootRef["CF$UID"].isInteger());
    const Array& objects = archive["$objects"].array();
    ASSERT_GT(objects.size(), 1u);
    EXPECT_EQ(objects[0].text(), "$null");

    // The lambda follows a reference to its entry and returns a copy; binding that copy to a const
    // reference, as `root` and `date` do, keeps it alive to the end of the scope.
    auto object = [&](const Value& ref) { return objects.at(static_cast<std::size_t>(ref["CF$UID"].integerValue())); };
    auto className = [&](const Value& record) { return object(record["$class"])["$classname"].text(); };
    const Value& root = object(rootRef);
    EXPECT_EQ(className(root), "NSDictionary");
    EXPECT_EQ(object(root["$class"])["$classes"], Value(Array{"NSDictionary", "NSObject"}));
    // Keys and objects are parallel arrays in insertion order t, d, b, n, so position 1 below is
    // the date and position 3 the null.
    ASSERT_EQ(root["NS.keys"].count(), 4u);
    EXPECT_EQ(object(root["NS.keys"].at(0)).text(), "t");
    EXPECT_EQ(object(root["NS.objects"].at(0)).text(), "视频");
    const Value& date = object(root["NS.objects"].at(1));
    EXPECT_EQ(className(date), "NSDate");
    EXPECT_DOUBLE_EQ(date["NS.time"].doubleValue(), 10.5);  // seconds since 2001
    const Value& data = object(root["NS.objects"].at(2));
    EXPECT_EQ(className(data), "NSData");
    EXPECT_EQ(data["NS.data"].data(), (Bytes{1, 2}));
    // A null inside a container is an object with a class of its own, not a reference to the
    // "$null" entry at position 0.
    EXPECT_EQ(className(object(root["NS.objects"].at(3))), "NSNull");
}

TEST(KeyedArchive, RoundTripKeepsKinds) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // The list sits at the borders between kinds: 3.0 has to stay real, true must not become 1,
    // and the text "$null" must come back as text although it is spelled like the placeholder.
    const Value values[] = {
        Value::null(),
        Value(true),
        Value(false),
        Value(0),
        Value(static_cast<long long>(max)),
        Value(static_cast<long long>(min)),
        Value(-1),
        Value(3.0),
        Value(0.1),
        Value(-1e-300),
        Value("中文😀"),
        Value(""),
        Value("$null"),
        Value(Date{1'400'000'000.125}),
        Value(Date{-5.5}),
        Value(Bytes{}),
        Value(Bytes{0, 0xFF}),
        Value(Array{}),
        Value(Dictionary{}),
        Value(Array{Value::null(), true, 1, 1.0, "1"}),
        answer(),
    };
    for (const Value& v : values) {
        auto bytes = KeyedArchive::archive(v);
        ASSERT_TRUE(bytes);
        auto back = KeyedArchive::unarchive(*bytes);
        ASSERT_TRUE(back) << back.error().message;
        // Comparing the type separately makes the check independent of how == treats, say, 1
        // against 1.0.
        EXPECT_EQ(back->type(), v.type()) << json::write(v);
        EXPECT_EQ(*back, v);
        // Of the values above, the mixed array alone has five items, so this picks it out to check
        // the kind of each item.
        if (v.isArray() && v.count() == 5) {
            EXPECT_TRUE(back->at(0).isNull());
            EXPECT_TRUE(back->at(1).isBool());
            EXPECT_TRUE(back->at(2).isInteger());
            EXPECT_TRUE(back->at(3).isReal());
            EXPECT_TRUE(back->at(4).isText());
        }
    }
    EXPECT_EQ(KeyedArchive::unarchive(*KeyedArchive::archive(answer()))->dictionary().keys(),
              (std::vector<std::string>{"error", "data", "num"}));
}

TEST(KeyedArchive, RootKeyNamesTheTopEntry) {
    auto bytes = KeyedArchive::archive(answer(), "Procotol");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*KeyedArchive::unarchive(*bytes, "Procotol"), answer());
    // Without a name, unarchive looks under "root", while this archive has its value under
    // "Procotol".
    EXPECT_FALSE(KeyedArchive::unarchive(*bytes));  // nothing under "root"
}

TEST(KeyedArchive, ObjectsAndNilAreLeftOut) {
    struct Thing : Object {};
    Value v(Dictionary{{"keep", 1}, {"object", make<Thing>()}});
    // The bare subscript is there for its side effect: it adds the key with a nil value, which the
    // archive then drops.
    v.mutableDictionary()["nil"];
    EXPECT_EQ(*KeyedArchive::unarchive(*KeyedArchive::archive(v)), Value(Dictionary{{"keep", 1}}));
    // A nil at the top is no error: it archives, and reads back as nil.
    EXPECT_TRUE(KeyedArchive::unarchive(*KeyedArchive::archive(Value()))->isNil());
}

TEST(KeyedArchive, ReadsThePlainFormsOfOtherArchivers) {
    // Positions 2 and 3 are the keys, 4 and 6 their values. The text at 4 is wrapped in a
    // mutable-string object, the bytes at 6 stand bare without an NSData object, and nothing
    // refers to 7.
    Bytes bytes = handMade(Array{
        "$null",
        Dictionary{{"NS.keys", Array{uid(2), uid(3)}}, {"NS.objects", Array{uid(4), uid(6)}}, {"$class", uid(8)}},
        "text",
        "data",
        Dictionary{{"NS.string", "可变"}, {"$class", uid(5)}},
        classRecord("NSMutableString"),
        Bytes{9, 8},
        classRecord("unused"),
        classRecord("NSMutableDictionary"),
    });
    auto v = KeyedArchive::unarchive(bytes);
    ASSERT_TRUE(v) << v.error().message;
    EXPECT_EQ(*v, Value(Dictionary{{"text", "可变"}, {"data", Bytes{9, 8}}}));
}

TEST(KeyedArchive, CorruptArchivesYieldNothing) {
    // In order: an array holding itself, a reference past the end, an unknown class, a class
    // reference to "$null", a key that is a number, a key without an object, an item that is no
    // reference, a date whose time is text, a first object other than "$null", a root past the
    // end, a root that is text, no objects at all, and a top level that is an array.
    const Bytes archives[] = {
        handMade(Array{"$null", Dictionary{{"NS.objects", Array{uid(1)}}, {"$class", uid(2)}}, classRecord("NSArray")}),
        handMade(Array{"$null", Dictionary{{"NS.objects", Array{uid(9)}}, {"$class", uid(2)}}, classRecord("NSArray")}),
        handMade(Array{"$null", Dictionary{{"$class", uid(2)}}, classRecord("NSWindow")}),
        handMade(Array{"$null", Dictionary{{"NS.objects", Array{uid(0)}}, {"$class", uid(0)}}}),
        handMade(Array{"$null",
                       Dictionary{{"NS.keys", Array{uid(3)}}, {"NS.objects", Array{uid(3)}}, {"$class", uid(2)}},
                       classRecord("NSDictionary"), 5}),
        handMade(Array{"$null", Dictionary{{"NS.keys", Array{uid(3)}}, {"NS.objects", Array{}}, {"$class", uid(2)}},
                       classRecord("NSDictionary"), "k"}),
        handMade(Array{"$null", Dictionary{{"NS.objects", Array{1}}, {"$class", uid(2)}}, classRecord("NSArray")}),
        handMade(Array{"$null", Dictionary{{"NS.time", "soon"}, {"$class", uid(2)}}, classRecord("NSDate")}),
        handMade(Array{"not null", "x"}),
        handMade(Array{"$null", "x"}, uid(5)),
        handMade(Array{"$null", "x"}, Value("not a reference")),
        handMade(Array{}),
        *PropertyList::write(Value(Array{"$null"}), PropertyList::Format::Binary),
    };
    for (std::size_t i = 0; i < std::size(archives); ++i) {
        auto v = KeyedArchive::unarchive(archives[i]);
        EXPECT_FALSE(v) << "case " << i;
        if (!v) {
            EXPECT_EQ(v.error().domain, "archive");
        }
    }
}

TEST(KeyedArchive, TruncatedOrDamagedBytesNeverCrash) {
    Bytes bytes = *KeyedArchive::archive(answer(), "Procotol");
    // Each proper prefix is tried, from no bytes to one byte short. The trailer that locates the
    // objects ends a binary list, so a cut anywhere loses part of it.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(
            KeyedArchive::unarchive(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)), "Procotol"));
    // The fixed seed makes the 3000 rounds repeatable. Each round overwrites one to three bytes,
    // and a new byte may happen to equal the old one, so a successful read is allowed.
    std::mt19937 random(2014);
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = bytes;
        for (int flips = 1 + round % 3; flips > 0; --flips)
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        auto v = KeyedArchive::unarchive(damaged, "Procotol");  // a value or an error, never a crash
        if (v) {
            EXPECT_FALSE(v->isObject());
        }
    }
}

TEST(KeyedArchive, SharedObjectsDecodeOnce) {
    auto v = KeyedArchive::unarchive(doubling(20, Containers::Arrays));  // 2^20 leaves, 20 arrays
    ASSERT_TRUE(v) << v.error().message;
    ASSERT_EQ(v->count(), 2u);
    // Comparing addresses settles the question without walking the million leaves below.
    EXPECT_EQ(&v->at(0).array(), &v->at(1).array());  // one array in both places, not two copies
}

TEST(KeyedArchive, ArchivesThatExpandPastTheBoundsAreRefused) {
    // A few KB that unarchive at once into a value whose walk never ends: the caller gets
    // an error instead of the value.
    Array sharedBytes{"$null", Dictionary{{"NS.objects", Array(300, uid(2))}, {"$class", uid(3)}}, Bytes(1 << 20, 7),
                      classRecord("NSArray")};
    // Sharing keeps these archives small in memory too, so the bound has to count what a full walk
    // would visit: 2^60 leaves for the first two, 300 times 1,048,576 bytes for the third. The 20
    // levels of the test above, 2^20 leaves, are still accepted.
    const struct {
        const char* name;
        Bytes archive;
    } cases[] = {
        {"arrays each holding the next twice, 60 levels", doubling(60, Containers::Arrays)},
        {"dictionaries each holding the next under two keys, 60 levels", doubling(60, Containers::Dictionaries)},
        {"one megabyte of data in 300 places", handMade(sharedBytes)},
    };
    for (const auto& c : cases) {
        auto v = KeyedArchive::unarchive(c.archive);
        ASSERT_FALSE(v) << c.name;  // stop here: walking the value would not end
        EXPECT_EQ(v.error().domain, "archive") << c.name;
        EXPECT_NE(v.error().message.find("expands past its bounds"), std::string::npos) << v.error().message;
    }
}

TEST(KeyedArchive, LargeArchivesReadInLinearTime) {
    constexpr int kItems = 200'000;  // looking objects up by index took minutes
    Array items;
    // Multiples of three become dictionaries, which adds many objects with nested references. No
    // time limit is asserted, so a quadratic reader shows up as a very long run.
    for (int i = 0; i < kItems; ++i)
        items.push_back(i % 3 ? Value(i) : Value(Dictionary{{"id", "v" + std::to_string(i)}, {"n", i}}));
    auto bytes = KeyedArchive::archive(Value(items));
    ASSERT_TRUE(bytes);
    auto back = KeyedArchive::unarchive(*bytes);
    ASSERT_TRUE(back) << back.error().message;
    ASSERT_EQ(back->count(), static_cast<std::size_t>(kItems));
    // 199,998 is a multiple of three, so this compares a dictionary near the end, not a plain
    // number.
    EXPECT_EQ(back->at(kItems - 2), items[kItems - 2]);
}

TEST(KeyedArchive, TextsThatCannotBeReadBackAreNotArchived) {
    using namespace std::string_view_literals;
    // The bytes C0 AF are an overlong form that UTF-8 forbids. The whole archive is refused; the
    // text is not dropped the way a nil is.
    EXPECT_FALSE(KeyedArchive::archive(Value(Array{Value("ok"), Value("bad \xc0\xaf"sv)})));
    // Keys are held to the same rule as texts.
    EXPECT_FALSE(KeyedArchive::archive(Value(Dictionary{{"\xff", 1}})));
    auto dated = KeyedArchive::archive(Value(Date{4'102'444'800.5}));  // 2100
    ASSERT_TRUE(dated);
    // Exact equality is fair here: the half second survives the shift to the 2001 epoch, where the
    // date is 3'124'137'600.5, a value a double holds exactly.
    EXPECT_EQ(KeyedArchive::unarchive(*dated)->date().timeIntervalSince1970, 4'102'444'800.5);
}

TEST(KeyedArchive, SharedObjectsArchiveInTheirOwnSize) {
    auto v = KeyedArchive::unarchive(doubling(20, Containers::Arrays));
    ASSERT_TRUE(v);
    auto bytes = KeyedArchive::archive(*v);  // 2^20 leaves if every reference were copied
    ASSERT_TRUE(bytes);
    // The writer has to recognise a container it has already written and refer to it again, which
    // leaves 20 arrays, one text and little else.
    EXPECT_LT(bytes->size(), 10'000u);
    EXPECT_EQ(KeyedArchive::unarchive(*bytes)->count(), 2u);
}
