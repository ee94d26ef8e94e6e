/*
 * Carries a request from its settings to a single answer. begin() copies the settings into a
 * Transfer for the network thread, whose result comes back in a task on the main loop; end()
 * stores it and deliver() runs the callback, then tells the queue. The state gates these steps: a
 * result that arrives after a cancellation finds the request no longer running and is ignored.
 */
#include "platform/net/HttpRequest.h"

#include <functional>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/net/CharsetDecoder.h"
#include "platform/net/MemoryResponseSink.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/Transfer.h"

namespace platform {
namespace {

bool isWebUrl(std::string_view url) {
    std::string scheme = lowercased(url.substr(0, url.find(':')));
    // The colon is tested by itself because without one substr keeps the whole text: a bare "http"
    // would otherwise pass as a scheme.
    return url.find(':') != std::string_view::npos && (scheme == "http" || scheme == "https");
}

std::string formBody(const std::vector<std::pair<std::string, Value>>& fields) {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(fields.size());
    for (const auto& [name, value] : fields) pairs.emplace_back(name, value.stringValue());
    return buildQuery(pairs);
}

// Runs its action when the answer task that holds it goes without having run.
class AnswerWatch {
public:
    explicit AnswerWatch(std::function<void()> onDropped) : onDropped_(std::move(onDropped)) {}
    AnswerWatch(const AnswerWatch&) = delete;
    AnswerWatch& operator=(const AnswerWatch&) = delete;
    ~AnswerWatch() {
        if (onDropped_) onDropped_();
    }
    // Disarms the watch, so its destructor then does nothing.
    void heard() { onDropped_ = nullptr; }

private:
    std::function<void()> onDropped_;
};

}  // namespace

HttpRequest::~HttpRequest() {
    // A transfer is still held here only if the request goes before end() or stop() ran; the
    // network thread is told to drop it.
    if (transfer_) NetworkThread::shared().cancel(transfer_);
}

std::shared_ptr<HttpRequest> HttpRequest::withUrl(std::string url) {
    auto request = make<HttpRequest>();
    request->setUrl(std::move(url));
    return request;
}

void HttpRequest::addRequestHeader(std::string name, std::string value) {
    requestHeaders_.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::addPostValue(std::string name, Value value) {
    method_ = Method::Post;
    postValues_.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::setPostBody(Bytes body, std::string contentType) {
    method_ = Method::Post;
    postBody_ = std::move(body);
    addRequestHeader("Content-Type", std::move(contentType));
}

void HttpRequest::clearCallbacks() {
    completion_ = nullptr;
    failure_ = nullptr;
}

std::unique_ptr<ResponseSink> HttpRequest::makeSink() {
    return std::make_unique<MemoryResponseSink>(maximumResponseBytes_);
}

void HttpRequest::attachToQueue(const std::shared_ptr<RequestQueue>& queue) {
    queue_ = queue;
    state_ = State::Queued;
}

void HttpRequest::startAsynchronous() {
    // A queued request is no longer Ready, so a direct start does nothing and cannot run it twice.
    if (state_ == State::Ready) begin();
}

void HttpRequest::begin() {
    state_ = State::Running;
    keepAlive_ = sharedFromThis<HttpRequest>();
    std::weak_ptr<HttpRequest> weak = keepAlive_;

    std::optional<HttpError> refusal = refusalBeforeStart();
    if (!refusal && !isWebUrl(url_))
        refusal = HttpError::make(HttpErrorKind::ConnectionFailure, "Only http and https addresses are fetched");
    if (refusal) {
        TransferResult result;
        result.error = std::move(refusal);
        // The refusal is posted, not ended here, so the failure callback runs after the starting
        // call has returned, as it does for a network answer.
        RunLoop::main().post([weak, result]() mutable {
            if (auto self = weak.lock()) self->end(std::move(result));
        });
        return;
    }

    TransferSpec spec;
    spec.url = url_;
    spec.headers = requestHeaders_;
    spec.timeoutSeconds = timeOutSeconds_;
    spec.deadlineSeconds = deadlineSeconds();
    spec.minimumBytesPerSecond = minimumBytesPerSecond_;
    spec.minimumRateSeconds = minimumRateSeconds_;
    spec.retriesOnTimeout = retriesOnTimeout_;
    spec.acceptCompressed = allowsCompressedAnswers();
    if (method_ == Method::Post) {
        spec.post = true;
        // A raw body wins over form fields when both were set.
        if (postBody_) {
            spec.body = *postBody_;
        } else {
            std::string body = formBody(postValues_);
            spec.body.assign(body.begin(), body.end());
            // Added to the spec's copy, so the request's own header list stays as its owner set
            // it.
            spec.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        }
    }
    transfer_ = std::make_shared<Transfer>(std::move(spec), makeSink(), [weak](TransferResult result) {
        // A running request keeps itself alive until its answer is delivered; an answer the
        // main loop drops unrun (a test resetting the loop) lets it go instead.
        auto unheard = std::make_shared<AnswerWatch>([weak] {
            if (auto self = weak.lock()) self->keepAlive_.reset();
        });
        RunLoop::main().post([weak, unheard, result = std::move(result)]() mutable {
            unheard->heard();
            if (auto self = weak.lock()) self->end(std::move(result));
        });
    });
    NetworkThread::shared().add(transfer_);
}

void HttpRequest::end(TransferResult result) {
    if (state_ != State::Running) return;  // cancelled while the answer was on its way
    transfer_.reset();
    responseStatus_ = static_cast<int>(result.status);
    responseHeaders_ = std::move(result.headers);
    responseData_ = std::move(result.body);
    finalUrl_ = std::move(result.finalUrl);
    error_ = std::move(result.error);
    state_ = error_ ? State::Failed : State::Finished;
    deliver();
}

void HttpRequest::deliver() {
    // Holds the request through the callback, since keepAlive_ may be the last other reference.
    auto self = sharedFromThis<HttpRequest>();
    keepAlive_.reset();
    if (silenced_) return;
    // The callback is copied out first: one that calls cancel() clears the members, and the
    // function being run must outlive that.
    if (Callback callback = state_ == State::Finished ? completion_ : failure_) callback(self);
    // The callback may have cancelled it (and with it, the queue's report).
    if (auto queue = queue_.lock()) queue->operationEnded(self, !silenced_);
}

// What happens depends on the state: a Ready request is only marked, as there is no transfer or
// queue to tell; an ended one is merely silenced; a queued or running one is stopped and reported
// to its queue with false.
void HttpRequest::cancel() {
    clearCallbacks();
    silenced_ = true;
    if (state_ == State::Ready) state_ = State::Cancelled;
    // isFinished() compares by order, so Finished, Failed and Cancelled must stay the last states
    // of the enum.
    if (isFinished()) return;
    auto self = sharedFromThis<HttpRequest>();
    stop();
    if (auto queue = queue_.lock()) queue->operationEnded(self, false);
}

void HttpRequest::cancelReportingFailure() {
    if (isFinished()) return;
    stop();
    // Delivery waits for the main loop, and the task holds the request because stop() has dropped
    // keepAlive_. A cancel() made before the task runs still silences it.
    RunLoop::main().post([self = sharedFromThis<HttpRequest>()] { self->deliver(); });
}

// Callers take their own shared pointer or already hold one, since resetting keepAlive_ can
// release the last reference. Setting Cancelled first makes end() ignore a result already posted.
void HttpRequest::stop() {
    state_ = State::Cancelled;
    error_ = HttpError::make(HttpErrorKind::Cancelled);
    if (transfer_) NetworkThread::shared().cancel(transfer_);
    transfer_.reset();
    keepAlive_.reset();
}

std::string HttpRequest::responseCharset() const { return charsetOfContentType(responseHeader("Content-Type")); }

std::optional<std::string> HttpRequest::responseString() const { return decodeText(responseData_, responseCharset()); }

}  // namespace platform
