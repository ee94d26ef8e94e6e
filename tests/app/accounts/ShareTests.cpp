#include <gtest/gtest.h>

#include <cairo.h>

#include <random>

#include "BridgeTestWorld.h"
#include "app/accounts/MoxtSSOShareManager.h"
#include "app/accounts/ShareMessages.h"
#include "app/records/VQTopicItem.h"
#include "app/services/CacheTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "platform/graphics/Image.h"
#include "tests/support/TransfersSettled.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::OutsideServiceStandIn;
using platform::Value;

std::shared_ptr<Video> video(const Dictionary& fields) { return Video::videoWithDictionary(fields); }

// The id, type and description are the same for every topic, and only the three arguments vary.
// Passing std::nullopt stands for a field the topic lacks, which is how the fallback test below
// reaches the defaults.
std::shared_ptr<VQTopicItem> topic(MaybeText title, MaybeText webUrl, MaybeText img) {
    auto item = std::make_shared<VQTopicItem>();
    item->setTopic_id("77");
    item->setTopic_type("1");
    item->setTitle(std::move(title));
    item->setWeb_url(std::move(webUrl));
    item->setImg(std::move(img));
    item->setDescription("大家一起来");
    return item;
}

// It has img and bimg but no mimg, so the picture chosen for a share is img.jpg. Tests that put a
// picture in the cache store it under that address and depend on this choice.
const Dictionary kVideo{{"title", "好看的视频"},
                        {"web_url", "http://tavo.test/u1/v_1.html"},
                        {"img", "http://pic.test/img.jpg"},
                        {"bimg", "http://pic.test/bimg.jpg"}};

// Makes a picture that JPEG can hardly shrink, for the thumbnail size limit. The fixed seed gives
// the same pixels on each run, so the encoded size does not drift between runs.
std::shared_ptr<platform::Image> noisePicture(int side) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    std::mt19937 random(7);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    // The loop runs over stride times side, not width times four, because cairo may pad its rows.
    // For side 300 the pixels alone take 300 * 4 * 300 = 360000 bytes.
    for (int i = 0; i < cairo_image_surface_get_stride(surface) * side; ++i)
        pixels[i] = static_cast<unsigned char>(random());
    // In ARGB32 on a little-endian machine the alpha is the fourth byte of a pixel, so bytes 3, 7,
    // 11 and so on are set to opaque. Cairo's colours are premultiplied, and with full alpha any
    // random colour value is valid.
    for (int i = 3; i < cairo_image_surface_get_stride(surface) * side; i += 4) pixels[i] = 0xFF;
    // Cairo has to be told that the pixels were written directly, past its own drawing calls.
    cairo_surface_mark_dirty(surface);
    auto image = platform::Image::fromSurface(surface, 1);
    // Gives up this function's own reference to the surface, which cairo_image_surface_create
    // handed to the caller.
    cairo_surface_destroy(surface);
    return image;
}

// --- the share parameter dictionary

