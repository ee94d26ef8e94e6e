#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellLaunchWorld.h"
#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/playback/PlayerContainer.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "app/shell/GuideViewController.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "platform/services/Analytics.h"
#include "server/Fault.h"
#include "server/Site.h"
#include "tests/app/services/ApiRecorder.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using Videos = PlayListManager::Videos;

// The launched app on its main screen, with the stand-in server's feed at hand.
class PlayDispatchTest : public ShellLaunchTest {
protected:
    // The order matters: reachability has to be 0 before `launch()` and back at 2 before a test
    // body runs, because without a network every dispatch ends in a toast. The toast sink goes in
    // last, so `toasts_` starts without whatever was shown during the launch.
    void SetUp() override {
        ShellLaunchTest::SetUp();
        GuideViewController::markAsShow();
        setReachability(0);  // the main screen comes at once, without the launch picture
        launch();
        ASSERT_TRUE(mainScreen());
        setReachability(2);
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); });
    }
    // The sink's lambda holds `this`, so it is removed before the fixture is destroyed; a later
    // toast would otherwise write into a vector that no longer exists.
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        ShellLaunchTest::TearDown();
    }

    // The items of a list answer of the stand-in server.
    template <typename Ask>
    Videos fetch(Ask ask) {
        // `ask` is handed the shared client and a user-info dictionary and makes one request. The
        // recorder has to be the delegate before that, or the answer would not reach it.
        auto recorder = std::make_shared<ApiRecorder>();
        auto client = ProtocolTools::sharedProtocolTools();
        client->setDelegate(recorder);
        ask(*client, Dictionary{{"protocol", "items"}});
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns a list. A missing answer is therefore recorded as a failure and yields an empty
        // list, which `first` then reports as well.
        EXPECT_TRUE(recorder->waitFor(1));
        if (recorder->answers.empty()) return {};
        const Value& data = recorder->answers[0].first.get("data");
        Videos items;
        // Decides by the first element alone: an array whose first entry has a dictionary under
        // "value" is read as sections, anything else is decoded whole. The checks run left to
        // right, so an empty array or a non-dictionary entry is never indexed into.
        if (data.isArray() && !data.array().empty() && data.array()[0].isDictionary() &&
            data.array()[0]["value"].isDictionary()) {
            for (const Value& section : data.array()) {  // the feed: sections of items
                // A section that cannot be decoded adds no items and does not stop the others;
                // their order in the answer is kept.
                auto videos = Video::videosWithDictionary(section["data"]).value_or(Videos{});
                items.insert(items.end(), videos.begin(), videos.end());
            }
        } else {
            items = Video::videosWithDictionary(data).value_or(Videos{});
        }
        return items;
    }
    Videos feed() {
        return fetch(
            [](ProtocolTools& client, const Dictionary& info) { client.getRecommendVideosWithUserInfo(info, 1); });
    }
    template <typename Test>
    std::shared_ptr<Video> first(const Videos& items, Test test) {
        // Returns the earliest match in list order. Without one it records a non-fatal failure and
        // returns null, so callers must ASSERT the result before using it.
        for (const auto& item : items)
            if (test(*item)) return item;
        ADD_FAILURE() << "no such item on the stand-in server";
        return nullptr;
    }

    std::shared_ptr<platform::NavigationController> navigation() const { return delegate_->rootNavigationController(); }
    std::shared_ptr<platform::ViewController> topScreen() const { return navigation()->topViewController(); }
    // A screen presented over the main screen, to open items from.
    std::shared_ptr<platform::ViewController> presentAnotherScreen() {
        auto other = platform::make<VQBaseViewController>();
        // The screen is registered twice, on the delegate's stack and as the presented controller.
        // Undoing it takes both steps too, `dismissViewController` and `popViewController`, as the
        // looping tests do at the end of a round.
        delegate_->stack()->pushViewController(other);
        navigation()->presentViewController(other, false);
        return other;
    }
    // Searches the whole recorded event list by name, so it tells that the event happened, not
    // when or how many times.
    bool reported(const std::string& event) const {
        for (const auto& e : platform::Analytics::sharedInstance()->events())
            if (e.name == event) return true;
        return false;
    }

    // Texts in the order they were shown. The tests compare the whole vector, so one toast too
    // many fails as surely as a missing one; clear it before the calls under test.
    std::vector<std::string> toasts_;
};

