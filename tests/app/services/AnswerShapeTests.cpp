/*
 * Feeds the API client and NetworkTools with odd answer bodies and pins how each is classed. The
 * fixture tests set a body on a loopback peer, send one request and look at the road it took,
 * "finish" or "fail", and at the NetworkResultType of a failure. Some also look into the response
 * cache, which has a stricter idea of success than delivery has. The SuccessCodeTest cases need no
 * server: they parse JSON and ask NetworkTools directly.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "ApiRecorder.h"
#include "ServicesTestWorld.h"
#include "app/services/CacheTools.h"
#include "app/services/NetworkTools.h"
#include "app/services/ProtocolTools.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "tests/support/LoopbackServer.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;

// A peer on loopback that answers every path with the body the test chose: the shapes a
// broken or foreign server may send.
class ShapePeer {
public:
    // The handler runs on the peer's own thread and reads body_ through the captured this, hence
    // the lock and the order of the members.
    ShapePeer() {
        loopback_.server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            response.set_content(body_, "application/json; charset=utf-8");
        });
    }
    // The body stays in force for every later request until the next call, so it must be set
    // before the request is sent.
    void answer(std::string body) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    std::string baseUrl() const { return loopback_.baseUrl(); }

private:
    std::mutex mutex_;  // the test sets, the peer's thread reads
    std::string body_;
    testing::LoopbackServer loopback_;  // last: it stops serving before the body goes
};

class AnswerShapeTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Signed requests take their address from this setting, so it is changed before the test
        // sends anything.
        platform::Config::shared().set("server", peer_.baseUrl());
        recorder_ = std::make_shared<testing::ApiRecorder>();
        client_ = ProtocolTools::sharedProtocolTools();
        client_->setDelegate(recorder_);
    }
    void TearDown() override {
        client_.reset();
        // The configuration is shared by the whole process; without the reload it would keep the
        // address of a peer that is about to go.
        platform::Config::shared().reload();
        ServicesTest::TearDown();
    }
    // The road and the dictionary of the one outcome of a request.
    std::pair<std::string, Value> outcome(const std::function<void()>& send) {
        // The recorder keeps adding up over a table of cases, so the wait is for one more than it
        // has heard so far. The back() entries are then those of this request; if nothing arrives
        // the road is "none", which matches no case.
        const std::size_t before = recorder_->heard();
        send();
        if (!recorder_->waitFor(before + 1)) return {"none", Value()};
        const std::string road = recorder_->roads.back();
        return {road, road == "finish" ? Value(recorder_->answers.back().first) : recorder_->failures.back().first};
    }

    ShapePeer peer_;
    std::shared_ptr<testing::ApiRecorder> recorder_;
    std::shared_ptr<ProtocolTools> client_;
};

TEST_F(AnswerShapeTest, SignedAnswers) {
    // A signed answer needs a "num" that is not null: without it the failure is type 4, even when
    // the error code is 0. With it, even an "error" that is mere text finishes.
    struct Case {
        const char* body;
        const char* road;
        Value resultType;  // "NetworkResultType" of a failure; nil when absent
    } cases[] = {
        {R"({"error":"boom","num":1})", "finish", Value()},
        {R"({"error":{"code":0},"num":"0"})", "finish", Value()},
        {R"({"error":{"code":0},"data":[]})", "fail", Value(4)},
        {R"({"num":null})", "fail", Value(4)},
        {"[1,2]", "fail", Value()},
        {"42", "fail", Value()},
        {"not json", "fail", Value()},
        {"", "fail", Value()},
        {"<html><body>502</body></html>", "fail", Value(3)},
        {"<HTML>", "fail", Value()},
        {"<htm", "fail", Value()},
    };
    // Only the page starting with lower-case "<html>" is reported as type 3. "<HTML>" and "<htm"
    // fail like any other text that is not JSON, without a type.
    for (const auto& c : cases) {
        peer_.answer(c.body);
        const auto [road, result] = outcome([&] { client_->getSwitchs(Dictionary{{"protocol", "switches"}}); });
        EXPECT_EQ(road, c.road) << c.body;
        if (road == "fail") {
            EXPECT_EQ(result["NetworkResultType"], c.resultType) << c.body;
        }
    }
}

TEST_F(AnswerShapeTest, PlainAnswers) {
    // Plain answers need no "num", so "{}" finishes. A null "errorcode" counts as none; the number
    // 1 beside "totalCount" gives type 4, while the text "2" alone gives type 3, as does "ok" with
    // 0.
    struct Case {
        const char* body;
        const char* road;
        Value resultType;
    } cases[] = {
        {R"({"errorcode":null,"data":1})", "finish", Value()},
        {R"({"errorcode":1,"totalCount":0})", "fail", Value(4)},
        {R"({"ok":0})", "fail", Value(3)},
        {R"({"errorcode":"2"})", "fail", Value(3)},
        {"{}", "finish", Value()},
        {"[1]", "fail", Value()},
    };
    for (const auto& c : cases) {
        peer_.answer(c.body);
        const auto [road, result] = outcome([&] {
            client_->requestWithUrl(peer_.baseUrl() + "/plain", Dictionary{{"protocol", "plain"}}, false);
        });
        EXPECT_EQ(road, c.road) << c.body;
        if (road == "fail") {
            EXPECT_EQ(result["NetworkResultType"], c.resultType) << c.body;
        }
    }
}

TEST_F(AnswerShapeTest, TheBeaconsPictureIsASuccess) {
    peer_.answer("GIF89a");
    const auto [road, result] = outcome([&] {
        client_->requestWithUrl(peer_.baseUrl() + "/stat.gif", Dictionary{{"protocol", "reportVV"}}, false);
    });
    EXPECT_EQ(road, "finish");
    // The body is no JSON, so there is nothing to hand over but an empty dictionary.
    EXPECT_TRUE(result.dictionary().empty());
}

TEST_F(AnswerShapeTest, AnErrorThatIsNoDictionaryIsNotStored) {
    peer_.answer(R"({"error":[0],"num":1})");
    client_->getChannelsWithUserInfo(Dictionary{{"protocol", "channels"}}, 9);
    ASSERT_TRUE(recorder_->waitFor(1));
    // Delivery and storing are decided apart: the answer reaches the delegate although its "error"
    // is a list, and only the cache turns it down.
    EXPECT_EQ(recorder_->answers.size(), 1u);
    EXPECT_FALSE(CacheTools::sharedCacheTools()->getResultFromProtocolPramas(
        Dictionary{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}}));
}

TEST_F(AnswerShapeTest, OnlyANumericZeroCodeIsStored) {
    const Dictionary channels{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}};
    peer_.answer(R"({"error":{"code":"0"},"num":1})");
    client_->getChannelsWithUserInfo(Dictionary{{"protocol", "channels"}}, 9);
    ASSERT_TRUE(recorder_->waitFor(1));
    // The text "0" is not enough for the cache, although isSuccessAnswer accepts it. The second
    // round differs only in the code being a number, so the look-up after it proves that the key
    // is right.
    EXPECT_FALSE(CacheTools::sharedCacheTools()->getResultFromProtocolPramas(channels));
    peer_.answer(R"({"error":{"code":0},"num":1})");
    client_->getChannelsWithUserInfo(Dictionary{{"protocol", "channels"}}, 9);
    ASSERT_TRUE(recorder_->waitFor(2));
    EXPECT_TRUE(CacheTools::sharedCacheTools()->getResultFromProtocolPramas(channels));
}

TEST_F(AnswerShapeTest, PlainQueryValuesCannotAddPairs) {
    peer_.answer("{}");
    client_->requestWithUrl(peer_.baseUrl() + "/plain", Value(Dictionary{{"vid", "1&admin=1"}}), "GET",
                            Dictionary{{"protocol", "plain"}}, false);
    ASSERT_TRUE(recorder_->waitFor(1));
    ASSERT_EQ(recorder_->answers.size(), 1u);
    // The "&" and "=" inside the value arrive as %26 and %3D, leaving vid as the only pair. The
    // closing "&" belongs to the address the client builds.
    EXPECT_EQ(recorder_->answers[0].second.get("finalUrl"), Value(peer_.baseUrl() + "/plain?vid=1%26admin%3D1&"));
}

}  // namespace
}  // namespace tavo

namespace tavo {
namespace {

// The number 0 and text that is 0 once trimmed count. Empty text, "abc" and null must not slip
// through as zero, as they would with a lenient conversion to a number.
TEST(SuccessCodeTest, OnlyACodeThatSaysZeroIsSuccess) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"error":{"code":0}})", true},
        {R"({"error":{"code":"0"}})", true},
        {R"({"error":{"code":" 0 "}})", true},
        {R"({"error":{"code":1}})", false},
        {R"({"error":{"code":"12"}})", false},
        {R"({"error":{"code":""}})", false},
        {R"({"error":{"code":"abc"}})", false},
        {R"({"error":{"code":null}})", false},
        {R"({"error":{}})", false},
        {R"({"error":"0"})", false},
        {R"({"data":[]})", false},
        {R"([])", false},
    };
    for (const auto& [json, success] : cases) {
        auto answer = platform::json::parse(json);
        ASSERT_TRUE(answer) << json;
        EXPECT_EQ(NetworkTools::isSuccessAnswer(*answer), success) << json;
    }
}

// Refusal is not the opposite of success. An answer whose code is empty, null or absent is
// neither: {"error":{}} gives false here and in the test above.
TEST(SuccessCodeTest, OnlyAPresentCodeOtherThanZeroIsARefusal) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"error":{"code":0}})", false},
        {R"({"error":{"code":" 0 "}})", false},
        {R"({"error":{"code":7}})", true},
        {R"({"error":{"code":"12"}})", true},
        {R"({"error":{"code":"abc"}})", true},
        {R"({"error":{"code":true}})", true},
        {R"({"error":{"code":""}})", false},
        {R"({"error":{"code":null}})", false},
        {R"({"error":{}})", false},
        {R"({"error":"7"})", false},
        {R"({"data":[],"num":0})", false},
        {R"([])", false},
    };
    for (const auto& [json, refused] : cases) {
        auto answer = platform::json::parse(json);
        ASSERT_TRUE(answer) << json;
        EXPECT_EQ(NetworkTools::isRefusedAnswer(*answer), refused) << json;
    }
}

}  // namespace
}  // namespace tavo
