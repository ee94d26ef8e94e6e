// The nearby page against the stand-in server: a known region with its videos page by
// page, a region the site cannot tell, regions that are not plain text, a repeated region,
// failures, and the first-visit tip.

#include <gtest/gtest.h>

#include "app/discovery/nearby/NearByContentView.h"
#include "app/discovery/nearby/NearByFirstInTipView.h"
#include "app/discovery/nearby/NearByLocationView.h"
#include "app/discovery/nearby/NearByUnknowRegionView.h"
#include "app/discovery/nearby/VQNearByThingsViewController.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "platform/graphics/TextLayout.h"
#include "platform/services/CapturePermissions.h"
#include "platform/ui/Label.h"
#include "server/Fault.h"
#include "tests/app/discovery/cloud/CloudTest.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using server::Fault;

// Runs the nearby page controller against the test server and reads the result back from its
// location view, content view and unknown-region panel. Answers arrive asynchronously, so each
// check on a loaded state follows a wait. A fault or region has to be set on server_ before the
// call whose request should meet it; a fault limited with times(1) lets the next request through
// untouched.
class NearbyPageTest : public CloudTest {
protected:
    // Each call replaces screen_, so a view taken from it earlier belongs to the previous page. An
    // empty text takes the plain constructor, any other text the one that starts from a given
    // place.
    void open(const std::string& locateText = "") {
        screen_ = show(locateText.empty() ? platform::make<VQNearByThingsViewController>()
                                          : VQNearByThingsViewController::initWithUserCenterLocate(locateText));
    }
    std::string regionLabel() const { return screen_->locationView()->locatedLabel()->text(); }
    std::size_t shown() const { return screen_->contentView()->dataArray().size(); }
    // The panel may exist without being on screen, so it counts as shown only while it has a
    // superview.
    bool panelShown() const { return screen_->unKnowRegionView() && screen_->unKnowRegionView()->superview(); }
    // Watches the spinner alone. It already holds when nothing has begun to spin, so a test that
    // depends on a new answer also waits for a request, a row count or a flag.
    bool quiet() {
        return waitFor([&] { return !screen_->locationView()->spinning(); });
    }

    std::shared_ptr<VQNearByThingsViewController> screen_;
};

TEST_F(NearbyPageTest, AKnownRegionListsItsVideosPageByPage) {
    open();
    ASSERT_TRUE(waitFor([&] { return shown() == 30; }));
    EXPECT_EQ(regionLabel(), "北京市");
    EXPECT_FALSE(screen_->firstLoad());
    EXPECT_FALSE(screen_->locationView()->spinning());
    // Two videos share a row: 30 videos make 15 rows.
    EXPECT_EQ(screen_->contentView()->tableView()->numberOfRowsInSection(0), 15u);

    screen_->loadMoreData();
    // The second page only has to add something; its exact length is left open.
    ASSERT_TRUE(waitFor([&] { return shown() > 30; }));
    EXPECT_EQ(screen_->currentPage(), 2);
    EXPECT_TRUE(screen_->isHasMoreData());
    screen_->loadMoreData();
    ASSERT_TRUE(waitFor([&] { return !screen_->isHasMoreData(); })) << "the third page is empty";
    // The end of the list is learned from an empty page, which brings the toast and hides the
    // footer.
    EXPECT_TRUE(toasted("没有更多内容了"));
    EXPECT_TRUE(screen_->contentView()->refreshFooterView()->isHidden());
    screen_->refreshData();
    ASSERT_TRUE(quiet());
    // The start moves by 30 for each page, 0, 30, 60, and the refresh goes back to 0. It also
    // raises the has-more flag again and replaces the held videos, which is why the count returns
    // to 30.
    EXPECT_EQ(startsOf("get_location_videos"), (std::vector<std::string>{"0", "30", "60", "0"}));
    EXPECT_TRUE(screen_->isHasMoreData());
    EXPECT_EQ(shown(), 30u);
}

