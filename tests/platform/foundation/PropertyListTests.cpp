/*
 * Checks the property-list reader and writer in both formats: what a round trip keeps, what is
 * left out, and what is refused with an error. Binary input that a normal writer would not produce
 * is assembled byte by byte with binaryList and the small encoders around it, and XML input is
 * spelled out as text. Several tests feed deeply nested, self-referring or heavily shared lists,
 * where the point is that reading ends quickly with an error. The file tests run in a temporary
 * home folder, and two XML tests call xmlplist::read directly to get its count of searched bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/XmlPlist.h"
#include "TemporaryHome.h"

using namespace platform;
using Format = PropertyList::Format;

namespace {

// Everything a property list holds, at the edges of each kind.
Value everyKind(bool wholeSecondDates) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // A quarter is exact in binary, so a fraction that goes missing is the format's doing and not
    // rounding. XML gets whole seconds because its writer drops the rest.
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

// Walks both values together and passes the path along in `where`, so a failure reads like
// "binary.list[].k". An ASSERT here leaves just the current call: the caller goes on with its next
// item.
void expectSameKinds(const Value& a, const Value& b, const std::string& where) {
    ASSERT_EQ(a.type(), b.type()) << where;
    if (a.isDictionary()) {
        // The key lists are compared in order, so a dictionary that came back sorted fails even
        // with equal contents.
        ASSERT_EQ(a.dictionary().keys(), b.dictionary().keys()) << where;
        for (const auto& [key, item] : a.dictionary()) expectSameKinds(item, b[key], where + "." + key);
    } else if (a.isArray()) {
        ASSERT_EQ(a.count(), b.count()) << where;
        for (std::size_t i = 0; i < a.count(); ++i) expectSameKinds(a.at(i), b.at(i), where + "[]");
    } else if (a.isDate()) {
        // Dates may differ by up to a microsecond; the remaining leaf kinds must be equal.
        EXPECT_NEAR(a.date().timeIntervalSince1970, b.date().timeIntervalSince1970, 1e-6) << where;
    } else {
        EXPECT_EQ(a, b) << where;
    }
}

void appendBigEndian(Bytes& out, std::uint64_t value, int width) {
    // Writes the highest byte first: 0x0102 with width 4 gives 00 00 01 02. The shift is signed so
    // that the loop ends once it drops below zero. The width may be at most 8, and bits above it
    // are cut off.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A binary list written by hand: `objects` are the encoded objects (4-byte references),
// object 0 is the top.
Bytes binaryList(const std::vector<Bytes>& objects) {
    Bytes out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (const Bytes& object : objects) {
        // The offset is noted before the object is appended, so the first is 8, just after the
        // magic.
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    // Taken before the table itself is appended, because the trailer has to point at its start.
    // For nestedArrays(1) the objects start at 8 and 13, the table at 14 and the 32-byte trailer
    // at 22, 54 bytes in total.
    std::uint64_t table = out.size();
    for (std::uint64_t offset : offsets) appendBigEndian(out, offset, 4);
    // The trailer's last two bytes here are the widths of an offset and of a reference. They must
    // agree with the 4 used for the table above and in arrayOf and sharedReferences.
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
    // Object i refers to object i + 1, and the empty array pushed last ends the chain, so `depth`
    // of 100 gives 101 arrays inside one another.
    for (std::uint32_t i = 0; i < depth; ++i) objects.push_back(arrayOf(i + 1));
    objects.push_back(Bytes{0xA0});
    return binaryList(objects);
}

std::string nestedXml(int depth) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    // The innermost array holds two empty containers, so `depth` must be at least 1: with 0 the
    // plist would have two values at the top, which the reader refuses.
    xml += "<dict/><array/>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</plist>";
}

}  // namespace

TEST(PropertyList, HostileListsAreRefusedNotCrashed) {
    // Depth 100 has to be read and 100'000 refused, which places the nesting limit somewhere
    // between the two, for both formats.
    EXPECT_TRUE(PropertyList::read(nestedArrays(100)));
    EXPECT_TRUE(PropertyList::read(nestedXml(100)));
    EXPECT_FALSE(PropertyList::read(nestedArrays(100'000)));  // libplist would exhaust the stack
    EXPECT_FALSE(PropertyList::read(nestedXml(100'000)));
    EXPECT_FALSE(PropertyList::read(binaryList({arrayOf(0)})));                // an array holding itself
    EXPECT_FALSE(PropertyList::read(binaryList({arrayOf(7), Bytes{0xA0}})));   // a reference past the end
    EXPECT_FALSE(PropertyList::read(binaryList({Bytes{0x53, 'a', 0, 'b'}})));  // libplist aborts on the NUL
    // The same three-character text with an x for the NUL is read, so the refusal above is due to
    // the NUL and not to the hand-made layout.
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
    // The reader takes no format argument, so the leading bytes have to tell the two apart.
    EXPECT_EQ(std::string(binary->begin(), binary->begin() + 8), "bplist00");
    EXPECT_NE(std::string(xml->begin(), xml->end()).find("<plist"), std::string::npos);
    EXPECT_EQ(*PropertyList::read(*binary), v);
    EXPECT_EQ(*PropertyList::read(*xml), v);
}

TEST(PropertyList, WhatIsNotAPropertyListIsAnError) {
    // The last two start like a real list of either format and then stop, so recognising the
    // format is not enough to accept them.
    const std::string_view bodies[] = {"",          "garbage",
                                       "{\"a\":1}", "<html><body>502</body></html>",
                                       "bplist00",  "<?xml version=\"1.0\"?><plist><dict><key>a</key>"};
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
    // Covers each length from nothing to one byte short. The trailer stands at the end, so a cut
    // list has other bytes where the reader looks for it.
    for (std::size_t length = 0; length < bytes->size(); ++length) {
        Bytes cut(bytes->begin(), bytes->begin() + static_cast<long>(length));
        EXPECT_FALSE(PropertyList::read(cut)) << length;
    }
}

TEST(PropertyList, NullsAndObjectsAreLeftOut) {
    struct Thing : Object {};
    // Dropping an item closes the gap: the 2 moves from index 1 to index 0, while a dropped
    // dictionary value takes its key along.
    Value v(Dictionary{{"a", Value::null()}, {"b", 1}, {"c", Array{Value::null(), 2, make<Thing>()}}});
    Value expected(Dictionary{{"b", 1}, {"c", Array{2}}});
    EXPECT_EQ(PropertyList::representable(v), expected);
    EXPECT_EQ(*PropertyList::read(*PropertyList::write(v, Format::Binary)), expected);

    EXPECT_TRUE(PropertyList::representable(Value::null()).isNil());
    // With the null removed nothing is left to write at the top, which is an error here. A keyed
    // archive differs: it keeps a null as an object.
    auto refused = PropertyList::write(Value::null(), Format::Xml);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().domain, "plist");
}

TEST(PropertyList, UidsReadAndWriteAsTheXmlFormSpellsThem) {
    // In memory a uid is a dictionary with the single key "CF$UID", the spelling the keyed-archive
    // tests rely on. The check covers the round trip and does not look at the bytes between.
    Value reference(Dictionary{{"CF$UID", 7}});
    auto bytes = PropertyList::write(Value(Array{reference}), Format::Binary);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(PropertyList::read(*bytes)->at(0), reference);
}

class PropertyListFileTest : public platform::testing::TemporaryHome {};

TEST_F(PropertyListFileTest, FilesAreReplacedWhole) {
    auto file = home / "playRecord.plist";
    Value records(Array{Dictionary{{"flvid", "v1"}, {"play_time", 12.5}}});
    // The mode is passed explicitly, and the permission bits are checked below.
    ASSERT_TRUE(PropertyList::writeFile(file, records, Format::Xml, 0600));
    EXPECT_EQ(*PropertyList::readFile(file), records);
    struct stat info {};
    ::stat(file.c_str(), &info);
    // st_mode also carries the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A missing file is an error, not an empty value, so a caller can tell the two apart.
    EXPECT_FALSE(PropertyList::readFile(home / "missing.plist"));
}

namespace {

// `levels` arrays, each holding the next one twice, above one text: 2^levels texts when
// every reference is copied, levels + 1 objects in the file.
Bytes sharedReferences(std::uint32_t levels) {
    std::vector<Bytes> objects;
    for (std::uint32_t i = 0; i < levels; ++i) {
        // 0xA2 is an array of two references, and both name the next object. With 40 levels the
        // file has 569 bytes: 8 of magic, 360 of pairs, 5 of text, 164 of offsets and 32 of
        // trailer.
        Bytes pair{0xA2};
        appendBigEndian(pair, i + 1, 4);
        appendBigEndian(pair, i + 1, 4);
        objects.push_back(pair);
    }
    objects.push_back(Bytes{0x54, 'l', 'e', 'a', 'f'});
    return binaryList(objects);
}

// Counts a shared array again for each place that holds it, so the work grows with the expanded
// size: 2^10 leaves are fine, 2^40 would not finish. An empty array counts as 0, a dictionary as
// 1.
std::size_t leaves(const Value& v) {
    if (!v.isArray()) return 1;
    std::size_t total = 0;
    for (const Value& item : v.array()) total += leaves(item);
    return total;
}

}  // namespace

TEST(PropertyList, SharedObjectsAreBoundedAfterExpansion) {
    auto small = PropertyList::read(sharedReferences(10));
    ASSERT_TRUE(small) << small.error().message;
    // Ten levels expand to 2^10 leaves, which shows that sharing as such is accepted.
    EXPECT_EQ(leaves(*small), 1024u);
    auto back = PropertyList::write(*small, Format::Binary);
    ASSERT_TRUE(back);
    EXPECT_LT(back->size(), 1000u);  // shared containers are written once
    EXPECT_EQ(*PropertyList::read(*back), *small);

    Bytes hostile = sharedReferences(40);  // a few hundred bytes, 2^40 texts
    auto refused = PropertyList::read(hostile);
    // An ASSERT, because the error read on the next line exists only after a refusal.
    ASSERT_FALSE(refused);
    // The message separates this refusal from that of a malformed list.
    EXPECT_NE(refused.error().message.find("expands"), std::string::npos) << refused.error().message;
}

TEST(PropertyList, LargeArraysReadInLinearTime) {
    constexpr int kItems = 200'000;  // reading item by index took most of a minute
    Array items;
    // Multiples of seven become texts and the rest numbers, so the list holds many separate
    // objects. No time is asserted; a quadratic reader would show as a long run.
    for (int i = 0; i < kItems; ++i) items.push_back(i % 7 ? Value(i) : Value("item " + std::to_string(i)));
    Value list(Dictionary{{"items", items}});
    for (Format format : {Format::Binary, Format::Xml}) {
        auto bytes = PropertyList::write(list, format);
        ASSERT_TRUE(bytes);
        auto back = PropertyList::read(*bytes);
        ASSERT_TRUE(back) << back.error().message;
        ASSERT_EQ((*back)["items"].count(), static_cast<std::size_t>(kItems));
        EXPECT_EQ((*back)["items"].at(kItems - 1), items.back());
    }
}

TEST(PropertyList, ClosingTagsInCommentsAndCdataCloseNothing) {
    constexpr int kDepth = 100'000;
    // A depth counter that took these for real closing tags would sink to minus 100'000, and the
    // same number of openings after them would only bring it back to zero, hiding the nesting.
    std::string closers;
    for (int i = 0; i < kDepth; ++i) closers += "</array>";
    for (const std::string& inert :
         {"<!--" + closers + "-->", "<![CDATA[" + closers + "]]>", "<?x " + closers + "?>"}) {
        std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">" + inert;
        for (int i = 0; i < kDepth; ++i) xml += "<array>";
        // The arrays are never closed, so the text is malformed in any case; what matters is that
        // reading returns at all. The message prints 12 characters because `inert` is over 800'000
        // long.
        EXPECT_FALSE(PropertyList::read(xml)) << inert.substr(0, 12);  // libplist would exhaust the stack
    }
    // The reverse case: a closing tag in a comment before the first array must not make a good
    // list look unbalanced.
    std::string commented =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><!-- </array> --><array><integer>1</integer>"
        "</array></plist>";
    auto v = PropertyList::read(commented);
    ASSERT_TRUE(v) << v.error().message;
    EXPECT_EQ(v->at(0).integerValue(), 1);
}

TEST(PropertyList, WritersRefuseWhatTheReadersWouldRefuse) {
    using namespace std::string_view_literals;
    // In order: a byte UTF-8 does not use, a NUL in a text, a NUL in a key, a lead byte without
    // its continuation, and an encoded surrogate. The sv suffix and the explicit length 4 carry
    // the NULs; a plain C string would end at them.
    const Value unreadable[] = {
        Value(Dictionary{{"title", Value("bad \xff utf-8"sv)}}),
        Value(Dictionary{{"title", Value("a\0b"sv)}}),
        Value(Dictionary{{std::string("k\0ey", 4), 1}}),
        Value(Dictionary{{"\xc3", 1}}),
        Value(Array{Value("\xed\xa0\x80"sv)}),
    };
    for (const Value& v : unreadable)
        for (Format format : {Format::Binary, Format::Xml})
            EXPECT_FALSE(PropertyList::write(v, format)) << json::write(v) << " " << (format == Format::Binary);
}

TEST_F(PropertyListFileTest, AnUnwritableValueLeavesTheFileReadable) {
    using namespace std::string_view_literals;
    auto path = home / "defaults.plist";
    Value good(Dictionary{{"kept", "yes"}});
    ASSERT_TRUE(PropertyList::writeFile(path, good));
    // The refused value also changes "kept" to "no", so a write that got partway would show up in
    // the comparison below.
    EXPECT_FALSE(PropertyList::writeFile(path, Value(Dictionary{{"kept", "no"}, {"bad", Value("\xfe"sv)}})));
    EXPECT_EQ(*PropertyList::readFile(path), good);  // the file on disk is untouched and readable
}

TEST(PropertyList, DatesPast2038AndSixtyFourBitIntegersKeepTheirValue) {
    // The last is 2^31, the first second a signed 32-bit count cannot hold. The quarter and half
    // seconds are exact in a double, so the comparison below can be exact too.
    const double dates[] = {3'155'760'000.5, 4'102'444'800, -4'000'000'000.25, 2'147'483'648};  // 2070, 2100, 1843
    for (double seconds : dates) {
        auto bytes = PropertyList::write(Value(Array{Value(Date{seconds})}), Format::Binary);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(PropertyList::read(*bytes)->at(0).date().timeIntervalSince1970, seconds);
    }
    // The first two do not fit a signed 64-bit integer. 255 is the largest value of one byte, and
    // 65536 the first that needs more than two.
    Value integers(Array{Value(18446744073709551615ULL), Value(9223372036854775808ULL),
                         Value(static_cast<long long>(std::numeric_limits<std::int64_t>::min())), Value(255),
                         Value(65536), Value(-1)});
    auto bytes = PropertyList::write(integers, Format::Binary);
    ASSERT_TRUE(bytes);
    auto back = PropertyList::read(*bytes);
    ASSERT_TRUE(back);
    for (std::size_t i = 0; i < integers.count(); ++i) {
        EXPECT_EQ(back->at(i).isUnsigned(), integers.at(i).isUnsigned()) << i;
        // The decimal texts are compared because 2^64 - 1 and -1 have the same 64 bits; together
        // with the sign check above, a mix-up cannot pass.
        EXPECT_EQ(back->at(i).stringValue(), integers.at(i).stringValue()) << i;
    }
}

TEST(PropertyList, XmlDatesKeepTheirSecondsPast2038) {
    const double dates[] = {3'155'760'000, 4'102'444'800, -4'000'000'000, 2'147'483'648, -62'135'596'800};
    for (double seconds : dates) {
        // Adding 0.75 tests the direction of rounding. -4'000'000'000 becomes -3'999'999'999.25,
        // which rounds down to where it started, while cutting toward zero would give
        // -3'999'999'999.
        auto bytes = PropertyList::write(Value(Array{Value(Date{seconds + 0.75})}), Format::Xml);
        ASSERT_TRUE(bytes) << seconds;
        auto back = PropertyList::read(*bytes);
        ASSERT_TRUE(back) << std::string(bytes->begin(), bytes->end());
        EXPECT_EQ(back->at(0).date().timeIntervalSince1970, seconds);  // to the second, rounded down
    }
    auto year2100 = PropertyList::read("<plist><date>2100-01-01T00:00:00Z</date></plist>");
    ASSERT_TRUE(year2100);
    EXPECT_EQ(year2100->date().timeIntervalSince1970, 4'102'444'800);
    // The date form has four digits for the year, so the first second of year 10000 is refused, as
    // are values that name no moment.
    for (double unwritable : {std::nan(""), HUGE_VAL, 253'402'300'800.0 /* 10000-01-01 */})
        EXPECT_FALSE(PropertyList::write(Value(Array{Value(Date{unwritable})}), Format::Xml)) << unwritable;
}

