/*
 * Handles sign-in, registration, name checks and captchas over the two stores it is given. signIn
 * counts failures per name in failures_, and needsCaptcha reads that count both for signIn and for
 * captchaNeeded, so these must normalise names alike: trimmed and lower case. needsCaptcha locks
 * mutex_ itself and must not be called with it held. Captcha pictures and checks meet in
 * CaptchaStore, with nothing tying a picture to a request.
 */
#include "server/passport/PassportService.h"

#include <httplib.h>

#include <regex>

#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "server/exchange/Replies.h"

namespace server {

using platform::Dictionary;

// The pattern has no capitals, so callers lower-case the name first. The length is 3 to 40: "ab"
// fails, "ab1" passes.
bool PassportService::validName(const std::string& name) {
    static const std::regex pattern("^[a-z0-9_.@-]{3,40}$");
    return std::regex_match(name, pattern);
}

bool PassportService::needsCaptcha(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = failures_.find(name);
    return it != failures_.end() && it->second >= kFailuresBeforeCaptcha;
}

void PassportService::signIn(Exchange& exchange) {
    exchange.record.type = "signin";
    std::string name = platform::lowercased(platform::trimmed(exchange.param("e")));
    std::string password = exchange.param("p");
    // Comes before the password check, so a missing captcha neither tests the password nor adds a
    // failure. After failures one to three the count is 3, and the fourth attempt needs a captcha.
    if (needsCaptcha(name) && !captchas_.accepts(exchange.param("icode"))) {
        replies::json(exchange.response, Dictionary{{"code", -100512}, {"message", "请输入正确的验证码"}});
        return;
    }
    AccountStore::Account account;
    AccountStore::SignInResult result = accounts_.signIn(name, password, account);
    if (result != AccountStore::SignInResult::Ok) {
        {
            std::lock_guard lock(mutex_);
            // A new name starts from 0. Unknown accounts are counted too, so they come to need a
            // captcha like real ones.
            ++failures_[name];
        }
        bool unknown = result == AccountStore::SignInResult::NoSuchUser;
        replies::json(exchange.response, Dictionary{{"code", unknown ? -100128 : -1004},
                                                    {"message", unknown ? "用户不存在" : "用户名或密码错误"}});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Success drops the count, so only failures in a row lead to a captcha.
        failures_.erase(name);
    }
    replies::json(exchange.response,
                  Dictionary{{"code", 1},
                             {"message", "登录成功"},
                             {"userid", account.name},
                             {"nickname", account.nickname},
                             {"ufaceurl", account.faceUrl},
                             {"user_hex", account.userHex}},
                  exchange.baseUrl);
}

void PassportService::registerAccount(Exchange& exchange) {
    exchange.record.type = "register";
    // The client escapes these values itself before the form encoding escapes them again.
    std::string name = platform::lowercased(platform::trimmed(platform::percentDecode(exchange.param("account"))));
    std::string password = platform::percentDecode(exchange.param("pwd"));
    std::string captcha = platform::percentDecode(exchange.param("icode"));
    // The attachment is itself a query string, so it is unescaped as a whole and then split into
    // fields.
    platform::Dictionary attach = platform::queryDictionary(platform::percentDecode(exchange.param("attach")));
    std::string nickname = platform::trimmed(attach.get("nickname").text());

    static const std::regex passwordPattern("^[A-Za-z0-9]{6,20}$");
    Dictionary answer;
    // The first failing check decides the answer: a wrong captcha hides a bad name or password.
    // create runs last, as it stores the account as soon as it is reached; its empty result means
    // the name is taken.
    if (!captchas_.accepts(captcha)) {
        answer = Dictionary{{"code", -3}, {"message", "验证码错误"}};
    } else if (!validName(name)) {
        answer = Dictionary{{"code", -2}, {"message", "用户名格式不正确"}};
    } else if (!std::regex_match(password, passwordPattern)) {
        answer = Dictionary{{"code", -4}, {"message", "密码长度为6-20个数字或字母"}};
    } else if (auto account = accounts_.create(name, password, nickname.empty() ? name : nickname)) {
        answer = Dictionary{{"code", 1},
                            {"message", "注册成功"},
                            {"userid", account->name},
                            {"nickname", account->nickname},
                            {"ufaceurl", account->faceUrl},
                            {"user_hex", account->userHex}};
    } else {
        answer = Dictionary{{"code", -5}, {"message", "帐号已存在"}};
    }
    replies::json(exchange.response, answer, exchange.baseUrl);
}

// The answer reserves nothing: another registration may take the name afterwards, and create
// decides then.
void PassportService::checkName(Exchange& exchange) const {
    exchange.record.type = "name_check";
    std::string name = platform::lowercased(platform::trimmed(platform::percentDecode(exchange.param("value"))));
    if (exchange.param("authType") != "xidTavocom" || !validName(name)) {
        replies::text(exchange.response, "用户名格式不正确");
    } else if (accounts_.exists(name)) {
        replies::text(exchange.response, "帐号已存在");
    } else {
        replies::text(exchange.response, "OK");
    }
}

void PassportService::captchaPicture(Exchange& exchange) {
    exchange.record.type = "captcha_picture";
    std::string png;
    // The returned code is not needed here, since the store has already remembered it for later
    // checks.
    captchas_.issue(png);
    // A cached picture could show a code that has since dropped out of the remembered ones.
    exchange.response.set_header("Cache-Control", "no-store");
    exchange.response.set_content(png, "image/png");
}

void PassportService::captchaNeeded(Exchange& exchange) const {
    exchange.record.type = "captcha_needed";
    std::string callback = exchange.param("callback");
    static const std::regex safe("^[A-Za-z0-9_.]{1,80}$");
    // The callback is echoed at the start of the reply, so a name with other characters, such as
    // "a;b", is replaced by "callback".
    if (!std::regex_match(callback, safe)) callback = "callback";
    std::string name = platform::lowercased(platform::trimmed(exchange.param("email")));
    // With callback "cb", two failures give "cb(true)" and three give "cb(false)".
    replies::text(exchange.response, callback + (needsCaptcha(name) ? "(false)" : "(true)"));
}

}  // namespace server
