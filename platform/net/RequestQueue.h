#pragma once
// A queue of HTTP requests with a limit of concurrent transfers.
//
// Every queue's transfers run on the one shared network thread (see NetworkThread), so
// queues share connections; the limit is per queue. The queue itself lives on the main
// thread: it keeps its operations (waiting ones first in, first started), starts the next
// when one ends, and after a request's own callback calls the queue's finish or failure
// handler, on the main thread. A failure does not touch the other operations. Requests are
// not retried unless the request asks (numberOfTimesToRetryOnTimeout).
//
// cancelAllOperations() ends every operation with the cancelled failure (description
// "The request was cancelled") through the callbacks still set; a request's own cancel()
// ends it silently. Destroying the queue cancels whatever is left, silently.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/net/HttpRequest.h"

namespace platform {

class RequestQueue : public Object {
    TAVO_OBJECT(RequestQueue, Object)

public:
    static constexpr int kDefaultMaxConcurrentOperationCount = 4;

    RequestQueue() = default;
    ~RequestQueue() override;

    int maxConcurrentOperationCount() const { return maxConcurrent_; }
    void setMaxConcurrentOperationCount(int count);
    void setRequestDidFinishHandler(HttpRequest::Callback handler) { finishHandler_ = std::move(handler); }
    void setRequestDidFailHandler(HttpRequest::Callback handler) { failHandler_ = std::move(handler); }
    void clearHandlers();

    void addOperation(const std::shared_ptr<HttpRequest>& request);
    void cancelAllOperations();
    // Waiting and running operations, in the order they were added.
    std::vector<std::shared_ptr<HttpRequest>> operations() const;
    std::size_t operationCount() const { return operations_.size(); }
    int runningCount() const;

private:
    friend class HttpRequest;
    // Called by a request that ended (after its own callback); `report` runs the handler.
    void operationEnded(const std::shared_ptr<HttpRequest>& request, bool report);
    void startWaiting();

    int maxConcurrent_ = kDefaultMaxConcurrentOperationCount;  // main thread, as all below
    HttpRequest::Callback finishHandler_;
    HttpRequest::Callback failHandler_;
    std::deque<std::shared_ptr<HttpRequest>> operations_;  // owned until each one ends
};

}  // namespace platform
