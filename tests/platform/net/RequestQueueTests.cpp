/*
 * Runs a request queue against a loopback server to check its transfer limit, callback order,
 * cancellation and connection reuse. Most tests add numbered requests whose handlers count
 * themselves and then block on the gate. The test waits on the hit count until the wanted number
 * is held, inspects or cancels, then opens the gate and waits for the callbacks. Handlers run at
 * the same time as the test, so what they share with it is atomic or ordered by the wait.
 */
#include "platform/net/RequestQueue.h"

#include "tests/platform/net/NetTestSupport.h"

using namespace platform;
using tavo::testing::NetTest;

namespace {

class RequestQueueTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        http.server.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            int now = ++inFlight;
            // Raises the maximum without losing a higher value from another handler. With now at 3
            // and seen at 2 the exchange stores 3, but if another handler has stored 4 meanwhile,
            // it fails, reloads seen as 4 and the loop ends.
            for (int seen = mostInFlight; now > seen && !mostInFlight.compare_exchange_weak(seen, now);) {}
            // Counted after the maximum is updated and before the gate, so a test that has seen n
            // hits knows that n handlers have been recorded.
            ++hits;
            gate.hold();
            // Lowered before the response goes out. Otherwise a request started in the freed slot
            // could be counted together with this one, and the maximum would read 5 with a limit
            // of 4.
            --inFlight;
            res.set_content(req.get_param_value("n"), "text/plain");
        });
        queue = make<RequestQueue>();
        queue->setRequestDidFinishHandler([this](const auto& r) { finished.push_back(r->tag()); });
        queue->setRequestDidFailHandler([this](const auto& r) { failed.push_back(r); });
    }

    // The number goes out both as the tag, which the finish handler records, and as the query
    // value, which the server sends back as the body.
    std::shared_ptr<HttpRequest> add(int n) {
        auto request = HttpRequest::withUrl(http.url("/slow?n=" + std::to_string(n)));
        request->setTag(n);
        queue->addOperation(request);
        return request;
    }

    std::atomic<int> inFlight{0}, mostInFlight{0}, hits{0};
    std::shared_ptr<RequestQueue> queue;
    std::vector<int> finished;
    std::vector<std::shared_ptr<HttpRequest>> failed;
};

TEST_F(RequestQueueTest, RunsAtMostFourTransfersAtOnce) {
    for (int n = 1; n <= 6; ++n) add(n);
    EXPECT_EQ(queue->maxConcurrentOperationCount(), 4);
    ASSERT_TRUE(waitFor([&] { return hits == 4; }));
    EXPECT_EQ(queue->runningCount(), 4);
    EXPECT_EQ(queue->operationCount(), 6u);

    gate.release();
    ASSERT_TRUE(waitFor([&] { return finished.size() == 6; }));
    EXPECT_EQ(mostInFlight.load(), 4);
    EXPECT_EQ(queue->operationCount(), 0u);
    // Transfers that run side by side may finish in any order, so only the set of tags is
    // compared.
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(failed.empty());
}

TEST_F(RequestQueueTest, RequestCallbackRunsBeforeTheQueueHandler) {
    std::vector<std::string> order;
    queue->setRequestDidFinishHandler([&](const auto&) { order.push_back("queue"); });
    auto request = add(1);
    // Setting the block after the request is queued is in time, because the closed gate still
    // holds back the response.
    request->setCompletionBlock([&](const auto&) { order.push_back("request"); });
    gate.release();
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"request", "queue"}));
    EXPECT_EQ(request->responseString(), "1");
}

TEST_F(RequestQueueTest, CancellingOneLeavesTheOthersAndStartsTheNextWaiting) {
    queue->setMaxConcurrentOperationCount(2);
    auto first = add(1);
    auto second = add(2);
    auto third = add(3);
    ASSERT_TRUE(waitFor([&] { return hits == 2; }));
    EXPECT_EQ(third->state(), HttpRequest::State::Queued);

    first->cancel();
    EXPECT_EQ(queue->operations(), (std::vector<std::shared_ptr<HttpRequest>>{second, third}));
    // The gate is still closed, so the third hit can only come from a slot freed by the cancel,
    // not from a finished transfer.
    ASSERT_TRUE(waitFor([&] { return hits == 3; }));  // the freed slot went to the third
    gate.release();
    ASSERT_TRUE(waitFor([&] { return finished.size() == 2; }));
    // Gives a late callback for the cancelled request the chance to run before the lists are
    // checked.
    RunLoop::main().drain();
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<int>{2, 3}));
    EXPECT_TRUE(failed.empty());
}

TEST_F(RequestQueueTest, CancelAllEndsEveryOperationInTheCancelledFailure) {
    for (int n = 1; n <= 5; ++n) add(n);
    ASSERT_TRUE(waitFor([&] { return hits == 4; }));
    queue->cancelAllOperations();
    EXPECT_EQ(queue->operationCount(), 0u);
    gate.release();
    // Four held transfers and one waiting request make five failures. The queue is already empty
    // by then, so the count of operations cannot be used to wait for them.
    ASSERT_TRUE(waitFor([&] { return failed.size() == 5; }));
    for (const auto& request : failed) {
        EXPECT_EQ(request->error()->kind, HttpErrorKind::Cancelled);
        EXPECT_EQ(request->error()->details.get(kErrorDescriptionKey).text(), "The request was cancelled");
    }
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(hits.load(), 4);  // the waiting one never went out
}

TEST_F(RequestQueueTest, QueuesShareConnections) {
    // The server keeps an idle connection far longer than a loaded machine takes between two
    // requests; the last request asks it to close, so that stopping it does not wait.
    tavo::testing::LoopbackServer keptAlive(true, 120);
    std::vector<int> clientPorts;  // written by the server between the waits below
    keptAlive.server.Get("/port", [&](const httplib::Request& req, httplib::Response& res) {
        clientPorts.push_back(req.remote_port);
        res.set_content("ok", "text/plain");
    });
    auto other = make<RequestQueue>();
    int done = 0;
    const std::vector<RequestQueue*> queues = {queue.get(), other.get(), queue.get()};
    for (std::size_t n = 0; n < queues.size(); ++n) {
        auto request = HttpRequest::withUrl(keptAlive.url("/port"));
        if (n + 1 == queues.size()) request->addRequestHeader("Connection", "close");
        request->setCompletionBlock([&](const auto&) { ++done; });
        queues[n]->addOperation(request);
        int expected = done + 1;
        // Each request finishes before the next is added, so its connection is idle and can be
        // taken over. The wait orders only the fixture's server by itself, hence the extra call
        // for this one.
        ASSERT_TRUE(waitFor([&] {
            keptAlive.orderWithHandlers();
            return done == expected;
        }));
    }
    ASSERT_EQ(clientPorts.size(), 3u);
    // The same client port means the same TCP connection, here used by one queue, then the other,
    // then the first again.
    EXPECT_EQ(clientPorts[1], clientPorts[0]);
    EXPECT_EQ(clientPorts[2], clientPorts[0]);
}

TEST_F(RequestQueueTest, DestroyingTheQueueCancelsSilently) {
    int callbacks = 0;
    for (int n = 1; n <= 2; ++n) add(n)->setFailedBlock([&](const auto&) { ++callbacks; });
    ASSERT_TRUE(waitFor([&] { return hits == 2; }));
    // Goes before the gate opens, so that both requests are still unfinished when the queue is
    // destroyed.
    queue.reset();
    gate.release();
    RunLoop::main().drain();
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(failed.empty());
}

}  // namespace
