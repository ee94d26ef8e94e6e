#include <gtest/gtest.h>

#include "ApiRecorder.h"
#include "ServicesTestWorld.h"
#include "StandInPeer.h"
#include "app/player/PlayListManager.h"
#include "app/services/CacheTools.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ToastPresenter.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/FileSystem.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;
using server::Fault;

// Gives each test a new recorder on the shared client and collects the texts of the toasts shown
// meanwhile.
class ApiServerTest : public testing::StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        recorder_ = std::make_shared<testing::ApiRecorder>();
        client_ = ProtocolTools::sharedProtocolTools();
        client_->setDelegate(recorder_);
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture does.
        ToastPresenter::setSink(nullptr);
        client_.reset();
        StandInServerTest::TearDown();
    }
    // The name under "protocol" travels with the request: it comes back in the info of the
    // outcome, and cancelProtocolRequest matches on it.
    static Dictionary named(const char* protocol) { return Dictionary{{"protocol", protocol}}; }
    std::size_t requestsOf(const std::string& type) const { return server_->requestLog().entriesOfType(type).size(); }

    std::shared_ptr<testing::ApiRecorder> recorder_;
    std::shared_ptr<ProtocolTools> client_;
    std::vector<std::string> toasts_;
};

TEST_F(ApiServerTest, TheServerAcceptsASignedRequest) {
    client_->getChannelsWithUserInfo(named("channels"), 1);
    ASSERT_TRUE(recorder_->waitFor(1));
    ASSERT_EQ(recorder_->answers.size(), 1u);
    const auto& [answer, info] = recorder_->answers[0];
    EXPECT_EQ(answer.get("error")["code"], Value(0));
    EXPECT_TRUE(answer.get("data").isArray());
    EXPECT_EQ(info.get("protocol"), Value("channels"));
    EXPECT_TRUE(info.get("finalUrl").text().find("client_info=") != std::string::npos);
    const auto log = server_->requestLog().entriesOfType("get_channels");
    ASSERT_EQ(log.size(), 1u);
    // The verdict is the server's own, so it covers the signature as it arrived and not just as
    // the client computed it.
    EXPECT_EQ(log[0].signatureValid, true);
}

TEST_F(ApiServerTest, EachFailureClassFromTheServersFaults) {
    // One second is well below the 3-second delay and the time the throttled answer takes, so both
    // of those cases end in the client's timeout, type 5.
    platform::Config::shared().set("timeouts.api", 1);
    Fault slow{Fault::Kind::Delay};
    slow.seconds = 3;
    const std::pair<Fault, int> cases[] = {
        {Fault{Fault::Kind::HtmlPage}, 3},
        {Fault{Fault::Kind::MissingNum}, 4},
        {Fault{Fault::Kind::DropConnection}, 2},
        {slow, 5},
        {Fault::throttle(10), 5},  // a byte every tenth of a second: never silent, never done
    };
    std::size_t expected = 0;
    for (const auto& [fault, resultType] : cases) {
        server_->faults().setForType("get_switchs", fault);
        client_->getSwitchs(named("switches"));
        // Outcomes add up over the loop: the third case waits for three. The next line demands as
        // many failures, so an answer that finished by mistake is caught at once.
        ASSERT_TRUE(recorder_->waitFor(++expected)) << Fault::name(fault.kind);
        ASSERT_EQ(recorder_->failures.size(), expected) << Fault::name(fault.kind);
        const Value& failure = recorder_->failures.back().first;
        EXPECT_EQ(failure["NetworkResultType"], Value(resultType)) << Fault::name(fault.kind);
        EXPECT_EQ(recorder_->failures.back().second.get("protocol"), Value("switches"));
        if (fault.kind == Fault::Kind::MissingNum) {
            // The parsed answer is handed on with the failure, so its own "error" can still be
            // read beside the result type.
            EXPECT_TRUE(failure["error"].isDictionary());
        }
    }
}

TEST_F(ApiServerTest, WithoutANetworkNothingIsSentAndTheAnswerIsImmediate) {
    setReachability(0);
    client_->getChannelsWithUserInfo(named("channels"), 9);
    ASSERT_EQ(recorder_->failures.size(), 1u);  // before the call returned
    // The channel request, made with option 9, fails with nil and a toast. The switches request
    // below fails with a dictionary of type 0 and no toast.
    EXPECT_TRUE(recorder_->failures[0].first.isNil());
    EXPECT_EQ(toasts_, std::vector<std::string>{"网络连接失败，请检查网络"});

    client_->getSwitchs(named("switches"));
    ASSERT_EQ(recorder_->failures.size(), 2u);
    EXPECT_EQ(recorder_->failures[1].first["NetworkResultType"], Value(0));
    EXPECT_FALSE(recorder_->failures[1].second.contains("finalUrl"));
    EXPECT_EQ(toasts_.size(), 1u);  // no toast for the other request types

    client_->requestWithUrl(server_->baseUrl() + "/stat.gif", named("reportVV"), false);
    ASSERT_EQ(recorder_->failures.size(), 3u);  // plain requests too
    EXPECT_EQ(recorder_->failures[2].first["NetworkResultType"], Value(0));

    // With this video type the same channel request fails as before but shows no toast, so the
    // count stays at 1.
    PlayListManager::sharedInstance()->setVideoType(-1);  // playing offline downloads
    client_->getChannelsWithUserInfo(named("channels"), 9);
    EXPECT_EQ(recorder_->failures.size(), 4u);
    EXPECT_EQ(toasts_.size(), 1u);
    // Four calls were made and none reached the server.
    EXPECT_EQ(server_->requestLog().size(), 0u);
}

