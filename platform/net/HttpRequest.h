#pragma once
// One HTTP request and its answer.
//
// Life cycle (main thread): set the request up, then start it alone (startAsynchronous)
// or through a RequestQueue. Starting snapshots the settings into a Transfer for the
// network thread; later changes to the request do not reach a running transfer. The
// answer comes back with RunLoop::main().post, fills the response fields and runs the
// completion or the failure callback, then the queue's handler. A request ends exactly
// once: finished (any HTTP status), failed (HttpError), or cancelled. cancel() clears the
// callbacks first, so a cancelled request delivers nothing at all. While running the
// request keeps itself alive, so a caller may start one and forget it.
//
// Only http and https are fetched, for the URL and for every redirect.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpError.h"
#include "platform/net/ResponseSink.h"

namespace platform {

class RequestQueue;
class Transfer;

class HttpRequest : public Object {
    TAVO_OBJECT(HttpRequest, Object)

public:
    using Callback = std::function<void(const std::shared_ptr<HttpRequest>&)>;
    enum class Method { Get, Post };
    enum class State { Ready, Queued, Running, Finished, Failed, Cancelled };

    static constexpr double kDefaultTimeOutSeconds = 10;
    // The ordinary answer is a small JSON or form answer (a registration, a sign-in, a page
    // of a list), far under this; requests that carry more (the signed API's lists,
    // pictures) set their own largest size.
    static constexpr std::size_t kDefaultMaximumResponseBytes = 1 << 20;
    static constexpr std::size_t kNoResponseLimit = 0;
    // The floor of a download's pace (DownloadRequest, pictures): below 1 KB/s for 30
    // seconds it ends, however steadily the bytes drip.
    static constexpr std::size_t kDownloadMinimumBytesPerSecond = 1024;
    static constexpr int kDownloadRateWindowSeconds = 30;

    HttpRequest() = default;
    ~HttpRequest() override;
    static std::shared_ptr<HttpRequest> withUrl(std::string url);

