/*
 * Answers the topic requests by joining the fixed topic listing with catalogue records, accounts
 * and the in-memory board. A handler for one topic looks it up first and fails with kNotFound
 * before touching anything else, except that posting a point or binding a video asks for a
 * signed-in account before that. Users reach the board only through accountHex, so an unknown hex
 * behaves like an anonymous one. The board locks itself, while the replacement topic list and the
 * set of bound videos each have a mutex here, held just for the copy, change or lookup.
 */
#include "server/api/TopicApi.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

#include "platform/foundation/Json.h"
#include "server/api/Envelope.h"
#include "server/api/Paging.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {
// An upper limit: a topic gets fewer when the originals channel holds fewer.
constexpr std::size_t kVideosPerTopic = 12;
// These two are the defaults for videos whose state was not set on the board.
constexpr std::int64_t kUnderReview = 10;
constexpr std::int64_t kApproved = 42;
constexpr int kAlreadyPosted = -1;
const char* const kNoSuchTopic = "话题不存在";

// Characters as a reader counts them (code points): an emoji is one, as a Chinese character is.
std::size_t codePointCount(const std::string& utf8) {
    // In UTF-8 each byte after the first of a character has the form 10xxxxxx, so counting the
    // other bytes gives one per code point. "说a" is four bytes and counts as 2.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}
}  // namespace

void TopicApi::addTo(ApiRouter& router) {
    using Endpoint = ApiRouter::Endpoint;
    // The handlers capture this, so the object must outlive the router's use of them. All are
    // registered as Public; those that need an account check it themselves.
    router.add("get_topics_list", Endpoint::Public, [this](const ApiRequest& r) { return topicsList(r); });
    router.add("get_topic_detail", Endpoint::Public, [this](const ApiRequest& r) { return topicDetail(r); });
    router.add("get_topic_videolist", Endpoint::Public, [this](const ApiRequest& r) { return topicVideos(r); });
    router.add("get_topic_actors", Endpoint::Public, [this](const ApiRequest& r) { return topicActors(r); });
    router.add("get_topic_points", Endpoint::Public, [this](const ApiRequest& r) { return topicPoints(r); });
    router.add("get_topic_videos_status", Endpoint::Public, [this](const ApiRequest& r) { return videoStates(r); });
    router.add("add_vote", Endpoint::Public, [this](const ApiRequest& r) { return addVote(r); });
    router.add("agree_point", Endpoint::Public, [this](const ApiRequest& r) { return agreePoint(r); });
    router.add("add_point", Endpoint::Public, [this](const ApiRequest& r) { return addPoint(r); });
    router.add("add_topic_video", Endpoint::Public, [this](const ApiRequest& r) { return addTopicVideo(r); });
}

// Null for an unlisted id, which callers must test before use. The pointer leads into listing_,
// which does not change after construction, so it stays valid without a lock and indexOf can
// recognise it by address.
const Dictionary* TopicApi::topic(const ApiRequest& request) const { return listing_.topic(request.text("topic_id")); }

// Passing nullopt brings the listing back, while an empty array is still a replacement and gives
// an empty list.
void TopicApi::setTopicList(std::optional<Array> entries) {
    std::lock_guard lock(listMutex_);
    listOverride_ = std::move(entries);
}

Value TopicApi::topicsList(const ApiRequest& request) const {
    Array entries;
    {
        // The entries are copied under the lock, so paging works on a stable list even if
        // setTopicList runs meanwhile.
        std::lock_guard lock(listMutex_);
        entries = listOverride_ ? *listOverride_ : listing_.topics();
    }
    // The total is that of the whole list, taken before it is cut to a page.
    const auto total = static_cast<std::int64_t>(entries.size());
    Array page = pageOf(entries, request.integer("start", 0), request.integer("num", 30));
    return envelope::success(std::move(page), total);
}

// Gives "" both for an empty hex, without a lookup, and for one no account has. Otherwise it
// returns the hex stored in the account, so the board keys a user by one spelling.
std::string TopicApi::accountHex(const std::string& userHex) const {
    if (userHex.empty()) return {};
    auto account = accounts_.byUserHex(userHex);
    return account ? account->userHex : std::string();
}

Value TopicApi::topicDetail(const ApiRequest& request) const {
    const Dictionary* found = topic(request);
    if (!found) return envelope::failure(envelope::kNotFound, kNoSuchTopic);
    return envelope::success(Value(*found), 1);
}