TEST_F(NearbyPageTest, ARegionTheSiteCannotTellEmptiesTheListAndShowsThePanel) {
    // With no region on the site, the text handed to open() must not survive as the label: the
    // answer decides what is shown.
    server_->site().locationApi().setRegion(std::nullopt);
    open("上海市");
    ASSERT_TRUE(waitFor([&] { return panelShown(); }));
    EXPECT_EQ(regionLabel(), "未知地区");
    EXPECT_EQ(shown(), 0u) << "even though the page held videos";

    // Located again once the site can tell: the panel goes and the region's videos come.
    server_->site().locationApi().setRegion("广州市");
    screen_->startLocation();
    // Checked without a wait: startLocation() takes the panel down itself, before an answer can
    // arrive.
    EXPECT_FALSE(panelShown());
    ASSERT_TRUE(waitFor([&] { return shown() == 30; }));
    EXPECT_EQ(regionLabel(), "广州市");
    EXPECT_EQ(screen_->lastLocation(), "广州市");
}

// The label is taken from the location field of the videos answer, which is the field replaced
// here. Percent signs must come through unformatted and a number becomes its digits, while a
// dictionary, a list, null and an empty text all lead to the unknown-region label and its panel.
TEST_F(NearbyPageTest, TheRegionIsShownAsTextWhateverTheSiteSends) {
    struct Case {
        const char* name;
        // Raw JSON put in as the field's value, so a text carries its own quotes: the last case is
        // an empty JSON string, not a missing value.
        const char* json;
        const char* label;
        bool panel;
    };
    const Case cases[] = {
        {"markup and format characters", R"("<b>%@%s%n</b>")", "<b>%@%s%n</b>", false},
        {"a number", "10086", "10086", false},
        {"a dictionary", R"({"city":"北京"})", "未知地区", true},
        {"a list", R"(["北京"])", "未知地区", true},
        {"null", "null", "未知地区", true},
        {"an empty text", R"("")", "未知地区", true},
    };
    for (const Case& c : cases) {
        server_->faults().setForType("get_location_videos", Fault::setField("location", c.json));
        open();
        ASSERT_TRUE(quiet()) << c.name;
        // A still spinner could also mean that nothing has started. Waiting for a logged request
        // and for the first load to end ties the label to this case's answer.
        ASSERT_TRUE(waitFor([&] { return requestsOf("get_location_videos") > 0 && !screen_->firstLoad(); })) << c.name;
        EXPECT_EQ(regionLabel(), c.label) << c.name;
        EXPECT_EQ(panelShown(), c.panel) << c.name;
        // Requests are counted from the log, so without this the "> 0" above would already be true
        // for the next case.
        server_->requestLog().clear();
    }
}

TEST_F(NearbyPageTest, ARepeatedRegionStopsTheSpinAndChangesNothingElse) {
    open();
    ASSERT_TRUE(waitFor([&] { return shown() == 30; }));
    screen_->locationView()->didClickRefreshLocationButton();
    // The tap starts the spin and blocks the button at once, but locating waits for kLocateDelay,
    // so the run loop's time has to be moved on by hand.
    EXPECT_TRUE(screen_->locationView()->spinning());
    EXPECT_FALSE(screen_->locationView()->locateButton()->isEnabled());
    platform::RunLoop::main().advance(NearByLocationView::kLocateDelay);
    ASSERT_TRUE(quiet());
    // One get_location in all, with the opening of the page included in the count.
    EXPECT_EQ(requestsOf("get_location"), 1u);
    EXPECT_EQ(requestsOf("get_location_videos"), 1u) << "the same region is not loaded again";
    EXPECT_TRUE(screen_->locationView()->locateButton()->isEnabled());

    // Another region reloads the list.
    server_->site().locationApi().setRegion("深圳市");
    screen_->startLocation();
    ASSERT_TRUE(waitFor([&] { return requestsOf("get_location_videos") == 2; }));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(regionLabel(), "深圳市");
}

TEST_F(NearbyPageTest, FailuresShowTheFailureCardOrToast) {
    server_->faults().setForType("get_location_videos", Fault::htmlPage(502).times(1));
    open();
    ASSERT_TRUE(waitFor([&] { return screen_->failViewShown(); }));
    EXPECT_EQ(regionLabel(), "获取失败");
    // The flag stays up until a first page has really arrived, which keeps the retry on the
    // first-load path.
    EXPECT_TRUE(screen_->firstLoad()) << "a retry is still a first load";
    EXPECT_TRUE(screen_->contentView()->viewWithTag(VQLoadingFailView::kTag));
    screen_->loadingFailAndNeedReloadView();
    ASSERT_TRUE(waitFor([&] { return shown() == 30; }));
    EXPECT_FALSE(screen_->failViewShown());

    // With videos already on screen a failed page is handled differently: a toast instead of the
    // card, and the 30 videos stay, though the region label still turns to the failure text.
    server_->faults().setForType("get_location_videos", Fault::htmlPage(502).times(1));
    screen_->loadMoreData();
    ASSERT_TRUE(waitFor([&] { return toasted("加载失败，请重试"); }));
    EXPECT_EQ(regionLabel(), "获取失败");
    EXPECT_EQ(shown(), 30u);
}

