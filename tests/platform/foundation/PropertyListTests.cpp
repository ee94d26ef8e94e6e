#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "platform/foundation/PropertyList.h"
#include "TemporaryHome.h"

using namespace platform;
using Format = PropertyList::Format;

namespace {

// Everything a property list holds, at the edges of each kind.
Value everyKind(bool wholeSecondDates) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    double fraction = wholeSecondDates ? 0 : 0.25;
    return Value(Dictionary{
        {"zeta", "first key stays first"},
        {"max", Value(static_cast<long long>(max))},
        {"min", Value(static_cast<long long>(min))},
        {"minusOne", -1},
        {"zero", 0},
        {"tenth", 0.1},
        {"three", 3.0},
        {"huge", 1e300},
        {"negative", -2.5},
        {"yes", true},
        {"no", false},
        {"title", "中文标题：视频😀"},
        {"empty", ""},
        {"date", Date{1'400'000'000 + fraction}},
        {"before2001", Date{900'000'000 + fraction}},
        {"before1970", Date{-86'400 - fraction}},
        {"data", Bytes{0, 1, 2, 0xFF, 0}},
        {"list", Array{1, "two", Array{}, Dictionary{{"k", 3.5}}}},
        {"nested", Dictionary{{"inner", Dictionary{}}}},
    });
}

void expectSameKinds(const Value& a, const Value& b, const std::string& where) {
    ASSERT_EQ(a.type(), b.type()) << where;
    if (a.isDictionary()) {
        ASSERT_EQ(a.dictionary().keys(), b.dictionary().keys()) << where;
        for (const auto& [key, item] : a.dictionary()) expectSameKinds(item, b[key], where + "." + key);
    } else if (a.isArray()) {
        ASSERT_EQ(a.count(), b.count()) << where;
        for (std::size_t i = 0; i < a.count(); ++i) expectSameKinds(a.at(i), b.at(i), where + "[]");
    } else if (a.isDate()) {
        EXPECT_NEAR(a.date().timeIntervalSince1970, b.date().timeIntervalSince1970, 1e-6) << where;
    } else {
        EXPECT_EQ(a, b) << where;
    }
}

void appendBigEndian(Bytes& out, std::uint64_t value, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A binary list written by hand: `objects` are the encoded objects (4-byte references),
// object 0 is the top.
Bytes binaryList(const std::vector<Bytes>& objects) {
    Bytes out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (const Bytes& object : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    std::uint64_t table = out.size();
    for (std::uint64_t offset : offsets) appendBigEndian(out, offset, 4);
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 4, 4});
    appendBigEndian(out, objects.size(), 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, table, 8);
    return out;
}

// An array holding the object `next` (0xA1: an array of one reference).
Bytes arrayOf(std::uint32_t next) {
    Bytes object{0xA1};
    appendBigEndian(object, next, 4);
    return object;
}

Bytes nestedArrays(std::uint32_t depth) {
    std::vector<Bytes> objects;
    for (std::uint32_t i = 0; i < depth; ++i) objects.push_back(arrayOf(i + 1));
    objects.push_back(Bytes{0xA0});
    return binaryList(objects);
}

std::string nestedXml(int depth) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    xml += "<dict/><array/>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</plist>";
}

}  // namespace

TEST(PropertyList, HostileListsAreRefusedNotCrashed) {
    EXPECT_TRUE(PropertyList::read(nestedArrays(100)));
    EXPECT_TRUE(PropertyList::read(nestedXml(100)));
    EXPECT_FALSE(PropertyList::read(nestedArrays(100'000)));  // libplist would exhaust the stack
    EXPECT_FALSE(PropertyList::read(nestedXml(100'000)));
    EXPECT_FALSE(PropertyList::read(binaryList({arrayOf(0)})));            // an array holding itself
    EXPECT_FALSE(PropertyList::read(binaryList({arrayOf(7), Bytes{0xA0}})));  // a reference past the end
    EXPECT_FALSE(PropertyList::read(binaryList({Bytes{0x53, 'a', 0, 'b'}})));  // libplist aborts on the NUL
    EXPECT_EQ(PropertyList::read(binaryList({Bytes{0x53, 'a', 'x', 'b'}}))->text(), "axb");
}

TEST(PropertyList, RoundTripsKeepEveryKindInBothFormats) {
    for (Format format : {Format::Binary, Format::Xml}) {
        Value original = everyKind(format == Format::Xml);  // XML writes whole seconds
        auto bytes = PropertyList::write(original, format);
        ASSERT_TRUE(bytes);
        auto read = PropertyList::read(*bytes);
        ASSERT_TRUE(read) << read.error().message;
        expectSameKinds(original, *read, format == Format::Xml ? "xml" : "binary");
    }
}

TEST(PropertyList, DetectsTheFormat) {
    Value v(Array{"a", 1});
    auto binary = PropertyList::write(v, Format::Binary);
    auto xml = PropertyList::write(v, Format::Xml);
    ASSERT_TRUE(binary && xml);
    EXPECT_EQ(std::string(binary->begin(), binary->begin() + 8), "bplist00");
    EXPECT_NE(std::string(xml->begin(), xml->end()).find("<plist"), std::string::npos);
    EXPECT_EQ(*PropertyList::read(*binary), v);
    EXPECT_EQ(*PropertyList::read(*xml), v);
}

TEST(PropertyList, WhatIsNotAPropertyListIsAnError) {
    const std::string_view bodies[] = {"", "garbage", "{\"a\":1}", "<html><body>502</body></html>",
                                       "bplist00", "<?xml version=\"1.0\"?><plist><dict><key>a</key>"};
    for (auto body : bodies) {
        auto read = PropertyList::read(body);
        EXPECT_FALSE(read) << body;
        if (!read) {
            EXPECT_EQ(read.error().domain, "plist");
        }
    }
}

TEST(PropertyList, TruncatedBinaryIsAnError) {
    auto bytes = PropertyList::write(everyKind(false), Format::Binary);
    ASSERT_TRUE(bytes);
    for (std::size_t length = 0; length < bytes->size(); ++length) {
        Bytes cut(bytes->begin(), bytes->begin() + static_cast<long>(length));
        EXPECT_FALSE(PropertyList::read(cut)) << length;
    }
}

TEST(PropertyList, NullsAndObjectsAreLeftOut) {
    struct Thing : Object {};
    Value v(Dictionary{{"a", Value::null()}, {"b", 1}, {"c", Array{Value::null(), 2, make<Thing>()}}});
    Value expected(Dictionary{{"b", 1}, {"c", Array{2}}});
    EXPECT_EQ(PropertyList::representable(v), expected);
    EXPECT_EQ(*PropertyList::read(*PropertyList::write(v, Format::Binary)), expected);

    EXPECT_TRUE(PropertyList::representable(Value::null()).isNil());
    auto refused = PropertyList::write(Value::null(), Format::Xml);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().domain, "plist");
}

TEST(PropertyList, UidsReadAndWriteAsTheXmlFormSpellsThem) {
    Value reference(Dictionary{{"CF$UID", 7}});
    auto bytes = PropertyList::write(Value(Array{reference}), Format::Binary);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(PropertyList::read(*bytes)->at(0), reference);
}

class PropertyListFileTest : public platform::testing::TemporaryHome {};

TEST_F(PropertyListFileTest, FilesAreReplacedWhole) {
    auto file = home / "playRecord.plist";
    Value records(Array{Dictionary{{"flvid", "v1"}, {"play_time", 12.5}}});
    ASSERT_TRUE(PropertyList::writeFile(file, records, Format::Xml, 0600));
    EXPECT_EQ(*PropertyList::readFile(file), records);
    struct stat info {};
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(PropertyList::readFile(home / "missing.plist"));
}
