/*
 * Answers for three outside services from memory: it grants tokens, returns profiles and takes
 * posts, follows and shares. consentPage and grantToken note a random token against its service in
 * tokens_; the API answers later hand the request's token to holder, which yields the identity if
 * the service matches. Those API answers ask answeredArmed first, so an error set with failNext
 * wins over the token check. mutex_ guards the maps and lists and is not recursive, so knows,
 * holder and answeredArmed must be called without holding it.
 */
#include "server/outside/OutsideApiService.h"

#include <httplib.h>

#include <algorithm>

#include "platform/foundation/Config.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "server/exchange/Replies.h"

namespace server {

using platform::Dictionary;
using platform::Value;

namespace {

// 604800 seconds; the consent link carries it as text, the grant's JSON as a number.
constexpr int kTokenLifeSeconds = 7 * 24 * 3600;

// The application key each service knows the client by.
std::string clientIdOf(const std::string& service) {
    if (service == "qq") return platform::Config::shared().text("outside.qq.appId");
    if (service == "weibo") return platform::Config::shared().text("outside.weibo.appKey");
    if (service == "moxtel") return platform::Config::shared().text("outside.moxtel.appId");
    // An unknown service yields an empty key, which an empty client_id would equal, so callers ask
    // knows() first.
    return {};
}

Dictionary microblogError(int code, const std::string& message, const std::string& path) {
    return Dictionary{{"error", message}, {"error_code", code}, {"request", path}};
}

}  // namespace

OutsideApiService::OutsideApiService() : identities_(standInIdentities()) {}

// The keys must stay the names that clientIdOf and the holder calls use, because identities_ is
// read with at(), which throws for a missing key.
std::map<std::string, OutsideApiService::Identity> OutsideApiService::standInIdentities() {
    return {
        {"qq",
         {"8F3C2A51D07E4B6A9C1E5F2D3B4A6C7E",
          Dictionary{{"nickname", "QQ小伙伴"}, {"figureurl_1", "{base}/pic/outside/qq-face.png"}}}},
        {"weibo",
         {"2718281828", Dictionary{{"name", "微博达人"}, {"avatar_large", "{base}/pic/outside/weibo-face.png"}}}},
        {"moxtel", {"314159", Dictionary{{"name", "Moxtel用户"}}}},
    };
}

// Replaces the whole profile and keeps the uid, so fields left out of the new profile are gone
// until reset().
void OutsideApiService::setProfile(const std::string& service, Dictionary profile) {
    std::lock_guard lock(mutex_);
    identities_[service].profile = std::move(profile);
}

std::string OutsideApiService::uidOf(const std::string& service) const {
    std::lock_guard lock(mutex_);
    return identities_.at(service).uid;
}

// One error is kept per path: arming a path again before its request comes replaces the earlier
// body and status. consentPage and grantToken do not look at armed errors.
void OutsideApiService::failNext(const std::string& path, Dictionary body, int status) {
    std::lock_guard lock(mutex_);
    armed_[path] = ArmedError{std::move(body), status};
}

// Everything is cleared under one lock, so a request on another thread cannot meet new identities
// with old tokens. Tokens granted before are refused afterwards.
void OutsideApiService::reset() {
    std::lock_guard lock(mutex_);
    identities_ = standInIdentities();
    tokens_.clear();
    armed_.clear();
    statuses_.clear();
    followed_.clear();
}

std::vector<std::string> OutsideApiService::postedStatuses() const {
    std::lock_guard lock(mutex_);
    return statuses_;
}

std::vector<std::string> OutsideApiService::followedNames() const {
    std::lock_guard lock(mutex_);
    return followed_;
}

bool OutsideApiService::knows(const std::string& service) const {
    std::lock_guard lock(mutex_);
    return identities_.count(service) > 0;
}

std::optional<OutsideApiService::Identity> OutsideApiService::holder(const std::string& service,
                                                                     const std::string& token) const {
    std::lock_guard lock(mutex_);
    auto found = tokens_.find(token);
    // A token of another service counts as unknown: one granted for "qq" and sent to the microblog
    // finds "qq" != "weibo" and yields nothing.
    if (token.empty() || found == tokens_.end() || found->second != service) return std::nullopt;
    return identities_.at(service);
}

bool OutsideApiService::answeredArmed(Exchange& exchange) {
    std::optional<ArmedError> armed;
    {
        std::lock_guard lock(mutex_);
        if (auto found = armed_.find(exchange.request.path); found != armed_.end()) {
            armed = found->second;
            // Erased in the same lock that found it, so one arming answers exactly one request
            // even when two arrive together.
            armed_.erase(found);
        }
    }
    if (!armed) return false;
    replies::json(exchange.response, armed->body);
    exchange.response.status = armed->status;
    return true;
}

void OutsideApiService::consentPage(Exchange& exchange) {
    const std::string service = exchange.param("service");
    const std::string redirect = exchange.param("redirect_uri");
    if (!knows(service) || exchange.param("client_id") != clientIdOf(service) || redirect.empty()) {
        replies::html(exchange.response, "授权失败", "<h1>授权失败</h1><p>应用信息有误</p>", 400);
        return;
    }
    // 16 random bytes give 32 hex digits. The token is noted before the page is sent because the
    // allow link already carries it.
    const std::string token = platform::hexText(platform::randomBytes(16));
    std::string uid;
    {
        std::lock_guard lock(mutex_);
        tokens_[token] = service;
        uid = identities_.at(service).uid;
    }
    const std::string allow =
        redirect + "?" +
        platform::buildQuery(
            {{"access_token", token}, {"uid", uid}, {"expires_in", std::to_string(kTokenLifeSeconds)}});
    const std::string deny = redirect + "?error=access_denied";
    // The links hold the request's own redirect_uri and "&" between query fields, so they are
    // escaped before they go into the href attributes.
    replies::html(exchange.response, "授权",
                  "<h1>授权 Tavo视频 访问你的帐号</h1><p><a id=\"allow\" href=\"" +
                      platform::escapedMarkup(allow, platform::MarkupQuotes::Numeric) +
                      "\">授权</a></p><p><a id=\"deny\" href=\"" +
                      platform::escapedMarkup(deny, platform::MarkupQuotes::Numeric) + "\">取消</a></p>");
}

// Makes the same kind of token as consentPage but returns it directly as JSON, so no redirect
// address is needed.
void OutsideApiService::grantToken(Exchange& exchange) {
    const std::string service = exchange.param("service");
    if (!knows(service) || exchange.param("client_id") != clientIdOf(service)) {
        exchange.response.status = 400;
        replies::json(exchange.response, Dictionary{{"error", "invalid_client"}});
        return;
    }
    const std::string token = platform::hexText(platform::randomBytes(16));
    std::string uid;
    {
        std::lock_guard lock(mutex_);
        tokens_[token] = service;
        uid = identities_.at(service).uid;
    }
    replies::json(exchange.response,
                  Dictionary{{"access_token", token}, {"uid", uid}, {"expires_in", kTokenLifeSeconds}});
}

void OutsideApiService::microblogProfile(Exchange& exchange) {
    if (answeredArmed(exchange)) return;
    auto identity = holder("weibo", exchange.param("access_token"));
    // A good token is not enough: the uid asked for must also be the token's own identity.
    if (!identity || exchange.param("uid") != identity->uid) {
        exchange.response.status = 400;
        replies::json(exchange.response, microblogError(21332, "invalid_access_token", exchange.request.path));
        return;
    }
    Dictionary profile{{"id", identity->uid}, {"idstr", identity->uid}};
    profile.merge(identity->profile);
    // The base address goes along because profile pictures are kept in "{base}" form.
    replies::json(exchange.response, profile, exchange.baseUrl);
}

// True means the reply is already written and the caller must return at once. It locks mutex_
// inside, so callers take their own lock only afterwards.
bool OutsideApiService::microblogTokenRefused(Exchange& exchange) {
    if (answeredArmed(exchange)) return true;
    if (holder("weibo", exchange.param("access_token"))) return false;
    exchange.response.status = 400;
    replies::json(exchange.response, microblogError(21332, "invalid_access_token", exchange.request.path));
    return true;
}

bool OutsideApiService::microblogRepeatRefused(Exchange& exchange, std::vector<std::string>& seen,
                                               const std::string& value, int code, const std::string& message) {
    // Compares whole strings exactly, so texts that differ in one letter or in case both pass. A
    // refused value is not added again.
    if (std::find(seen.begin(), seen.end(), value) == seen.end()) {
        seen.push_back(value);
        return false;
    }
    exchange.response.status = 400;
    replies::json(exchange.response, microblogError(code, message, exchange.request.path));
    return true;
}

void OutsideApiService::microblogPostUrlText(Exchange& exchange) {
    if (microblogTokenRefused(exchange)) return;
    const std::string status = exchange.param("status");
    // Held from the repeat check to the reply: two equal posts cannot both pass, and size() still
    // counts this post as the last. The first status gets id 1, the second id 2, and a refused
    // repeat uses up no id.
    std::lock_guard lock(mutex_);
    if (microblogRepeatRefused(exchange, statuses_, status, 20019, "repeat content!")) return;
    replies::json(exchange.response, Dictionary{{"id", static_cast<std::int64_t>(statuses_.size())}, {"text", status}});
}

void OutsideApiService::microblogFollow(Exchange& exchange) {
    if (microblogTokenRefused(exchange)) return;
    const std::string name = exchange.param("screen_name");
    std::lock_guard lock(mutex_);
    if (microblogRepeatRefused(exchange, followed_, name, 20506, "already followed")) return;
    replies::json(exchange.response, Dictionary{{"id", 5201314}, {"screen_name", name}});
}

void OutsideApiService::qqUserInfo(Exchange& exchange) {
    if (answeredArmed(exchange)) return;
    auto identity = holder("qq", exchange.param("access_token"));
    // QQ's refusals travel in "ret" and leave the HTTP status alone, unlike the microblog's 400.
    // The application key is checked here as well as token and openid.
    if (!identity || exchange.param("openid") != identity->uid ||
        exchange.param("oauth_consumer_key") != clientIdOf("qq")) {
        replies::json(exchange.response, Dictionary{{"ret", 100016}, {"msg", "access token check failed"}});
        return;
    }
    Dictionary profile{{"ret", 0}, {"msg", ""}};
    profile.merge(identity->profile);
    replies::json(exchange.response, profile, exchange.baseUrl);
}

void OutsideApiService::qqAddShare(Exchange& exchange) {
    if (answeredArmed(exchange)) return;
    auto identity = holder("qq", exchange.param("access_token"));
    if (!identity || exchange.param("openid") != identity->uid) {
        replies::json(exchange.response, Dictionary{{"ret", 100016}, {"msg", "access token check failed"}});
        return;
    }
    // Checked after the token, so a bad token with an empty title answers 100016, not 100000.
    if (exchange.param("title").empty() || exchange.param("url").empty()) {
        replies::json(exchange.response, Dictionary{{"ret", 100000}, {"msg", "缺少参数"}});
        return;
    }
    replies::json(exchange.response, Dictionary{{"ret", 0}, {"msg", "ok"}, {"share_id", "1"}});
}

void OutsideApiService::moxtelShareUrl(Exchange& exchange) {
    if (answeredArmed(exchange)) return;
    // Moxtel's request is checked by token alone, with no uid to compare, and its refusal is a
    // nested error object with status 401.
    if (!holder("moxtel", exchange.param("access_token"))) {
        exchange.response.status = 401;
        replies::json(exchange.response,
                      Dictionary{{"error", Dictionary{{"code", "invalid_authorization.EXPIRED-TOKEN"},
                                                      {"message", "授权已过期"}}}});
        return;
    }
    replies::json(exchange.response, Dictionary{{"result", 1}});
}

}  // namespace server