TEST(PropertyList, XmlTextsNumbersAndDatesAsOtherWritersSpellThem) {
    struct Case {
        const char* body;
        Value expected;
    };
    // The rows hold forms our writer need not produce. A comment splits a text without ending it,
    // CDATA joins the text after it, 1e999 becomes infinity instead of an error, and a date may
    // carry a fraction. In the data row the blanks are skipped: AAEC gives 00 01 02 and /wA= gives
    // FF 00.
    const Case cases[] = {
        {"<string>a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#20013;&#x6587;</string>",
         Value("a <b> & \"c\" 'd' 中文")},
        {"<string><![CDATA[<not a tag> & ]]>kept</string>", Value("<not a tag> & kept")},
        {"<string>a<!-- gone -->b</string>", Value("ab")},
        {"<string/>", Value("")},
        {"<integer> -42 </integer>", Value(-42)},
        {"<integer>0x1F</integer>", Value(31)},
        {"<integer>18446744073709551615</integer>", Value(18446744073709551615ULL)},
        {"<integer>-9223372036854775808</integer>", Value(static_cast<long long>(INT64_MIN))},
        {"<real>2.5e-3</real>", Value(0.0025)},
        {"<real>-infinity</real>", Value(-HUGE_VAL)},
        {"<real>1e999</real>", Value(HUGE_VAL)},
        {"<date>2014-05-13T16:53:20.25Z</date>", Value(Date{1'400'000'000.25})},
        {"<data>AAEC\n  /wA=</data>", Value(Bytes{0, 1, 2, 0xFF, 0})},
        {"<dict><key>b</key><true/><key>a</key><false/></dict>", Value(Dictionary{{"b", true}, {"a", false}})},
        {"<array><dict/><array/></array>", Value(Array{Dictionary{}, Array{}})},
    };
    for (const Case& c : cases) {
        // The prologue adds a byte-order mark and a DOCTYPE whose subset contains a '>' of its
        // own, so each row also checks that the reader does not end the declaration there.
        std::string xml = std::string(
                              "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY x \"y\">]>\n"
                              "<plist version=\"1.0\">") +
                          c.body + "</plist>";
        auto read = PropertyList::read(xml);
        ASSERT_TRUE(read) << c.body << ": " << read.error().message;
        EXPECT_EQ(*read, c.expected) << c.body;
    }
}

TEST(PropertyList, XmlReadingSearchesEachByteAFewTimesAtMost) {
    // Each piece repeated to 64 KB: a reader that searched from each piece to the end of
    // the document looked through gigabytes at 640 KB (seconds), growing with the square.
    constexpr std::size_t kSize = 64 << 10;
    const struct {
        const char* before;  // markup before the plist element
        const char* item;    // an array item
    } cases[] = {
        {"<!ELEMENT a ANY>", "<true/>"},
        {"<!DOCTYPE plist [<!ENTITY x \"y\">]>", "<true/>"},
        {"<!-- c -->", "<true/>"},
        {"<?p x?>", "<true/>"},
        {"", "<string>a &amp; b <![CDATA[c]]><!-- d --></string>"},
    };
    for (const auto& c : cases) {
        // The check of *c.before in the next loop is needed for the last case: appending an empty
        // text would never reach kSize.
        std::string before, items;
        while (before.size() < kSize && *c.before) before += c.before;
        while (items.size() < kSize) items += c.item;
        std::string xml = before + "<plist><array>" + items + "</array></plist>";
        std::size_t searched = 0;
        auto read = xmlplist::read(xml, &searched);
        ASSERT_TRUE(read) << c.before << c.item << ": " << read.error().message;
        // The bound is on bytes looked at and not on time, so it gives the same result on a slow
        // machine. At about 128 KB of input it allows some 512 KB, far below what a search to the
        // end from each piece would need.
        EXPECT_LE(searched, 4 * xml.size()) << c.before << c.item;
    }
}

TEST(PropertyList, XmlDeclarationsEndAtTheirCloseOrAtTheEndOfTheirSubset) {
    // In the two unfinished cases the next possible close lies in the document itself: the "]>"
    // inside the string for the open subset, the '>' of the plist tag for the bare one. Accepting
    // either would swallow the start of the plist.
    const struct {
        const char* declaration;
        bool read;
    } cases[] = {
        {"<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"http://x/PropertyList-1.0.dtd\">", true},
        {"<!DOCTYPE plist [<!ELEMENT plist ANY><!ATTLIST plist version CDATA \"1.0\">]>", true},
        {"<!DOCTYPE plist [<!ELEMENT plist ANY>", false},  // a subset that never ends
        {"<!DOCTYPE plist", false},
    };
    // Blanks between the declaration and the plist are looked at once, as they are stepped
    // over: a search for the declaration's '[' that went on past its end looked through
    // them all a second time.
    const std::string blanks(64 << 10, ' ');
    for (const auto& c : cases) {
        // A '[' and a "]>" after the declaration's end belong to the text, not to it.
        std::string xml = std::string(c.declaration) + blanks + "<plist><string>[a]></string></plist>";
        std::size_t searched = 0;
        auto read = xmlplist::read(xml, &searched);
        EXPECT_EQ(static_cast<bool>(read), c.read) << c.declaration;
        if (read) {
            EXPECT_EQ(*read, Value("[a]>")) << c.declaration;
            // The allowance is one pass over the text plus 32'768 bytes. Going over the 65'536
            // blanks a second time would exceed it.
            EXPECT_LT(searched, xml.size() + blanks.size() / 2) << c.declaration;
        }
    }
}

TEST(PropertyList, MalformedXmlIsAnErrorNotAGuess) {
    // Many rows are a small step from something valid: 2^64 is one above the largest unsigned
    // integer, the next one below the smallest signed one, February has no 31st day, and second 60
    // is out of range. The rest break structure, such as a key without a value, a value without a
    // key, a key inside an array or two values at the top.
    const char* const bodies[] = {
        "<integer>18446744073709551616</integer>",
        "<integer>-9223372036854775809</integer>",
        "<integer>12abc</integer>",
        "<real>one</real>",
        "<date>2014-02-31T00:00:00Z</date>",
        "<date>2014-01-01T00:00:60Z</date>",
        "<date>2014-01-01 00:00:00</date>",
        "<data>!!!</data>",
        "<string>&bogus;</string>",
        "<string>&#xD800;</string>",
        "<string>&#0;</string>",
        "<string><b>x</b></string>",
        "<dict><key>a</key></dict>",
        "<dict><string>a</string></dict>",
        "<array><key>a</key></array>",
        "<array></dict>",
        "<array>",
        "<float>1</float>",
        "<true>yes</true>",
        "",
        "<string>a</string><string>b</string>",
        "<string>\x01</string>",
    };
    for (const char* body : bodies) {
        // The wrapper is well formed, so a refusal is due to the body.
        std::string xml = std::string("<?xml version=\"1.0\"?><plist version=\"1.0\">") + body + "</plist>";
        EXPECT_FALSE(PropertyList::read(xml)) << body;
    }
    // A plist without a value is an error and does not read as nil.
    EXPECT_FALSE(PropertyList::read("<plist version=\"1.0\"/>"));
    // The closing tag has to be the end: text after it spoils a list that was good up to there.
    EXPECT_FALSE(PropertyList::read("<plist><true/></plist>trailing"));
}
