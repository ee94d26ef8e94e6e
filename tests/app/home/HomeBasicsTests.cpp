// The home tab's small parts: the clamped slide, the feed's request helper and the
// section header.

#include <gtest/gtest.h>

#include "app/home/AdjustFrameUtil.h"
#include "app/home/HomeDataHelper.h"
#include "app/home/HomeKeys.h"
#include "app/home/ResultDictionary.h"
#include "app/home/SectionHearderView.h"
#include "app/services/ToastPresenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "server/Fault.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"

namespace tavo {
namespace {

using platform::Dictionary;
using platform::Value;

// Each case goes through both entry points, the one that moves a view and the one that returns the
// new y, so the two cannot drift apart. From y 20 an offset of 500 gives 520, which is cut to 318;
// from y 5 an offset of 1 gives 6, which is raised to 20. With the crossed bounds at the end, 51
// is first raised to 100 and then cut to 80.
TEST(AdjustFrameUtilTest, MovesClampedBetweenTheClosedAndOpenPositions) {
    // Bounds of a bar under a 20-point status bar with a 298-point navigator.
    constexpr double kMin = 20, kMax = 318;
    struct Case {
        double y, offset, expected;
    } cases[] = {
        {20, 0, 20},                 // no move
        {20, 100, 120},              // inside
        {20, 500, 318},              // past the open end
        {318, -500, 20},             // past the closed end
        {100, -30, 70},  {5, 0, 5},  // an offset of 0 leaves even an out-of-range y alone
        {5, 1, 20},                  // any move brings it back inside
    };
    for (const auto& c : cases) {
        // The x, width and height differ from what a default frame would hold, so the checks below
        // show that nothing but y is touched.
        platform::View view(platform::Rect{7, c.y, 320, 44});
        AdjustFrameUtil::adjustFrameWithOffsetY(c.offset, view, kMin, kMax);
        EXPECT_EQ(view.frame().y(), c.expected) << c.y << " + " << c.offset;
        EXPECT_EQ(view.frame().x(), 7);
        EXPECT_EQ(view.frame().width(), 320);
        EXPECT_EQ(view.frame().height(), 44);
        EXPECT_EQ(AdjustFrameUtil::valueWithOffset(c.offset, c.y, kMin, kMax), c.expected);
    }
    // Bounds that cross: the upper bound is applied last and wins.
    EXPECT_EQ(AdjustFrameUtil::valueWithOffset(1, 50, 100, 80), 80);
}

// Keeps the reported indexes in order, so a test sees how often a section was reported as well as
// which one.
class HeaderListener : public SectionHearderViewDelegate {
public:
    void selectedAtIndex(SectionHearderView&, std::uint32_t index) override { chosen.push_back(index); }
    std::vector<std::uint32_t> chosen;
};

TEST(SectionHearderViewTest, TheButtonReportsTheSectionTag) {
    auto header = SectionHearderView::initWithFrame({0, 0, 320, SectionHearderView::kHeight});
    auto listener = std::make_shared<HeaderListener>();
    header->setDelegate(listener);
    // The tag is set on the header but read from its button below, and the press must bring the
    // same 3 to the delegate.
    header->setTag(3);
    header->setTitle("搞笑");
    EXPECT_EQ(header->bgBtn()->tag(), 3);
    EXPECT_EQ(header->titleLabel()->text(), "搞笑");
    EXPECT_EQ(header->bgBtn()->frame(), (platform::Rect{0, 0, 320, 35}));
    EXPECT_EQ(header->bgBtn()->imageEdgeInsets(), (platform::EdgeInsets{11, 8, 0, 9}));
    header->bgBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(listener->chosen, std::vector<std::uint32_t>{3});

    // A header whose feed went away reports to nobody.
    listener.reset();
    // No expectation follows this press: the check is that it returns without a crash although the
    // listener is gone.
    header->bgBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
}

// Records the broadcasts of the two feed requests as pairs of notification name and content, in
// order of arrival. A test sends through the helper, waits for the number of pairs it needs and
// then reads heard_.
class HomeDataHelperTest : public testing::StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        // The empty sink drops any toast a request raises, as these tests look only at the
        // broadcasts.
        ToastPresenter::setSink([](const Toast&) {});
        auto& center = platform::NotificationCenter::defaultCenter();
        for (const char* name : {home::kTopRecommendResultNotification, home::kRecommendVideosResultNotification}) {
            // The callback captures this, so the handles are kept in subscriptions_ and dropped in
            // TearDown while the fixture still exists.
            subscriptions_.push_back(center.addObserver(this, name, nullptr, [this](const platform::Notification& n) {
                auto object = platform::objectCast<ResultDictionary>(n.object);
                // This assertion leaves only the callback: an object of another type is reported
                // as a failure and not recorded, and the test itself goes on.
                ASSERT_TRUE(object) << n.name;
                heard_.emplace_back(n.name, object->value());
            }));
        }
    }
    void TearDown() override {
        subscriptions_.clear();
        ToastPresenter::setSink(nullptr);
        StandInServerTest::TearDown();
    }
    // The count is a minimum, so a further broadcast does not fail the wait. The limit runs in
    // real time and keeps a missing answer from hanging the test.
    bool waitForBroadcasts(std::size_t count) {
        return platform::RunLoop::main().runUntil([&] { return heard_.size() >= count; },
                                                  tavo::testing::kRealTimeFailSafe);
    }

