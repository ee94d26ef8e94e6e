/*
 * Runs the shared ShareViewManager against a bound screen and checks what comes out: panels,
 * toasts, alerts, analytics labels, and what reached the outside services or the test server. A
 * screen is bound, made the delegate, and then asked for the target panel. Pressing a target
 * either shares at once or leads through an authorisation to the text panel, whose send button
 * finishes the share. Sinks write toasts and alerts into the fixture's lists. Outcomes that arrive
 * through the main run loop are waited for there, while direct handler calls are checked right
 * after they return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BridgeTestWorld.h"
#include "app/accounts/ShareContentView.h"
#include "app/accounts/ShareMessages.h"
#include "app/accounts/ShareView.h"
#include "app/accounts/ShareViewManager.h"
#include "app/kit/ShellKeys.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/records/VQTopicItem.h"
#include "app/services/AlertPresenter.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/RealTimeWait.h"

namespace tavo {
namespace {

using platform::Dictionary;
using platform::OutsideServiceStandIn;
using platform::Value;

// A screen that shares: the item it hands out and how often the flow told it the panel closed.
class SharingScreen : public platform::ViewController, public ShareViewManagerDelegate {
public:
    // The title becomes the text panel's first text, and the microblog share appends web_url to
    // whatever the user typed.
    std::shared_ptr<Video> video = Video::videoWithDictionary(Dictionary{
        {"title", "好看的视频"}, {"web_url", "http://tavo.test/u1/v_1.html"}, {"img", "http://pic.test/img.jpg"}});
    // Null until a test sets it, so a share of kTypeTopic needs a topic here first.
    std::shared_ptr<VQTopicItem> topic;
    // Counts from the start of the test. Going from the target panel to the text panel and then
    // sending must still end at 1: swapping panels is not a dismissal.
    int dismissed = 0;

    std::shared_ptr<Video> shareVideo() override { return video; }
    std::shared_ptr<VQTopicItem> currentTopicItem() override { return topic; }
    void dismissView() override { ++dismissed; }
};

// Holds the flow bound to one screen, with the target panel already open when a test body starts,
// unless a derived fixture turns openAtSetUp_ off.
class ShareFlowTest : public testing::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // Has to allow sharing before a button is pressed: with 0 here the flow shows a network
        // toast and sends nothing.
        setReachability(2);
        // Set before the window and the screen exist; the portrait frames expected below are 320 x
        // 568.
        platform::Screen::setHeight(568);
        window_ = platform::make<platform::Window>();
        window_->makeKeyAndVisible();
        screen_ = platform::make<SharingScreen>();
        window_->setRootViewController(screen_);
        // Both lambdas hold this fixture's address, so TearDown must take them out before the
        // fixture is destroyed.
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); });
        AlertPresenter::setSink([this](const AlertPrompt& prompt) { alerts_.push_back(prompt); });
        flow_ = ShareViewManager::sharedInstance();
        if (openAtSetUp_) bindAndOpen();
    }
    // The sinks go first, so nothing toasted later reaches the lists, and the window is hidden and
    // released before the base fixture takes its own world down.
    void TearDown() override {
        AlertPresenter::setSink(nullptr);
        ToastPresenter::setSink(nullptr);
        window_->setHidden(true);
        window_.reset();
        BridgeTest::TearDown();
    }

    // What a sharing screen does on appearing and on its share button.
    void bindAndOpen(int type = ShareViewManager::kTypeVideo) {
        // Binding and setting the delegate belong to appearing and build no panel; addShareView is
        // the button's part. The type decides whether the video or the topic is shared.
        flow_->initWithViewController(screen_, type);
        flow_->setDelegate(screen_);
        flow_->addShareView();
    }
    // False for a null panel and also for one attached to another controller's view, such as a
    // player's. It compares the direct superview and does not look at whether the panel is hidden.
    bool onScreen(const std::shared_ptr<platform::View>& panel) const {
        return panel && panel->superview() == screen_->view();
    }
    // Keeps the order of the events, so back() is the latest share. An event without a label
    // counts as an empty one.
    std::vector<std::string> shareLabels() const {
        std::vector<std::string> labels;
        for (const auto& event : platform::Analytics::sharedInstance()->events())
            if (event.name == "share") labels.push_back(event.label.value_or(""));
        return labels;
    }
    // Earlier sends stay in the result, so a caller that expects one new line takes the size first
    // and compares with size + 1.
    std::vector<Dictionary> outbox(const std::string& service) const {
        std::vector<Dictionary> lines;
        for (const Dictionary& line : OutsideServiceStandIn::outbox())
            if (line.get("service") == Value(service)) lines.push_back(line);
        return lines;
    }
    // Runs the main loop until the exact text is in toasts_ or the fail-safe time is over. The
    // whole list is searched, so a toast left from an earlier share would end the wait at once;
    // clear toasts_ before waiting for the same text again.
    bool waitForToast(const std::string& text) {
        return platform::RunLoop::main().runUntil(
            [&] { return std::find(toasts_.begin(), toasts_.end(), text) != toasts_.end(); },
            tavo::testing::kRealTimeFailSafe);
    }
    // Dereferences the panel, which is null until the flow has first shown one.
    ShareContentView& textPanel() { return *flow_->shareContentView(); }
    // Calls the send handler directly with the button as its sender, so no touch event is involved
    // and the outcome of a refused text can be checked on return.
    void editAndSend(const std::string& text) {
        textPanel().contentTextView()->setText(text);
        flow_->shareContentViewShareButtonPressed(textPanel().shareButton().get());
    }

    bool openAtSetUp_ = true;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<SharingScreen> screen_;
    std::shared_ptr<ShareViewManager> flow_;
    std::vector<std::string> toasts_;
    std::vector<AlertPrompt> alerts_;
};

TEST_F(ShareFlowTest, TheTargetPanelCoversTheScreenAndClosesWithItsButton) {
    EXPECT_TRUE(onScreen(flow_->shareView()));
    EXPECT_EQ(flow_->shareView()->frame(), (platform::Rect{0, 0, 320, 568}));
    EXPECT_EQ(flow_->shareViewManagerUIType(), ShareViewManager::kTargetPanel);
    // The cast turns the flow into the delegate base that the bridge holds, so that both sides
    // compare as the same pointer type.
    EXPECT_EQ(bridge()->delegate().get(), static_cast<ThirdSDKManagerDelegate*>(flow_.get()));

    flow_->shareView()->smallCloseButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(onScreen(flow_->shareView()));
    EXPECT_EQ(flow_->shareViewManagerUIType(), ShareViewManager::kNoPanel);
    EXPECT_EQ(screen_->dismissed, 1);
    EXPECT_EQ(bridge()->delegate(), nullptr);
}

// The launch asks for the flow; its panels wait for the first share button.
class ShareFlowFirstShowTest : public ShareFlowTest {
protected:
    // SetUp reads the flag, and the constructor runs before it; a change in a test body would come
    // too late.
    ShareFlowFirstShowTest() { openAtSetUp_ = false; }
};

TEST_F(ShareFlowFirstShowTest, ThePanelsAreBuiltWhenFirstShownInTheBoundScreensFrame) {
    // Holds only while nothing has shown a panel on this flow yet, which is why this fixture
    // leaves the opening to the test.
    EXPECT_FALSE(flow_->shareView());
    EXPECT_FALSE(flow_->shareContentView());
    flow_->initWithViewController(screen_, ShareViewManager::kTypeVideo);
    flow_->setDelegate(screen_);
    EXPECT_FALSE(flow_->shareView()) << "a screen that can share builds no panel by appearing";

    // One call builds both panels, although the target panel is the one shown; the text panel is
    // there in the same frame for later.
    flow_->addShareView();
    ASSERT_TRUE(onScreen(flow_->shareView()));
    EXPECT_EQ(flow_->shareView()->frame(), (platform::Rect{0, 0, 320, 568}));
    ASSERT_TRUE(flow_->shareContentView());
    EXPECT_EQ(flow_->shareContentView()->frame(), (platform::Rect{0, 0, 320, 568}));
    EXPECT_EQ(flow_->shareViewManagerUIType(), ShareViewManager::kTargetPanel);
}

TEST_F(ShareFlowFirstShowTest, ATextPanelAskedForFirstIsBuiltAndFilled) {
    flow_->initWithViewController(screen_, ShareViewManager::kTypeVideo);
    flow_->setDelegate(screen_);
    // The argument says whether the user cancelled, so false means authorised. The text panel must
    // then appear filled even though addShareView never ran.
    flow_->sinaWeiboAuthWithWebFinish(false);
    ASSERT_TRUE(onScreen(flow_->shareContentView()));
    EXPECT_EQ(flow_->shareViewManagerUIType(), ShareViewManager::kTextPanel);
    EXPECT_EQ(textPanel().titleLabel()->text(), "分享至新浪微博");
    EXPECT_EQ(textPanel().contentTextView()->text(), "好看的视频");
}

TEST_F(ShareFlowTest, QQAndTheChatAppReportTheirLabels) {
    struct Row {
        void (ShareViewManager::*button)(platform::View*);
        const char* service;
        const char* label;
    };
    // Two rows share the "wechat" service and differ only in label, so the analytics label is what
    // tells a chat share from a friends share.
    const std::vector<Row> rows{{&ShareViewManager::qqButtonPressed, "qq", "qq"},
                                {&ShareViewManager::weixinButtonPressed, "wechat", "weixin"},
                                {&ShareViewManager::weixinFriendsButtonPressed, "wechat", "weixin_friends"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row ends with the same success toast; without this the second wait would be met by
        // the first row's toast.
        toasts_.clear();
        const std::size_t sent = outbox(row.service).size();
        // A finished share takes the panel away, so each row binds and opens again.
        bindAndOpen();
        (flow_.get()->*row.button)(nullptr);
        ASSERT_TRUE(waitForToast("分享成功"));
        EXPECT_EQ(shareLabels().back(), row.label);
        EXPECT_EQ(outbox(row.service).size(), sent + 1);
        EXPECT_EQ(outbox(row.service).back().get("title"), Value("好看的视频"));
        EXPECT_FALSE(onScreen(flow_->shareView()));
    }
}

TEST_F(ShareFlowTest, FailuresShowTheirToastsAndAMissingChatAppKeepsThePanel) {
    // This result counts as a cancel, not a failure: the panel closes all the same, which is why
    // it is reopened before the next case.
    setShareResult("qq", "-4");
    flow_->qqButtonPressed(nullptr);
    ASSERT_TRUE(waitForToast("取消分享"));
    EXPECT_FALSE(onScreen(flow_->shareView()));

    bindAndOpen();
    setInstalled("wechat", false);
    flow_->weixinButtonPressed(nullptr);
    ASSERT_TRUE(waitForToast("您的设备尚未安装微信"));
    EXPECT_TRUE(onScreen(flow_->shareView()));

    const std::vector<std::pair<int, std::string>> moxtel{{-3, "分享过于频繁"}, {-2, "分享失败"}};
    for (const auto& [code, toast] : moxtel) {
        // Cleared so that the comparison proves one toast per code, -3 for sharing too often and
        // -2 for a plain failure.
        toasts_.clear();
        flow_->moxtelShareFailed(code);
        EXPECT_EQ(toasts_, std::vector<std::string>{toast});
    }
}

TEST_F(ShareFlowTest, WithoutANetworkNoShareStarts) {
    // Changed after the panel is open, so the check has to happen at the button press. The panel
    // stays for another try.
    setReachability(0);
    const std::size_t sent = OutsideServiceStandIn::outbox().size();
    flow_->qqButtonPressed(nullptr);
    EXPECT_EQ(toasts_, std::vector<std::string>{"网络不可用，请检查网络设置"});
    EXPECT_EQ(OutsideServiceStandIn::outbox().size(), sent);
    EXPECT_TRUE(onScreen(flow_->shareView()));
}

TEST_F(ShareFlowTest, TheMicroblogWebShareSendsTheEditedText) {
    // Without the app the press leads to a web page. Once the user agrees there, the text panel
    // takes the target panel's place, and this arrives through the run loop.
    setInstalled("weibo", false);
    flow_->weiboButtonPressed(nullptr);
    agreeOnWebPage();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return onScreen(flow_->shareContentView()); },
                                                   tavo::testing::kRealTimeFailSafe));
    EXPECT_FALSE(onScreen(flow_->shareView()));
    EXPECT_EQ(textPanel().titleLabel()->text(), "分享至新浪微博");
    EXPECT_EQ(textPanel().contentTextView()->text(), "好看的视频");

    // An empty text is not sent.
    editAndSend("");
    EXPECT_EQ(toasts_.back(), "请输入要分享的内容");
    EXPECT_TRUE(textPanel().shareButton()->isEnabled());

    editAndSend("我的话😀");
    // The button stays disabled while the share is on its way and is enabled again once it has
    // succeeded.
    EXPECT_FALSE(textPanel().shareButton()->isEnabled());
    ASSERT_TRUE(waitForToast("分享成功"));
    EXPECT_EQ(shareLabels().back(), "sinaweibo");
    // The post is the edited text, a space, the video's web_url, a space, then the download note
    // with its link.
    const std::string expected = "我的话😀 http://tavo.test/u1/v_1.html 下载App：" + ShareMessages::appDownloadLink();
    const auto posted = server_->site().outside().postedStatuses();
    EXPECT_NE(std::find(posted.begin(), posted.end(), expected), posted.end());
    EXPECT_FALSE(onScreen(flow_->shareContentView()));
    EXPECT_TRUE(textPanel().shareButton()->isEnabled());
    EXPECT_EQ(screen_->dismissed, 1);
}

TEST_F(ShareFlowTest, MoxtelWithoutItsClientSharesOnTheWebAndKeepsItsAuthorisationWhileEditing) {
    setInstalled("moxtel", false);
    flow_->moxtelButtonPressed(nullptr);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return onScreen(flow_->shareContentView()); },
                                                   tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(textPanel().shareContentViewType(), ShareContentView::kMoxtel);

    // Becoming active while the Moxtel text is edited keeps the session: the share still goes.
    platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidBecomeActiveNotification);
    editAndSend("给朋友们看看");
    ASSERT_TRUE(waitForToast("分享成功"));
    EXPECT_EQ(shareLabels().back(), "moxtel");
    auto shares = server_->requestLog().entriesForPath("/moxtel/share/url");
    ASSERT_FALSE(shares.empty());
    // Unlike the microblog post, the comment carries the text and the download note but not the
    // video's address.
    EXPECT_EQ(shares.back().query.get("comment"), Value("给朋友们看看 下载App：" + ShareMessages::appDownloadLink()));
}

TEST_F(ShareFlowTest, MoxtelFriendsWithoutTheClientOffersTheStore) {
    setInstalled("moxtel", false);
    flow_->moxtelBuddyShareButtonPressed(nullptr);
    // The size is asserted first because the next lines index the list. Nobody answers the alert,
    // so the target panel must still be there.
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, "温馨提示");
    EXPECT_EQ(alerts_[0].cancelButtonTitle, "是");
    EXPECT_EQ(alerts_[0].otherButtonTitle, "否");
    EXPECT_TRUE(onScreen(flow_->shareView()));
}

TEST_F(ShareFlowTest, TheMoxtelClientReturningClosesThePanel) {
    // The observers run inside the post, so the toast and the closing can be checked without
    // waiting.
    platform::NotificationCenter::defaultCenter().post(shell::kMoxtSSOShareBackNotification);
    EXPECT_EQ(toasts_, std::vector<std::string>{"操作完成"});
    EXPECT_FALSE(onScreen(flow_->shareView()));
    EXPECT_EQ(screen_->dismissed, 1);
}

TEST_F(ShareFlowTest, AScreenThatComesBackGetsTheOpenPanelInItsOwnOrientation) {
    auto player = platform::make<VQFullScreenViewController>();
    player->view()->setFrame({0, 0, 568, 320});
    // No addShareView follows: binding another screen is enough to move the open panel to that
    // screen's view and lay it out in its frame. The strip sits at the bottom, 205 + 115 = 320.
    flow_->initWithViewController(player, ShareViewManager::kTypeVideo);
    EXPECT_EQ(flow_->shareView()->superview(), player->view());
    EXPECT_EQ(flow_->shareView()->frame(), (platform::Rect{0, 0, 568, 320}));
    EXPECT_EQ(flow_->shareView()->shareViewPanel()->frame(), (platform::Rect{0, 205, 568, 115}));

    // The QQ Zone text panel, once authorised, follows the screen the same way.
    flow_->qqAuthWithWebFinish();
    EXPECT_EQ(flow_->shareContentView()->superview(), player->view());
    EXPECT_EQ(textPanel().titleLabel()->text(), "分享至QQ空间");
    // Mimics a send that was still under way; binding the portrait screen must enable the button
    // again as well as move and resize the panel.
    textPanel().shareButton()->setEnabled(false);
    flow_->initWithViewController(screen_, ShareViewManager::kTypeVideo);
    EXPECT_TRUE(onScreen(flow_->shareContentView()));
    EXPECT_TRUE(textPanel().shareButton()->isEnabled());
    EXPECT_EQ(flow_->shareContentView()->frame(), (platform::Rect{0, 0, 320, 568}));
}

TEST_F(ShareFlowTest, ATopicSharesItsOwnText) {
    // Set before the flow is opened with kTypeTopic. The title 跑步 then goes between the two #
    // signs of the fixed sentence, and the video's title is not used.
    screen_->topic = std::make_shared<VQTopicItem>();
    screen_->topic->setTitle("跑步");
    screen_->topic->setWeb_url("http://t/77");
    bindAndOpen(ShareViewManager::kTypeTopic);
    flow_->sinaWeiboAuthWithWebFinish(false);
    EXPECT_EQ(textPanel().contentTextView()->text(), "我正在参与#跑步#话题");
    flow_->sinaWeiboAuthWithWebFinish(true);  // a cancelled authorisation changes nothing
    EXPECT_TRUE(onScreen(flow_->shareContentView()));
}

}  // namespace
}  // namespace tavo
