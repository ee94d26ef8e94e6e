// The points screen inside the launched client, against the stand-in server: the bubbles,
// agreeing, posting (the length rule in whole characters, sign-in first), and a new point
// the site does not keep leaving the list again with a toast that says so.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/accounts/LoginViewController.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/services/StorageTools.h"
#include "app/topics/VQTopicPointCell.h"
#include "app/topics/VQTopicPointViewController.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/NavigationController.h"
#include "server/Fault.h"
#include "server/Site.h"
#include "tests/app/home/HomeTabWorld.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using Screen = VQTopicPointViewController;

// Starts each test on the home tab of a launched client and collects the text of each toast.
// open() brings up a screen, send() posts from it, and the outcome is read from three sides: the
// screen's list, the toasts and the server's request log.
class PointScreenTest : public HomeTabTest {
protected:
    void SetUp() override {
        HomeTabTest::SetUp();
        launchToHome();
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast.text); });
    }
    // Stores the demo account's user_hex directly, so the client counts as signed in without
    // passing through the sign-in screen.
    void signIn() {
        StorageTools::saveValueWithKey("user_hex",
                                       server_->site().accounts().userHexOf(server::StandInServer::demoAccount()));
    }
    // The screen of `topicId`, pushed as the topic list's join button does; with
    // `points`, opened with the topic detail's list instead.
    std::shared_ptr<Screen> open(const std::string& topicId, std::shared_ptr<Screen::PointList> points = nullptr) {
        auto screen = platform::make<Screen>();
        screen->setTopicId(topicId);
        screen->setCooperate("7");
        if (points) screen->setPointArray(points);
        mainScreen()->navigationController()->pushViewController(screen, true);
        settle(0.6);
        // Without a given list the screen has to fetch one, so this returns only once points are
        // there. A topic whose list stays empty would fail here, which is why the test of refused
        // lists pushes its screens itself.
        if (!points) {
            EXPECT_TRUE(waitFor([&] { return !screen->pointArray()->empty(); }));
        }
        return screen;
    }
    // Asks the table again on each call, so a check after a change sees the row's present cell.
    // The result is null when the table has no cell of this type there.
    std::shared_ptr<VQTopicPointCell> cell(Screen& screen, std::size_t row) {
        return std::dynamic_pointer_cast<VQTopicPointCell>(screen.tableView()->cellForRowAtIndexPath({0, row}));
    }
    std::vector<std::string> titles(const Screen& screen) {
        std::vector<std::string> shown;
        // A point without a title is kept as an empty string, so positions in the result match the
        // rows.
        for (const auto& point : *screen.pointArray()) shown.push_back(point->point_title().value_or(""));
        return shown;
    }
    // Types `text` and presses send.
    void send(Screen& screen, const std::string& text) {
        screen.textField()->becomeFirstResponder();
        screen.textField()->setText(text);
        // Called by hand, since the text is set from code and not typed. It comes before
        // releasePoint(), so the screen has handled the new text when the post is made.
        screen.textChenged();
        screen.releasePoint();
    }
    // Searches all toasts collected so far, so an equal toast from an earlier step would satisfy
    // it at once. Tests that repeat a step clear the list first.
    bool toasted(const std::string& text) {
        return waitFor([&] { return std::find(toasts.begin(), toasts.end(), text) != toasts.end(); });
    }
    // Filters by topic because the log holds the posts of all rounds of a test; the titles come in
    // the order they were logged.
    std::vector<std::string> postedTitles(const std::string& topicId) {
        std::vector<std::string> posted;
        for (const auto& request : server_->requestLog().entriesOfType("add_point"))
            if (request.params.get("topic_id").stringValue() == topicId)
                posted.push_back(request.params.get("point_title").stringValue());
        return posted;
    }

    std::vector<std::string> toasts;
};

TEST_F(PointScreenTest, TheDetailsPointsShowAtOnceAsAlternatingBubbles) {
    auto points = std::make_shared<Screen::PointList>();
    for (const char* title : {"甲", "乙", "丙"})
        points->push_back(
            VQTopicPoint::pointWithDictionary({{"point_title", title}, {"point_num", "2"}, {"agreed", "0"}}));
    // Here "agreed" is the number 1, while the points above carry it as the text "0"; both forms
    // have to be understood.
    points->push_back(VQTopicPoint::pointWithDictionary({{"point_title", "丁"}, {"point_num", "5"}, {"agreed", 1}}));
    // Cleared so that the check below sees only what opening this screen sends.
    server_->requestLog().clear();
    auto screen = open("404", points);
    EXPECT_TRUE(server_->requestLog().entriesOfType("get_topic_points").empty());
    // Compares the pointers: the screen must use the very list it was given, so a change on one
    // side shows on the other.
    EXPECT_EQ(screen->pointArray(), points) << "the detail's own list";

    // Even rows lie at x = 10 and odd rows at 36, while the colours go pink, blue, yellow. The
    // fourth row is already agreed: grey and disabled, but still in the odd rows' place.
    const struct {
        const char* picture;
        double x;
        bool enabled;
    } rows[] = {{"bg_discuss_pink", 10, true},
                {"bg_discuss_blue", 36, true},
                {"bg_discuss_yellow", 10, true},
                {"bg_discuss_gray", 36, false}};
    for (std::size_t row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        auto shown = cell(*screen, row);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->contentBtn()->backgroundImageForState(platform::ControlStateNormal),
                  platform::imageNamed(rows[row].picture));
        EXPECT_EQ(shown->contentBtn()->frame().x(), rows[row].x);
        EXPECT_EQ(shown->contentBtn()->isEnabled(), rows[row].enabled);
    }
    EXPECT_EQ(cell(*screen, 3)->numberLabel()->text(), "(5)");
}

