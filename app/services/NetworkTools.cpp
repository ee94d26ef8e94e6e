/*
 * Sends signed and plain requests through one queue and turns their ends into the success or
 * failure hook. A request carries its caller's dictionary, the cache flag and a tag. When it
 * finishes, the body is judged in steps: an HTML page first, then the rules of the tag, then
 * whether it is a JSON object at all. The two callback methods read the cache flag back from the
 * user-info and call the hook. Being offline is reported at once, with nothing queued.
 */
#include "app/services/NetworkTools.h"

#include <vector>

#include "app/services/RequestSigner.h"
#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"

namespace tavo {
using platform::Dictionary;
using platform::HttpRequest;
using platform::Value;

namespace {

double requestTimeOut() { return static_cast<double>(platform::Config::shared().integer("timeouts.api", 10)); }

// The largest answer kept: honest answers are pages of lists, well under a megabyte. A
// text of 10 MB still comes in (and is cut where it shows); a list of 100,000 items (70 MB
// from the stand-in) fails as a transport failure instead of holding the main thread for
// seconds of parsing.
constexpr std::size_t kMaximumAnswerBytes = 16 << 20;

// Adds the failure class to the given entries, so the server's own fields can reach the hook
// beside it.
Dictionary failureOf(NetworkTools::ResultType resultType, Dictionary entries = {}) {
    entries.set(keys::kNetworkResultType, static_cast<int>(resultType));
    return entries;
}

Dictionary transportDetails(const HttpRequest& request) {
    return request.error() ? request.error()->details : Dictionary{};
}

// A value that the answer gives as a number or a text; a null or a container counts as absent.
bool holdsScalar(const Dictionary& answer, std::string_view key) {
    const Value& value = answer.get(key);
    return value.isNumber() || value.isText();
}

// Fills the first "%@" with one value and the next with the other: "c=%@&j=%@" with A and B
// becomes "c=A&j=B". The second search starts at the front again, which relies on the first value
// holding no "%@"; percent-encoded text has hex digits after a "%". A value without a slot is left
// out.
std::string fillSlots(const std::string& format, const std::string& first, const std::string& second) {
    std::string url = format;
    for (const std::string* value : {&first, &second})
        if (auto slot = url.find("%@"); slot != std::string::npos) url.replace(slot, 2, *value);
    return url;
}

}  // namespace

NetworkTools::~NetworkTools() {
    if (!requestQueue_) return;
    // The handlers go before the cancelling, so that requests cancelled here have nobody to report
    // to.
    requestQueue_->clearHandlers();
    for (const auto& request : requestQueue_->operations()) request->cancel();
}

void NetworkTools::initRequestQueue() {
    requestQueue_ = platform::make<platform::RequestQueue>();
    // The queue belongs to this object and keeps the handlers, so a strong capture would keep both
    // alive for good.
    std::weak_ptr<NetworkTools> weak = weakFromThis<NetworkTools>();
    requestQueue_->setRequestDidFinishHandler([weak](const std::shared_ptr<HttpRequest>& request) {
        if (auto self = weak.lock()) self->requestFinished(request);
    });
    requestQueue_->setRequestDidFailHandler([weak](const std::shared_ptr<HttpRequest>& request) {
        if (auto self = weak.lock()) self->requestFailed(request);
    });
}

// The caller's user-info travels with the request, with the URL asked for and the cache flag.
std::shared_ptr<HttpRequest> NetworkTools::makeRequest(const std::string& url, RequestTag tag,
                                                       const Dictionary& userInfo, bool isCache) {
    Dictionary info = userInfo;
    // Set on a copy, after the caller's entries: the caller's dictionary stays as it was, and
    // these two values win over entries of the same name.
    info.set(keys::kFinalUrl, url);
    info.set(keys::kCacheProtocol, isCache);
    auto request = HttpRequest::withUrl(url);
    request->setTag(tag);
    request->setUserInfo(Value(std::move(info)));
    return request;
}

void NetworkTools::enqueue(const std::shared_ptr<HttpRequest>& request) {
    // The limits are set before the request is added, because the queue may start it straight
    // away.
    request->setTimeOutSeconds(requestTimeOut());
    request->setMaximumResponseBytes(kMaximumAnswerBytes);
    request->setNumberOfTimesToRetryOnTimeout(0);
    requestQueue_->addOperation(request);
}

std::string NetworkTools::getParsedJsonWithParamDic(const Dictionary& params) {
    // Signing comes before encoding, so the signature is made over the unescaped JSON.
    return Tools::urlEncode(RequestSigner::signedJson(params, RequestSigner::apiSalt()));
}

void NetworkTools::requestWithParamDictionary(const Dictionary& params, const Dictionary& userInfo, bool isCache) {
    requestWithParamDictionary(params, ServiceHosts::cachedApiUrl(), userInfo, isCache);
}

void NetworkTools::requestWithParamDictionary(const Dictionary& params, const std::string& urlFormat,
                                              const Dictionary& userInfo, bool isCache) {
    if (!requestQueue_) initRequestQueue();
    if (!Tools::isNetworkAvailable()) {
        // The failure hook runs inside this call, so a caller must have its own state ready before
        // it asks.
        callbackWithFailResponseDictionary(failureOf(kNoNetwork), userInfo);
        return;
    }
    const std::string url =
        fillSlots(urlFormat, Tools::urlEncode(Tools::getClientInfo()), getParsedJsonWithParamDic(params));
    enqueue(makeRequest(url, kSignedRequest, userInfo, isCache));
}

void NetworkTools::requestWithUrl(const std::string& url, const Dictionary& userInfo, bool isCache) {
    requestWithUrl(url, Value(), {}, userInfo, isCache);
}

void NetworkTools::requestWithUrl(const std::string& url, const Value& params, std::string_view httpMethod,
                                  const Dictionary& userInfo, bool isCache) {
    if (!requestQueue_) initRequestQueue();
    if (!Tools::isNetworkAvailable()) {
        callbackWithFailResponseDictionary(failureOf(kNoNetwork), userInfo);
        return;
    }
    // Only the exact text "POST" selects a form post; anything else, including the empty method of
    // the short overload, goes out as a GET.
    const bool post = httpMethod == "POST";
    // The query's names and values are escaped strictly, so that no value can add a pair;
    // the rest of the address gets the platform's URL escaping, which leaves the escapes a
    // caller already put in (the beacon's values) as they are.
    std::string finalUrl = platform::urlEscapeKeepingEscapes(url);
    if (!post && params.isDictionary() && !params.dictionary().empty()) {
        std::string query;
        for (const auto& [key, value] : params.dictionary())
            query += Tools::urlEncode(key) + "=" + Tools::urlEncode(value.stringValue()) + "&";
        // The pairs a=1 and b=2 give "?a=1&b=2&", with the last "&" left on. The "?" is added
        // without looking for an earlier one, so an address passed with parameters must not have a
        // query of its own.
        finalUrl += "?" + query;
    }
    auto request = makeRequest(finalUrl, kPlainRequest, userInfo, isCache);
    if (post && params.isDictionary())
        for (const auto& [key, value] : params.dictionary()) request->addPostValue(key, value);
    // Set explicitly, so that a post without any form fields still goes out as a post.
    if (post) request->setMethod(HttpRequest::Method::Post);
    enqueue(request);
}

void NetworkTools::requestWithUrl(const std::string& url, const Value& params, std::string_view httpMethod,
                                  const std::weak_ptr<platform::Object>&, const Dictionary& userInfo, bool isCache) {
    requestWithUrl(url, params, httpMethod, userInfo, isCache);
}

void NetworkTools::requestFinished(const std::shared_ptr<HttpRequest>& request) {
    const Dictionary& userInfo = request->userInfo().dictionary();
    const std::string body = request->responseString().value_or("");
    // Matches only a body that starts with exactly this text. Other markup goes on to the parser,
    // yields no JSON object and is sorted out by the later steps.
    if (platform::hasPrefix(body, "<html>")) {
        callbackWithFailResponseDictionary(failureOf(kErrorPage, transportDetails(*request)), userInfo);
        return;
    }
    // Text that does not parse becomes an empty Value and is treated like any other answer that is
    // not an object.
    const Value answer = platform::json::parse(body).value_or(Value());
    const Dictionary& fields = answer.dictionary();  // empty unless the answer is one
    if (request->tag() == kSignedRequest) {
        // Only an object can fail for its missing "num" here. An answer that is no object passes
        // on to callbackWithSuccessResponseDictionary, which decides about it.
        if (answer.isDictionary() && !holdsScalar(fields, keys::kNum)) {
            callbackWithFailResponseDictionary(failureOf(kNoUsableNum, fields), userInfo);
            return;
        }
    } else if (request->tag() == kPlainRequest) {
        // An absent or null code is no objection: {"ok":0} fails, while {"ok":1} and an answer
        // with neither entry go on.
        auto notOne = [&fields](std::string_view key) {
            return holdsScalar(fields, key) && fields.get(key).integerValue() != 1;
        };
        if (notOne(keys::kErrorCode) || notOne(keys::kOk)) {
            callbackWithFailResponseDictionary(failureOf(kErrorPage, fields), userInfo);
            return;
        }
        // An absent count passes; only a count that is present and 0 ends as a failure. The
        // answer's own fields are not handed over in that case.
        if (holdsScalar(fields, keys::kTotalCount) && fields.get(keys::kTotalCount).integerValue() == 0) {
            callbackWithFailResponseDictionary(failureOf(kNoUsableNum, transportDetails(*request)), userInfo);
            return;
        }
    } else {
        // makeRequest is called with one of the two tags, so requests sent by this class do not
        // end here.
        return;
    }
    callbackWithSuccessResponseDictionary(answer, userInfo);
}

void NetworkTools::requestFailed(const std::shared_ptr<HttpRequest>& request) {
    const auto& error = request->error();
    // A cancelled request is told by its error's description and must be caught before the classes
    // below, or it would be reported as a transport failure.
    if (error && error->description() == keys::kCancelledRequest) return;
    const bool timedOut = error && error->kind == platform::HttpErrorKind::TimedOut;
    // A request that failed without an error object counts as a transport failure with no details.
    callbackWithFailResponseDictionary(failureOf(timedOut ? kTimedOut : kTransportFailure, transportDetails(*request)),
                                       request->userInfo().dictionary());
}

void NetworkTools::callbackWithSuccessResponseDictionary(const Value& answer, const Dictionary& userInfo) {
    const bool cache = userInfo.get(keys::kCacheProtocol).boolValue();
    // A body that is not a JSON object (an image, an array, a bare number) has no entries:
    // only the play-count beacon, whose answer is a picture, takes that as a success.
    if (!answer.isDictionary() && userInfo.get(keys::kProtocol) != Value(keys::kReportVV)) {
        // The failure dictionary is empty here, so the hook gets no result type with it. A beacon
        // answer that is no object goes on to the finish hook, with an empty dictionary as well.
        networkFailWithDictionary(Dictionary{}, userInfo, cache);
        return;
    }
    networkFinishWithDictionary(answer.dictionary(), userInfo, cache);
}

void NetworkTools::callbackWithFailResponseDictionary(const Dictionary& failure, const Dictionary& userInfo) {
    networkFailWithDictionary(failure, userInfo, userInfo.get(keys::kCacheProtocol).boolValue());
}

void NetworkTools::cancelProtocolRequest(std::string_view protocol) {
    if (!requestQueue_) return;
    // Cancels each queued request of this protocol, not just the latest; requestFailed then keeps
    // them from reaching a hook.
    for (const auto& request : requestQueue_->operations())
        if (request->userInfo()[keys::kProtocol] == Value(protocol)) request->cancel();
}

void NetworkTools::cancelAllProtocolRequest() {
    if (requestQueue_) requestQueue_->cancelAllOperations();
}

void NetworkTools::cancelProtocolForObject(const std::shared_ptr<platform::Object>& object, std::string_view key) {
    if (!requestQueue_ || !object) return;
    for (const auto& request : requestQueue_->operations()) {
        const Value& held = request->userInfo()[key];
        if (held.isObject() && held.object() == object) request->cancel();
    }
}

namespace {
// Lives as long as the process; main thread.
std::vector<std::shared_ptr<platform::RequestQueue>>& requestQueuePool() {
    static std::vector<std::shared_ptr<platform::RequestQueue>> pool;
    return pool;
}
}  // namespace

std::shared_ptr<platform::RequestQueue> NetworkTools::getRequestQueueFromPool() {
    auto queue = platform::make<platform::RequestQueue>();
    // The list shares ownership, so a queue handed out here stays alive until removeRequestQueue
    // is called with it, even when its user has let go.
    requestQueuePool().push_back(queue);
    return queue;
}

void NetworkTools::removeRequestQueue(const std::shared_ptr<platform::RequestQueue>& queue) {
    std::erase(requestQueuePool(), queue);
}

std::size_t NetworkTools::requestQueuePoolSize() { return requestQueuePool().size(); }

bool NetworkTools::isSuccessAnswer(const platform::Value& answer) {
    const platform::Value& code = answer["error"]["code"];
    if (code.isNumber()) return code.integerValue() == 0;
    if (!code.isText()) return false;
    std::string text = platform::trimmed(code.text());
    // The character check turns away texts such as "abc" or "0 items" whatever number the
    // conversion would make of them; " 0 " passes, as it is trimmed first.
    return !text.empty() && text.find_first_not_of("+-0123456789") == std::string::npos &&
           platform::integerValueOfText(text) == 0;
}

bool NetworkTools::isRefusedAnswer(const platform::Value& answer) {
    const platform::Value& code = answer["error"]["code"];
    // An answer without a code is thus neither a success nor a refusal. The number 5 and the text
    // "abc" are both refusals, and so is a code that is a container.
    if (code.isNil() || code.isNull() || (code.isText() && platform::trimmed(code.text()).empty())) return false;
    return !isSuccessAnswer(answer);
}

std::optional<std::string> NetworkTools::serverMessage(const platform::Value& answer) {
    const platform::Value& message = answer["error"]["msg"];
    if (!message.isText() || platform::trimmed(message.text()).empty()) return std::nullopt;
    // Trimming serves only the blank test; the message is returned with its spaces as sent.
    return message.text();
}

}  // namespace tavo
