#include "platform/net/HttpRequest.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/NetworkThread.h"
#include "tests/platform/net/NetTestSupport.h"
#include "tests/support/RealTimeWait.h"

using namespace platform;
using tavo::testing::NetTest;

namespace {

class HttpRequestTest : public NetTest {
protected:
    // Starts `request` alone and waits for its end; true when a callback ran.
    bool run(const std::shared_ptr<HttpRequest>& request) {
        bool ended = false;
        request->setCompletionBlock([&](const auto&) { ended = true; });
        request->setFailedBlock([&](const auto&) { ended = true; });
        request->startAsynchronous();
        return waitFor([&] { return ended; });
    }
};

TEST_F(HttpRequestTest, GetDeliversStatusHeadersAndBodyOnTheMainThread) {
    std::string seenHeader;
    http.server.Get("/hello", [&](const httplib::Request& req, httplib::Response& res) {
        seenHeader = req.get_header_value("X-Client");
        res.status = 203;
        res.set_header("X-Answer", "42");
        res.set_content("{\"ok\":1}", "application/json");
    });
    auto request = HttpRequest::withUrl(http.url("/hello"));
    request->addRequestHeader("X-Client", "tavo");
    request->setTag(7);
    request->setUserInfo(Dictionary{{"protocol", "hello"}});
    bool onMain = false;
    std::shared_ptr<HttpRequest> delivered;
    request->setCompletionBlock([&](const auto& r) {
        onMain = RunLoop::isMainThread();
        delivered = r;
    });
    request->startAsynchronous();
    ASSERT_TRUE(waitFor([&] { return delivered != nullptr; }));

    EXPECT_TRUE(onMain);
    EXPECT_EQ(delivered, request);
    EXPECT_EQ(request->state(), HttpRequest::State::Finished);
    EXPECT_EQ(request->responseStatusCode(), 203);
    EXPECT_EQ(request->responseHeader("x-answer"), "42");
    EXPECT_EQ(request->responseString(), "{\"ok\":1}");
    EXPECT_EQ(request->tag(), 7);
    EXPECT_EQ(request->userInfo()["protocol"].text(), "hello");
    EXPECT_EQ(seenHeader, "tavo");
    EXPECT_FALSE(request->error().has_value());
}

// A test ends by resetting the main loop, which may drop an answer that came in: the request
// that kept itself alive for that answer must go then, not stay behind unreachable.
TEST_F(HttpRequestTest, ARequestWhoseAnswerTheLoopDropsGoesAway) {
    http.server.Get("/dropped",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("answer", "text/plain"); });
    std::weak_ptr<HttpRequest> weak;
    {
        auto request = HttpRequest::withUrl(http.url("/dropped"));
        request->startAsynchronous();
        weak = request;
    }
    ASSERT_FALSE(weak.expired()) << "a running request keeps itself";
    ASSERT_TRUE(
        RunLoop::main().runUntil([] { return NetworkThread::shared().idle(); }, tavo::testing::kRealTimeFailSafe));
    RunLoop::main().reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(HttpRequestTest, FormPostSendsPercentEncodedFieldsAsWritten) {
    std::string body, contentType;
    httplib::Params params;
    http.server.Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        params = req.params;
        res.set_content("done", "text/plain");
    });
    auto request = HttpRequest::withUrl(http.url("/form"));
    request->addPostValue("e", "Ann Lee&co=1");
    request->addPostValue("名", "视频");
    request->addPostValue("n", 42);
    ASSERT_TRUE(run(request));

    EXPECT_EQ(request->method(), HttpRequest::Method::Post);
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(body, "e=Ann%20Lee%26co%3D1&%E5%90%8D=%E8%A7%86%E9%A2%91&n=42");
    using Fields = std::multimap<std::string, std::string>;
    Fields expected{{"e", "Ann Lee&co=1"}, {"名", "视频"}, {"n", "42"}};
    EXPECT_EQ(Fields(params.begin(), params.end()), expected);
}

TEST_F(HttpRequestTest, RawBodyPostIsSentUnchanged) {
    std::string body, contentType;
    http.server.Post("/raw", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        contentType = req.get_header_value("Content-Type");
    });
    auto request = HttpRequest::withUrl(http.url("/raw"));
    std::string json = "{\"a\":[1,2]}";
    request->setPostBody(Bytes(json.begin(), json.end()), "application/json");
    ASSERT_TRUE(run(request));
    EXPECT_EQ(body, json);
    EXPECT_EQ(contentType, "application/json");
}

