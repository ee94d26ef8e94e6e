/*
 * Answers the two comment requests from per-video threads held in memory, newest comment first.
 * Both handlers reach a thread through threadLocked, which fills it from the catalogue on first
 * use and must be called with mutex_ held. page copies a slice under the lock and stamps it
 * afterwards. add checks the request before it locks, then passes the hold, the refusals and the
 * reply check in that order, and changes the thread only after them. The test controls share the
 * same mutex, so they take effect between the steps of running requests.
 */
#include "server/api/CommentApi.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <iterator>

#include "server/api/Envelope.h"
#include "server/catalogue/SampleWords.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using Endpoint = ApiRouter::Endpoint;

namespace {

// The services a catalogue comment came from, so the rows show every origin icon.
constexpr int kPostRefused = 5;

// Indexed modulo its size, by the hash of a comment id or by the place in a sample thread, so it
// can grow freely but must keep at least one entry.
const char* const kOrigins[] = {"web", "sina", "tqq", "moxtel", "Vuredeviz_3u"};

std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Counts code points by skipping UTF-8 continuation bytes, whose top bits are 10: "第1楼" is seven
// bytes but three characters.
std::size_t characterCount(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A catalogue comment as the comment page reads it.
Value fromCatalogue(const Value& stored) {
    const Dictionary& c = stored.dictionary();
    const std::string id = c.get("cmt_id").stringValue();
    // Hashing the id gives a comment the same origin each time within one run of the server, with
    // nothing stored for it.
    const char* origin = kOrigins[std::hash<std::string>{}(id) % std::size(kOrigins)];
    return Dictionary{{"id", id},
                      {"content", c.get("content")},
                      {"nickname", c.get("nickname")},
                      {"area", ""},
                      {"origin", origin},
                      {"type", "web"},
                      {"create_time", c.get("time").integerValue()}};
}

}  // namespace

void CommentApi::addTo(ApiRouter& router) {
    router.add("get_comment", Endpoint::Public, [this](const ApiRequest& r) { return page(r); });
    router.add("add_comment", Endpoint::Public, [this](const ApiRequest& r) { return add(r); });
}

// The caller holds mutex_ for as long as it uses the reference. It is const because threads_ is
// mutable: even a read may have to fill the thread.
Array& CommentApi::threadLocked(const std::string& flvid) const {
    // Only a missing entry counts as inserted, so a thread that setThread made empty is not filled
    // from the catalogue again.
    auto [it, inserted] = threads_.try_emplace(flvid);
    if (inserted) {
        // The catalogue lists a video's comments oldest first.
        const Array stored = catalogue_.comments(flvid);
        std::transform(stored.rbegin(), stored.rend(), std::back_inserter(it->second), fromCatalogue);
    }
    return it->second;
}

Array CommentApi::thread(const std::string& flvid) const {
    std::lock_guard lock(mutex_);
    return threadLocked(flvid);
}

void CommentApi::setThread(const std::string& flvid, Array comments) {
    std::lock_guard lock(mutex_);
    // Creates the entry if there is none, which also keeps a later threadLocked from loading the
    // catalogue's comments over it.
    threads_[flvid] = std::move(comments);
}

Array CommentApi::sampleThread(const std::string& flvid, int count) {
    Array list;
    // The newest sample is 90 seconds old and each further one 5400 seconds older, so k = 2 lies
    // 10890 seconds back.
    const std::int64_t newest = now() - 90;
    for (int k = 0; k < count; ++k) {
        // Numbers run down as the list goes back in time: a count of 3 gives 3, 2, 1. A count of
        // zero or less gives an empty list.
        const std::string number = std::to_string(count - k);
        Dictionary comment{
            {"id", flvid + "-" + number},
            {"content", "第" + number + "楼：" +
                            sample_words::kComments[static_cast<std::size_t>(k) % sample_words::kComments.size()]},
            {"origin", kOrigins[static_cast<std::size_t>(k) % std::size(kOrigins)]},
            {"type", "web"},
            {"create_time", newest - std::int64_t{k} * 5400}};
        // Every third comment (k = 2, 5, 8) carries an area in place of a nickname, so a thread of
        // three or more shows both kinds of author.
        if (k % 3 == 2)
            comment.set("area", "北京");
        else
            comment.set("nickname", "观众" + number);
        list.emplace_back(std::move(comment));
    }
    return list;
}

void CommentApi::refuseNextPosts(int count) {
    std::lock_guard lock(mutex_);
    refusals_ = count;
}

void CommentApi::holdNextPost(std::string content) {
    std::lock_guard lock(mutex_);
    heldContent_ = std::move(content);
    // Reset here, or the release of an earlier hold would let this post straight through.
    heldReleased_ = false;
}

void CommentApi::releaseHeldPost() {
    {
        std::lock_guard lock(mutex_);
        // Clearing the content frees a post that has not arrived yet; the flag frees one that is
        // already waiting in add.
        heldContent_.clear();
        heldReleased_ = true;
    }
    // Notified after the lock is gone, so the woken worker can take the mutex at once.
    heldReleasedChanged_.notify_all();
}

std::vector<Dictionary> CommentApi::posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

Value CommentApi::page(const ApiRequest& request) const {
    const std::string flvid = request.text("flvid");
    if (flvid.empty()) return envelope::failure(envelope::kBadParameter, "缺少视频");
    const std::int64_t pageNumber = request.integer("page", 1);
    const std::int64_t size = request.integer("num", kDefaultPageSize);
    if (pageNumber < 1 || size < 1) return envelope::failure(envelope::kBadParameter, "页码不对");
    Array answer;
    std::int64_t total = 0;
    {
        std::lock_guard lock(mutex_);
        const Array& all = threadLocked(flvid);
        total = static_cast<std::int64_t>(all.size());
        // Divisions only: a hostile page number or size never overflows.
        const std::int64_t pages = total == 0 ? 0 : 1 + (total - 1) / size;
        // A page past the end is no error: it answers an empty list with the true total.
        if (pageNumber - 1 < pages) {
            // The test above keeps this product below total. With 65 comments and a size of 30
            // there are 3 pages; page 3 starts at 60 and ends at 60 + min(30, 5) = 65.
            const std::int64_t start = (pageNumber - 1) * size;
            const std::int64_t end = start + std::min(size, total - start);
            answer.assign(all.begin() + start, all.begin() + end);
        }
    }
    const std::int64_t serverTime = now();
    // One clock reading serves the whole page, so its rows can be compared with each other.
    for (Value& comment : answer) comment.mutableDictionary().set("server_time", serverTime);
    return envelope::success(std::move(answer), total);
}

// Called with mutex_ held, because it advances nextId_. The record gets either a nickname or an
// area, not both: the area stands in when no name was sent, no account is found or its nickname is
// empty.
Dictionary CommentApi::recordFor(const ApiRequest& request) {
    Dictionary record{{"id", "c" + std::to_string(nextId_++)},
                      {"content", request.text("content")},
                      {"origin", request.text("origin", "web")},
                      {"type", "web"},
                      {"create_time", now()}};
    const std::string name = request.text("c_userid");
    std::optional<AccountStore::Account> account;
    if (!name.empty()) account = accounts_.byUserHex(accounts_.userHexOf(name));
    if (account && !account->nickname.empty())
        record.set("nickname", account->nickname);
    else
        record.set("area", "Tavo手机");
    return record;
}

Value CommentApi::add(const ApiRequest& request) {
    const std::string flvid = request.text("flvid");
    const std::string content = request.text("content");
    const std::string action = request.text("a");
    // Unknown videos stop here, so a post cannot start a thread for one.
    if (flvid.empty() || !catalogue_.video(flvid)) return envelope::failure(envelope::kNotFound, "视频不存在");
    if (content.empty() || characterCount(content) > kMaxCharacters) {
        return envelope::failure(envelope::kBadParameter, "评论内容不对");
    }
    if (action != "insert" && action != "reply") return envelope::failure(envelope::kBadParameter, "不认识的操作");
    // A unique_lock, since the wait below must give the mutex up; otherwise releaseHeldPost and
    // other requests would block until the limit.
    std::unique_lock lock(mutex_);
    if (!heldContent_.empty() && content == heldContent_) {
        // Cleared before waiting, so a second post with the same content is not held as well.
        heldContent_.clear();
        // The predicate ignores spurious wakeups. When kHoldLimit runs out the post simply carries
        // on.
        heldReleasedChanged_.wait_for(lock, kHoldLimit, [&] { return heldReleased_; });
    }
    if (refusals_ > 0) {
        --refusals_;
        return envelope::failure(kPostRefused, "评论发布失败");
    }
    // Fetched after the wait, so a reply can name a comment that was added meanwhile.
    Array& all = threadLocked(flvid);
    if (action == "reply") {
        const std::string replied = request.text("cmt_id");
        auto known = std::find_if(all.begin(), all.end(),
                                  [&](const Value& c) { return c.dictionary().get("id").stringValue() == replied; });
        if (replied.empty() || known == all.end()) return envelope::failure(envelope::kNotFound, "回复的评论不存在");
    }
    Dictionary record = recordFor(request);
    // Read before the record is moved into the thread on the next line.
    const std::string id = record.get("id").stringValue();
    all.insert(all.begin(), Value(std::move(record)));
    posts_.push_back(request.params);
    return envelope::success(Dictionary{{"id", id}}, static_cast<std::int64_t>(all.size()));
}

}  // namespace server
