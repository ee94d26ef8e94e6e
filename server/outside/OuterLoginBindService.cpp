/*
 * Signs a user in through an account of an outside site. The request's tag and uid are checked
 * first, then its token, then the refusal list; only after all three is the account store touched,
 * so a rejected request creates no account. Each kind of rejection has its own negative code, and
 * success answers 1. The mutex guards the refusal list.
 */
#include "server/outside/OuterLoginBindService.h"

#include "platform/foundation/Config.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "server/exchange/Replies.h"

namespace server {

using platform::Dictionary;

namespace {

bool knownTag(const std::string& tag) { return tag == "qzone" || tag == "sina"; }

}  // namespace

OuterLoginBindService::OuterLoginBindService(AccountStore& accounts)
    : accounts_(accounts), salt_(platform::Config::shared().text("salts.bind")) {}

std::string OuterLoginBindService::expectedToken(const std::string& tag, const std::string& uid,
                                                 const std::string& name, const std::string& salt) {
    // The name is hashed as well, so changing it invalidates the token. For tag "sina", uid "7"
    // and name "Al" the inner text is "nameAltagsinauid7"; its hexadecimal digest, a dot and the
    // salt are then hashed again.
    return platform::md5Hex(platform::md5Hex("name" + name + "tag" + tag + "uid" + uid) + "." + salt);
}

void OuterLoginBindService::refuse(const std::string& tag, const std::string& uid) {
    std::lock_guard lock(mutex_);
    refused_.insert(tag + "/" + uid);
}

void OuterLoginBindService::clearRefusals() {
    std::lock_guard lock(mutex_);
    refused_.clear();
}

void OuterLoginBindService::bind(Exchange& exchange) {
    const std::string tag = exchange.param("tag");
    const std::string uid = exchange.param("uid");
    const std::string name = exchange.param("name");
    if (!knownTag(tag) || uid.empty()) {
        replies::json(exchange.response, Dictionary{{"code", -3}, {"message", "不支持的登录方式"}});
        return;
    }
    if (exchange.param("token") != expectedToken(tag, uid, name, salt_)) {
        replies::json(exchange.response, Dictionary{{"code", -2}, {"message", "校验失败"}});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Compared before any lowercasing, so refuse must be given the uid in the same letter case
        // as the request sends it.
        if (refused_.count(tag + "/" + uid)) {
            replies::json(exchange.response, Dictionary{{"code", -4}, {"message", "该账号暂时无法登录"}});
            return;
        }
    }
    const std::string account = platform::lowercased(tag + "_" + uid);
    // The account is reached only through its outside identity: its password is random.
    accounts_.ensure(account, platform::hexText(platform::randomBytes(16)), name);
    const std::string userHex = accounts_.userHexOf(account);
    Dictionary answer{{"code", 1}, {"userid", account}, {"user_hex", userHex}, {"nickname", name}};
    if (auto stored = accounts_.byUserHex(userHex)) {
        // The stored nickname wins over the name sent with this request, which remains only when
        // the lookup finds no account.
        answer.set("nickname", stored->nickname);
        if (!stored->faceUrl.empty()) answer.set("ufaceurl", stored->faceUrl);
    }
    replies::json(exchange.response, answer, exchange.baseUrl);
}

}  // namespace server