TEST_F(HttpRequestTest, APostWithoutFieldsSendsAnEmptyBody) {
    std::string length = "unset";
    http.server.Post("/empty", [&](const httplib::Request& req, httplib::Response&) {
        length = req.get_header_value("Content-Length");
    });
    auto request = HttpRequest::withUrl(http.url("/empty"));
    request->setMethod(HttpRequest::Method::Post);
    request->setTimeOutSeconds(2);
    ASSERT_TRUE(run(request));
    EXPECT_EQ(request->state(), HttpRequest::State::Finished);
    EXPECT_EQ(length, "0");
}

TEST_F(HttpRequestTest, AnErrorStatusIsAFinishedRequestWithItsBody) {
    http.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("<html>gone</html>", "text/html");
    });
    auto request = HttpRequest::withUrl(http.url("/missing"));
    ASSERT_TRUE(run(request));
    EXPECT_EQ(request->state(), HttpRequest::State::Finished);
    EXPECT_EQ(request->responseStatusCode(), 404);
    EXPECT_EQ(request->responseString(), "<html>gone</html>");
}

TEST_F(HttpRequestTest, TimesOutAfterTheSetSecondsAndRetriesOnlyWhenAsked) {
    std::atomic<int> hits{0};
    http.server.Get("/silent", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        gate.hold();
    });
    for (int retries : {0, 1}) {
        hits = 0;
        auto request = HttpRequest::withUrl(http.url("/silent"));
        request->setTimeOutSeconds(0.3);
        request->setNumberOfTimesToRetryOnTimeout(retries);
        auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(run(request));
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        ASSERT_EQ(request->state(), HttpRequest::State::Failed);
        EXPECT_EQ(request->error()->kind, HttpErrorKind::TimedOut);
        EXPECT_EQ(request->error()->code(), 2);
        EXPECT_EQ(request->error()->description(), kRequestTimedOutText);
        // The server holds every attempt until the test ends, so the failure can only be the
        // time-out's: it came no sooner than the attempts' time-outs added up.
        EXPECT_EQ(hits.load(), 1 + retries);
        EXPECT_GE(elapsed, 0.3 * (1 + retries));
    }
}

// A body of `pieces` pieces of `size` bytes, 50 ms apart; it ends early when the client
// hangs up. (Not a text type: the server would compress text and hold the bytes back until
// the end.)
void serveDrip(tavo::testing::LoopbackServer& http, const std::string& path, std::size_t pieces, std::size_t size) {
    http.server.Get(path, [pieces, size](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [pieces, size](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= pieces * size) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the server's pace
                return sink.write(std::string(size, 'x').data(), size);
            });
    });
}

TEST_F(HttpRequestTest, WithoutADeadlineTheTimeOutCountsSilenceNotTheWholeAnswer) {
    // 2 s in all, a byte every 50 ms: only a pause of twenty pieces' time would be silence
    // (the time-out is libcurl's, on real time, so the pace leaves a busy machine that much).
    serveDrip(http, "/steady", 40, 1);
    auto request = HttpRequest::withUrl(http.url("/steady"));
    request->setTimeOutSeconds(1);
    request->setDeadlineSeconds(0);
    ASSERT_TRUE(run(request));
    ASSERT_EQ(request->state(), HttpRequest::State::Finished);
    EXPECT_EQ(request->responseString(), std::string(40, 'x'));
}

// A byte at a time kept an answer alive for ever under the idle rule alone: the feed stayed
// loading for hours. By default the whole answer must come within the time-out.
TEST_F(HttpRequestTest, AnAnswerThatDripsEndsAtItsDeadline) {
    serveDrip(http, "/drip", 1'000'000, 1);  // a byte every 50 ms until the client hangs up
    for (double deadline : {0.0, 0.8}) {
        SCOPED_TRACE(deadline);
        auto request = HttpRequest::withUrl(http.url("/drip"));
        request->setTimeOutSeconds(0.4);
        if (deadline > 0) request->setDeadlineSeconds(deadline);
        const double expected = deadline > 0 ? deadline : 0.4;
        auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(run(request));
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ASSERT_EQ(request->state(), HttpRequest::State::Failed);
        EXPECT_EQ(request->error()->kind, HttpErrorKind::TimedOut);
        EXPECT_EQ(request->error()->description(), kRequestTimedOutText);
        EXPECT_GE(elapsed, expected);
    }
}

