#include "server/upload/UploadApiService.h"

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
    auto params = validPost(exchange, {"version", "v_md5", "machine_id", "machine_info", "src_filesize", "ext_name",
                                       "machine_attr"});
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
    auto params = validPost(exchange, {"version", "v_md5", "src_filesize", "ext_name", "subject", "v_file",
                                       "trans_type", "video_type", "product_type"});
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
    const std::string vid = std::to_string(nextVid_++);
    Dictionary video = *params;
    video.remove("signature");
    video.set("vid", vid);
    video.set("user_hex", exchange.param("user_hex"));
    videos_[vid] = std::move(video);
    replies::json(exchange.response, Dictionary{{"result", kAccepted}, {"vid", vid}});
}

void UploadApiService::update(Exchange& exchange) {
    if (answeredInstead(exchange, Endpoint::Update)) return;
    auto params = validPost(exchange, {"vid", "author"});
    if (!params) return;
    std::lock_guard lock(mutex_);
    auto found = videos_.find(params->get("vid").stringValue());
    if (found == videos_.end()) return answer(exchange, kUnknownVideo, "video not found");
    for (const auto& [key, value] : *params)
        if (key != "signature") found->second.set(key, value);
    answer(exchange, kAccepted);
}

void UploadApiService::remove(Exchange& exchange) {
    if (answeredInstead(exchange, Endpoint::Delete)) return;
    auto params = validPost(exchange, {"ids"});
    if (!params) return;
    std::lock_guard lock(mutex_);
    if (videos_.erase(params->get("ids").stringValue()) == 0) return answer(exchange, kUnknownVideo, "video not found");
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

std::optional<Dictionary> UploadApiService::video(const std::string& vid) const {
    std::lock_guard lock(mutex_);
    auto found = videos_.find(vid);
    if (found == videos_.end()) return std::nullopt;
    return found->second;
}

}  // namespace server