// A load-more is held at the server while a refresh completes. Its late outcome must free the
// footer without adding rows or showing a toast, because the list it belonged to has been
// replaced.
TEST_F(NearbyPageTest, ALoadMoreOvertakenByARefreshStillEndsItsLoad) {
    struct Case {
        const char* name;
        bool answered;  // the overtaken page is answered; otherwise it fails
    };
    for (const Case& c : {Case{"answered", true}, Case{"failed", false}}) {
        server_->requestLog().clear();
        open();
        ASSERT_TRUE(waitFor([&] { return shown() == 30 && !screen_->firstLoad(); })) << c.name;
        auto list = screen_->contentView();
        server_->faults().setForType("get_location_videos", Fault::hold().times(1));
        // The handler tells the two pulls apart by the view it is given: the footer asks for the
        // next page, the header for a refresh.
        list->vqRefreshTableHeaderDidTriggerRefresh(*list->refreshFooterView());
        // The page request must have reached the server before the refresh starts; otherwise the
        // one-time hold could catch the refresh instead.
        ASSERT_TRUE(waitFor([&] { return server_->faults().heldCount() == 1; })) << c.name;
        list->vqRefreshTableHeaderDidTriggerRefresh(*list->refreshHeaderView());
        ASSERT_TRUE(waitFor([&] { return !list->refreshReloading(); })) << c.name << ": the refresh landed";
        ASSERT_TRUE(list->moreReloading()) << c.name << ": the overtaken page is still out";

        // The failure is handed straight to the controller with the request's own start of 30,
        // which marks it as the later page. The held answer is still released afterwards.
        if (!c.answered)
            screen_->protocolErrorWithResult(Value(Dictionary{{"NetworkResultType", 2}}),
                                             Dictionary{{"protocol", "get_location_videos"}, {"start", 30}});
        server_->faults().releaseHeld();
        ASSERT_TRUE(waitFor([&] { return !list->moreReloading(); })) << c.name << ": the footer is free again";
        // Three requests: the first page, the held page and the refresh.
        ASSERT_TRUE(waitFor([&] { return server_->requestLog().entriesOfType("get_location_videos").size() == 3; }));
        // Lets queued work run before checking that nothing was added or toasted; without it those
        // checks could pass too early.
        platform::RunLoop::main().drain();
        EXPECT_EQ(shown(), 30u) << c.name << ": the overtaken page is not added";
        EXPECT_FALSE(toasted("加载失败，请重试")) << c.name;

        list->vqRefreshTableHeaderDidTriggerRefresh(*list->refreshFooterView());
        ASSERT_TRUE(waitFor([&] { return shown() > 30; })) << c.name << ": a later pull asks again";
        // The refresh left one page held, so the next pull starts at 30 again and not at 60.
        EXPECT_EQ(startsOf("get_location_videos").back(), "30") << c.name;
    }
}

TEST_F(NearbyPageTest, DataThatIsNotAListLeavesTheVideosAsTheyAre) {
    open();
    ASSERT_TRUE(waitFor([&] { return shown() == 30 && !screen_->firstLoad(); }));
    for (const char* data : {R"({"0":{"flvid":"x"}})", R"("videos")", "null"}) {
        // Two uses for each value: one for the refresh, one for the later page asked below.
        server_->faults().setForType("get_location_videos", Fault::setField("data", data).times(2));
        screen_->refreshData();
        ASSERT_TRUE(quiet()) << data;
        ASSERT_TRUE(waitFor([&] { return !screen_->contentView()->refreshReloading(); })) << data;
        EXPECT_EQ(shown(), 30u) << data << ": a first page";
        EXPECT_FALSE(screen_->contentView()->viewWithTag(VQErrorView::kTag)) << data << ": no \"暂无任何视频\"";

        auto list = screen_->contentView();
        list->vqRefreshTableHeaderDidTriggerRefresh(*list->refreshFooterView());
        ASSERT_TRUE(waitFor([&] { return !list->moreReloading(); })) << data << ": a later page ends its load";
        EXPECT_EQ(shown(), 30u) << data;
        // An empty list would end the paging here; a value of the wrong type must not, so the user
        // can pull again.
        EXPECT_TRUE(screen_->isHasMoreData()) << data << ": not taken for the end of the list";
    }
    EXPECT_FALSE(toasted("没有更多内容了"));
}