TEST(ShareParamsTest, VideoAndTopicDictionaries) {
    struct Row {
        const char* name;
        Dictionary params;
        Dictionary expected;
    };
    // The picture is looked up in the order mimg, img, bimg: with all three present "m" wins, and
    // with bimg alone "b" is used. A missing title leaves out both pretitle and title but keeps
    // the keys that follow. For a topic the two differ: pretitle holds the whole sentence around
    // the name, title the bare name.
    const std::vector<Row> rows{
        {"a video shares its medium picture first",
         ThirdSDKManager::getShareParamsWithVideo(
             *video(Dictionary{{"title", "t"}, {"web_url", "w"}, {"mimg", "m"}, {"img", "i"}, {"bimg", "b"}})),
         Dictionary{{"pretitle", "t"},
                    {"title", "t"},
                    {"introduce", ""},
                    {"web_url", "w"},
                    {"image_url", "m"},
                    {"type", "video"}}},
        {"a video with neither mimg nor img shares bimg",
         ThirdSDKManager::getShareParamsWithVideo(*video(Dictionary{{"title", "t"}, {"web_url", "w"}, {"bimg", "b"}})),
         Dictionary{{"pretitle", "t"},
                    {"title", "t"},
                    {"introduce", ""},
                    {"web_url", "w"},
                    {"image_url", "b"},
                    {"type", "video"}}},
        {"a video without a title keeps the values after it",
         ThirdSDKManager::getShareParamsWithVideo(*video(Dictionary{{"web_url", "w"}, {"img", "i"}})),
         Dictionary{{"introduce", ""}, {"web_url", "w"}, {"image_url", "i"}, {"type", "video"}}},
        {"a topic", ThirdSDKManager::getShareParamsWithTopicItem(*topic("跑步", "http://t/77", "http://pic/t.jpg")),
         Dictionary{{"pretitle", "我正在参与#跑步#话题"},
                    {"title", "跑步"},
                    {"introduce", ""},
                    {"web_url", "http://t/77"},
                    {"image_url", "http://pic/t.jpg"},
                    {"type", "topic"}}},
    };
    // Whole dictionaries are compared, so an extra key fails a row just as a missing one does.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.params, row.expected);
    }
}

// Adds two helpers to the bridge fixture: one picks a single service's messages out of the shared
// outbox, the other signs in and then forgets the sign-in's events.
class ShareTest : public testing::BridgeTest {
protected:
    // Keeps the order of sending, so index 0 is the first message this service got in the test.
    std::vector<Dictionary> outbox(const std::string& service) const {
        std::vector<Dictionary> lines;
        for (const Dictionary& line : OutsideServiceStandIn::outbox())
            if (line.get("service") == Value(service)) lines.push_back(line);
        return lines;
    }
    // Lets a QQ or microblog sign-in run so that its session is there.
    void signInWith(void (ThirdSDKManager::*login)()) {
        (bridge().get()->*login)();
        // A sign-in is expected to report two events. They are cleared afterwards so that the
        // test's next waitForEvents counts from zero. A failed ASSERT here leaves only this
        // helper, and the test itself runs on.
        ASSERT_TRUE(waitForEvents(2));
        recorder_->events.clear();
    }
};

// The site's home page replaces a missing topic address, and the stored default picture replaces a
// missing image. The last check shows that a video with no picture field falls back to the same
// setting.
TEST_F(ShareTest, ATopicWithoutAnAddressSharesTheSiteHomeAndTheDefaultPicture) {
    StorageTools::saveValueWithKey(keys::kShareDefaultImageSetting, Value("http://pic.test/default.jpg"));
    const Dictionary params = ThirdSDKManager::getShareParamsWithTopicItem(*topic("跑步", std::nullopt, std::nullopt));
    EXPECT_EQ(params.get("web_url"), Value(platform::Config::shared().text("site.homePage")));
    EXPECT_EQ(params.get("image_url"), Value("http://pic.test/default.jpg"));
    EXPECT_EQ(ThirdSDKManager::getShareParamsWithVideo(*video(Dictionary{{"title", "t"}})).get("image_url"),
              Value("http://pic.test/default.jpg"));
}

// --- QQ