TEST_F(HttpRequestTest, AnAnswerBelowItsMinimumRateEndsAfterTheWindowAndAFasterOneArrives) {
    serveDrip(http, "/slow", 200, 1);    // 20 bytes a second
    serveDrip(http, "/fast", 1, 20000);  // 20,000 bytes at once
    for (const char* path : {"/slow", "/fast"}) {
        SCOPED_TRACE(path);
        auto request = HttpRequest::withUrl(http.url(path));
        // Silence never ends either: what ends the slow one is its pace over the window. The
        // floor is libcurl's, on real time: the fast answer would have to wait three seconds
        // for its first byte to fall under it.
        request->setTimeOutSeconds(5);
        request->setDeadlineSeconds(0);
        request->setMinimumRate(1000, 3);
        ASSERT_TRUE(run(request));
        if (std::string(path) == "/fast") {
            ASSERT_EQ(request->state(), HttpRequest::State::Finished);
            EXPECT_EQ(request->responseData().size(), 20'000u);
        } else {
            ASSERT_EQ(request->state(), HttpRequest::State::Failed);
            EXPECT_EQ(request->error()->kind, HttpErrorKind::TimedOut);
        }
    }
}

// An answer past the largest size is not kept, whether its length is announced or it
// simply keeps coming; one of exactly that size is.
TEST_F(HttpRequestTest, AnAnswerLargerThanItsLargestSizeFailsAndIsNotKept) {
    http.server.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(2000, 'x'), "application/octet-stream");
    });
    serveDrip(http, "/unannounced", 3, 1000);
    struct Case {
        const char* path;
        std::size_t largest;
        bool kept;
    } cases[] = {{"/announced", 1999, false},
                 {"/announced", 2000, true},
                 {"/unannounced", 2500, false},
                 {"/unannounced", 3000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.largest));
        auto request = HttpRequest::withUrl(http.url(c.path));
        request->setMaximumResponseBytes(c.largest);
        ASSERT_TRUE(run(request));
        if (c.kept) {
            ASSERT_EQ(request->state(), HttpRequest::State::Finished);
            continue;
        }
        ASSERT_EQ(request->state(), HttpRequest::State::Failed);
        EXPECT_EQ(request->error()->kind, HttpErrorKind::AnswerTooLarge);
        EXPECT_EQ(request->error()->reason(), "The answer is larger than " + std::to_string(c.largest) + " bytes");
        EXPECT_TRUE(request->responseData().empty());
    }
}

// The largest size counts the bytes an answer inflates to, not the length it announces
// compressed: a few kilobytes of deflate that inflate to megabytes (a bomb, the client
// asking for compressed answers) fail; stored blocks, a little longer compressed than
// inflated, fit a largest size of their inflated length.
TEST_F(HttpRequestTest, ACompressedAnswerCountsItsInflatedBytes) {
    std::string noise(100'000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 2654435761u) >> 13);
    const struct Case {
        const char* name;
        std::string inflated;
        int level;
        std::size_t largest;
        bool kept;
    } cases[] = {{"a bomb", std::string(2 << 20, ' '), Z_BEST_COMPRESSION, 1 << 20, false},
                 {"stored blocks", noise, Z_NO_COMPRESSION, noise.size(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string compressed = tavo::testing::deflated(c.inflated, c.level);
        EXPECT_EQ(compressed.size() > c.largest, c.kept);
        const std::string path = std::string("/deflated/") + std::to_string(c.level);
        http.server.Get(path, [compressed](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "deflate");
            res.set_content(compressed, "application/octet-stream");  // a type the server leaves as it is
        });
        auto request = HttpRequest::withUrl(http.url(path));
        request->setMaximumResponseBytes(c.largest);
        ASSERT_TRUE(run(request));
        if (c.kept) {
            ASSERT_EQ(request->state(), HttpRequest::State::Finished) << request->error()->reason();
            EXPECT_TRUE(request->responseData() == Bytes(c.inflated.begin(), c.inflated.end()));
        } else {
            ASSERT_EQ(request->state(), HttpRequest::State::Failed);
            EXPECT_EQ(request->error()->kind, HttpErrorKind::AnswerTooLarge);
        }
    }
}

// Every request holds its answer in memory: one that sets no largest size has the default,
// and one that takes any size has to say so.
TEST_F(HttpRequestTest, AnAnswerWithoutALimitIsKeptOnlyWhenTheRequestAsksForNone) {
    const std::size_t pastDefault = HttpRequest::kDefaultMaximumResponseBytes + 1;
    http.server.Get("/long", [pastDefault](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(pastDefault, 'x'), "application/octet-stream");
    });
    for (bool asksForNone : {false, true}) {
        SCOPED_TRACE(asksForNone);
        auto request = HttpRequest::withUrl(http.url("/long"));
        if (asksForNone) request->setMaximumResponseBytes(HttpRequest::kNoResponseLimit);
        ASSERT_TRUE(run(request));
        if (asksForNone) {
            ASSERT_EQ(request->state(), HttpRequest::State::Finished);
            EXPECT_EQ(request->responseData().size(), pastDefault);
        } else {
            ASSERT_EQ(request->state(), HttpRequest::State::Failed);
            EXPECT_EQ(request->error()->kind, HttpErrorKind::AnswerTooLarge);
        }
    }
}

TEST_F(HttpRequestTest, AStartedRequestLivesUntilItEndsWithoutAnOwner) {
    http.server.Get("/hello",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    std::string body;
    {
        auto request = HttpRequest::withUrl(http.url("/hello"));
        request->setCompletionBlock([&](const auto& r) { body = r->responseString().value_or(""); });
        request->startAsynchronous();
    }
    ASSERT_TRUE(waitFor([&] { return !body.empty(); }));
    EXPECT_EQ(body, "hi");
}

TEST_F(HttpRequestTest, CancelledRequestDeliversNothing) {
    std::atomic<int> hits{0};
    http.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        gate.hold();
        res.set_content("late", "text/plain");
    });
    http.server.Get("/fast",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });

    int callbacks = 0;
    auto slow = HttpRequest::withUrl(http.url("/slow"));
    slow->setCompletionBlock([&](const auto&) { ++callbacks; });
    slow->setFailedBlock([&](const auto&) { ++callbacks; });
    slow->startAsynchronous();
    ASSERT_TRUE(waitFor([&] { return hits == 1; }));
    slow->cancel();
    gate.release();  // the server now answers; the answer must go nowhere

    // A later request that completes shows the cancelled one had every chance to deliver.
    auto fast = HttpRequest::withUrl(http.url("/fast"));
    ASSERT_TRUE(run(fast));
    RunLoop::main().drain();
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(slow->isCancelled());
    EXPECT_EQ(slow->error()->description(), kRequestCancelledText);
}

