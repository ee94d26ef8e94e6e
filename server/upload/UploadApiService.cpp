#include "server/upload/UploadApiService.h"

#include <algorithm>
#include <ctime>

#include <httplib.h>

#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "server/Replies.h"
#include "server/api/RequestSignature.h"

namespace server {

using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kCollaborator = "moxtel_mobile";
constexpr const char* kProductType = "Tavo_iph";

void answer(Exchange& exchange, int result, const std::string& message = {}) {
    Dictionary body{{"result", result}};
    if (!message.empty()) body.set("errormsg", message);
    replies::json(exchange.response, body);
}

std::vector<std::string> configuredHosts() {
    std::vector<std::string> hosts;
    const Value& names = platform::Config::shared().all()["upload"]["conversionHosts"];
    if (names.isArray())
        for (const Value& name : names.array())
            if (name.isText()) hosts.push_back(name.text());
    if (hosts.empty()) hosts.push_back("conv1.tavo.test");
    return hosts;
}

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Only the account that saved a video changes it: another signed-in account must not
// rename or delete a stranger's upload by guessing its id.
bool ownedBy(const Dictionary& video, Exchange& exchange) {
    return video.get("user_hex").stringValue() == exchange.param("user_hex");
}

}  // namespace

UploadApiService::UploadApiService(const AccountStore& accounts, std::string salt)
    : accounts_(accounts), salt_(std::move(salt)), hosts_(configuredHosts()) {}

bool UploadApiService::answeredInstead(Exchange& exchange, Endpoint endpoint) {
    std::optional<Answer> given;
    {
        std::lock_guard lock(mutex_);
        if (auto found = nextAnswers_.find(endpoint); found != nextAnswers_.end()) {
            given = std::move(found->second);
            nextAnswers_.erase(found);
        }
    }
    if (!given) return false;
    exchange.response.set_content(given->body, given->html ? "text/html; charset=utf-8" : replies::kJsonType);
    return true;
}

std::optional<Dictionary> UploadApiService::validPost(Exchange& exchange, const std::vector<const char*>& required) {
    auto parsed = platform::json::parse(exchange.param("json"));
    if (!parsed || !parsed->isDictionary()) {
        answer(exchange, kMissingField, "json is not an object");
        return std::nullopt;
    }
    exchange.record.params = parsed->dictionary();
    const Dictionary& params = parsed->dictionary();
    if (!RequestSignature::verify(params, salt_)) {
        answer(exchange, kBadSignature, "signature error");
        return std::nullopt;
    }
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
    if (!accounts_.byUserHex(exchange.param("user_hex"))) {
        answer(exchange, kNotSignedIn, "please sign in");
        return std::nullopt;
    }
    return params;
}

void UploadApiService::check(Exchange& exchange) {
    if (answeredInstead(exchange, Endpoint::Check)) return;
    auto params = validPost(
        exchange, {"version", "v_md5", "machine_id", "machine_info", "src_filesize", "ext_name", "machine_attr"});
    if (!params) return;
    Dictionary hosts;
    bool again = false;
    {
        std::lock_guard lock(mutex_);
        for (const std::string& host : hosts_) hosts.set(host, "1");
        again = !checked_.insert(params->get("v_md5").stringValue()).second;
    }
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
    if (exchange.param("product_type") != kProductType || params->get("product_type").stringValue() != kProductType)
        return answer(exchange, kWrongCaller, "unknown product");
    const std::string file = params->get("v_file").stringValue();
    std::lock_guard lock(mutex_);
    if (ftpFolder_) {
        // The name is the client's: it may only name a file in the folder itself.
        std::error_code ec;
        const bool plain = !file.empty() && file.find('/') == std::string::npos && file != "." && file != "..";
        const auto size = plain ? std::filesystem::file_size(*ftpFolder_ / file, ec) : 0;
        if (!plain || ec || std::to_string(size) != params->get("src_filesize").stringValue())
            return answer(exchange, kFileIncomplete, "file not complete");
    }
    // A save sent again for the same file (the client lost the first answer, or was killed
    // before keeping it) names the same video: one file, one video.
    if (auto again = savedFiles_.find(file);
        !file.empty() && again != savedFiles_.end() && videos_.contains(again->second))
        return replies::json(exchange.response, Dictionary{{"result", kAccepted}, {"vid", again->second}});
    const std::string vid = std::to_string(nextVid_++);
    savedFiles_[file] = vid;
    Dictionary video = *params;
    video.remove("signature");
    video.set("vid", vid);
    video.set("user_hex", exchange.param("user_hex"));
    video.set("video_status", kProcessing);
    video.set("savetime", localTimeNow());
    videos_[vid] = std::move(video);
    replies::json(exchange.response, Dictionary{{"result", kAccepted}, {"vid", vid}});
}