TEST_F(ShareTest, QQAnswersMapToSuccessCancelAndFailure) {
    // Answer 0 is success and -4 is reported as -1, the cancel code. Everything else ends as -2,
    // including "x", which is not a number at all.
    const std::vector<std::pair<std::string, std::string>> rows{
        {"0", "qqShareSuccess"}, {"-4", "qqShareFailed:-1"}, {"-1", "qqShareFailed:-2"}, {"x", "qqShareFailed:-2"}};
    for (const auto& [result, event] : rows) {
        SCOPED_TRACE(result);
        // Without this clear, waitForEvents(1) would be satisfied by the previous row's event.
        recorder_->events.clear();
        setShareResult("qq", result);
        bridge()->qqShareVideo(*video(kVideo));
        ASSERT_TRUE(waitForEvents(1));
        EXPECT_EQ(events(), std::vector<std::string>{event});
        // Despite its name, isLogin tells which kind of action the bridge is busy with: kSharing
        // here, kFollowing in the follow tests.
        EXPECT_EQ(bridge()->isLogin(), ThirdSDKManager::kSharing);
    }
    auto sent = outbox("qq");
    // Refused and cancelled shares are in the outbox too, one message per row. An entry therefore
    // shows that the message was handed over, not that the share succeeded.
    ASSERT_EQ(sent.size(), rows.size());
    EXPECT_EQ(sent[0].get("kind"), Value("video"));
    EXPECT_EQ(sent[0].get("url"), Value("http://tavo.test/u1/v_1.html"));
    EXPECT_EQ(sent[0].get("title"), Value("好看的视频"));
    EXPECT_EQ(sent[0].get("previewImageUrl"), Value("http://pic.test/img.jpg"));
    EXPECT_EQ(sent[0].get("description"), Value("好看的视频 \n 马上体验 " + ShareMessages::appDownloadLink()));
}

TEST_F(ShareTest, QQTopicIsANewsItem) {
    bridge()->qqshareTopicItem(*topic("跑步", "http://t/77", "http://pic/t.jpg"));
    ASSERT_TRUE(waitForEvents(1));
    ASSERT_EQ(outbox("qq").size(), 1u);
    EXPECT_EQ(outbox("qq")[0].get("kind"), Value("news"));
}

// The event is checked without a wait, because the failure is reported before qqShareVideo
// returns.
TEST_F(ShareTest, QQNotInstalledIsAFailureAndNothingIsSent) {
    setInstalled("qq", false);
    bridge()->qqShareVideo(*video(kVideo));
    EXPECT_EQ(events(), std::vector<std::string>{"qqShareFailed:-2"});
    EXPECT_TRUE(outbox("qq").empty());
}

// A missing title or a missing address ends the share silently, with no failure event either.
TEST_F(ShareTest, QQWithoutTitleOrAddressSendsNothing) {
    bridge()->qqShareVideo(*video(Dictionary{{"web_url", "w"}}));
    bridge()->qqShareVideo(*video(Dictionary{{"title", "t"}}));
    // There is no event to wait for, so pending transfers are given time to finish. Only then does
    // an empty list show that nothing was sent.
    tavo::testing::settleTransfers();
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(outbox("qq").empty());
}

// This way goes over HTTP with the signed-in session rather than through the QQ app. The test
// walks through three states: no session gives -5, a session gives success, and a refusal by the
// server gives -2.
TEST_F(ShareTest, QQZoneSharesThroughQQsServer) {
    bridge()->qqWebShare(ThirdSDKManager::getShareParamsWithVideo(*video(kVideo)));
    // No QQ session yet: the share cannot start.
    EXPECT_EQ(events(), std::vector<std::string>{"qqShareFailed:-5"});
    recorder_->events.clear();

    signInWith(&ThirdSDKManager::qqLogin);
    bridge()->qqWebShare(ThirdSDKManager::getShareParamsWithVideo(*video(kVideo)));
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events(), std::vector<std::string>{"qqShareSuccess"});
    auto shares = server_->requestLog().entriesForPath("/share/add_share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].query.get("summary"), Value("好看的视频"));
    EXPECT_EQ(shares[0].query.get("type"), Value("4"));

    // The refusal comes with HTTP status 200, so the failure has to be read from the non-zero ret
    // in the body. A check of the status alone would report success.
    server_->site().outside().failNext("/share/add_share", Dictionary{{"ret", 100030}, {"msg", "no"}}, 200);
    bridge()->qqWebShare(ThirdSDKManager::getShareParamsWithVideo(*video(kVideo)));
    // Two events, because the success from the share above was not cleared.
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events().back(), "qqShareFailed:-2");
}

// --- the chat app

