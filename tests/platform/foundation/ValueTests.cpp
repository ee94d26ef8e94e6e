/*
 * Pins down the value types and the text, URL and digest helpers beside them. The early tests
 * compare conversions, equality and copies of Value against expected results. The later ones put
 * pressure on the hash index behind larger dictionaries: entries go into a DictionaryBuilder,
 * finish() hands out a record, and passing an earlier record to it lets both share an index. One
 * holder is then changed, in one thread or several, and holdsTheRecord checks that the others are
 * untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Value.h"

using namespace platform;

TEST(Value, IntegerValueOfTextFollowsPlatformRules) {
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // Leading blanks and one sign are accepted, then digits up to the first other character: "
    // -17abc" gives -17 and "12.9" gives 12. Numbers out of range stop at the nearest limit, so
    // twenty nines give the largest int64. The exact minimum has its own row because its magnitude
    // does not fit a positive int64.
    const Case cases[] = {
        {"42", 42},
        {"  -17abc", -17},
        {"+8", 8},
        {"abc", 0},
        {"", 0},
        {"\t\n 3", 3},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"12.9", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.text).integerValue(), c.expected) << c.text;
    EXPECT_EQ(Value("99999999999").intValue(), std::numeric_limits<int>::max());
}

TEST(Value, TextOfNumbersIsDecimal) {
    EXPECT_EQ(Value(12).stringValue(), "12");
    EXPECT_EQ(Value(1.5).stringValue(), "1.5");
    EXPECT_EQ(Value(0.1).stringValue(), "0.1");
    EXPECT_EQ(Value(3.0).stringValue(), "3");
    EXPECT_EQ(Value(true).stringValue(), "1");
    EXPECT_EQ(Value().stringValue(), "");
}

TEST(Value, AbsentNullEmptyAndValueStayApart) {
    Dictionary d{{"null", Value::null()}, {"empty", ""}, {"x", 1}};
    Value v(d);
    EXPECT_TRUE(v["missing"].isNil());
    EXPECT_TRUE(v["null"].isNull());
    EXPECT_TRUE(v["empty"].isText());
    EXPECT_EQ(v["x"].integerValue(), 1);
    // Setting nil takes the key out, whereas Value::null() above is stored as an entry of its own.
    d.set("x", Value());
    EXPECT_FALSE(d.contains("x"));
}

TEST(Value, CopiesAreIndependent) {
    Value a(Dictionary{{"k", 1}});
    Value b = a;
    b.mutableDictionary().set("k", 2);
    EXPECT_EQ(a["k"].integerValue(), 1);
    EXPECT_EQ(b["k"].integerValue(), 2);
}

TEST(Value, DictionaryKeepsInsertionOrder) {
    Dictionary d;
    d.set("z", 1);
    d.set("a", 2);
    d.set("m", 3);
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"z", "a", "m"}));
}

// Offsets and lengths count UTF-16 units, not bytes: each Chinese character here is one unit and
// the emoji two. The sv suffix keeps the NUL in the last sample from ending it.
TEST(Text, Utf16LengthsAndSubstrings) {
    using namespace std::string_view_literals;
    // The length counts what toUtf16 makes, bytes that are not UTF-8 included.
    for (std::string_view text : {"abc"sv, "视频"sv, "😀"sv, "更新至20130502期"sv, "é€😀x"sv, "\xE8\xA7"sv, "a\xE8\xA7"sv,
                                  "\xE8\xA7x\x80"sv, "\xE8x\xA7"sv, "\xF0\x9F\x98"sv, "\x80\xBF"sv, "\xFF\xFE"sv,
                                  "\xF0\x80\x80\x80"sv, "\xF7\xBF\xBF\xBF"sv, "\0\xC3\xA9"sv})
        EXPECT_EQ(utf16Length(text), toUtf16(text).size()) << text;
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("视频"), 2u);
    EXPECT_EQ(utf16Length("😀"), 2u);
    EXPECT_EQ(utf16Substring("视频abc", 1, 2), "频a");
    EXPECT_EQ(utf16Substring("a😀b", 1, 1), "");  // half a surrogate pair is dropped
    EXPECT_EQ(utf16Substring("a😀b", 1, 2), "😀");
    EXPECT_EQ(utf16Substring("abc", 5, 2), "");
    EXPECT_EQ(fromUtf16(toUtf16("中文😀x")), "中文😀x");
}

TEST(Text, EscapedMarkupTurnsEachSpecialCharacterIntoOneEntity) {
    struct Case {
        MarkupQuotes quotes;
        const char* expected;
    };
    // An entity already in the text is escaped again: the text is plain, not markup.
    const char* text = "<a href=\"x\" title='y'>&amp; 视频</a>";
    const Case cases[] = {
        {MarkupQuotes::Kept, "&lt;a href=\"x\" title='y'&gt;&amp;amp; 视频&lt;/a&gt;"},
        {MarkupQuotes::Numeric, "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp; 视频&lt;/a&gt;"},
        {MarkupQuotes::Named, "&lt;a href=&quot;x&quot; title=&apos;y&apos;&gt;&amp;amp; 视频&lt;/a&gt;"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapedMarkup(text, c.quotes), c.expected) << static_cast<int>(c.quotes);
    EXPECT_EQ(escapedMarkup(""), "");
}

TEST(UrlEncoding, FixedVectors) {
    EXPECT_EQ(percentEncode("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");
    EXPECT_EQ(percentEncode("{\"k\":1}"), "%7B%22k%22%3A1%7D");
    // Unlike percentEncode, urlEscape leaves the characters that structure a URL alone, yet it
    // does escape a bare percent sign.
    EXPECT_EQ(urlEscape("http://x.com/a b?q=1&r=%"), "http://x.com/a%20b?q=1&r=%25");
    EXPECT_EQ(urlEscape("视"), "%E8%A7%86");
    // An escape that is malformed or cut off stays as it is, and a plus turns into a blank only
    // when the second argument asks for it.
    EXPECT_EQ(percentDecode("a%20b+c%zz%4"), "a b+c%zz%4");
    EXPECT_EQ(percentDecode("a+b", true), "a b");
    auto q = parseQuery("type=camera_topic&topic_id=12&x&e=%E8%A7%86");
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[1].second, "12");
    EXPECT_EQ(q[2].first, "x");
    EXPECT_EQ(q[3].second, "视");
}

TEST(Crypto, Md5AndBase64) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("视频"), md5Hex(std::string("\xe8\xa7\x86\xe9\xa2\x91")));
    EXPECT_EQ(base64Encode(std::string_view("hello")), "aGVsbG8=");
    auto decoded = base64Decode("aGVsbG8=");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), "hello");
    // A character outside the alphabet fails the whole decode instead of being skipped.
    EXPECT_FALSE(base64Decode("a*b="));
}

TEST(Value, RealAndBoolValuesOfText) {
    struct Case {
        const char* text;
        double real;
        bool boolean;
    };
    // The two columns follow separate rules. "  -2.25e2x" reads as -225, stopping at the x. ".5"
    // is 0.5 and still false, while "YES" is 0 and true. "00012" is true because leading zeros are
    // passed over until a digit that counts. "nan" must give 0, though the C library's strtod
    // accepts it.
    const Case cases[] = {
        {"1.5", 1.5, true}, {"  -2.25e2x", -225, true}, {"abc", 0, false}, {"", 0, false},
        {"YES", 0, true},   {"yes", 0, true},           {"true", 0, true}, {"NO", 0, false},
        {"0", 0, false},    {"00012", 12, true},        {"-0", 0, false},  {"+7", 7, true},
        {"nan", 0, false},  {".5", 0.5, false},         {" \t9", 9, true},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Value(c.text).doubleValue(), c.real) << c.text;
        EXPECT_EQ(Value(c.text).boolValue(), c.boolean) << c.text;
    }
}

TEST(Value, ConversionsBetweenKinds) {
    EXPECT_EQ(Value(2.9).integerValue(), 2);
    EXPECT_EQ(Value(-2.9).integerValue(), -2);
    // Casting a double beyond the integer's range is undefined in C++, so the limit has to be
    // applied before the cast.
    EXPECT_EQ(Value(1e30).integerValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(std::numeric_limits<unsigned long long>::max()).integerValue(),
              std::numeric_limits<std::int64_t>::max());
    // A date gives its number here, although the typed reads of UserDefaults return 0 for a stored
    // date.
    EXPECT_EQ(Value(Date{12.5}).doubleValue(), 12.5);
    EXPECT_EQ(Value(Array{1}).integerValue(), 0);
    EXPECT_EQ(Value::null().stringValue(), "");
    EXPECT_EQ(Value(1e20).stringValue(), "1e+20");
    EXPECT_EQ(Value(-0.5).stringValue(), "-0.5");
    EXPECT_EQ(Value(123456789012345.0).stringValue(), "123456789012345");
    EXPECT_EQ(Value(static_cast<long long>(std::numeric_limits<std::int64_t>::min())).stringValue(),
              "-9223372036854775808");
    EXPECT_EQ(Value("视频😀").count(), 4u);
    EXPECT_EQ(Value(5).count(), 0u);
}

TEST(Value, EqualityComparesNumbersByValue) {
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_EQ(Value(true), Value(1));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(), Value::null());
    EXPECT_NE(Value(""), Value());
    EXPECT_EQ(Value(Dictionary{{"a", 1}, {"b", 2}}), Value(Dictionary{{"b", 2}, {"a", 1}}));
    EXPECT_NE(Value(Array{1, 2}), Value(Array{2, 1}));
    EXPECT_EQ(Value(Bytes{1, 2}), Value(Bytes{1, 2}));
}

TEST(Value, DictionaryIndexFindsEveryKeyThroughGrowthAndRemoval) {
    Dictionary d;
    constexpr int kKeys = 1000;
    for (int i = 0; i < kKeys; ++i) {
        d.set("k" + std::to_string(i), i);
        // The step grows with i, so each insertion costs ten lookups at most: at i = 999 it checks
        // k0, k100 and on to k900.
        for (int j = 0; j <= i; j += 1 + i / 10) ASSERT_EQ(d.get("k" + std::to_string(j)).intValue(), j) << i;
    }
    // Every third key goes, k0 and k999 included, so k1 becomes the first entry and lookups must
    // not rely on the old places.
    for (int i = 0; i < kKeys; i += 3) EXPECT_TRUE(d.remove("k" + std::to_string(i)));
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(d.contains("k" + std::to_string(i)), i % 3 != 0) << i;
    EXPECT_EQ(d.begin()->first, "k1");
    Dictionary copy = d;
    copy.set("k1", -1);
    EXPECT_EQ(copy.get("k1").intValue(), -1);
    EXPECT_EQ(d.get("k1").intValue(), 1);
    EXPECT_FALSE(d.contains("k0"));
}

// A reserved dictionary is indexed for its whole capacity at once; a key set again keeps
// its place, and growing past the reservation still finds every key.
TEST(Value, ReservedDictionaryKeepsRepeatedKeysInPlaceThroughGrowth) {
    Dictionary d;
    d.reserve(64);
    // The first round outgrows the 64 reserved places; the second assigns to keys that exist, so
    // key 5 ends as 1005 and still stands sixth.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 200; ++i) d[std::to_string(i)] = Value(round * 1000 + i);
    d.set("7", 7);
    ASSERT_EQ(d.size(), 200u);
    int position = 0;
    for (const auto& [key, value] : d) {
        EXPECT_EQ(key, std::to_string(position));
        EXPECT_EQ(value.intValue(), position == 7 ? 7 : 1000 + position);
        ++position;
    }
}

namespace {

// "k0 k1 ... k{n-1}", enough keys to reach the hash index; with values, "k0=0 k1=1 ..."
// where `lastValues` gives a repeated key's last value.
std::string spelled(int n, bool withValues = false, const std::map<int, int>& lastValues = {}) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i ? " k" : "k") + std::to_string(i);
        if (!withValues) continue;
        auto last = lastValues.find(i);
        out += "=" + std::to_string(last == lastValues.end() ? i : last->second);
    }
    return out;
}

}  // namespace

// Entries read in order keep the first place of a repeated key and its last value, below
// the index threshold and above it, and the dictionary built is fully usable afterwards.
TEST(DictionaryBuilder, RepeatedKeysKeepTheFirstPlaceAndTheLastValue) {
    struct Case {
        std::string keys;      // added in this order, each with its position as value
        std::string expected;  // key=value in the dictionary's order
    };
    // Values are positions in the list of added keys, repeats included. After k0 to k19, the
    // tokens k3 k19 k3 take 20, 21 and 22, so k3 ends at 22 and k19 at 21, both in their first
    // places.
    const Case cases[] = {
        {"", ""},
        {"a", "a=0"},
        {"b a c", "b=0 a=1 c=2"},
        {"a b a", "a=2 b=1"},
        {"a a a", "a=2"},
        {"a b b a c", "a=3 b=2 c=4"},
        {spelled(20), spelled(20, true)},
        {spelled(20) + " k3 k19 k3", spelled(20, true, {{3, 22}, {19, 21}})},
        // Twelve entries are indexed; the ten keys left are scanned again.
        {spelled(10) + " k0 k9", spelled(10, true, {{0, 10}, {9, 11}})},
    };
    for (const Case& c : cases) {
        DictionaryBuilder builder;
        int position = 0;
        std::istringstream keys(c.keys);
        for (std::string key; keys >> key;) builder.add(key, position++);
        const Dictionary d = builder.finish();
        std::string built;
        for (const auto& [key, value] : d) built += (built.empty() ? "" : " ") + key + "=" + value.stringValue();
        EXPECT_EQ(built, c.expected) << c.keys;
        // Every key is found, and the index stays in step with later changes.
        for (const auto& [key, value] : d) EXPECT_EQ(d.get(key), value) << key;
        // The copy gains one key at the end and overwrites the first in place, so its size grows
        // by exactly one. An index out of step could add a second entry for the first key instead.
        Dictionary changed = d;
        changed.set("new", -1);
        if (!d.empty()) changed.set(d.begin()->first, -2);
        EXPECT_EQ(changed.size(), d.size() + 1) << c.keys;
        EXPECT_EQ(changed.keys().back(), "new");
        if (!d.empty()) {
            EXPECT_EQ(changed.get(d.begin()->first).intValue(), -2);
        }
        // finish() empties the builder. Entries left in it would leak into the next record, and
        // later tests reuse one builder for several.
        EXPECT_TRUE(builder.finish().empty());
    }
}

TEST(Value, UnsignedIntegersAboveTheSignedRangeStayExact) {
    Value big(18446744073709551615ULL), small(42ULL);
    EXPECT_TRUE(big.isInteger() && big.isUnsigned());
    EXPECT_FALSE(small.isUnsigned());
    EXPECT_EQ(big.unsignedValue(), 18446744073709551615ULL);
    EXPECT_EQ(big.stringValue(), "18446744073709551615");
    EXPECT_EQ(big.integerValue(), std::numeric_limits<std::int64_t>::max());
    // integerValue() clamps the big number to this same limit, so equality cannot go through it.
    EXPECT_NE(big, Value(static_cast<long long>(std::numeric_limits<std::int64_t>::max())));
    EXPECT_EQ(big, Value(18446744073709551615ULL));
    EXPECT_EQ(small, Value(42));
}

namespace {

// A record of `keys` keys (enough to be indexed), each key's value its position.
Dictionary builtRecord(DictionaryBuilder& builder, const Dictionary* sibling, int keys = 20) {
    for (int i = 0; i < keys; ++i) builder.add("key" + std::to_string(i), i);
    // A sibling is a record built earlier whose index the new one may share. Either way finish()
    // leaves the builder empty for the next call.
    return sibling ? builder.finish(*sibling) : builder.finish();
}

// Whether `d` holds exactly key0..key{keys-1} with their positions as values.
::testing::AssertionResult holdsTheRecord(const Dictionary& d, int keys = 20) {
    if (d.size() != static_cast<std::size_t>(keys)) return ::testing::AssertionFailure() << "size " << d.size();
    // isInteger() rules out a missing key0, whose nil could otherwise pass as the value 0.
    for (int i = 0; i < keys; ++i)
        if (d.get("key" + std::to_string(i)).integerValue() != i || !d.get("key" + std::to_string(i)).isInteger())
            return ::testing::AssertionFailure()
                   << "key" << i << " = " << d.get("key" + std::to_string(i)).stringValue();
    // Names that tests add to other records, plus the first one past the default 20. Finding one
    // here would mean a change had leaked through the shared index.
    for (const char* absent : {"new", "key20", "more0", "more40"})
        if (d.contains(absent)) return ::testing::AssertionFailure() << "holds " << absent;
    return ::testing::AssertionSuccess();
}

}  // namespace

// Records of one shape share one index, and so do copies of a read record: whichever is
// changed, in whatever way, the others still find exactly their own keys.
TEST(DictionaryBuilder, RecordsSharingAnIndexChangeApart) {
    struct Case {
        const char* change;
        std::function<void(Dictionary&)> apply;
        std::function<bool(const Dictionary&)> applied;
    };
    // Each change starts from 20 keys: the growth adds 50 and makes 70, and the merge brings one
    // new key and one already there, so 21.
    const Case cases[] = {
        {"a new key", [](Dictionary& d) { d.set("new", 1); },
         [](const Dictionary& d) { return d.size() == 21 && d.get("new").intValue() == 1; }},
        {"a key set again", [](Dictionary& d) { d.set("key3", -3); },
         [](const Dictionary& d) { return d.size() == 20 && d.get("key3").intValue() == -3; }},
        {"a key removed", [](Dictionary& d) { d.remove("key0"); },
         [](const Dictionary& d) { return d.size() == 19 && !d.contains("key0") && d.get("key19").intValue() == 19; }},
        {"grown past its index",
         [](Dictionary& d) {
             for (int i = 0; i < 50; ++i) d["more" + std::to_string(i)] = i;
         },
         [](const Dictionary& d) { return d.size() == 70 && d.get("more40").intValue() == 40; }},
        {"keys merged in",
         [](Dictionary& d) {
             d.merge(Dictionary{{"new", 2}, {"key5", 5}});
         },
         [](const Dictionary& d) { return d.size() == 21 && d.get("new").intValue() == 2; }},
    };
    for (const Case& c : cases) {
        // Each record takes a turn as the changed one: 0 has no sibling, 1 and 2 are built from
        // the one before, and 3 is a copy of 1.
        for (int changed = 0; changed < 4; ++changed) {
            DictionaryBuilder builder;
            Dictionary records[4];
            records[0] = builtRecord(builder, nullptr);
            records[1] = builtRecord(builder, &records[0]);
            records[2] = builtRecord(builder, &records[1]);
            records[3] = records[1];  // a copy
            c.apply(records[changed]);
            EXPECT_TRUE(c.applied(records[changed])) << c.change << ", record " << changed;
            for (int other = 0; other < 4; ++other) {
                if (other == changed) continue;
                EXPECT_TRUE(holdsTheRecord(records[other])) << c.change << ", record " << changed;
            }
            // A record built after the change, from the changed one or from its sibling.
            const Dictionary later = builtRecord(builder, &records[changed]);
            EXPECT_TRUE(holdsTheRecord(later)) << c.change << ", record " << changed;
        }
    }
}

// A dictionary keeps changing its own index in place: a copy taken before must not see
// the changes made to the original after it.
TEST(Value, ChangesToADictionaryAfterItWasCopiedStayOutOfTheCopy) {
    Dictionary original;
    for (int i = 0; i < 20; ++i) original.set("key" + std::to_string(i), i);
    const Dictionary copy = original;
    // One change of each kind follows while the copy is alive: a single insertion, growth from 21
    // to 71 entries, and a removal.
    original.set("new", 1);
    for (int i = 0; i < 50; ++i) original["more" + std::to_string(i)] = i;
    original.remove("key0");
    EXPECT_TRUE(holdsTheRecord(copy));
    EXPECT_EQ(original.get("more40").intValue(), 40);
    EXPECT_FALSE(original.contains("key0"));
    DictionaryBuilder builder;
    const Dictionary sibling = builtRecord(builder, &copy);
    // Assignment, not construction, has to detach in the same way: changing `assigned` must reach
    // neither its source nor the sibling.
    Dictionary assigned;
    assigned = copy;
    assigned.set("new", 1);
    EXPECT_TRUE(holdsTheRecord(sibling));
    EXPECT_TRUE(holdsTheRecord(copy));
}

// Threads that each change their own copy of records sharing one index, while reading
// the others: no thread writes what another reads (run under the thread sanitizer).
TEST(DictionaryBuilder, ThreadsChangeTheirOwnCopiesOfRecordsSharingAnIndex) {
    DictionaryBuilder builder;
    const Dictionary first = builtRecord(builder, nullptr);
    std::vector<Value> records;
    for (int i = 0; i < 4; ++i) records.emplace_back(builtRecord(builder, &first));
    std::vector<std::thread> threads;
    // Sized before the threads start, so no thread makes it reallocate. Each one writes only its
    // own element, and separate ints may be written at the same time without a lock.
    std::vector<int> held(records.size(), 0);
    for (std::size_t t = 0; t < records.size(); ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&records, &held, &first, t] {
            Value mine = records[t];
            Dictionary& changed = mine.mutableDictionary();
            for (int i = 0; i < 30; ++i) {
                changed["thread" + std::to_string(i)] = i;
                // Thread 3 reads records[0], as (3 + 1) % 4 is 0. Results are counted here and
                // checked after the join.
                if (holdsTheRecord(records[(t + 1) % records.size()].dictionary()) && holdsTheRecord(first)) ++held[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t t = 0; t < records.size(); ++t) {
        EXPECT_EQ(held[t], 30) << t;
        EXPECT_TRUE(holdsTheRecord(records[t].dictionary())) << t;
    }
}