void UploadApiService::update(Exchange& exchange) {
    if (answeredInstead(exchange, Endpoint::Update)) return;
    // The owner is the signed-in account of "user_hex"; "author" may be missing.
    auto params = validPost(exchange, {"vid"});
    if (!params) return;
    std::lock_guard lock(mutex_);
    auto found = videos_.find(params->get("vid").stringValue());
    if (found == videos_.end() || !ownedBy(found->second, exchange))
        return answer(exchange, kUnknownVideo, "video not found");
    for (const auto& [key, value] : *params)
        if (key != "signature") found->second.set(key, value);
    answer(exchange, kAccepted);
}

void UploadApiService::remove(Exchange& exchange) {
    if (answeredInstead(exchange, Endpoint::Delete)) return;
    auto params = validPost(exchange, {"ids"});
    if (!params) return;
    std::lock_guard lock(mutex_);
    auto found = videos_.find(params->get("ids").stringValue());
    if (found == videos_.end() || !ownedBy(found->second, exchange))
        return answer(exchange, kUnknownVideo, "video not found");
    videos_.erase(found);
    answer(exchange, kAccepted);
}

void UploadApiService::setConversionHosts(std::vector<std::string> hosts) {
    std::lock_guard lock(mutex_);
    hosts_ = std::move(hosts);
}

void UploadApiService::setFtpFolder(std::optional<std::filesystem::path> folder) {
    std::lock_guard lock(mutex_);
    ftpFolder_ = std::move(folder);
}

void UploadApiService::answerNextWith(Endpoint endpoint, std::string body, bool html) {
    std::lock_guard lock(mutex_);
    nextAnswers_[endpoint] = Answer{std::move(body), html};
}

bool UploadApiService::setReviewState(const std::string& vid, int state) {
    std::lock_guard lock(mutex_);
    auto found = videos_.find(vid);
    if (found == videos_.end()) return false;
    found->second.set("video_status", state);
    return true;
}

platform::Array UploadApiService::videosOf(const std::string& userHex) const {
    std::lock_guard lock(mutex_);
    std::vector<const Dictionary*> owned;
    for (const auto& [vid, fields] : videos_)
        if (!userHex.empty() && fields.get("user_hex").stringValue() == userHex) owned.push_back(&fields);
    // Ids are given in order of saves and all have the same number of digits.
    std::sort(owned.begin(), owned.end(), [](const Dictionary* a, const Dictionary* b) {
        return a->get("vid").stringValue() > b->get("vid").stringValue();
    });
    platform::Array listed;
    for (const Dictionary* fields : owned) {
        std::string tags;
        for (const char* key : {"tags0", "tags1", "tags2", "tags3", "tags4"}) {
            const std::string tag = fields->get(key).stringValue();
            if (tag.empty()) continue;
            tags += (tags.empty() ? "" : ",") + tag;
        }
        listed.push_back(Dictionary{{"flvid", fields->get("vid").stringValue()},
                                    {"title", fields->get("subject").stringValue()},
                                    {"introduce", fields->get("content").stringValue()},
                                    {"tags", tags},
                                    {"img", ""},
                                    {"times", "0"},
                                    {"totaltime", fields->get("duration").stringValue()},
                                    {"video_status", fields->get("video_status").integerValue()},
                                    {"savetime", fields->get("savetime").stringValue()},
                                    {"user_id", fields->get("author").stringValue()},
                                    {"vtype", "0"}});
    }
    return listed;
}

std::size_t UploadApiService::videoCountOf(const std::string& vmd5) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(videos_.begin(), videos_.end(), [&](const auto& entry) {
        return entry.second.get("v_md5").stringValue() == vmd5;
    }));
}

std::optional<Dictionary> UploadApiService::video(const std::string& vid) const {
    std::lock_guard lock(mutex_);
    auto found = videos_.find(vid);
    if (found == videos_.end()) return std::nullopt;
    return found->second;
}

}  // namespace server