TEST_F(ShareTest, ChatAnswersMapToSuccessCancelAndFailure) {
    // Answer -2 means cancel here and becomes -1, where QQ uses -4 for the same outcome. Other
    // non-zero answers and unreadable ones become -2.
    const std::vector<std::pair<std::string, std::string>> rows{{"0", "weixinShareSuccess"},
                                                                {"-2", "weixinShareFailed:-1"},
                                                                {"-3", "weixinShareFailed:-2"},
                                                                {"garbled", "weixinShareFailed:-2"}};
    for (const auto& [result, event] : rows) {
        SCOPED_TRACE(result);
        recorder_->events.clear();
        setShareResult("wechat", result);
        bridge()->weixinShareVideoToFriends(*video(kVideo));
        ASSERT_TRUE(waitForEvents(1));
        EXPECT_EQ(events(), std::vector<std::string>{event});
    }
    auto sent = outbox("wechat");
    ASSERT_EQ(sent.size(), rows.size());
    // The share to friends carries scene 1, while weixinShareTopic in the next test carries scene
    // 0.
    EXPECT_EQ(sent[0].get("scene"), Value(1));
    EXPECT_EQ(sent[0].get("textOnly"), Value(false));
    EXPECT_EQ(sent[0].get("title"), Value("好看的视频"));
    EXPECT_EQ(sent[0].get("description"), Value("来自Tavo视频客户端"));
    EXPECT_EQ(sent[0].get("videoUrl"), Value("http://tavo.test/u1/v_1.html"));
    // No picture was put in the cache by this test, and the message still has to carry a
    // thumbnail.
    EXPECT_GT(sent[0].get("thumbnailBytes").integerValue(), 0);
}

// A topic is described by the configured topic host, where a video gets a fixed sentence. The
// title is the dictionary's pretitle, not the bare topic name.
TEST_F(ShareTest, ChatTopicNamesTheTopicAndItsHost) {
    bridge()->weixinShareTopic(*topic("跑步", "http://t/77", "http://pic/t.jpg"));
    ASSERT_TRUE(waitForEvents(1));
    auto sent = outbox("wechat");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("scene"), Value(0));
    EXPECT_EQ(sent[0].get("title"), Value("我正在参与#跑步#话题"));
    EXPECT_EQ(sent[0].get("description"), Value(platform::Config::shared().text("site.topicHost")));
}

// A missing chat app has its own code, -6, unlike QQ, where it shares -2 with other failures.
TEST_F(ShareTest, ChatNotInstalledSendsNothing) {
    setInstalled("wechat", false);
    bridge()->weixinShareVideo(*video(kVideo));
    EXPECT_EQ(events(), std::vector<std::string>{"weixinShareFailed:-6"});
    EXPECT_TRUE(outbox("wechat").empty());
}

// --- the microblog

TEST_F(ShareTest, MicroblogAppAnswersMapToTheirCodes) {
    // The microblog's answers are renumbered rather than passed on: -2 becomes -4, -3 becomes -5
    // and -4 becomes -6. The code -2 that listeners see stands for a general failure such as
    // answer -8, so the two sets of numbers must not be mixed up.
    const std::vector<std::pair<std::string, std::string>> rows{
        {"0", "sinaWeiboShareSuccess"},    {"-1", "sinaWeiboShareFailed:-1"}, {"-2", "sinaWeiboShareFailed:-4"},
        {"-3", "sinaWeiboShareFailed:-5"}, {"-4", "sinaWeiboShareFailed:-6"}, {"-8", "sinaWeiboShareFailed:-2"}};
    for (const auto& [result, event] : rows) {
        SCOPED_TRACE(result);
        recorder_->events.clear();
        setShareResult("weibo", result);
        bridge()->sinaWeiboShareVideo(*video(kVideo));
        ASSERT_TRUE(waitForEvents(1));
        EXPECT_EQ(events(), std::vector<std::string>{event});
    }
    // Unsupported and unknown answers tell nothing.
    for (const char* quiet : {"-99", "-100"}) {
        recorder_->events.clear();
        setShareResult("weibo", quiet);
        // With no event to wait for, the test waits for the hand-off instead. The list keeps the
        // earlier rows' entries, so its size is taken before the share and one more is awaited.
        const std::size_t handed = handOff_->handled.size();
        bridge()->sinaWeiboShareVideo(*video(kVideo));
        ASSERT_TRUE(waitForHandOffs(handed + 1));
        EXPECT_TRUE(events().empty());
    }
    auto sent = outbox("weibo");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].get("text"),
              Value("好看的视频 http://tavo.test/u1/v_1.html 下载App：" + ShareMessages::appDownloadLink()));
    EXPECT_GT(sent[0].get("imageBytes").integerValue(), 0);
}

