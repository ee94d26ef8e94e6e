/*
 * Keeps the signed-in user as stored values and talks to the passport. A method builds a request,
 * usually gives it a tag and hands it to start(), which routes the outcome to requestFinished() or
 * requestFailed(); there the tag picks the delegate call. A request with none of the known tags
 * counts as a sign-in, and its user values are stored before the delegate hears of it. Only the
 * form sign-in is held in request_, which is what lets loginCancel() stop it.
 */
#include "app/services/AccountTools.h"

#include <vector>

#include "app/services/RandomNumbers.h"
#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/net/HttpRequest.h"

namespace tavo {
using platform::Dictionary;
using platform::HttpRequest;
using platform::Value;

namespace {

constexpr double kSignInTimeOut = 8;

// Read from the configuration on each call, with 20 seconds as the fallback; the form sign-in uses
// its own fixed limit above.
double formTimeOut() { return static_cast<double>(platform::Config::shared().integer("timeouts.form", 20)); }

// Does not send anything: the caller adds the fields first and then passes the request to start().
std::shared_ptr<HttpRequest> formRequest(const std::string& url, int tag, double timeOut) {
    auto request = HttpRequest::withUrl(url);
    request->setMethod(HttpRequest::Method::Post);
    request->setTag(tag);
    request->setTimeOutSeconds(timeOut);
    return request;
}

}  // namespace

std::shared_ptr<AccountTools> AccountTools::sharedAccountTools() { return platform::sharedInstance<AccountTools>(); }

bool AccountTools::isLogin() {
    // A stored value that is not a text counts as signed out, just like a missing or empty one.
    const Value hex = StorageTools::valueForKey(keys::kUserHex);
    return hex.isText() && !hex.text().empty();
}

// Can be nil, and can still hold a name after a sign-out, since logout() adds this key only after
// an outside sign-in. Ask isLogin() first, as the upload record's factory does.
Value AccountTools::currentUserName() { return StorageTools::valueForKey(keys::kUserId); }
Value AccountTools::currentNickname() { return StorageTools::valueForKey(keys::kNickname); }

void AccountTools::logout() {
    // One write: a sign-out cut short by a crash leaves the user wholly signed in or wholly
    // out, never signed in without a name.
    std::vector<std::string_view> removed;
    // The outside sign-in mark is itself on the list below, so it has to be read before the
    // removal.
    if (!StorageTools::valueForKey(keys::kOuterLogin).isNil()) removed.push_back(keys::kUserId);
    for (std::string_view key : {keys::kOuterLogin, keys::kNickname, keys::kFaceUrl, keys::kUserName, keys::kUserHex})
        removed.push_back(key);
    removed.insert(removed.end(), keys::kEarlierUserKeys.begin(), keys::kEarlierUserKeys.end());
    StorageTools::removeValuesForKeys(removed);
    // Posted after the removal, so an observer that calls isLogin() already gets false.
    platform::NotificationCenter::defaultCenter().post(std::string(keys::kLoginOutNotification));
}

Dictionary AccountTools::getParams1(const std::string& account, const std::string& password,
                                    const MaybeText& authCode) {
    Dictionary form{
        {"e", account}, {"p", password}, {"d", ServiceHosts::siteDomain()}, {"u", "json|" + Tools::getClientInfo()}};
    // An absent code leaves the field out, while an empty one is still sent as an empty field.
    // `captcha_type` goes along in both cases.
    if (authCode) form.set("icode", *authCode);
    form.set("captcha_type", "Tavo_login");
    return form;
}

void AccountTools::start(const std::shared_ptr<HttpRequest>& request) {
    // The callbacks hold this object weakly: request_ owns the request and the request owns its
    // callbacks, so a strong pointer would form a cycle. An answer that comes after the object is
    // gone is dropped. The object must already be owned by a shared_ptr when this runs.
    std::weak_ptr<AccountTools> weak = weakFromThis<AccountTools>();
    request->setCompletionBlock([weak](const std::shared_ptr<HttpRequest>& done) {
        if (auto self = weak.lock()) self->requestFinished(done);
    });
    request->setFailedBlock([weak](const std::shared_ptr<HttpRequest>& failed) {
        if (auto self = weak.lock()) self->requestFailed(failed);
    });
    request->startAsynchronous();
}

void AccountTools::protocolForLogin(const std::string& account, const std::string& password,
                                    const MaybeText& authCode) {
    const Dictionary form = getParams1(platform::lowercased(account), password, authCode);
    loginCancel();
    // Tag 0 must stay different from the tags in the switches of requestFinished() and
    // requestFailed(), because the sign-in is handled after their default case.
    request_ = formRequest(ServiceHosts::passport() + "/t-signin2", 0, kSignInTimeOut);
    for (const auto& [name, value] : form) request_->addPostValue(name, value);
    request_->setUserInfo(Value(form));
    start(request_);
}

// Does nothing when no form sign-in runs. An outside sign-in is not stopped, since
// protocol_outerLogin() does not put its request in request_.
void AccountTools::loginCancel() {
    if (request_) request_->cancel();  // clears its callbacks first: no answer for it
    request_.reset();
}

void AccountTools::registerAccount(const std::string& account, const std::string& nick, const std::string& password,
                                   const std::string& icode) {
    auto request = formRequest(ServiceHosts::passportRegister() + "/sb/comTavo-reg", keys::kRegisterTag, formTimeOut());
    // Lowercased as in protocolForLogin(), so an account registered as "MyName" and signed in as
    // "MyName" is sent as "myname" both times.
    request->addPostValue("account", platform::urlEscape(platform::lowercased(account)));
    request->addPostValue("pwd", platform::urlEscape(password));
    request->addPostValue("icode", platform::urlEscape(icode));
    request->addPostValue("accType", "2");
    request->addPostValue("keyid", std::to_string(randomInt32()));
    request->addPostValue("callback", ServiceHosts::registerCallback());
    request->addPostValue("icodetype", "Pabri");
    // The nickname is escaped by itself before the whole string is encoded: a "&" in it becomes
    // "%26" and cannot be taken for the one in front of client_info.
    request->addPostValue("attach", Tools::urlEncode("page=appReg&nickname=" + platform::urlEscape(nick) +
                                                     "&client_info=" + Tools::getClientInfo()));
    start(request);
}

void AccountTools::checkRegisterNameAvailable(const std::string& account) {
    auto request =
        formRequest(ServiceHosts::passportRegister() + "/AjaxRegisterAuth.do", keys::kNameCheckTag, formTimeOut());
    request->addPostValue("authType", "xidTavocom");
    request->addPostValue("value", platform::urlEscape(account));
    start(request);
}

void AccountTools::fetchIcode() {
    // Without a network the delegate gets a nil picture at once, inside this call, so it must be
    // ready before fetchIcode() is called.
    if (!Tools::isNetworkAvailable()) {
        if (auto delegate = delegate_.lock()) delegate->fetchedIcode(Value());
        return;
    }
    // The random number makes the URL differ from one fetch to the next, so a cache keyed by URL
    // does not hand back the former picture.
    auto request = HttpRequest::withUrl(ServiceHosts::passportCaptcha() +
                                        platform::format("/getcode.do?t=TavoPabri_reg&rnd=%d", randomInt32()));
    request->setTag(keys::kCaptchaPictureTag);
    start(request);
}

void AccountTools::checkAuthCodeWith(const std::string& account, const std::string&) {
    auto request = HttpRequest::withUrl(ServiceHosts::passport() +
                                        "/ajax/showTavoCaptcha?callback=loginForm.checkUserSafeStatusResult&email=" +
                                        Tools::urlEncode(account) + "&rand=0.917283391662596");
    request->addRequestHeader("referer", ServiceHosts::homePage());
    request->setTag(keys::kCaptchaNeededTag);
    request->setTimeOutSeconds(formTimeOut());
    start(request);
}

std::string AccountTools::getToken(const std::string& tag, const std::string& uid, const std::string& name) {
    // The labels and values are joined without separators in this fixed order: tag "t", uid "7"
    // and name "n" give "namentagtuid7". Changing the order changes the token. The values go in
    // unencoded, although protocol_outerLogin() encodes them for the URL.
    const std::string inner = Tools::md5("name" + name + "tag" + tag + "uid" + uid);
    return Tools::md5(inner + "." + platform::Config::shared().text("salts.bind"));
}

void AccountTools::protocol_outerLogin(const std::string& tag, const std::string& uid, const std::string& name) {
    auto request = HttpRequest::withUrl(
        ServiceHosts::app() + "/cooperate/api/outerLoginBind.php?tag=" + Tools::urlEncode(tag) +
        "&uid=" + Tools::urlEncode(uid) + "&name=" + Tools::urlEncode(name) + "&token=" + getToken(tag, uid, name) +
        "&client_info=" + Tools::urlEncode(Tools::getClientInfo()));
    request->setTimeOutSeconds(formTimeOut());
    start(request);  // no tag: its answer takes the sign-in road
}

void AccountTools::requestFinished(const std::shared_ptr<HttpRequest>& request) {
    const std::string text = request->responseString().value_or("");
    // An answer that is not JSON becomes nil, so the delegate is still called and has to cope with
    // a nil value.
    const Value answer = platform::json::parse(text).value_or(Value());
    auto delegate = delegate_.lock();
    switch (request->tag()) {
        case keys::kCaptchaPictureTag:
            if (delegate) delegate->fetchedIcode(Value(request->responseData()));
            return;
        case keys::kRegisterTag:
            if (delegate) delegate->registerResult(answer);
            return;
        case keys::kNameCheckTag:
            // This check and the captcha check below hand over the raw text, not the parsed
            // answer.
            if (delegate) delegate->registerNameAvailable(text);
            return;
        case keys::kCaptchaNeededTag:
            if (delegate) delegate->isShowAuthCode(text);
            return;
        default: break;
    }
    // The comparison matters when an outside sign-in ends while a form sign-in is still running:
    // the running one must stay in request_.
    if (request == request_) request_.reset();
    // Only keys present in the answer are written; one without a nickname leaves the stored
    // nickname as it was. Once a non-empty user hex is stored, isLogin() turns true.
    for (std::string_view key : {keys::kUserId, keys::kNickname, keys::kFaceUrl, keys::kUserHex})
        if (answer.isDictionary() && answer.dictionary().contains(key))
            StorageTools::saveValueWithKey(key, answer[key]);
    // Whole seconds since 1970, with the fraction cut off.
    StorageTools::saveValueWithKey(keys::kLoginTime,
                                   Value(static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970)));
    // Called for whatever answer came, despite its name; the receiver has to read the answer to
    // learn how the sign-in went.
    if (delegate) delegate->loginSuccess(answer);
}

void AccountTools::requestFailed(const std::shared_ptr<HttpRequest>& request) {
    // A cancelled request is recognised by its error text and ends here, before its tag is looked
    // at, so the delegate hears nothing of it.
    if (request->error() && request->error()->description() == keys::kCancelledRequest) return;
    auto delegate = delegate_.lock();
    switch (request->tag()) {
        case keys::kRegisterTag:
            // A failed registration is reported as an answer with the number -1140 as its code and
            // a message. The failed sign-in at the end has the text "-1" and no message, so a
            // receiver must mind the type.
            if (delegate)
                delegate->registerResult(Value(Dictionary{{"code", -1140}, {"message", keys::kNetworkFailureMessage}}));
            return;
        case keys::kCaptchaPictureTag:
        case keys::kNameCheckTag:
        // These three fail silently, so a screen must not wait for a delegate call to end its busy
        // state.
        case keys::kCaptchaNeededTag: return;
        default: break;
    }
    if (request == request_) request_.reset();
    if (delegate) delegate->loginSuccess(Value(Dictionary{{"code", "-1"}}));
}

}  // namespace tavo