    std::vector<platform::Subscription> subscriptions_;
    std::vector<std::pair<std::string, Dictionary>> heard_;
};

TEST_F(HomeDataHelperTest, AnswersAreRebroadcastAndStoredForTheNextStart) {
    auto helper = HomeDataHelper::sharedHelper();
    EXPECT_EQ(helper, HomeDataHelper::sharedHelper());
    // Both reads must come back empty first, or the stored answers read later would prove nothing.
    EXPECT_FALSE(helper->getTopRecommendFromeCache(true));
    EXPECT_FALSE(helper->getRecommendVideosFromeCache(true));

    EXPECT_FALSE(helper->getTopRecommendFromeCache(false));  // sends, answers nothing yet
    EXPECT_FALSE(helper->getRecommendVideosFromeCache(false));
    ASSERT_TRUE(waitForBroadcasts(2));
    // Both requests are out at the same time, so the loop relies on no order between their
    // answers.
    for (const auto& [name, object] : heard_) {
        EXPECT_EQ(object.get(home::kResultValueKey), Value(true)) << name;
        EXPECT_EQ(object.get(home::kData)["error"]["code"], Value(0)) << name;
        EXPECT_TRUE(object.get(home::kData)["data"].isArray()) << name;
    }
    auto banner = helper->getTopRecommendFromeCache(true);
    auto sections = helper->getRecommendVideosFromeCache(true);
    ASSERT_TRUE(banner && sections);
    EXPECT_FALSE(banner->get("data").array().empty());
    EXPECT_FALSE(sections->get("data").array().empty());
    // Each getter was called three times, twice with true and once with false, yet the server saw
    // one request of each type: reading with true sends nothing.
    EXPECT_EQ(server_->requestLog().entriesOfType("get_top_recommend").size(), 1u);
    EXPECT_EQ(server_->requestLog().entriesOfType("get_recommend_videos").size(), 1u);
}

TEST_F(HomeDataHelperTest, AFailureIsBroadcastWithTheFailureDictionary) {
    server_->faults().setForType("get_recommend_videos", server::Fault::of(server::Fault::Kind::HtmlPage));
    HomeDataHelper::sharedHelper()->getRecommendVideos();
    ASSERT_TRUE(waitForBroadcasts(1));
    EXPECT_EQ(heard_[0].first, home::kRecommendVideosResultNotification);
    EXPECT_EQ(heard_[0].second.get(home::kResultValueKey), Value(false));
    EXPECT_EQ(heard_[0].second.get(home::kData)["NetworkResultType"], Value(3));
    // The failed answer was broadcast but not stored, so it cannot turn up as the feed of the next
    // start.
    EXPECT_FALSE(HomeDataHelper::sharedHelper()->getRecommendVideosFromeCache(true));
}

TEST_F(HomeDataHelperTest, WithoutANetworkTheFailureComesAtOnce) {
    setReachability(0);
    // There is no wait here: the broadcast is sent from inside the call. An observer must
    // therefore be ready for it before the request is made, and a caller must expect it before the
    // call returns.
    HomeDataHelper::sharedHelper()->getTopRecommend();
    ASSERT_EQ(heard_.size(), 1u);  // before the call returned
    EXPECT_EQ(heard_[0].first, home::kTopRecommendResultNotification);
    EXPECT_EQ(heard_[0].second.get(home::kResultValueKey), Value(false));
    EXPECT_EQ(server_->requestLog().entriesOfType("get_top_recommend").size(), 0u);
}

}  // namespace
}  // namespace tavo