// The picture is stored under kVideo's img address, the one getShareParamsWithVideo selects. A
// decoded width of 40 shows that the message carries this cached picture and not a replacement.
TEST_F(ShareTest, MicroblogMessageUsesTheCachedPicture) {
    auto picture = platform::Image::filled({40, 30}, 1, platform::Color{0.2, 0.4, 0.6, 1});
    CacheTools::sharedCacheTools()->storeImage(picture, "http://pic.test/img.jpg", false);
    auto message = bridge()->messageToShare(ThirdSDKManager::getShareParamsWithVideo(*video(kVideo)));
    auto decoded = platform::Image::decode(message.imageData);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 40);
}

// Without the app a share takes two calls. sinaWeiboShare only makes sure of an authorisation and
// reports it, and sinaWeiboWebShare then posts the text. The events are never cleared, so the
// expected counts run on through the whole test.
TEST_F(ShareTest, MicroblogWithoutItsAppAuthorisesOnTheWebThenPosts) {
    setInstalled("weibo", false);
    const Dictionary params = ThirdSDKManager::getShareParamsWithVideo(*video(kVideo));
    bridge()->sinaWeiboShare(params);
    EXPECT_EQ(events(), std::vector<std::string>{"sinaWeiboAuthWithWeb"});
    agreeOnWebPage();
    ASSERT_TRUE(waitForEvents(2));
    // The suffix tells whether the user cancelled: NO after agreeing, YES in the cancel test
    // below.
    EXPECT_EQ(events().back(), "sinaWeiboAuthWithWebFinish:NO");

    // With a valid authorisation the share goes on at once.
    bridge()->sinaWeiboShare(params);
    // This is the third event and reads the same as the second. The wait for four events further
    // down is what counts it.
    EXPECT_EQ(events().back(), "sinaWeiboAuthWithWebFinish:NO");

    // The text panel hands the edited text over.
    Dictionary edited = params;
    // The posted text starts with pretitle, so this is the key the text panel has to change. The
    // title key plays no part in the expected status.
    edited.set("pretitle", "我的话");
    bridge()->sinaWeiboWebShare(edited);
    ASSERT_TRUE(waitForEvents(4));
    EXPECT_EQ(events().back(), "sinaWeiboShareSuccess");
    const std::string expected = "我的话 http://tavo.test/u1/v_1.html 下载App：" + ShareMessages::appDownloadLink();
    EXPECT_EQ(server_->site().outside().postedStatuses(), std::vector<std::string>{expected});

    // The same text again is refused as a repeat: that is no success.
    bridge()->sinaWeiboWebShare(edited);
    ASSERT_TRUE(waitForEvents(5));
    EXPECT_EQ(events().back(), "sinaWeiboShareFailed:-2");

    // Only 20016 has a code of its own, -3. The other two fall under the general -2.
    const std::vector<std::pair<int, std::string>> errors{
        {20016, "sinaWeiboShareFailed:-3"}, {20017, "sinaWeiboShareFailed:-2"}, {21332, "sinaWeiboShareFailed:-2"}};
    for (const auto& [code, event] : errors) {
        SCOPED_TRACE(code);
        // The prepared refusal is for the next request only, so it is set anew for each row.
        server_->site().outside().failNext("/2/statuses/upload_url_text.json",
                                           Dictionary{{"error", "refused"}, {"error_code", code}});
        const std::size_t before = events().size();
        bridge()->sinaWeiboWebShare(params);
        ASSERT_TRUE(waitForEvents(before + 1));
        EXPECT_EQ(events().back(), event);
    }
}