TEST_F(NearbyPageTest, AnEmptyFirstPageSaysSoUntilVideosComeBack) {
    // Only the first answer is emptied, so the refresh below gets the real 30 videos.
    server_->faults().setForType("get_location_videos", Fault::setField("data", "[]").times(1));
    open();
    ASSERT_TRUE(waitFor([&] { return screen_->contentView()->viewWithTag(VQErrorView::kTag) != nullptr; }));
    EXPECT_EQ(shown(), 0u);
    screen_->refreshData();
    ASSERT_TRUE(waitFor([&] { return shown() == 30; }));
    EXPECT_FALSE(screen_->contentView()->viewWithTag(VQErrorView::kTag)) << "the message goes with the videos";
}

TEST_F(NearbyPageTest, TheUnknownRegionPanelShowsEachLineWhole) {
    auto panel = NearByUnknowRegionView::initWithFrame({0, 64, 320, 469});
    std::size_t lines = 0;
    for (const auto& view : panel->subviews()) {
        auto label = std::dynamic_pointer_cast<platform::Label>(view);
        if (!label) continue;
        ++lines;
        // The text's measured width must fit its label, and the label must lie between 0 and 320,
        // the width given to the panel, so no line is cut at either side.
        const double needed = platform::TextLayout::measure(label->text(), label->font(), 0, 1).width;
        EXPECT_LE(needed, label->frame().width()) << label->text();
        EXPECT_GE(label->frame().x(), 0) << label->text();
        EXPECT_LE(label->frame().maxX(), 320) << label->text();
    }
    // Keeps the loop from passing without having checked anything, should the panel hold no
    // labels.
    EXPECT_EQ(lines, 3u);
}

TEST_F(NearbyPageTest, TheTipShowsOnTheFirstVisitOnly) {
    // The stored value outlives a page, so the key is removed to make this a first visit and
    // removed again at the end to leave nothing for other tests.
    StorageTools::removeValueForKey("firstEnterNearByThingsVC");
    open();
    auto tip = screen_->view()->viewWithTag(NearByFirstInTipView::kTag);
    ASSERT_TRUE(tip);
    // Opening the page writes the mark itself, and the second open() then finds it and leaves the
    // tip out.
    EXPECT_EQ(StorageTools::valueForKey("firstEnterNearByThingsVC"), Value("no"));
    open();
    EXPECT_FALSE(screen_->view()->viewWithTag(NearByFirstInTipView::kTag));
    StorageTools::removeValueForKey("firstEnterNearByThingsVC");
}

// One device is blocked at a time, once as Denied and once as Restricted; both count as refused,
// and the message must name the blocked one.
TEST_F(NearbyPageTest, ARefusedCameraOrMicrophoneSaysWhereToAllowIt) {
    open();
    auto permissions = platform::CapturePermissions::sharedInstance();
    struct Case {
        platform::CaptureAuthorization camera, microphone;
        const char* message;
    };
    const Case cases[] = {
        {platform::CaptureAuthorization::Denied, platform::CaptureAuthorization::Authorized, "相机"},
        {platform::CaptureAuthorization::Authorized, platform::CaptureAuthorization::Restricted, "麦克风"},
    };
    for (const Case& c : cases) {
        permissions->setStatus(platform::CaptureMedium::Camera, c.camera);
        permissions->setStatus(platform::CaptureMedium::Microphone, c.microphone);
        screen_->rightButtonAction();
        auto alerts = platform::AlertView::activeAlerts();
        // Exactly one alert also in the second round, which shows that answering the first one
        // closed it.
        ASSERT_EQ(alerts.size(), 1u) << c.message;
        EXPECT_EQ(alerts[0]->title(), "温馨提示");
        EXPECT_NE(alerts[0]->message().find(c.message), std::string::npos);
        EXPECT_TRUE(answerDialog("知道了"));
    }
    // The permissions object is shared, so the statuses set here would reach later tests if they
    // were not put back.
    permissions->setStatus(platform::CaptureMedium::Camera, platform::CaptureAuthorization::Authorized);
    permissions->setStatus(platform::CaptureMedium::Microphone, platform::CaptureAuthorization::Authorized);
}

}  // namespace
}  // namespace tavo::testing
