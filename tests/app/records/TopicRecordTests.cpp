/*
 * Feeds small JSON texts to the builders of topic items, points and users, then reads the fields
 * of the records they make. Values are held as optional text: numbers become text, and an absent
 * or null key gives no value. Topic items have a checked builder, a list built on the same rules,
 * a push builder and an unchecked one, which differ in what they refuse. A builder answers with
 * null when it refuses its input. The last test sets a prize address on an unchecked item and
 * checks when it is offered. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include "app/records/VQTopicItem.h"
#include "app/records/VQTopicPoint.h"
#include "app/records/VQTopicUser.h"
#include "platform/foundation/Json.h"

namespace tavo {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Text that does not parse becomes an empty Value and raises no failure here, so the JSON of a
// case that expects no record must be well formed to prove what its name says.
Value json(const char* text) { return platform::json::parse(text).value_or(Value()); }

// A null `topicId` means the builder must refuse, which keeps it apart from "", an empty id that
// is accepted. `topicType` is read only when a record is expected.
struct CheckedCase {
    const char* name;
    const char* topic;    // JSON
    const char* topicId;  // nullptr: no record
    const char* topicType;
};

TEST(TopicItem, TheCheckedBuilderWantsAnIdAndACollectOrDiscussionKind) {
    // The id must be present and not null, but may be empty. The kind is read as an integer and
    // must come out as 1 or 2; the record keeps that integer's text, so "01" is stored as "1". The
    // two huge numbers pin different results: 1e308 reads as kind 1, the other is refused.
    const CheckedCase cases[] = {
        {"number id", R"({"topic_id": 123, "topic_type": "1"})", "123", "1"},
        {"null id", R"({"topic_id": null, "topic_type": "1"})", nullptr, nullptr},
        {"no id", R"({"topic_type": "1"})", nullptr, nullptr},
        {"empty id passes", R"({"topic_id": "", "topic_type": "2"})", "", "2"},
        {"kind 3", R"({"topic_id": "5", "topic_type": 3})", nullptr, nullptr},
        {"kind 0", R"({"topic_id": "5", "topic_type": "0"})", nullptr, nullptr},
        {"number kind", R"({"topic_id": "5", "topic_type": 2})", "5", "2"},
        {"a leading zero", R"({"topic_id": "5", "topic_type": "01"})", "5", "1"},
        {"a number out of range", R"({"topic_id": "5", "topic_type": 1e308})", "5", "1"},
        {"a kind past the integers", R"({"topic_id": "5", "topic_type": 18446744073709551615})", nullptr, nullptr},
        {"kind an array", R"({"topic_id": "5", "topic_type": [1]})", nullptr, nullptr},
        {"not a dictionary", R"(["5", "1"])", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = VQTopicItem::topicItemExpWithDictionary(json(c.topic));
        ASSERT_EQ(item != nullptr, c.topicId != nullptr);
        // A refused case stops here; its null `topicId` must not reach the text comparison below.
        if (!item) continue;
        EXPECT_EQ(item->topic_id(), c.topicId);
        EXPECT_EQ(item->topic_type(), c.topicType);
    }
}

TEST(TopicItem, TheCheckedBuilderFillsEveryFieldFromItsKey) {
    // Keys are matched with their case: "description" fills Description() and the capitalised key
    // is ignored. The number 12 becomes "12", and a null `luckey_url` leaves that field empty
    // without refusing the record.
    auto item = VQTopicItem::topicItemExpWithDictionary(json(R"({
        "topic_id": "401", "title": "拍出你的城市", "cooperate": 12, "img": "http://h/a.jpg",
        "img_land": "http://h/b.jpg", "description": "讲讲", "web_url": "http://h/t.html",
        "luckey_url": null, "topic_type": "1", "Description": "ignored"})"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "拍出你的城市");
    EXPECT_EQ(item->cooperate(), "12");
    EXPECT_EQ(item->img(), "http://h/a.jpg");
    EXPECT_EQ(item->img_land(), "http://h/b.jpg");
    EXPECT_EQ(item->Description(), "讲讲");
    EXPECT_EQ(item->Web_url(), "http://h/t.html");
    EXPECT_EQ(item->luckey_url(), std::nullopt);
}

TEST(TopicItem, AListKeepsTheTopicsThatPassInOrder) {
    // Kind 3 and the plain string are dropped without failing the list, so four of six entries
    // remain. Input that is not an array gives null, while an empty array gives an empty list.
    auto topics = VQTopicItem::topicItemsExpWithDictionary(json(R"([
        {"topic_id": "1", "topic_type": "1"}, {"topic_id": "2", "topic_type": "2"},
        {"topic_id": "3", "topic_type": "3"}, "not a topic", {"topic_id": "4", "topic_type": "1"},
        {"topic_id": "5", "topic_type": "2"}])"));
    ASSERT_TRUE(topics);
    std::vector<std::string> ids;
    for (const auto& topic : *topics) ids.push_back(topic->topic_id().value_or("-"));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "4", "5"}));
    EXPECT_FALSE(VQTopicItem::topicItemsExpWithDictionary(json(R"({"topic_id": "1"})")));
    EXPECT_TRUE(VQTopicItem::topicItemsExpWithDictionary(Array{})->empty());
}

TEST(TopicItem, APushNamesTheTopicInItsMessage) {
    // The topic is read from inside "m", where "n" gives the id and "t" the kind. The outer "t" of
    // 4 does not become the kind.
    auto item = VQTopicItem::topicItemWithPushDictionary(json(R"({"t": 4, "m": {"n": 77, "t": 1}})").dictionary());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->topic_id(), "77");
    EXPECT_EQ(item->topic_type(), "1");
    EXPECT_EQ(item->title(), std::nullopt);
    // The push builder does not check the kind.
    EXPECT_TRUE(VQTopicItem::topicItemWithPushDictionary(json(R"({"m": {"n": "8", "t": "9"}})").dictionary()));
    // Without a message, a kind or a non-empty id there is no record. The checked builder, by
    // contrast, accepts an empty id.
    EXPECT_FALSE(VQTopicItem::topicItemWithPushDictionary(json(R"({"t": 4})").dictionary()));
    EXPECT_FALSE(VQTopicItem::topicItemWithPushDictionary(json(R"({"m": {"n": "8"}})").dictionary()));
    EXPECT_FALSE(VQTopicItem::topicItemWithPushDictionary(json(R"({"m": {"n": "", "t": "1"}})").dictionary()));
}

TEST(TopicItem, IdAndKindAloneAreTakenUnchecked) {
    // Kind 7, which the checked builder would refuse, is kept as given.
    auto item = VQTopicItem::topicItemWithOnlyIdAndType(Dictionary{{"topic_id", 12}, {"topic_type", "7"}});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->topic_id(), "12");
    EXPECT_EQ(item->topic_type(), "7");
    EXPECT_EQ(item->title(), std::nullopt);
}

TEST(TopicPoint, PointsTakeTheirKeysAndDropValuesOfTheWrongKind) {
    // An array where text belongs leaves the field empty, while the number 0 is kept as "0" and
    // not taken for absent. An empty dictionary still makes a point, so positions in the result
    // match those in the input.
    auto points = VQTopicPoint::pointsWithArray(json(R"([
        {"point_id": 3, "point_num": "10", "point_title": "好看", "agreed": 0, "users": ["a"]},
        {}])"));
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 2u);
    const auto& first = *(*points)[0];
    EXPECT_EQ(first.point_id(), "3");
    EXPECT_EQ(first.point_num(), "10");
    EXPECT_EQ(first.point_title(), "好看");
    EXPECT_EQ(first.point_agreed(), "0");
    EXPECT_EQ(first.point_users(), std::nullopt);
    EXPECT_EQ((*points)[1]->point_id(), std::nullopt);
    EXPECT_FALSE(VQTopicPoint::pointsWithArray(json(R"({"point_id": 3})")));
}

TEST(TopicUser, ParticipantsTakeTheirKeys) {
    auto users =
        VQTopicUser::usersWithArray(json(R"([{"nickname": "小明", "photo": "http://h/p.png", "user_id": 9}])"));
    ASSERT_TRUE(users);
    ASSERT_EQ(users->size(), 1u);
    EXPECT_EQ((*users)[0]->nickname(), "小明");
    EXPECT_EQ((*users)[0]->photo(), "http://h/p.png");
    EXPECT_EQ((*users)[0]->user_id(), "9");
    // Anything but an array gives null, not an empty list.
    EXPECT_FALSE(VQTopicUser::usersWithArray(Value("x")));
}

}  // namespace
}  // namespace tavo

namespace tavo {
namespace {

TEST(TopicItem, OnlyAnHttpOrHttpsPrizeAddressIsOffered) {
    // The scheme may be in capitals, but it must be there and something must follow it:
    // "//site.example/lucky" and "http:" are both refused. A blank or a line break anywhere in the
    // address refuses it too.
    const struct {
        const char* luckey;  // nullptr: absent
        bool offered;
    } cases[] = {
        {"http://site.example/topic/401/lucky.html", true},
        {"HTTPS://site.example/lucky", true},
        {nullptr, false},
        {"", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"tavo://topic?id=1", false},
        {"data:text/html,<b>x</b>", false},
        {"//site.example/lucky", false},
        {"http://site.example/a b", false},
        {"http://site.example/\nx", false},
        {"http:", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.luckey ? c.luckey : "(absent)");
        auto item = VQTopicItem::topicItemWithOnlyIdAndType({{"topic_id", "1"}, {"topic_type", "1"}});
        // The null pointer is turned into an absent value before any text is built from it, since
        // a string can't be made from null.
        item->setLuckey_url(c.luckey ? MaybeText(c.luckey) : std::nullopt);
        EXPECT_EQ(item->prizePageAddress().has_value(), c.offered);
        if (c.offered) {
            // The address comes back exactly as it was set, so "HTTPS" keeps its capitals.
            EXPECT_EQ(*item->prizePageAddress(), c.luckey);
        }
    }
}

}  // namespace
}  // namespace tavo