namespace {

// "yyyyMMddHHmmss" of the catalogue, in UTC, as decimal seconds since 1970 ("0" when unreadable).
std::string secondsOfCatalogueTime(const std::string& text) {
    // With fourteen digits assured, neither substr nor stoi below can throw. Text after the
    // fourteenth character is ignored.
    if (text.size() < 14 || !std::all_of(text.begin(), text.begin() + 14, [](char c) { return c >= '0' && c <= '9'; }))
        return "0";
    auto number = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    const std::chrono::year_month_day day{std::chrono::year{number(0, 4)}, std::chrono::month{unsigned(number(4, 2))},
                                          std::chrono::day{unsigned(number(6, 2))}};
    // The calendar type accepts impossible dates such as month 13 or 30 February and reports them
    // only here.
    if (!day.ok()) return "0";
    // Days are turned into a count since 1970 and the time of day is added: "19700102000010" is
    // one day and ten seconds, giving "86410".
    const auto seconds = std::chrono::sys_days{day}.time_since_epoch() + std::chrono::hours{number(8, 2)} +
                         std::chrono::minutes{number(10, 2)} + std::chrono::seconds{number(12, 2)};
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(seconds).count());
}

// Has the same origin and unit as secondsOfCatalogueTime, so a row's two times can be subtracted
// directly.
std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Value TopicApi::topicVideos(const ApiRequest& request) const {
    const Dictionary* found = topic(request);
    if (!found) return envelope::failure(envelope::kNotFound, kNoSuchTopic);
    // The lookup above returned a listed topic, so this is a real position and not the list's
    // size.
    const std::size_t index = listing_.indexOf(*found);

    // A topic's videos: a slice of the originals channel, different for every topic.
    std::vector<std::string> originals = catalogue_.channelVideos("3", "n");
    // Each topic starts four videos after the one before and wraps round: with 20 originals, the
    // topic at index 6 starts at 24 % 20 = 4. The max keeps the modulo from dividing by zero when
    // the channel is empty.
    std::size_t first = (index * 4) % std::max<std::size_t>(1, originals.size());
    std::vector<std::string> joined;
    // Bounding the count by the channel's size keeps the wrapped window from naming a video twice.
    // With 20 originals and first 12 it takes 12 to 19, then 0 to 3.
    for (std::size_t i = 0; i < std::min(kVideosPerTopic, originals.size()); ++i) {
        joined.push_back(originals[(first + i) % originals.size()]);
    }
    // "hot" is the same window read backwards; any other text keeps the channel's order. It is
    // done before paging so that pages follow the chosen order.
    if (request.text("sort") == "hot") std::reverse(joined.begin(), joined.end());

    const std::string voter = accountHex(request.userHex);
    Array page;
    // Only the ids on the requested page are turned into records.
    for (Value video : catalogue_.records(pageOf(joined, request.integer("start", 0), request.integer("num", 30)))) {
        platform::Dictionary& fields = video.mutableDictionary();
        // The video id doubles as the vote id. addVote counts under the vote_vid it receives, so
        // both sides must use this key.
        const std::string voteId = fields.get("flvid").stringValue();
        fields.set("vote_vid", voteId);
        // The board holds only votes added while the server runs, so they go on top of the
        // catalogue's number: 120 there and 3 here give "123".
        fields.set("votes", std::to_string(fields.get("votes").integerValue() + board_.votes(voteId)));
        fields.set("voted", board_.hasVoted(voteId, voter) ? "1" : "0");
        // A topic's rows say how long ago a video came: both times in seconds since 1970.
        fields.set("upload_time", secondsOfCatalogueTime(fields.get("upload_time").stringValue()));
        fields.set("server_time", std::to_string(secondsNow()));
        page.push_back(std::move(video));
    }
    // The total is the topic's window, at most kVideosPerTopic, not the whole channel.
    return envelope::success(std::move(page), static_cast<std::int64_t>(joined.size()));
}

Value TopicApi::topicActors(const ApiRequest& request) const {
    const Dictionary* found = topic(request);
    if (!found) return envelope::failure(envelope::kNotFound, kNoSuchTopic);
    const Array& users = catalogue_.users();
    // Must come before the modulo below, which would divide by zero without users.
    if (users.empty()) return envelope::success(Array{}, 0);
    // Every topic has its own participants: the users from a place of its own on.
    const std::size_t first = std::hash<std::string>{}(found->get("topic_id").text()) % users.size();
    // Clamping turns a negative num into 0 and stops a large one at the number of users, so nobody
    // appears twice. With 10 users, first 8 and num 4, the places are 8, 9, 0 and 1.
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(request.integer("num", 15), 0, static_cast<std::int64_t>(users.size())));
    Array actors;
    for (std::size_t i = 0; i < count; ++i) actors.push_back(users[(first + i) % users.size()]);
    return envelope::success(std::move(actors), static_cast<std::int64_t>(users.size()));
}