TEST_F(ShareTest, MicroblogWebAuthorisationCancelled) {
    setInstalled("weibo", false);
    bridge()->sinaWeiboShareVideo(*video(kVideo));
    const auto& opened = platform::UrlOpener::sharedInstance()->openedURLs();
    ASSERT_FALSE(opened.empty());
    // The page's "取消" link.
    platform::Application::shared().openURL(
        "wb" + platform::Config::shared().text("outside.weibo.appKey") + "://response/auth?error=access_denied",
        "browser");
    // A refused authorisation ends after these two events, and no share event follows.
    EXPECT_EQ(events(), (std::vector<std::string>{"sinaWeiboAuthWithWeb", "sinaWeiboAuthWithWebFinish:YES"}));
}

// --- following the site's microblog account

TEST_F(ShareTest, FollowAuthorisesFirstThenFollowsWithoutASecondTap) {
    // One call does both steps: the consent is asked for, and once it is given the follow is sent
    // without another call.
    bridge()->sinaWeiboFocus();
    EXPECT_EQ(bridge()->isLogin(), ThirdSDKManager::kFollowing);
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events(), std::vector<std::string>{"sinaWeiboFocusSuccess"});
    EXPECT_EQ(consentAsked_, std::vector<std::string>{"weibo"});
    EXPECT_EQ(server_->site().outside().followedNames(), std::vector<std::string>{"Tavo网"});

    // Following again: the microblog's own error code.
    bridge()->sinaWeiboFocus();
    ASSERT_TRUE(waitForEvents(2));
    // Follow errors pass on the microblog's own number unchanged, unlike share errors, which are
    // mapped to small negative codes.
    EXPECT_EQ(events().back(), "sinaWeiboFocusError:20506");

    server_->site().outside().failNext("/2/friendships/create.json",
                                       Dictionary{{"error", "too often"}, {"error_code", 20016}});
    bridge()->sinaWeiboFocus();
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(events().back(), "sinaWeiboFocusError:20016");
    // Three follows asked for consent once, so the later ones used the authorisation from the
    // first.
    EXPECT_EQ(consentAsked_.size(), 1u);
}

// The mode switches to kFollowing even though no request leaves. The empty delegate pointer is
// enough here because no answer is expected.
TEST_F(ShareTest, AFollowWithoutATokenSendsNothing) {
    bridge()->requestWithURLForFocus("friendships/create.json", std::nullopt, "POST",
                                     std::weak_ptr<platform::MicroblogRequestDelegate>());
    EXPECT_EQ(bridge()->isLogin(), ThirdSDKManager::kFollowing);
    tavo::testing::settleTransfers();
    EXPECT_TRUE(server_->requestLog().entriesForPath("/2/friendships/create.json").empty());
}

// --- Moxtel