void expectPlayList(int kind, int index, int total, const std::shared_ptr<Video>& start) {
    auto list = PlayListManager::sharedInstance();
    EXPECT_EQ(list->videoType(), kind);
    EXPECT_EQ(list->playingItemIndex(), index);
    EXPECT_EQ(list->totalcount(), total);
    // Compares pointers: the manager must hold the very object that was dispatched, not an equal
    // copy.
    EXPECT_EQ(list->startVideo(), start);
}

TEST_F(PlayDispatchTest, ATopicOfTheFeedOpensTheTopicScreen) {
    auto topic = first(feed(), [](const Video& v) { return v.vtype() == "4" && v.sub_type() == "10"; });
    ASSERT_TRUE(topic);
    delegate_->playVideo(topic);
    auto screen = std::dynamic_pointer_cast<VQTopicNewDetailViewController>(topScreen());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->topicItem());
    EXPECT_EQ(screen->topicItem()->topic_id(), topic->sub_content()["topic_id"].text());
    // The shared link and the description come with the feed's record.
    EXPECT_TRUE(screen->topicItem()->Web_url() && !screen->topicItem()->Web_url()->empty());
    EXPECT_TRUE(screen->topicItem()->Description() && !screen->topicItem()->Description()->empty());
    EXPECT_EQ(screen->topicDetailType(), 1);
    EXPECT_TRUE(reported("focusToTopicDetailView"));
    EXPECT_EQ(platform::Application::shared().statusBarStyle(), platform::StatusBarStyle::BlackOpaque);
    EXPECT_FALSE(platform::Application::shared().isStatusBarHidden());
    EXPECT_EQ(PlayListManager::sharedInstance()->startVideo(), nullptr);  // a topic sets up no play list
}

TEST_F(PlayDispatchTest, AnAlbumOfTheFeedPlaysAsAnAlbumListOfItsEpisodeCount) {
    auto album = first(feed(), [](const Video& v) { return v.vtype() == "4" && v.sub_type() == "20"; });
    ASSERT_TRUE(album);
    const int episodes = static_cast<int>(album->sub_content()["num"].integerValue());
    // A count above 0 keeps this case apart from the next test, where a missing count also gives a
    // total of 0.
    ASSERT_GT(episodes, 0);
    delegate_->playVideo(album);
    auto page = std::dynamic_pointer_cast<VideoDetailViewController>(topScreen());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->control());
    EXPECT_TRUE(page->isPush());
    expectPlayList(10, 0, episodes, album);
    // The list holds just the album record while the total is its episode count: with "num" at 12
    // that would be one entry, index 0, total 12.
    EXPECT_EQ(PlayListManager::sharedInstance()->playList(), Videos{album});
    EXPECT_TRUE(reported("albumClick"));
}

TEST_F(PlayDispatchTest, AnAlbumWithoutACountPlaysWithTotalZero) {
    // "sub_content" is there but has no "num". That is still enough for the video page; an album
    // with no "sub_content" at all goes to the browser or the error toast instead.
    auto album =
        Video::videoWithDictionary({{"vtype", "4"}, {"sub_type", "20"}, {"sub_content", Dictionary{{"aid", "301"}}}});
    delegate_->playVideo(album);
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoDetailViewController>(topScreen()));
    expectPlayList(10, 0, 0, album);
}

TEST_F(PlayDispatchTest, AVideoOfTheFeedOpenedAloneIsASingleList) {
    // Items with "m_copyright" of "n" are left out because they open in the browser even when they
    // have a video id.
    auto video = first(feed(), [](const Video& v) { return v.flvid() && v.vtype() == "0" && v.m_copyright() != "n"; });
    ASSERT_TRUE(video);
    delegate_->playVideo(video);
    auto page = std::dynamic_pointer_cast<VideoDetailViewController>(topScreen());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isPush());
    expectPlayList(0, -1, 0, video);
}

TEST_F(PlayDispatchTest, AVideoWithoutAKindPlaysAsKindZero) {
    auto video = Video::videoWithDictionary({{"flvid", "100199"}});
    // Leaves a different kind in the shared manager first, so that the 0 expected below proves
    // `playVideo` sets the kind instead of keeping the previous one.
    PlayListManager::sharedInstance()->setVideoType(6);
    delegate_->playVideo(video);
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoDetailViewController>(topScreen()));
    expectPlayList(0, -1, 0, video);
}