Value TopicApi::topicPoints(const ApiRequest& request) const {
    const Dictionary* found = topic(request);
    if (!found) return envelope::failure(envelope::kNotFound, kNoSuchTopic);
    const std::string reader = accountHex(request.userHex);
    // This is a copy made under the board's lock, so agreements from other threads cannot disturb
    // the loop.
    const auto points = board_.points(found->get("topic_id").text());
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(request.integer("num", 50), 0, static_cast<std::int64_t>(points.size())));
    Array list;
    for (std::size_t i = 0; i < count; ++i) {
        const TopicBoard::Point& point = points[i];
        const bool agreed = !reader.empty() && point.agreedBy.count(reader) > 0;
        // Who agreed and who posted stays on the server; the reader learns only the count and
        // their own agreement.
        list.push_back(Value(Dictionary{{"point_id", point.pointId},
                                        {"point_num", std::to_string(point.agreements)},
                                        {"point_title", point.title},
                                        {"agreed", agreed ? 1 : 0},
                                        {"users", point.users}}));
    }
    return envelope::success(std::move(list), static_cast<std::int64_t>(points.size()));
}

// The ids parameter is JSON text holding an array of objects with "flvid". Entries without one are
// skipped, so the answer can be shorter than the question and must be matched by flvid, not by
// position.
Value TopicApi::videoStates(const ApiRequest& request) const {
    auto ids = platform::json::parse(request.text("ids"));
    if (!ids || !ids->isArray()) return envelope::failure(envelope::kBadParameter, "ids");
    Array states;
    for (const Value& id : ids->array()) {
        if (!id.isDictionary() || !id["flvid"].isText()) continue;  // a video not yet on the site
        const std::string& flvid = id["flvid"].text();
        // Unless a state was set, a listed video is approved and any other is under review.
        const std::int64_t state =
            board_.reviewState(flvid).value_or(catalogue_.video(flvid) ? kApproved : kUnderReview);
        states.push_back(Value(Dictionary{{"flvid", flvid}, {"status", std::to_string(state)}}));
    }
    // Counted before the move: within one call the order of evaluation is not fixed, and the array
    // could already be emptied.
    const auto count = static_cast<std::int64_t>(states.size());
    return envelope::success(std::move(states), count);
}

Value TopicApi::addVote(const ApiRequest& request) {
    const std::string voteId = request.text("vote_vid");
    if (voteId.empty()) return envelope::failure(envelope::kBadParameter, "vote_vid");
    // The voter comes from the userhex parameter, not from request.userHex. One that matches no
    // account votes anonymously.
    board_.vote(voteId, accountHex(request.text("userhex")));
    return envelope::success(Value(Dictionary{{"votes", board_.votes(voteId)}}), 1);
}

Value TopicApi::agreePoint(const ApiRequest& request) {
    const Dictionary* found = topic(request);
    if (!found) return envelope::failure(envelope::kNotFound, kNoSuchTopic);
    // The board returns false only for an unknown point, so agreeing a second time is still
    // answered with success.
    if (!board_.agree(found->get("topic_id").text(), request.text("point_id"), accountHex(request.userHex)))
        return envelope::failure(envelope::kNotFound, "观点不存在");
    return envelope::success(Value(), 1);
}

Value TopicApi::addTopicVideo(const ApiRequest& request) {
    if (accountHex(request.userHex).empty()) return envelope::failure(envelope::kNotSignedIn, "请先登录");
    const Dictionary* found = topic(request);
    if (!found) return envelope::failure(envelope::kNotFound, kNoSuchTopic);
    const std::string flvid = request.text("flvid");
    if (flvid.empty()) return envelope::failure(envelope::kBadParameter, "flvid");
    // The lock is taken only once the checks have passed. The set keeps one entry per pair, so
    // binding the same video again succeeds and changes nothing.
    std::lock_guard lock(boundMutex_);
    bound_.emplace(found->get("topic_id").text(), flvid);
    return envelope::success(Value(), 1);
}

bool TopicApi::isVideoBound(const std::string& topicId, const std::string& flvid) const {
    std::lock_guard lock(boundMutex_);
    return bound_.contains({topicId, flvid});
}

Value TopicApi::addPoint(const ApiRequest& request) {
    const std::string author = accountHex(request.userHex);
    if (author.empty()) return envelope::failure(envelope::kNotSignedIn, "请先登录");
    const Dictionary* found = topic(request);
    if (!found) return envelope::failure(envelope::kNotFound, kNoSuchTopic);
    const std::string title = request.text("point_title");
    // Measured in code points, not bytes: ten Chinese characters take 30 bytes and pass, while
    // eleven Latin letters are refused.
    if (title.empty() || codePointCount(title) > kMaxPointTitleLength)
        return envelope::failure(envelope::kBadParameter, "point_title");
    // The board tests for an earlier point and inserts the new one under one lock, so two
    // simultaneous requests from an account cannot both succeed.
    if (board_.post(found->get("topic_id").text(), title, author) == TopicBoard::PostResult::AlreadyPosted)
        return envelope::failure(kAlreadyPosted, "你已经发表过观点了");
    return envelope::success(Value(), 1);
}

}  // namespace server