TEST_F(ApiServerTest, CancellingByNameStopsOnlyThoseRequests) {
    Fault slow{Fault::Kind::Delay};
    slow.seconds = 0.5;
    // The delay keeps the switches request open, so the cancel cannot come too late for it.
    server_->faults().setForType("get_switchs", slow);
    client_->getSwitchs(named("switches"));
    client_->getVersionWithUserInfo(named("version"));
    client_->cancelProtocolRequest("switches");
    ASSERT_TRUE(recorder_->waitFor(1));
    // One outcome has arrived; running until the client is idle would bring out a late one from
    // the cancelled request.
    ASSERT_TRUE(recorder_->settle(*client_));
    ASSERT_EQ(recorder_->heard(), 1u);
    ASSERT_EQ(recorder_->answers.size(), 1u);
    EXPECT_EQ(recorder_->answers[0].second.get("protocol"), Value("version"));
}

TEST_F(ApiServerTest, CancellingByObjectStopsOnlyTheRequestsHoldingThatVeryObject) {
    auto screen = platform::make<platform::Object>();
    auto twin = platform::make<platform::Object>();  // another object, even if alike
    Fault slow{Fault::Kind::Delay};
    slow.seconds = 0.5;
    server_->faults().setForType("get_switchs", slow);
    // Both requests are delayed, so both are still open when the cancel looks through them; the
    // second must survive because its owner is another object.
    server_->faults().setForType("get_version", slow);
    client_->getSwitchs(Dictionary{{"protocol", "switches"}, {"owner", Value(screen)}});
    client_->getVersionWithUserInfo(Dictionary{{"protocol", "version"}, {"owner", Value(twin)}});
    client_->cancelProtocolForObject(screen, "owner");
    ASSERT_TRUE(recorder_->waitFor(1));
    ASSERT_TRUE(recorder_->settle(*client_));
    ASSERT_EQ(recorder_->heard(), 1u);
    EXPECT_EQ(recorder_->roads.size(), 1u);
    // The surviving request may have finished or failed. Only its name matters here, so the info
    // is taken from whichever list has the entry.
    const auto& info = recorder_->answers.empty() ? recorder_->failures[0].second : recorder_->answers[0].second;
    EXPECT_EQ(info.get("protocol"), Value("version"));
}

TEST_F(ApiServerTest, APlainRequestWithADelegateGoesLikeOneWithout) {
    client_->requestWithUrl(server_->baseUrl() + "/stat.gif", Value(Dictionary{{"vid", "a b"}}), "GET",
                            std::weak_ptr<platform::Object>(), Dictionary{{"protocol", "reportVV"}}, false);
    ASSERT_TRUE(recorder_->waitFor(1));
    ASSERT_EQ(recorder_->answers.size(), 1u);
    auto records = server_->requestLog().entriesForPath("/stat.gif");
    // The space in the value comes out of the server's query parsing unchanged, so it was encoded
    // properly on the way.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].query.get("vid"), Value("a b"));
}

TEST(RequestQueuePoolTest, QueuesComeFromOneListAndLeaveIt) {
    // The pool belongs to the whole process and may already hold queues, so sizes are compared
    // with the one found at the start.
    const std::size_t before = NetworkTools::requestQueuePoolSize();
    auto first = NetworkTools::getRequestQueueFromPool();
    auto second = NetworkTools::getRequestQueueFromPool();
    EXPECT_NE(first, second);
    EXPECT_EQ(NetworkTools::requestQueuePoolSize(), before + 2);
    NetworkTools::removeRequestQueue(first);
    NetworkTools::removeRequestQueue(first);  // already gone: nothing happens
    EXPECT_EQ(NetworkTools::requestQueuePoolSize(), before + 1);
    NetworkTools::removeRequestQueue(second);
    EXPECT_EQ(NetworkTools::requestQueuePoolSize(), before);
}