TEST_F(PointScreenTest, ALongTitleIsShortenedSoItsNumberStillShows) {
    auto points = std::make_shared<Screen::PointList>();
    points->push_back(
        VQTopicPoint::pointWithDictionary({{"point_title", "这是一个非常非常非常非常非常非常非常长的观点标题"},
                                           {"point_num", "12345"},
                                           {"agreed", "0"}}));
    auto screen = open("404", points);
    auto shown = cell(*screen, 0);
    ASSERT_TRUE(shown);
    const double bubble = VQTopicPointCell::kBubbleWidth;
    // The number has to end inside the bubble's inset and start exactly where the title ends. With
    // a title this long, both hold only if the title's label gives up width.
    EXPECT_LE(shown->numberLabel()->frame().maxX(), bubble - VQTopicPointCell::kTextInset);
    EXPECT_EQ(shown->numberLabel()->frame().x(), shown->titleLabel()->frame().maxX());
}

TEST_F(PointScreenTest, AgreeingCountsAtOnceTurnsTheBubbleGreyAndSendsOnce) {
    server_->requestLog().clear();
    auto screen = open("404");
    ASSERT_EQ(screen->pointArray()->size(), 3u);
    // Copied before the tap, because agreeing changes the point in place. A count of "7" must read
    // "8" afterwards, and still "8" after the second try.
    const std::string count = screen->pointArray()->at(1)->point_num().value_or("");
    cell(*screen, 1)->contentBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);

    // Refers to the list's own point, so the checks after the second try see its state at that
    // moment.
    const auto& point = *screen->pointArray()->at(1);
    EXPECT_EQ(point.point_num(), std::to_string(std::stoi(count) + 1));
    EXPECT_EQ(point.point_agreed(), "1");
    EXPECT_FALSE(cell(*screen, 1)->contentBtn()->isEnabled());
    EXPECT_EQ(cell(*screen, 1)->contentBtn()->backgroundImageForState(platform::ControlStateNormal),
              platform::imageNamed("bg_discuss_gray"));
    // A second tap (the bubble is disabled, but even through code) agrees no more.
    screen->pointCellAction(1);
    EXPECT_EQ(point.point_num(), std::to_string(std::stoi(count) + 1));
    ASSERT_TRUE(waitFor([&] { return !server_->requestLog().entriesOfType("agree_point").empty(); }));
    // Once the first request is in, a little more time passes so that a wrongly sent second one
    // would be in the log too.
    settle(0.3);
    auto agreements = server_->requestLog().entriesOfType("agree_point");
    ASSERT_EQ(agreements.size(), 1u);
    EXPECT_EQ(agreements[0].params.get("point_id").stringValue(), point.point_id().value_or(""));
}

TEST_F(PointScreenTest, TheLengthRuleCountsWholeCharactersOfTheTrimmedText) {
    signIn();
    struct Case {
        const char* topic;
        const char* typed;
        bool posted;
        bool tooLong;
    };
    // Each case has a topic of its own, because the site refuses a second point by the same user
    // on one topic. Ten characters are the most allowed: the first case just fits, the second is
    // one over.
    const Case cases[] = {
        {"408", "一二三四五六七八九十", true, false},
        {"410", "一二三四五六七八九十一", false, true},
        {"412", "  abc  ", true, false},     // counts 3, sent with its spaces
        {"414", "😀😀😀😀😀😀😀😀😀😀", true, false},  // ten characters, twenty UTF-16 units
        {"416", "   ", false, false},        // nothing to post
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        toasts.clear();
        auto screen = open(c.topic);
        const std::size_t before = screen->pointArray()->size();
        send(*screen, c.typed);
        if (c.posted) {
            // The list shows the text as typed, so "  abc  " keeps its spaces although only three
            // characters count.
            EXPECT_EQ(titles(*screen).back(), c.typed);
            ASSERT_TRUE(toasted("观点发布成功"));
            EXPECT_EQ(postedTitles(c.topic), std::vector<std::string>{c.typed});
            // Emptied after a post, whereas a text that was not posted stays in the field.
            EXPECT_EQ(screen->textField()->text(), "");
        } else {
            EXPECT_EQ(screen->pointArray()->size(), before);
            EXPECT_EQ(screen->textField()->text(), c.typed) << "the text stays to be corrected";
        }
        // Checked for every case: the text of spaces is turned away without this toast, and the
        // one that is too long brings it exactly once.
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "不能超过10个字哦！"), c.tooLong ? 1 : 0);
        // Takes the screen off again, so the next round pushes onto the same starting point.
        mainScreen()->navigationController()->popViewController(false);
        settle(0.3);
    }
}