TEST_F(ShareTest, MoxtelAuthorisesInItsOwnWindowThenSharesTheAddress) {
    // The answers are held back so that the test can look at the state while the window is open,
    // before pending[0](true) agrees. The handler captures this vector by reference, so it may run
    // only while the test is on the stack.
    std::vector<OutsideServiceStandIn::ConsentAnswer> pending;
    OutsideServiceStandIn::setConsentHandler(
        [&](const std::string&, OutsideServiceStandIn::ConsentAnswer answer) { pending.push_back(std::move(answer)); });
    const Dictionary params = ThirdSDKManager::getShareParamsWithTopicItem(*topic("跑步", "http://t/77", "i"));
    bridge()->moxtelShare(params);
    EXPECT_EQ(events(), std::vector<std::string>{"moxtelAuthWithWeb"});
    ASSERT_EQ(pending.size(), 1u);
    pending[0](true);
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events().back(), "moxtelAuthWithWebFinish:NO");

    bridge()->moxtelWebShare(params);
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(events().back(), "moxtelShareSuccess");
    auto shares = server_->requestLog().entriesForPath("/moxtel/share/url");
    ASSERT_EQ(shares.size(), 1u);
    // The comment is built from pretitle and the download link. The topic's address travels in its
    // own url field and is not part of the comment.
    EXPECT_EQ(shares[0].query.get("comment"),
              Value("我正在参与#跑步#话题 下载App：" + ShareMessages::appDownloadLink()));
    EXPECT_EQ(shares[0].query.get("url"), Value("http://t/77"));

    // Both codes for sharing too often lead to -3, and an invalid address leads to the general -2.
    const std::vector<std::pair<std::string, std::string>> errors{
        {"share.FAST_OPERATION", "moxtelShareFailed:-3"},
        {"api.APP_OVER_INVOCATION_LIMIT", "moxtelShareFailed:-3"},
        {"share.INVALID_URL", "moxtelShareFailed:-2"}};
    for (const auto& [code, event] : errors) {
        SCOPED_TRACE(code);
        server_->site().outside().failNext("/moxtel/share/url",
                                           Dictionary{{"error", Dictionary{{"code", code}, {"message", "no"}}}});
        const std::size_t before = events().size();
        bridge()->moxtelWebShare(params);
        ASSERT_TRUE(waitForEvents(before + 1));
        EXPECT_EQ(events().back(), event);
    }

    // A valid session skips the window; logging out drops it.
    bridge()->moxtelShare(params);
    EXPECT_EQ(events().back(), "moxtelAuthWithWebFinish:NO");
    bridge()->moxtelLoginOut();
    bridge()->moxtelWebShare(params);
    // Waits for the last event to change instead of for a count. After the logout the share has no
    // session, and it ends as -2.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return events().back() != "moxtelAuthWithWebFinish:NO"; }));
    EXPECT_EQ(events().back(), "moxtelShareFailed:-2");
}

TEST_F(ShareTest, MoxtelLoginCancelled) {
    allowConsent_ = false;
    bridge()->moxtelShareVideo(*video(kVideo));
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events(), (std::vector<std::string>{"moxtelAuthWithWeb", "moxtelAuthWithWebFinish:YES"}));
}

// --- the Moxtel client app

class MoxtelClientShareTest : public ShareTest {
protected:
    // The sink collects toast texts in the fixture instead of showing them. It holds a pointer to
    // this object, so TearDown removes it before the base class is taken down.
    void SetUp() override {
        ShareTest::SetUp();
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); });
    }
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        ShareTest::TearDown();
    }
    std::vector<std::string> toasts_;
};

// The return value false tells the caller that the client app could not take the share. It comes
// without a toast, which leaves the caller free to use another way.
TEST_F(MoxtelClientShareTest, WithoutTheClientAppTheAnswerIsNo) {
    setInstalled("moxtel", false);
    EXPECT_FALSE(MoxtSSOShareManager::sharedInstance()->moxtelSSOShareVideo(*video(kVideo), 1));
    EXPECT_TRUE(outbox("moxtel").empty());
    EXPECT_TRUE(toasts_.empty());
}