TEST_F(ApiServerTest, ADelegateClearedBeforeTheAnswerHearsNothing) {
    client_->getSwitchs(named("switches"));
    // The main loop has not run since the request was sent, so no answer can have been delivered
    // yet.
    client_->setDelegate({});
    client_.reset();
    // The fixture has let go of its client, so the shared one is fetched again just to wait until
    // its transfers are done.
    ASSERT_TRUE(recorder_->settle(*ProtocolTools::sharedProtocolTools()));
    EXPECT_EQ(recorder_->heard(), 0u);
}

// Covers the option argument that decides whether a request reads the cache, stores its answer, or
// both. Each test calls channelPage with one option and compares the outcomes with what pageParams
// finds in the store.
class CacheOptionTest : public ApiServerTest {
protected:
    // The first page of a channel: a cached type with a one-day expiry.
    void channelPage(int option) {
        client_->getChannelsVideosWithChannelID(Value("1"), 0, 30, Value(), named("page"), option);
    }
    // Has to equal the parameters the client builds for channelPage, with the numbers as text,
    // because the cache derives its key from them. If the two drift apart, look-ups miss and the
    // EXPECT_FALSE checks pass for the wrong reason.
    static Dictionary pageParams() {
        return Dictionary{{"type", "get_channel_videos"},
                          {"product_type", "Davuroviz_ovivuv"},
                          {"cid", "1"},
                          {"start", "0"},
                          {"num", "30"},
                          {"is_pre", "n"}};
    }
    std::optional<Dictionary> stored() {
        return CacheTools::sharedCacheTools()->getResultFromProtocolPramas(pageParams());
    }
    // Stores with an expiry of one day. The entry is out of date only once the clock has moved
    // past 86400 seconds; until then the cache serves it.
    void storeStale(const Dictionary& answer) {
        CacheTools::sharedCacheTools()->storeWithProtocolParams(pageParams(), answer, 86400);
    }
    // Code 0 and "num" make it look like a proper success, while "marker" is a key the tests
    // expect never to see in an answer from the network.
    const Dictionary marker_{{"error", Dictionary{{"code", 0}}}, {"num", 1}, {"marker", "stored"}};
};

TEST_F(CacheOptionTest, Option9SendsAndStoresForTheTypesExpiry) {
    storeStale(marker_);
    channelPage(9);
    ASSERT_TRUE(recorder_->waitFor(1));
    ASSERT_EQ(recorder_->answers.size(), 1u);
    EXPECT_FALSE(recorder_->answers[0].first.contains("marker"));  // from the network
    ASSERT_TRUE(stored());
    // The new answer has replaced the marked one under the same key.
    EXPECT_FALSE(stored()->contains("marker"));
    clock_->advance(86400 + 1);
    EXPECT_FALSE(CacheTools::sharedCacheTools()->getResultFromProtocolPramas(
        recorder_->answers[0].second.get("Protocol_Params").dictionary(), 1));
}

TEST_F(CacheOptionTest, Option10AnswersFromTheCacheAlone) {
    storeStale(marker_);
    channelPage(10);
    // Checked without running the loop: a stored answer is delivered inside the call. The settling
    // below then shows that no request follows it.
    ASSERT_EQ(recorder_->answers.size(), 1u);  // at once, from the device
    EXPECT_TRUE(recorder_->answers[0].first.contains("marker"));
    EXPECT_FALSE(recorder_->answers[0].second.contains("finalUrl"));  // the caller's own user-info
    ASSERT_TRUE(recorder_->settle(*client_));
    EXPECT_EQ(recorder_->heard(), 1u);
    EXPECT_EQ(requestsOf("get_channel_videos"), 0u);

    // One second past the day the stored answer no longer counts, and the same option goes to the
    // server.
    clock_->advance(86400 + 1);  // past its expiry: the request goes out
    channelPage(10);
    ASSERT_TRUE(recorder_->waitFor(2));
    EXPECT_FALSE(recorder_->answers[1].first.contains("marker"));
    EXPECT_EQ(requestsOf("get_channel_videos"), 1u);
}

TEST_F(CacheOptionTest, Option12AnswersTwice) {
    storeStale(marker_);
    channelPage(12);
    // The stored answer comes inside the call, the one from the network after the loop has run, so
    // the order in the list is fixed.
    ASSERT_EQ(recorder_->answers.size(), 1u);
    ASSERT_TRUE(recorder_->waitFor(2));
    EXPECT_TRUE(recorder_->answers[0].first.contains("marker"));
    EXPECT_FALSE(recorder_->answers[1].first.contains("marker"));
}

TEST_F(CacheOptionTest, Option17DoesNotStore) {
    channelPage(17);
    ASSERT_TRUE(recorder_->waitFor(1));
    ASSERT_EQ(recorder_->answers.size(), 1u);
    // The answer was delivered, but the store, empty before, stays empty.
    EXPECT_FALSE(stored());
}

