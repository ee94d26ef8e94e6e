/*
 * Plays the part of the outside service apps for the SDK layers. Settings say whether an app is
 * installed and how it answers, messages are appended to a local outbox file, and consent is asked
 * on a web page, by a handler that was set or in a dialog. The answers made here travel as a
 * return URL with a query: returnToApplication() opens it, and the SDK layer that gave the address
 * reads it with answerOf(). callServer() is the HTTP path that the token fetch and the SDK layers'
 * own calls share.
 */
#include "platform/services/OutsideServiceStandIn.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>

#include <fstream>

#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace platform {

namespace {

// One handler for the whole process, empty until setConsentHandler() fills it.
OutsideServiceStandIn::ConsentHandler& consentHandler() {
    static OutsideServiceStandIn::ConsentHandler handler;
    return handler;
}

// Service "moxtel" and name "installed" give "outside.moxtel.installed".
std::string settingKey(std::string_view service, std::string_view name) {
    return "outside." + std::string(service) + "." + std::string(name);
}

// The "?" is added unconditionally, so the address must not have a query yet.
std::string withQuery(const std::string& url, const OutsideServiceStandIn::QueryPairs& pairs) {
    return url + "?" + buildQuery(pairs);
}

// Our own stand-in of the service app's consent screen.
void askWithDialog(const std::string& service, OutsideServiceStandIn::ConsentAnswer answer) {
    auto alert = std::make_shared<AlertView>("授权登录", "允许 Tavo视频 使用你的 " + service + " 帐号信息？");
    // Both buttons keep a copy of the answer function, since either may be the one pressed.
    alert->setCancelButtonTitle("取消", [answer] { answer(false); });
    alert->addButtonWithTitle("授权", [answer] { answer(true); });
    alert->show();
}

// The service's server grants the token the app would have handed back.
void fetchToken(const std::string& service, const std::string& clientId, const std::string& returnUrl) {
    OutsideServiceStandIn::callServer(
        true, OutsideServiceStandIn::host() + "/oauth2/access_token", {{"service", service}, {"client_id", clientId}},
        [service, returnUrl](std::optional<int> status, const Value& answer) {
            const std::string token = answer["access_token"].stringValue();
            // A 200 without a token is a failure too. It goes back as "network", distinct from the
            // "access_denied" of a user's refusal.
            if (status != 200 || token.empty()) {
                OutsideServiceStandIn::returnToApplication(withQuery(returnUrl, {{"error", "network"}}), service);
                return;
            }
            OutsideServiceStandIn::returnToApplication(
                withQuery(returnUrl, {{"access_token", token},
                                      {"uid", answer["uid"].stringValue()},
                                      {"expires_in", answer["expires_in"].stringValue()}}),
                service);
        });
}

}  // namespace

bool OutsideServiceStandIn::isInstalled(std::string_view service) {
    // A service without this setting counts as not installed.
    return boolValueOfText(Config::shared().text(settingKey(service, "installed"), "0"));
}

Value OutsideServiceStandIn::configuredShareResult(std::string_view service) {
    return Value(Config::shared().text(settingKey(service, "shareResult"), "0"));
}

std::string OutsideServiceStandIn::host() { return Config::shared().text("hosts.outsideConsent"); }

std::filesystem::path OutsideServiceStandIn::outboxPath() {
    return paths::caches() / Config::shared().text("outside.outbox", "outside-outbox.jsonl");
}

// Appends the message as one line of JSON. Either the whole line is written or an error is
// returned, after an attempt to cut off any part already in the file.
Result<void> OutsideServiceStandIn::writeToOutbox(std::string_view service, Dictionary message) {
    Dictionary line{{"service", std::string(service)}};
    line.merge(message);
    const std::string text = json::write(Value(std::move(line))) + "\n";
    const std::filesystem::path path = outboxPath();
    // A failure here needs no report of its own, because the open below then fails as well.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // O_APPEND puts each write at the end of the file; the mode lets only the owner read a newly
    // created outbox.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return Error::posix("open outbox");
    // The length before writing is the point to cut back to if the line cannot be finished.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    std::size_t written = 0;
    // write() may take only part of the text. If it takes 60 of 100 bytes, the next turn offers
    // the remaining 40 from offset 60.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Built first, because ftruncate, the log and close could overwrite the errno it
            // reports.
            Error error = Error::posix("write outbox");
            // A torn line would spoil every line after it: the outbox keeps what it had.
            if (written > 0 && before >= 0 && ::ftruncate(fd, before) != 0)
                logWarning("outside", "the outbox kept a torn line");
            ::close(fd);
            return error;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return {};
}