TEST_F(PointScreenTest, SignedOutTheSendButtonAsksForASignInAndKeepsTheText) {
    StorageTools::removeValueForKey("user_hex");
    auto screen = open("418");
    send(*screen, "先登录");
    settle(0.6);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(delegate_->stack()->topViewController()));
    EXPECT_EQ(screen->textField()->text(), "先登录");
    // Still the three points the topic came with: the new one must not even appear for a moment,
    // as it does when a signed-in user sends.
    EXPECT_EQ(screen->pointArray()->size(), 3u);
    EXPECT_TRUE(server_->requestLog().entriesOfType("add_point").empty());
}

TEST_F(PointScreenTest, APointTheSiteDoesNotKeepLeavesTheListWithAToastSayingSo) {
    signIn();
    struct Case {
        const char* name;
        const char* topic;
        std::optional<server::Fault> fault;
        bool postFirst;  // the user posted to the topic before: the site refuses a second point
        const char* toast;
    };
    const Case cases[] = {
        {"a second point", "420", std::nullopt, true, "你已发表过观点"},
        {"a refusal with a positive code", "422", server::Fault::errorWithCode(1008), false, "观点发布失败"},
        {"a dropped connection", "424", server::Fault::of(server::Fault::Kind::DropConnection), false, "观点发布失败"},
        {"an HTML page", "426", server::Fault::htmlPage(502), false, "观点发布失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = open(c.topic);
        if (c.postFirst) {
            send(*screen, "第一个观点");
            // The first post has to be confirmed before the second is sent, or the site would have
            // no earlier point to refuse it for.
            ASSERT_TRUE(toasted("观点发布成功"));
        }
        // Taken after the first post, so in the first round that point belongs to what must
        // remain. Comparing the whole list also shows that the right entry was removed.
        const std::vector<std::string> kept = titles(*screen);
        // The first post's success toast must go, or the count of such toasts at the end of the
        // round would not be zero.
        toasts.clear();
        if (c.fault) server_->faults().setForType("add_point", *c.fault);
        send(*screen, "再来一个");
        EXPECT_EQ(titles(*screen).back(), "再来一个") << "shown at once";
        ASSERT_TRUE(toasted(c.toast));
        EXPECT_EQ(titles(*screen), kept);
        // The table must have dropped the row as well, not just the list behind it.
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), kept.size());
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "观点发布成功"), 0);
        server_->faults().clear();
        mainScreen()->navigationController()->popViewController(false);
        settle(0.3);
    }
}

TEST_F(PointScreenTest, ARefusedListShowsNoPointsAndAFailedOneOffersARetry) {
    // An error code is an answer, so the screen shows its error view and keeps the input bar. The
    // dropped connection further down is no answer at all and leads to the view with the retry.
    server_->faults().setForType("get_topic_points", server::Fault::errorWithCode(1007));
    auto refused = platform::make<Screen>();
    refused->setTopicId("428");
    mainScreen()->navigationController()->pushViewController(refused, false);
    ASSERT_TRUE(waitFor([&] { return refused->tableView()->viewWithTag(VQErrorView::kTag) != nullptr; }));
    EXPECT_TRUE(refused->pointArray()->empty());
    EXPECT_FALSE(refused->textFieldBG()->isHidden());

    server_->faults().setForType("get_topic_points", server::Fault::of(server::Fault::Kind::DropConnection));
    auto failed = platform::make<Screen>();
    failed->setTopicId("428");
    mainScreen()->navigationController()->pushViewController(failed, false);
    ASSERT_TRUE(toasted("获取观点失败"));
    auto retry =
        std::dynamic_pointer_cast<platform::Control>(failed->tableView()->viewWithTag(VQLoadingFailView::kTag));
    ASSERT_TRUE(retry);
    server_->faults().clear();
    // The retry view reacts to the touch going down, not to its release. The fault is cleared
    // before it, so this second request can succeed.
    retry->sendActionsForControlEvents(platform::ControlEventTouchDown);
    ASSERT_TRUE(waitFor([&] { return failed->pointArray()->size() == 3; }));
    EXPECT_TRUE(failed->tableView()->isScrollEnabled());
}

}  // namespace
}  // namespace tavo::testing