TEST_F(HttpRequestTest, RefusesEveryAddressButHttpAndHttps) {
    http.server.Get("/to-file",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    http.server.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    http.server.Get("/hello",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });

    for (const std::string& url :
         {http.url("/to-file"), std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x")}) {
        SCOPED_TRACE(url);
        auto request = HttpRequest::withUrl(url);
        ASSERT_TRUE(run(request));
        ASSERT_EQ(request->state(), HttpRequest::State::Failed);
        EXPECT_EQ(request->error()->kind, HttpErrorKind::ConnectionFailure);
        EXPECT_FALSE(contains(std::string(request->responseData().begin(), request->responseData().end()), "root:"));
    }
    auto followed = HttpRequest::withUrl(http.url("/to-hello"));
    ASSERT_TRUE(run(followed));
    EXPECT_EQ(followed->responseString(), "hi");
    EXPECT_EQ(followed->finalUrl(), http.url("/hello"));
}

TEST_F(HttpRequestTest, ConnectionRefusedIsAConnectionFailureWithDetails) {
    auto request = HttpRequest::withUrl("http://127.0.0.1:1/nothing");
    ASSERT_TRUE(run(request));
    ASSERT_EQ(request->state(), HttpRequest::State::Failed);
    EXPECT_EQ(request->error()->kind, HttpErrorKind::ConnectionFailure);
    EXPECT_EQ(request->error()->description(), kConnectionFailureText);
    EXPECT_FALSE(request->error()->reason().empty());
}

struct CharsetCase {
    const char* contentType;
    std::string body;
    std::optional<std::string> text;
};

TEST_F(HttpRequestTest, BodyTextFollowsTheDeclaredCharset) {
    const CharsetCase cases[] = {
        {"text/plain; charset=utf-8", "\xE8\xA7\x86\xE9\xA2\x91", "视频"},
        {"text/plain", "caf\xE9", "café"},
        {"application/json", "\xE8\xA7\x86", "\xC3\xA8\xC2\xA7\xC2\x86"},  // UTF-8 undeclared reads as Latin-1
        {"text/html; charset=GBK", "\xD6\xD0\xCE\xC4", "中文"},
        {"text/html; charset=\"gb2312\"", "\xD6\xD0\xCE\xC4", "中文"},
        {"text/plain; charset=utf-8", "\xFF\xFE", std::nullopt},
    };
    std::string contentType, body;
    http.server.Get(
        "/text", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, contentType.c_str()); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType);
        contentType = c.contentType;
        body = c.body;
        auto request = HttpRequest::withUrl(http.url("/text"));
        ASSERT_TRUE(run(request));
        EXPECT_EQ(request->responseString(), c.text);
    }
}

}  // namespace