TEST_F(PlayDispatchTest, AVideoIsPushedOnTheRootNavigationEvenWhenAnotherScreenWasGiven) {
    auto video = Video::videoWithDictionary({{"flvid", "100199"}, {"vtype", "0"}});
    Videos list{Video::videoWithDictionary({{"flvid", "a"}}), Video::videoWithDictionary({{"flvid", "b"}}),
                Video::videoWithDictionary({{"flvid", "c"}})};
    auto other = presentAnotherScreen();
    // The explicit arguments win over the item: index 2, total 30 and kind 6 are stored, although
    // "vtype" is "0" and the list has three entries. The start video need not be in the list
    // either.
    delegate_->playVideo(video, other, 2, list, 30, 6);
    EXPECT_EQ(other->presentedViewController(), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoDetailViewController>(topScreen()));
    expectPlayList(6, 2, 30, video);
    EXPECT_EQ(PlayListManager::sharedInstance()->playList(), list);
    EXPECT_EQ(delegate_->stack()->controllerStack().size(), 1u);  // only the other screen
}

struct WebOnlyCase {
    const char* name;
    Dictionary item;
};

TEST_F(PlayDispatchTest, AnItemOnlyTheWebCanShowOpensTheBrowserOnTheStackThenPresented) {
    const WebOnlyCase cases[] = {
        {"no video id", {{"title", "网页"}, {"web_url", "http://example.test/a.html"}}},
        {"web-only copyright", {{"flvid", "100199"}, {"m_copyright", "n"}, {"web_url", "http://example.test/b.html"}}},
        {"topic without content",
         {{"flvid", "100199"}, {"vtype", "4"}, {"sub_type", "10"}, {"web_url", "http://example.test/c.html"}}},
        {"album without content", {{"vtype", "4"}, {"sub_type", "20"}, {"web_url", "http://example.test/d.html"}}},
        {"special item of another kind",
         {{"flvid", "100199"},
          {"vtype", "4"},
          {"sub_type", "30"},
          {"sub_content", Dictionary{{"aid", "301"}}},
          {"web_url", "http://example.test/e.html"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Video::videoWithDictionary(c.item);
        auto other = presentAnotherScreen();
        delegate_->playVideo(item, other);
        auto browser = std::dynamic_pointer_cast<VQWebViewViewController>(other->presentedViewController());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->type(), 2);
        EXPECT_EQ(browser->url(), item->web_url());
        // The browser has to be in both places, presented by `other` and on top of the delegate's
        // stack.
        EXPECT_EQ(delegate_->stack()->topViewController(), browser);
        EXPECT_EQ(PlayListManager::sharedInstance()->startVideo(), nullptr);
        EXPECT_EQ(navigation()->viewControllers().size(), 1u);  // nothing pushed

        browser->exit();  // leaves the stack and is dismissed
        driver_->advance(1);
        EXPECT_EQ(delegate_->stack()->topViewController(), other);
        EXPECT_EQ(other->presentedViewController(), nullptr);
        // Takes down both registrations of `other`, so the next round again starts from the bare
        // main screen.
        other->dismissViewController(false);
        delegate_->stack()->popViewController();
    }
}

TEST_F(PlayDispatchTest, AScreenThatCannotBePresentedDoesNotStayOnTheStack) {
    auto other = presentAnotherScreen();  // the root navigation controller presents it already
    auto webOnly = Video::videoWithDictionary({{"web_url", "http://example.test/a.html"}});
    // Both entry points are tried, since each puts its new screen on the stack and presents it:
    // first the browser, then the video page.
    delegate_->playVideo(webOnly, navigation());
    delegate_->playVideoWithPresent(Video::videoWithDictionary({{"flvid", "100199"}}), navigation());
    EXPECT_EQ(navigation()->presentedViewController(), other);
    // The whole stack is compared, not just its top, so a refused screen left anywhere in it would
    // show.
    EXPECT_EQ(delegate_->stack()->controllerStack(), ViewControllerStack::Screens{other});
}

// A channel answer whose items claim a kind of our own files ("vtype" -1 offline, 5 local
// recording), or one no list knows: the item has no file here, so it plays as a single
// site video, asking the play information, rather than waiting for ever on an empty
// address (or playing what the list held before).
TEST_F(PlayDispatchTest, ASiteItemClaimingALocalKindPlaysAsASiteVideo) {
    // The first three rows fall back to kind 0 with index -1, like a video opened alone. Row "2"
    // is the contrast: that kind is kept and starts at index 0.
    const struct {
        const char* vtype;
        int kind;  // of the play list it plays in
        int index;
    } cases[] = {{"-1", 0, -1}, {"5", 0, -1}, {"-7", 0, -1}, {"2", 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vtype);
        server_->faults().setForType("get_channel_videos", server::Fault::setField("vtype", c.vtype));
        auto items = fetch([](ProtocolTools& client, const Dictionary& info) {
            client.getChannelsVideosWithChannelID(Value("2"), 0, 100, Value(), info, 0);
        });
        // Cleared once the list is fetched, so the altered "vtype" lives on only in the decoded
        // items and the requests made while playing get ordinary answers.
        server_->faults().clear();
        auto video =
            first(items, [&](const Video& v) { return v.flvid() && v.vtype() == c.vtype && v.m_copyright() != "n"; });
        ASSERT_TRUE(video);
        const std::string playInfo = "/mobile/" + *video->flvid() + "/";
        // The request log keeps growing over the rounds and the same video may be picked again, so
        // a new request is recognised by a higher count, not by its mere presence.
        const auto askedBefore = server_->requestLog().entriesForPath(playInfo).size();
        delegate_->playVideo(video);
        auto page = std::dynamic_pointer_cast<VideoDetailViewController>(topScreen());
        ASSERT_TRUE(page);
        expectPlayList(c.kind, c.index, 0, video);
        auto engine = VideoPlayer::sharedInstance();
        auto asked = [&] { return server_->requestLog().entriesForPath(playInfo).size() > askedBefore; };
        // Until the engine asks, or takes the local path, which it does at once.
        ASSERT_TRUE(waitFor([&] { return asked() || engine->isPlayOffline(); }));
        EXPECT_FALSE(engine->isPlayOffline());
        EXPECT_TRUE(asked()) << "the play information is asked for";
        // Leaves the page so that the next round's `topScreen()` cannot be this one.
        page->exit();
        driver_->advance(1);
    }
}

// A server whose lengths are below zero ("totaltime" -2147483648 ms, in the list and in the
// play information): the player shows no time rather than "-35791:-23".
TEST_F(PlayDispatchTest, ALengthBelowZeroFromTheSiteShowsNoTime) {
    // In whole seconds this is -2147483, that is -35791 minutes and -23 seconds, the text quoted
    // above. It is also the lowest 32-bit integer, whose negation does not fit in 32 bits.
    constexpr const char* kBelowZero = "-2147483648";
    server_->faults().setForType("get_channel_videos", server::Fault::setField("totaltime", kBelowZero));
    // Both faults stay in force during playback, because the play information is requested only
    // after `playVideo`.
    server_->faults().setForPath("/mobile/", server::Fault::setField("totaltime", kBelowZero));
    auto items = fetch([](ProtocolTools& client, const Dictionary& info) {
        client.getChannelsVideosWithChannelID(Value("2"), 0, 100, Value(), info, 0);
    });
    auto video = first(items, [](const Video& v) { return v.flvid() && v.vtype() == "0" && v.m_copyright() != "n"; });
    ASSERT_TRUE(video);
    // The record keeps the server's text unchanged, so it is the display that has to cope with the
    // negative length.
    EXPECT_EQ(video->duration(), kBelowZero);
    delegate_->playVideo(video);
    auto page = std::dynamic_pointer_cast<VideoDetailViewController>(topScreen());
    ASSERT_TRUE(page && page->playerContainer());
    auto engine = VideoPlayer::sharedInstance();
    ASSERT_TRUE(waitFor([&] { return engine->state() == VideoPlayer::kPlaying; }));
    driver_->advance(1);
    // Makes sure the negative length is still the playing video's; otherwise the zero time below
    // could come from an ordinary answer or from none.
    ASSERT_EQ(PlayListManager::sharedInstance()->playingVideo()->duration(), kBelowZero) << "the answer's length";
    EXPECT_EQ(page->playerContainer()->totalTimeLabel()->text(), "/00:00");
}

TEST_F(PlayDispatchTest, AWebOnlyVideoOfTheSiteOpensTheBrowser) {
    auto hot = fetch([](ProtocolTools& client, const Dictionary& info) {
        client.getChannelsVideosWithChannelID(Value("2"), 0, 100, Value(), info, 1);
    });
    auto webOnly = first(hot, [](const Video& v) { return v.flvid() && v.m_copyright() == "n"; });
    ASSERT_TRUE(webOnly);
    // No screen is given here, so the root navigation controller itself presents the browser.
    delegate_->playVideo(webOnly);
    auto browser = std::dynamic_pointer_cast<VQWebViewViewController>(navigation()->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->url(), webOnly->web_url());
}

TEST_F(PlayDispatchTest, AnUnreadableTopicOrAlbumShowsTheErrorToastAndOpensNothing) {
    // The content is present but unusable: plain text, a "topic_type" of 3, no "topic_id", and an
    // array in place of a dictionary.
    const Dictionary cases[] = {
        {{"vtype", "4"}, {"sub_type", "10"}, {"sub_content", "401"}},
        {{"vtype", "4"}, {"sub_type", "10"}, {"sub_content", Dictionary{{"topic_id", "401"}, {"topic_type", "3"}}}},
        {{"vtype", "4"}, {"sub_type", "10"}, {"sub_content", Dictionary{{"topic_type", "1"}}}},
        {{"vtype", "4"}, {"sub_type", "20"}, {"sub_content", platform::Array{Value("301")}}},
    };
    for (const auto& fields : cases) {
        toasts_.clear();
        auto item = Video::videoWithDictionary(fields);
        // Guards the premise: with nil content the item would count as one without content and
        // take the web page route, which the browser test covers.
        ASSERT_FALSE(item->sub_content().isNil());
        delegate_->playVideo(item);
        EXPECT_EQ(toasts_, std::vector<std::string>{"出错了，请稍后再试"});
    }
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(navigation()->presentedViewController(), nullptr);
    EXPECT_EQ(PlayListManager::sharedInstance()->startVideo(), nullptr);
}

// An item with neither a video id nor a page once opened the browser on a blank page with
// only a back arrow. Whichever list it comes from (all open their items here), it shows
// the item-error toast and opens nothing: the lists of a server that leaves both fields
// out, and items of every kind whose page is missing or no web page.
TEST_F(PlayDispatchTest, AnItemWithoutAnIdOrAPageShowsTheErrorToastAndOpensNothing) {
    // These must be set before `lists` is built, because its initialisers make the requests.
    server_->faults().setForType("get_recommend_videos", server::Fault::removeField("flvid,web_url"));
    server_->faults().setForType("get_top_recommend", server::Fault::removeField("flvid,web_url"));
    server_->faults().setForType("get_channel_videos", server::Fault::removeField("flvid,web_url"));
    struct Listed {
        const char* list;
        Videos items;
    };
    const Listed lists[] = {
        {"home feed", feed()},
        {"banner",
         fetch([](ProtocolTools& client, const Dictionary& info) { client.getTopRecommendWithUserInfo(info, 1); })},
        {"channel list", fetch([](ProtocolTools& client, const Dictionary& info) {
             client.getChannelsVideosWithChannelID(Value("2"), 0, 30, Value(), info, 1);
         })},
    };
    server_->faults().clear();
    Videos items;
    for (const auto& listed : lists) {
        SCOPED_TRACE(listed.list);
        // Topics and albums are skipped since their "sub_content" can open a screen without either
        // field. An item with no "vtype" counts as plain.
        auto plain = first(listed.items, [](const Video& v) { return !v.vtype() || v.vtype() != "4"; });
        ASSERT_TRUE(plain);
        EXPECT_FALSE(plain->flvid());
        EXPECT_FALSE(plain->web_url());
        items.push_back(plain);
    }
    for (const Dictionary& fields : {
             Dictionary{{"title", "没有地址"}, {"web_url", ""}},
             Dictionary{{"title", "不是网页"}, {"web_url", "javascript:alert(1)"}},
             Dictionary{{"title", "本地文件"}, {"web_url", "file:///etc/passwd"}},
             Dictionary{{"flvid", "100199"}, {"m_copyright", "n"}},
             Dictionary{{"vtype", "4"}, {"sub_type", "20"}},
             Dictionary{{"flvid", "100199"}, {"vtype", "4"}, {"sub_type", "10"}, {"web_url", "http://"}},
         })
        items.push_back(Video::videoWithDictionary(fields));
    for (const auto& item : items) {
        SCOPED_TRACE(item->title().value_or(item->web_url().value_or("")));
        toasts_.clear();
        auto other = presentAnotherScreen();
        delegate_->playVideo(item, other);
        delegate_->playVideoWithPresent(item, other);
        // One toast from each of the two calls above.
        EXPECT_EQ(toasts_, std::vector<std::string>(2, "出错了，请稍后再试"));
        EXPECT_EQ(other->presentedViewController(), nullptr);
        EXPECT_EQ(delegate_->stack()->topViewController(), other);
        EXPECT_EQ(navigation()->viewControllers().size(), 1u);
        EXPECT_EQ(PlayListManager::sharedInstance()->startVideo(), nullptr);
        other->dismissViewController(false);
        delegate_->stack()->popViewController();
    }
}

TEST_F(PlayDispatchTest, WithoutANetworkNothingOpens) {
    setReachability(0);
    toasts_.clear();  // the download queue's own word on the lost network
    auto video = Video::videoWithDictionary({{"flvid", "100199"}, {"vtype", "0"}});
    auto webOnly = Video::videoWithDictionary({{"web_url", "http://example.test/a.html"}});
    delegate_->playVideo(video);
    delegate_->playVideo(webOnly);
    // The network is checked ahead of the kind of item and the way of opening, so all three calls
    // give the same toast.
    delegate_->playVideoWithPresent(video, navigation());
    EXPECT_EQ(toasts_, std::vector<std::string>(3, "网络连接失败，请检查网络"));
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(navigation()->presentedViewController(), nullptr);
    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
    EXPECT_EQ(PlayListManager::sharedInstance()->startVideo(), nullptr);
}

TEST_F(PlayDispatchTest, TheModalVariantPresentsTheVideoPageFromTheGivenScreen) {
    auto video = Video::videoWithDictionary({{"flvid", "100199"}, {"vtype", "1"}});
    auto other = presentAnotherScreen();
    delegate_->playVideoWithPresent(video, other);
    auto page = std::dynamic_pointer_cast<VideoDetailViewController>(other->presentedViewController());
    ASSERT_TRUE(page);
    // A page that was presented must know it was not pushed, as `exit()` has to dismiss it here,
    // while the pushed page in the last test is popped.
    EXPECT_FALSE(page->isPush());
    EXPECT_TRUE(page->control());
    EXPECT_EQ(delegate_->stack()->topViewController(), page);
    // Kind 1 comes from the item's "vtype", as no kind was passed.
    expectPlayList(1, -1, 0, video);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);

    page->exit();
    driver_->advance(1);
    EXPECT_EQ(other->presentedViewController(), nullptr);
    EXPECT_EQ(delegate_->stack()->topViewController(), other);

    // It knows no topic: a topic item is only a web page there.
    auto topic = Video::videoWithDictionary({{"vtype", "4"},
                                             {"sub_type", "10"},
                                             {"sub_content", Dictionary{{"topic_id", "401"}, {"topic_type", "1"}}},
                                             {"web_url", "http://example.test/t.html"}});
    // The topic has its id and type, so it is not missing content that sends it to the browser but
    // the modal call itself.
    delegate_->playVideoWithPresent(topic, other, 0, std::nullopt, 0, 0);
    auto browser = std::dynamic_pointer_cast<VQWebViewViewController>(other->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->url(), "http://example.test/t.html");
}

TEST_F(PlayDispatchTest, ThePushedScreensGoBackByPopping) {
    delegate_->playVideo(Video::videoWithDictionary({{"flvid", "100199"}}));
    // Lets the push settle before visibility is checked and the screenshot is taken.
    driver_->advance(1);
    ASSERT_EQ(navigation()->viewControllers().size(), 2u);
    auto page = std::dynamic_pointer_cast<VideoDetailViewController>(topScreen());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(driver_->screenshot(shotPath("video-page.png")));
    // Here `exit()` must pop: the count goes from 2, main screen and page, back to 1.
    page->exit();
    driver_->advance(1);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace tavo::testing
