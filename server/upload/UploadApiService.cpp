/*
 * Answers the four signed posts of the upload API and builds the listings, pictures and play files
 * of saved videos. Each endpoint first lets a preset answer go out, then calls validPost, and goes
 * on only if that returns a Post; otherwise the refusal is already written. Changes go to the
 * video store, whose outcome becomes a result code. Listings and pictures pass through mediaOf,
 * which admits a video only when it is published and its file is present. The mutex here guards
 * just the hosts, the FTP folder and the preset answers; it is released before either store, which
 * lock themselves, is called.
 */
#include "server/upload/UploadApiService.h"

#include <algorithm>

#include <httplib.h>

#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "server/exchange/Replies.h"
#include "server/exchange/RequestSignature.h"

namespace server {

using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kCollaborator = "moxtel_mobile";
constexpr const char* kProductType = "Tavo_iph";

// An empty message leaves "errormsg" out, so a plain success is just {"result": 1}.
void answer(Exchange& exchange, int result, const std::string& message = {}) {
    Dictionary body{{"result", result}};
    if (!message.empty()) body.set("errormsg", message);
    replies::json(exchange.response, body);
}

std::vector<std::string> configuredHosts() {
    std::vector<std::string> hosts;
    const Value& names = platform::Config::shared().all()["upload"]["conversionHosts"];
    // Entries that are not text are passed over: ["a", 5] yields the single host "a".
    if (names.isArray())
        for (const Value& name : names.array())
            if (name.isText()) hosts.push_back(name.text());
    // Also reached when the setting is an array without one text entry, so the service starts with
    // at least one host.
    if (hosts.empty()) hosts.push_back("conv1.tavo.test");
    return hosts;
}

// What a change the server could not keep is answered.
void answerNotKept(Exchange& exchange) { answer(exchange, UploadApiService::kNotKept, "server busy, try again"); }

}  // namespace

// The configured hosts are read once, here; afterwards only setConversionHosts changes them. The
// account store is held by reference and must outlive the service.
UploadApiService::UploadApiService(const AccountStore& accounts, std::string salt,
                                   const std::filesystem::path& stateFolder)
    : accounts_(accounts),
      salt_(std::move(salt)),
      hosts_(configuredHosts()),
      videos_(stateFolder / "uploads.json"),
      movies_(stateFolder / "upload-pictures") {}

// Shared by update and remove. There is no default case, so a new Change value needs its own case
// here, or the exchange would be left without a result.
void UploadApiService::answerChange(Exchange& exchange, UploadedVideos::Change change) {
    switch (change) {
        case UploadedVideos::Change::Done: return answer(exchange, kAccepted);
        case UploadedVideos::Change::NoSuchVideo: return answer(exchange, kUnknownVideo, "video not found");
        case UploadedVideos::Change::NotKept: return answerNotKept(exchange);
    }
}

// True means the response is written and the caller must return at once. The endpoints ask this
// before validating, so a preset answer goes out even to a post that would be refused.
bool UploadApiService::answeredInstead(Exchange& exchange, Endpoint endpoint) {
    std::optional<Answer> given;
    {
        std::lock_guard lock(mutex_);
        // Taken and erased under one lock, so of two simultaneous posts only one gets the preset
        // answer.
        if (auto found = nextAnswers_.find(endpoint); found != nextAnswers_.end()) {
            given = std::move(found->second);
            nextAnswers_.erase(found);
        }
    }
    if (!given) return false;
    exchange.response.set_content(given->body, given->html ? "text/html; charset=utf-8" : replies::kJsonType);
    return true;
}

// The order of the checks decides the code when several things are wrong: a post with a bad
// signature and a missing field is told -2, not -3.
std::optional<UploadApiService::Post> UploadApiService::validPost(Exchange& exchange,
                                                                  const std::vector<const char*>& required) {
    auto parsed = platform::json::parse(exchange.param("json"));
    if (!parsed || !parsed->isDictionary()) {
        answer(exchange, kMissingField, "json is not an object");
        return std::nullopt;
    }
    // Recorded before the signature is checked, so the exchange's record shows the parameters of
    // posts refused further down too.
    exchange.record.params = parsed->dictionary();
    const Dictionary& params = parsed->dictionary();
    if (!RequestSignature::verify(params, salt_)) {
        answer(exchange, kBadSignature, "signature error");
        return std::nullopt;
    }
    // These two must hold a non-empty value, while the endpoint's own `required` keys below need
    // only be present: "subject": "" passes, but a post without "subject" is answered -3.
    for (const char* key : {"timestamp", "collaborator"}) {
        if (params.get(key).stringValue().empty()) {
            answer(exchange, kMissingField, std::string("missing ") + key);
            return std::nullopt;
        }
    }
    for (const char* key : required) {
        if (!params.contains(key)) {
            answer(exchange, kMissingField, std::string("missing ") + key);
            return std::nullopt;
        }
    }
    if (params.get("collaborator").stringValue() != kCollaborator) {
        answer(exchange, kWrongCaller, "unknown collaborator");
        return std::nullopt;
    }
    // Looked up last, so -1 goes only to posts whose signature, fields and collaborator have
    // already passed.
    const auto account = accounts_.byUserHex(exchange.param("user_hex"));
    if (!account) {
        answer(exchange, kNotSignedIn, "please sign in");
        return std::nullopt;
    }
    // The Post takes its own copy, because `params` refers into `parsed`, which ends with this
    // function.
    return Post{params, account->name};
}

