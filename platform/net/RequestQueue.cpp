/*
 * Holds requests in the order they were added and begins waiting ones while the running count is
 * below the limit. Adding a request, raising the limit and the end of an operation all lead to
 * startWaiting(). The queue must be owned by a shared_ptr, since addOperation() and
 * operationEnded() take a reference to it from itself.
 */
#include "platform/net/RequestQueue.h"

#include <algorithm>

namespace platform {

RequestQueue::~RequestQueue() {
    auto operations = std::move(operations_);
    operations_.clear();
    for (auto& request : operations) {
        // Detached before the cancel, so the request does not call back into a queue that is being
        // destroyed.
        request->queue_.reset();
        request->cancel();
    }
}

void RequestQueue::setMaxConcurrentOperationCount(int count) {
    // A limit of 0 would leave requests waiting for good, so it becomes 1. Lowering the limit
    // stops nothing that already runs.
    maxConcurrent_ = std::max(1, count);
    startWaiting();
}

void RequestQueue::clearHandlers() {
    finishHandler_ = nullptr;
    failHandler_ = nullptr;
}

void RequestQueue::addOperation(const std::shared_ptr<HttpRequest>& request) {
    if (!request || request->state() != HttpRequest::State::Ready) return;
    request->attachToQueue(sharedFromThis<RequestQueue>());
    operations_.push_back(request);
    startWaiting();
}

void RequestQueue::cancelAllOperations() {
    // With the list emptied first, a request that a callback adds is not cancelled along with the
    // old ones, and no old one is started in between.
    auto operations = std::move(operations_);
    operations_.clear();
    for (auto& request : operations) request->cancelReportingFailure();
}

std::vector<std::shared_ptr<HttpRequest>> RequestQueue::operations() const {
    return {operations_.begin(), operations_.end()};
}

int RequestQueue::runningCount() const {
    return static_cast<int>(
        std::count_if(operations_.begin(), operations_.end(), [](const auto& r) { return r->isExecuting(); }));
}

void RequestQueue::operationEnded(const std::shared_ptr<HttpRequest>& request, bool report) {
    auto keep = sharedFromThis<RequestQueue>();  // a handler may drop the last reference
    // Removed before the handler runs, so the handler already sees the queue without it.
    std::erase(operations_, request);
    if (report) {
        // A copy: the handler may replace itself.
        HttpRequest::Callback handler =
            request->state() == HttpRequest::State::Finished ? finishHandler_ : failHandler_;
        if (handler) handler(request);
    }
    startWaiting();
}

void RequestQueue::startWaiting() {
    int running = runningCount();
    for (std::size_t i = 0; i < operations_.size() && running < maxConcurrent_; ++i) {
        auto request = operations_[i];  // begin() may end it at once
        // With a limit of 4 and 3 running, the first queued request begins and the loop ends.
        if (request->state() != HttpRequest::State::Queued) continue;
        request->begin();
        ++running;
    }
}

}  // namespace platform