    // --- the request (set before it starts)
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    Method method() const { return method_; }
    void setMethod(Method method) { method_ = method; }
    void addRequestHeader(std::string name, std::string value);
    const HeaderList& requestHeaders() const { return requestHeaders_; }
    // A form field; the request becomes a form POST (application/x-www-form-urlencoded,
    // names and values percent-encoded, values in their text form).
    void addPostValue(std::string name, Value value);
    const std::vector<std::pair<std::string, Value>>& postValues() const { return postValues_; }
    // A raw body instead of form fields; the request becomes a POST.
    void setPostBody(Bytes body, std::string contentType);
    // Longest wait without a byte moving (connecting included) before the time-out.
    double timeOutSeconds() const { return timeOutSeconds_; }
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    // Longest one attempt may take from its start to its last byte, however the bytes
    // move; past it the request fails as timed out. Unless set, the time-out itself: an
    // answer that drips a byte a second ends like a silent one. 0: no limit (downloads,
    // whose length has no bound, keep the idle rule and a minimum rate instead).
    double deadlineSeconds() const { return deadlineSeconds_.value_or(timeOutSeconds_); }
    void setDeadlineSeconds(double seconds) { deadlineSeconds_ = seconds; }
    // The slowest an attempt may run: below `bytesPerSecond` for `seconds` on end (whole
    // seconds), it fails as timed out. 0 bytes: no floor (the default).
    std::size_t minimumBytesPerSecond() const { return minimumBytesPerSecond_; }
    int minimumRateSeconds() const { return minimumRateSeconds_; }
    void setMinimumRate(std::size_t bytesPerSecond, int seconds) {
        minimumBytesPerSecond_ = bytesPerSecond;
        minimumRateSeconds_ = seconds;
    }
    // The largest body kept in memory, counted after a compressed answer is inflated; a
    // longer one fails the request as AnswerTooLarge, with the reason, and is not kept.
    // Unless set, kDefaultMaximumResponseBytes: a body without a bound must be asked for
    // (kNoResponseLimit), so that no request is left open to an answer that never ends.
    std::size_t maximumResponseBytes() const { return maximumResponseBytes_; }
    void setMaximumResponseBytes(std::size_t bytes) { maximumResponseBytes_ = bytes; }
    // No deadline and the download floor: for answers of any length.
    void paceAsDownload() {
        setDeadlineSeconds(0);
        setMinimumRate(kDownloadMinimumBytesPerSecond, kDownloadRateWindowSeconds);
    }
    // Fresh attempts after a time-out; none unless asked.
    int numberOfTimesToRetryOnTimeout() const { return retriesOnTimeout_; }
    void setNumberOfTimesToRetryOnTimeout(int count) { retriesOnTimeout_ = count; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const Value& userInfo() const { return userInfo_; }
    void setUserInfo(Value userInfo) { userInfo_ = std::move(userInfo); }

    // --- callbacks, on the main thread
    void setCompletionBlock(Callback callback) { completion_ = std::move(callback); }
    void setFailedBlock(Callback callback) { failure_ = std::move(callback); }
    virtual void clearCallbacks();

    // --- running
    void startAsynchronous();
    void cancel();
    State state() const { return state_; }
    bool isExecuting() const { return state_ == State::Running; }
    bool isFinished() const { return state_ >= State::Finished; }
    bool isCancelled() const { return state_ == State::Cancelled; }

    // --- the answer
    int responseStatusCode() const { return responseStatus_; }
    const HeaderList& responseHeaders() const { return responseHeaders_; }
    std::string responseHeader(std::string_view name) const { return headerValue(responseHeaders_, name); }
    const Bytes& responseData() const { return responseData_; }
    const std::string& finalUrl() const { return finalUrl_; }
    // The charset the answer declares (lowercase), "" when none.
    std::string responseCharset() const;
    // The body as UTF-8, decoded from the declared charset (Latin-1 when none); nothing
    // when the bytes are not valid in that charset or the charset is unknown.
    std::optional<std::string> responseString() const;
    const std::optional<HttpError>& error() const { return error_; }

protected:
    // Where the answer goes; downloads write a file instead of memory.
    virtual std::unique_ptr<ResponseSink> makeSink();
    // A reason not to start at all (a download path outside its folder); nothing when fine.
    virtual std::optional<HttpError> refusalBeforeStart() const { return std::nullopt; }
    virtual bool allowsCompressedAnswers() const { return true; }

private:
    friend class RequestQueue;
    void attachToQueue(const std::shared_ptr<RequestQueue>& queue);
    void begin();
    // Ends the request as cancelled with the cancelled failure delivered (queue's cancel-all).
    void cancelReportingFailure();
    void stop();
    void end(TransferResult result);
    void deliver();

    std::string url_;
    Method method_ = Method::Get;
    HeaderList requestHeaders_;
    std::vector<std::pair<std::string, Value>> postValues_;
    std::optional<Bytes> postBody_;
    double timeOutSeconds_ = kDefaultTimeOutSeconds;
    std::optional<double> deadlineSeconds_;  // nothing: the time-out
    std::size_t minimumBytesPerSecond_ = 0;
    int minimumRateSeconds_ = 0;
    std::size_t maximumResponseBytes_ = kDefaultMaximumResponseBytes;
    int retriesOnTimeout_ = 0;
    int tag_ = 0;
    Value userInfo_;
    Callback completion_;
    Callback failure_;

    // Everything below is the main thread's; the network thread only sees the Transfer.
    State state_ = State::Ready;
    bool silenced_ = false;  // cancel() ran: nothing may be delivered any more
    std::weak_ptr<RequestQueue> queue_;
    std::shared_ptr<Transfer> transfer_;      // while running; used by the network thread
    std::shared_ptr<HttpRequest> keepAlive_;  // self, while running
    int responseStatus_ = 0;
    HeaderList responseHeaders_;
    Bytes responseData_;
    std::string finalUrl_;
    std::optional<HttpError> error_;
};

}  // namespace platform