void UploadApiService::check(Exchange& exchange) {
    if (answeredInstead(exchange, Endpoint::Check)) return;
    auto params = validPost(
        exchange, {"version", "v_md5", "machine_id", "machine_info", "src_filesize", "ext_name", "machine_attr"});
    if (!params) return;
    Dictionary hosts;
    {
        // The lock covers just the copying of the hosts, as setConversionHosts may replace the
        // list from another thread.
        std::lock_guard lock(mutex_);
        for (const std::string& host : hosts_) hosts.set(host, "1");
    }
    // This call records the recording as well as asking about it, so it must run once per post:
    // the first check of a "v_md5" gets 1, the next gets -302. Accounts play no part, so a second
    // user checking the same recording also gets -302.
    const bool again = videos_.checkedBefore(params->params.get("v_md5").stringValue());
    replies::json(exchange.response, Dictionary{{"result", again ? kAlreadyChecked : kAccepted},
                                                {"conv_hosts", hosts},
                                                {"trans_type", 1},
                                                {"video_type", "1"}});
}

void UploadApiService::save(Exchange& exchange) {
    if (answeredInstead(exchange, Endpoint::Save)) return;
    // "video_type" is the check answer's, which may have had none: the site takes a save
    // without it.
    auto params = validPost(
        exchange, {"version", "v_md5", "src_filesize", "ext_name", "subject", "v_file", "trans_type", "product_type"});
    if (!params) return;
    const Dictionary& fields = params->params;
    // The product type travels twice, as a parameter of the exchange and inside the signed JSON,
    // and both must match.
    if (exchange.param("product_type") != kProductType || fields.get("product_type").stringValue() != kProductType)
        return answer(exchange, kWrongCaller, "unknown product");
    const std::string file = fields.get("v_file").stringValue();
    if (auto folder = ftpFolder()) {
        // The name is the client's: it may only name a file in the folder itself.
        std::error_code ec;
        // Refuses "", ".", ".." and a name like "a/b.mp4"; for these the disk is not consulted at
        // all.
        const bool plain = !file.empty() && file.find('/') == std::string::npos && file != "." && file != "..";
        // The error_code overload reports a missing file through `ec` instead of throwing, and the
        // test below turns that into -4.
        const auto size = plain ? std::filesystem::file_size(*folder / file, ec) : 0;
        // The size is compared as decimal text: a file of 1048576 bytes needs "1048576", and
        // "01048576" is refused.
        if (!plain || ec || std::to_string(size) != fields.get("src_filesize").stringValue())
            return answer(exchange, kFileIncomplete, "file not complete");
    }
    // The signature belongs to this one post, not to the video, so it is dropped before the fields
    // are stored.
    Dictionary kept = fields;
    kept.remove("signature");
    // A repeated save of the same file gets the id of the first one back and is answered as
    // accepted, so a client may safely send it again.
    const auto vid = videos_.save(params->account, file, std::move(kept));
    if (!vid) return answerNotKept(exchange);
    replies::json(exchange.response, Dictionary{{"result", kAccepted}, {"vid", *vid}});
}

void UploadApiService::update(Exchange& exchange) {
    if (answeredInstead(exchange, Endpoint::Update)) return;
    // The owner is the signed-in account of "user_hex"; "author" may be missing.
    auto params = validPost(exchange, {"vid"});
    if (!params) return;
    Dictionary fields = params->params;
    fields.remove("signature");
    answerChange(exchange, videos_.update(fields.get("vid").stringValue(), params->account, fields));
}

void UploadApiService::remove(Exchange& exchange) {
    if (answeredInstead(exchange, Endpoint::Delete)) return;
    auto params = validPost(exchange, {"ids"});
    if (!params) return;
    // The whole text of "ids" is looked up as one id, so a post deletes at most one video.
    answerChange(exchange, videos_.remove(params->params.get("ids").stringValue(), params->account));
}

void UploadApiService::setConversionHosts(std::vector<std::string> hosts) {
    std::lock_guard lock(mutex_);
    hosts_ = std::move(hosts);
}