std::vector<Dictionary> OutsideServiceStandIn::outbox() {
    std::vector<Dictionary> messages;
    // A missing outbox reads as no messages: the stream fails to open and the loop never runs.
    std::ifstream file(outboxPath());
    for (std::string line; std::getline(file, line);) {
        auto value = json::parse(line);
        // Lines that are not a JSON object are skipped and do not spoil the rest.
        if (value && value->isDictionary()) messages.push_back(value->dictionary());
    }
    return messages;
}

bool OutsideServiceStandIn::handToApp(std::string_view service, Dictionary message, const std::string& returnUrl,
                                      const std::string& resultName, const std::string& sourceApplication) {
    // Without a written line no answer is sent, so the caller's false is the only sign of the
    // failure.
    if (!writeToOutbox(service, std::move(message))) return false;
    // True means that the message was handed over, not that it was shared; the configured result
    // follows in the URL, for example "?status=0".
    returnToApplication(withQuery(returnUrl, {{resultName, configuredShareResult(service).stringValue()}}),
                        sourceApplication);
    return true;
}

void OutsideServiceStandIn::returnToApplication(std::string url, std::string sourceApplication) {
    // Posted to the main run loop, so the application receives the URL from there and not from
    // inside the call that asked. The strings are moved into the task because it outlives this
    // function.
    RunLoop::main().post(
        [url = std::move(url), source = std::move(sourceApplication)] { Application::shared().openURL(url, source); });
}

// Without the app the consent page opens in the browser and this function's part ends there. With
// the app, or when inApp is set, the user is asked here, and the yes or no leads to a token fetch
// or to an "access_denied" URL.
void OutsideServiceStandIn::requestConsent(const std::string& service, const std::string& clientId,
                                           const std::string& returnUrl, const QueryPairs& request, bool inApp) {
    if (!inApp && !isInstalled(service)) {
        QueryPairs pairs{{"service", service}, {"client_id", clientId}, {"redirect_uri", returnUrl}};
        pairs.insert(pairs.end(), request.begin(), request.end());
        UrlOpener::sharedInstance()->openURL(withQuery(host() + "/oauth2/authorize", pairs));
        return;
    }
    // The strings are captured by value, since the user answers long after the caller's references
    // may have gone.
    ConsentAnswer answer = [service, clientId, returnUrl](bool allowed) {
        if (allowed)
            fetchToken(service, clientId, returnUrl);
        else
            returnToApplication(withQuery(returnUrl, {{"error", "access_denied"}}), service);
    };
    if (consentHandler())
        consentHandler()(service, std::move(answer));
    else
        askWithDialog(service, std::move(answer));
}

// Setting an empty handler brings the dialog back.
void OutsideServiceStandIn::setConsentHandler(ConsentHandler handler) { consentHandler() = std::move(handler); }

void OutsideServiceStandIn::callServer(bool post, const std::string& url, const QueryPairs& params, JsonAnswer answer,
                                       double timeOutSeconds) {
    // A POST keeps the address bare and carries the parameters as form values; a GET without
    // parameters avoids a dangling "?".
    auto request = HttpRequest::withUrl(post || params.empty() ? url : withQuery(url, params));
    if (post)
        for (const auto& [name, value] : params) request->addPostValue(name, Value(value));
    request->setTimeOutSeconds(timeOutSeconds);
    request->setCompletionBlock([answer](const std::shared_ptr<HttpRequest>& done) {
        // A reply that is not JSON still counts as an answer: the caller gets its status with a
        // nil body.
        answer(done->responseStatusCode(), json::parse(done->responseData()).value_or(Value()));
    });
    // A failed request has no status at all, which lets callers tell it from an error status sent
    // by the server.
    request->setFailedBlock([answer](const std::shared_ptr<HttpRequest>&) { answer(std::nullopt, Value()); });
    request->startAsynchronous();
}

std::optional<int> OutsideServiceStandIn::codeOf(const Dictionary& answer, std::string_view key) {
    const std::string text = answer.get(key).stringValue();
    int code = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text must be a number: "-2" gives -2, while "12a", "+1", an empty text and a value
    // too large for int give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return code;
}

std::optional<Dictionary> OutsideServiceStandIn::answerOf(std::string_view url, std::string_view prefix) {
    if (!hasPrefix(url, prefix)) return std::nullopt;
    std::string_view rest = url.substr(prefix.size());
    // The address must end where the prefix does. For a prefix ending in "/send", "/send?status=0"
    // matches and "/sender" does not.
    if (!rest.empty() && rest.front() != '?') return std::nullopt;
    // An address without a query is still an answer, with an empty dictionary, unlike the nullopt
    // of a foreign address.
    return queryDictionary(rest.empty() ? rest : rest.substr(1));
}

}  // namespace platform