TEST_F(CacheOptionTest, Option33AnswersAFailureWithARecentStoredAnswer) {
    server_->faults().setForType("get_channel_videos", Fault{Fault::Kind::HtmlPage});
    CacheTools::sharedCacheTools()->storeWithProtocolParams(pageParams(), marker_, 600);
    // At 300 of its 600 seconds the stored answer is still good, so it takes the place of the
    // failed request. After 360 more, at 660, it is too old and the failure itself is delivered as
    // type 3.
    clock_->advance(5 * 60);
    channelPage(33);
    ASSERT_TRUE(recorder_->waitFor(1));
    ASSERT_EQ(recorder_->answers.size(), 1u);
    EXPECT_TRUE(recorder_->answers[0].first.contains("marker"));

    clock_->advance(6 * 60);  // now 11 minutes old
    channelPage(33);
    ASSERT_TRUE(recorder_->waitFor(2));
    ASSERT_EQ(recorder_->failures.size(), 1u);
    EXPECT_EQ(recorder_->failures[0].first["NetworkResultType"], Value(3));
    // The look-up deleted the due file.
    EXPECT_FALSE(platform::FileSystem::exists(
        CacheTools::sharedCacheTools()->protocolCachePathWithFileName(CacheTools::getKeyWithParams(pageParams()))));
}

TEST_F(CacheOptionTest, Option36ReadsFirstThenStoresForTenMinutes) {
    storeStale(marker_);
    channelPage(36);
    ASSERT_EQ(recorder_->answers.size(), 1u);  // the stored answer first
    EXPECT_TRUE(recorder_->answers[0].first.contains("marker"));
    ASSERT_TRUE(recorder_->waitFor(2));
    ASSERT_TRUE(stored());
    EXPECT_FALSE(stored()->contains("marker"));
    // One second past the ten minutes. The channel page's own expiry is a day, so a miss here
    // shows that the option sets the shorter time.
    clock_->advance(601);
    EXPECT_FALSE(CacheTools::sharedCacheTools()->getResultFromProtocolPramas(
        recorder_->answers.back().second.get("Protocol_Params").dictionary(), 600));
}

TEST_F(CacheOptionTest, Option34AnswersFromARecentStoreWithoutARequest) {
    CacheTools::sharedCacheTools()->storeWithProtocolParams(pageParams(), marker_, 600);
    clock_->advance(5 * 60);
    // The entry is 300 seconds old with 600 allowed, so it answers alone; the log confirms that no
    // request was sent.
    channelPage(34);
    ASSERT_EQ(recorder_->answers.size(), 1u);
    EXPECT_TRUE(recorder_->answers[0].first.contains("marker"));
    ASSERT_TRUE(recorder_->settle(*client_));
    EXPECT_EQ(requestsOf("get_channel_videos"), 0u);
}

TEST_F(CacheOptionTest, WithoutAStorePartTheTypesOwnFlagDecides) {
    const Dictionary channels{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}};
    const Dictionary startPicture{{"type", "get_start_pic"}, {"product_type", "Davuroviz_ovivuv"}};
    client_->getChannelsWithUserInfo(named("channels"), 0);
    client_->getStartPicWithUserInfo(named("start"), 1);
    // Neither option says whether to store, and the two types differ: the channels are kept, the
    // start picture is not.
    ASSERT_TRUE(recorder_->waitFor(2));
    auto cache = CacheTools::sharedCacheTools();
    EXPECT_TRUE(cache->getResultFromProtocolPramas(channels));
    EXPECT_FALSE(cache->getResultFromProtocolPramas(startPicture));

    // A bare 8 is a read part: the stored answer first, then the request; stored by the flag.
    cache->storeWithProtocolParams(channels, marker_, 3600);
    client_->getChannelsWithUserInfo(named("channels"), 8);
    ASSERT_EQ(recorder_->answers.size(), 3u);
    EXPECT_TRUE(recorder_->answers[2].first.contains("marker"));
    // The count includes the two first answers: the third came from the store, the fourth comes
    // from the network and overwrites the marked entry.
    ASSERT_TRUE(recorder_->waitFor(4));
    EXPECT_FALSE(cache->getResultFromProtocolPramas(channels)->contains("marker"));
}

TEST_F(CacheOptionTest, ErrorAnswersAreDeliveredButNotStored) {
    server_->faults().setForType("get_channel_videos", Fault{Fault::Kind::ErrorCode});
    channelPage(9);
    ASSERT_TRUE(recorder_->waitFor(1));
    // Either road is accepted, as the point is that one outcome arrives and that option 9, which
    // otherwise stores, leaves the error answer out of the cache.
    ASSERT_EQ(recorder_->answers.size() + recorder_->failures.size(), 1u);
    EXPECT_FALSE(stored());
}

}  // namespace
}  // namespace tavo