void UploadApiService::setFtpFolder(std::optional<std::filesystem::path> folder) {
    std::lock_guard lock(mutex_);
    // Requests that already took their copy through ftpFolder finish with the old folder; later
    // ones see the new one.
    ftpFolder_ = std::move(folder);
}

void UploadApiService::answerNextWith(Endpoint endpoint, std::string body, bool html) {
    std::lock_guard lock(mutex_);
    // One slot per endpoint, not a queue: a second call before the next post replaces the first
    // answer.
    nextAnswers_[endpoint] = Answer{std::move(body), html};
}

platform::Array UploadApiService::videosOf(const std::string& userHex) {
    // An empty or unknown `userHex` gives an empty list, not an error.
    const auto account = userHex.empty() ? std::nullopt : accounts_.byUserHex(userHex);
    platform::Array listed;
    if (!account) return listed;
    // The store returns copies and has released its lock by now, which matters because listingOf
    // calls back into it for the video and its plays.
    for (const Dictionary& fields : videos_.videosOf(account->name)) listed.push_back(listingOf(fields));
    return listed;
}

std::optional<Dictionary> UploadApiService::publishedListing(const std::string& vid) {
    const auto media = mediaOf(vid);
    if (!media) return std::nullopt;
    return listingOf(media->video);
}

// Takes videos in every review state. When mediaOf gives nothing, the length and the three
// pictures are empty texts and the other fields are still filled.
Dictionary UploadApiService::listingOf(const Dictionary& fields) {
    const std::string vid = fields.get("vid").stringValue();
    const auto media = mediaOf(vid);
    const std::string totaltime = media ? lengthText(*media) : "";
    std::string tags;
    for (const char* key : {"tags0", "tags1", "tags2", "tags3", "tags4"}) {
        const std::string tag = fields.get(key).stringValue();
        if (tag.empty()) continue;
        // The comma goes in only after an earlier tag, so gaps leave no trace: "a", "", "b" become
        // "a,b".
        tags += (tags.empty() ? "" : ",") + tag;
    }
    // The site names its picture in each of the three sizes its lists read: "我的视频" shows
    // "img", the play history's tiles "mimg".
    const std::string picture = media ? pictureAddress(vid) : "";
    return Dictionary{{"flvid", vid},
                      {"title", fields.get("subject").stringValue()},
                      {"introduce", fields.get("content").stringValue()},
                      {"tags", tags},
                      {"img", picture},
                      {"mimg", picture},
                      {"bimg", picture},
                      {"times", std::to_string(videos_.playsOf(vid))},
                      {"totaltime", totaltime},
                      {"video_status", fields.get("video_status").integerValue()},
                      {"savetime", fields.get("savetime").stringValue()},
                      {"user_id", fields.get("author").stringValue()},
                      {"vtype", "0"}};
}

std::optional<Dictionary> UploadApiService::video(const std::string& vid) { return videos_.video(vid); }

// "{base}" stays in the text as a placeholder: id 880001 gives
// "{base}/upload-pictures/880001.jpg".
std::string UploadApiService::pictureAddress(const std::string& vid) {
    return "{base}" + std::string(kPicturePath) + vid + ".jpg";
}

std::string UploadApiService::lengthText(const Media& media) {
    return media.milliseconds ? std::to_string(*media.milliseconds) : std::string();
}

// Returns a copy, so callers can work on the disk without holding the mutex.
std::optional<std::filesystem::path> UploadApiService::ftpFolder() const {
    std::lock_guard lock(mutex_);
    return ftpFolder_;
}

std::optional<UploadApiService::Media> UploadApiService::mediaOf(const std::string& vid) {
    // Reading the video first publishes whatever is due for review, so one whose delay has just
    // run out already counts as published in the test below.
    const auto fields = videos_.video(vid);
    const auto folder = ftpFolder();
    if (!fields || !folder || fields->get("video_status").integerValue() != UploadedVideos::kPublished)
        return std::nullopt;
    // The name was checked to lie in the folder when the video was saved.
    const std::filesystem::path file = *folder / fields->get("v_file").stringValue();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    // The first request for a video runs ffprobe and waits for it. A length that cannot be
    // measured leaves `milliseconds` empty, but the video still plays.
    return Media{file, *fields, movies_.millisecondsOf(vid, file)};
}

std::optional<std::filesystem::path> UploadApiService::pictureOf(const std::string& vid) {
    // Asked even when the picture was drawn long ago, so a video moved from published to state 30
    // no longer shows it.
    const auto media = mediaOf(vid);
    if (!media) return std::nullopt;
    return movies_.pictureOf(vid, media->file);
}

}  // namespace server