TEST_F(MoxtelClientShareTest, SentMessagesReachTheClientApp) {
    auto manager = MoxtSSOShareManager::sharedInstance();
    EXPECT_TRUE(manager->moxtelSSOShareVideo(*video(kVideo), 1));
    // The second argument arrives in the message as target, 1 for the video above and 0 here.
    EXPECT_TRUE(manager->moxtelSSOShareTopic(*topic("跑步", "http://t/77", "http://pic/t.jpg"), 0));
    EXPECT_TRUE(toasts_.empty());
    auto sent = outbox("moxtel");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].get("kind"), Value("video"));
    EXPECT_EQ(sent[0].get("target"), Value(1));
    EXPECT_EQ(sent[0].get("title"), Value("好看的视频"));
    // kVideo has no description and its title is sent in that place, while the topic below sends
    // its own description.
    EXPECT_EQ(sent[0].get("description"), Value("好看的视频"));
    // Nothing was cached: the application icon stands in.
    EXPECT_GT(sent[0].get("thumbnailBytes").integerValue(), 0);
    EXPECT_EQ(sent[1].get("kind"), Value("imageText"));
    EXPECT_EQ(sent[1].get("target"), Value(0));
    EXPECT_EQ(sent[1].get("title"), Value("我正在参与#跑步#话题"));
    EXPECT_EQ(sent[1].get("description"), Value("大家一起来"));
    EXPECT_EQ(sent[1].get("url"), Value("http://t/77"));
}

// The answer is still true although the client refused: true means that the client app was there
// to take the message, not that it accepted it. The user learns of the refusal from the toast.
TEST_F(MoxtelClientShareTest, ARefusalShowsTheToastAndAnswersYes) {
    setShareResult("moxtel", "1005");
    EXPECT_TRUE(MoxtSSOShareManager::sharedInstance()->moxtelSSOShareVideo(*video(kVideo), 1));
    EXPECT_EQ(toasts_, std::vector<std::string>{"发送消息失败"});
}

TEST_F(MoxtelClientShareTest, ThumbnailsComeFromTheCacheAndTooLargeOnesAreReplaced) {
    auto small = platform::Image::filled({20, 20}, 1, platform::Color{1, 0, 0, 1});
    CacheTools::sharedCacheTools()->storeImage(small, "http://pic.test/img.jpg", false);
    EXPECT_EQ(MoxtSSOShareManager::getShareVideoImageURLWithVideo(*video(kVideo)),
              MaybeText("http://pic.test/img.jpg"));
    // The pointers are compared, so the cache has to return the very image that was stored, not an
    // equal one.
    EXPECT_EQ(MoxtSSOShareManager::getCurrentSharedImageWithVideo(*video(kVideo)), small);

    auto large = noisePicture(300);
    // Checks the test's own premise: if the noise picture fitted the limit, the replacement below
    // would not be tested.
    ASSERT_GT(large->jpegData(0.5).size(), platform::MoxtelShareComponent::kMaxThumbnailBytes);
    CacheTools::sharedCacheTools()->storeImage(large, "http://pic.test/big.jpg", false);
    // The large picture's address is given as mimg, the field looked at first.
    auto withLarge = video(Dictionary{{"title", "t"}, {"web_url", "w"}, {"mimg", "http://pic.test/big.jpg"}});
    EXPECT_TRUE(MoxtSSOShareManager::sharedInstance()->moxtelSSOShareVideo(*withLarge, 1));
    auto sent = outbox("moxtel");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_LE(static_cast<std::size_t>(sent[0].get("thumbnailBytes").integerValue()),
              platform::MoxtelShareComponent::kMaxThumbnailBytes);
    // The oversized thumbnail is replaced quietly, and the share goes through without a message to
    // the user.
    EXPECT_TRUE(toasts_.empty());
}

// On Linux each write to /dev/full fails as if no space were left, so the outbox cannot record the
// message. Both services must report that as a general failure, -2, before the call returns.
TEST_F(ShareTest, AFullDiskIsAFailureOfTheShare) {
    platform::Config::shared().set("outside.outbox", Value("/dev/full"));
    bridge()->weixinShareVideo(*video(kVideo));
    EXPECT_EQ(events(), std::vector<std::string>{"weixinShareFailed:-2"});
    bridge()->qqShareVideo(*video(kVideo));
    EXPECT_EQ(events().back(), "qqShareFailed:-2");
}

}  // namespace
}  // namespace tavo
