#pragma once
// The transport half of the site's API client. It turns a parameter dictionary into a
// signed JSON query ("client_info" and "json"), sends it or a plain GET / form POST through
// its own request queue (at most four at a time, 10-second time-out, no retry), classifies
// each answer, and hands the outcome to two hooks that ProtocolTools overrides.
//
// Failure classes ("NetworkResultType"): 0 no network (nothing sent, reported before the
// request operation returns), 2 transport failure, 3 an HTML error page or a plain answer
// whose "errorcode" or "ok" is not 1, 4 a signed answer without a usable "num" or a plain
// answer with "totalCount" 0, 5 time-out. Every request ends in exactly one hook call,
// except a cancelled one, which ends in none. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {
class HttpRequest;
class RequestQueue;
}  // namespace platform

namespace tavo {

class NetworkTools : public platform::Object {
    TAVO_OBJECT(NetworkTools, platform::Object)
public:
    using Dictionary = platform::Dictionary;
    enum RequestTag { kSignedRequest = 1, kPlainRequest = 2 };
    // The failure classes under "NetworkResultType" (see above).
    enum ResultType { kNoNetwork = 0, kTransportFailure = 2, kErrorPage = 3, kNoUsableNum = 4, kTimedOut = 5 };

    NetworkTools() = default;
    ~NetworkTools() override;

    // Signed GET to the cached-type endpoint, or to a URL format whose two "%@" slots take
    // the encoded client description and the encoded JSON (a format without slots goes as it is).
    void requestWithParamDictionary(const Dictionary& params, const Dictionary& userInfo, bool isCache);
    void requestWithParamDictionary(const Dictionary& params, const std::string& urlFormat, const Dictionary& userInfo,
                                    bool isCache);
    // Plain GET, or a request with a query (GET) or form fields ("POST").
    void requestWithUrl(const std::string& url, const Dictionary& userInfo, bool isCache);
    void requestWithUrl(const std::string& url, const platform::Value& params, std::string_view httpMethod,
                        const Dictionary& userInfo, bool isCache);
    // The same; the delegate is not used (outcomes go to the hooks).
    void requestWithUrl(const std::string& url, const platform::Value& params, std::string_view httpMethod,
                        const std::weak_ptr<platform::Object>& delegate, const Dictionary& userInfo, bool isCache);

    // The signed, percent-encoded "json" value of the parameters.
    static std::string getParsedJsonWithParamDic(const Dictionary& params);
    // Whether a signed answer reports success: its "error"."code" is the number 0 or a text
    // that spells 0. An absent, null, empty or non-numeric code is no success.
    static bool isSuccessAnswer(const platform::Value& answer);
    // Whether a signed answer says the site refused the request: it carries an
    // "error"."code" that does not spell 0. An answer without a code (absent, null or
    // blank) is no refusal; the lists that read it take it for an empty page.
    static bool isRefusedAnswer(const platform::Value& answer);
    // What the server said about a failed answer ("error"."msg"), when it said anything;
    // the screens show it instead of their own words.
    static std::optional<std::string> serverMessage(const platform::Value& answer);

    void cancelProtocolRequest(std::string_view protocol);
    void cancelAllProtocolRequest();
    // Cancels every request whose user-info holds this very object under `key`.
    // Kept for callers to come; nothing in the app calls it yet.
    void cancelProtocolForObject(const std::shared_ptr<platform::Object>& object, std::string_view key);

    // A process-wide list of request queues: a new queue, added to the list; and its removal.
    // Kept for callers to come; nothing in the app calls these yet.
    static std::shared_ptr<platform::RequestQueue> getRequestQueueFromPool();
    static void removeRequestQueue(const std::shared_ptr<platform::RequestQueue>& queue);
    static std::size_t requestQueuePoolSize();

    const std::shared_ptr<platform::RequestQueue>& requestQueue() const { return requestQueue_; }

protected:
    virtual void networkFinishWithDictionary(const Dictionary& result, const Dictionary& userInfo, bool isCache) {}
    virtual void networkFailWithDictionary(const Dictionary& failure, const Dictionary& userInfo, bool isCache) {}

private:
    void initRequestQueue();
    static std::shared_ptr<platform::HttpRequest> makeRequest(const std::string& url, RequestTag tag,
                                                              const Dictionary& userInfo, bool isCache);
    void enqueue(const std::shared_ptr<platform::HttpRequest>& request);
    void requestFinished(const std::shared_ptr<platform::HttpRequest>& request);
    void requestFailed(const std::shared_ptr<platform::HttpRequest>& request);
    void callbackWithSuccessResponseDictionary(const platform::Value& answer, const Dictionary& userInfo);
    void callbackWithFailResponseDictionary(const Dictionary& failure, const Dictionary& userInfo);

    std::shared_ptr<platform::RequestQueue> requestQueue_;  // owned; created by the first request
};

}  // namespace tavo
