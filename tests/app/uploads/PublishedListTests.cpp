// The published list against the stand-in server: pages from "get_user_videos" in day
// sections, the 60-second poll on the manual clock, deletes and edits through the upload
// API with the site's refusals, and the user centre's published count.

#include <gtest/gtest.h>

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/services/TableViewAdditional.h"
#include "app/uploads/VQMyUploadedVideosViewController.h"
#include "app/uploads/VQDateTableSectionView.h"
#include "app/uploads/VQUploadedVideoCell.h"
#include "app/transfer/upload/UploadManagerVideo.h"
#include "platform/net/NetworkThread.h"
#include "server/Fault.h"
#include "tests/app/uploads/UploadListsWorld.h"

namespace tavo::testing {
namespace {

using server::UploadApiService;
using Endpoint = server::UploadApiService::Endpoint;

class PublishedListTest : public UploadListsTest {
protected:
    void SetUp() override {
        UploadListsTest::SetUp();
        // Reported as connected from the start; the offline test sets 0 after show to take the
        // network away.
        setReachability(2);
    }
    // The screen shown, with the first page's answer in.
    void show() {
        screen = platform::make<VQMyUploadedVideosViewController>();
        push(screen);
        // Both conditions are needed: the network thread is also idle before the request goes out,
        // and a logged request may still await its answer. A failed ASSERT here leaves only show,
        // so the calling test would go on with a screen that has not loaded.
        ASSERT_TRUE(
            waitFor([&] { return requestsOf("get_user_videos") >= 1 && platform::NetworkThread::shared().idle(); }));
        settle();
    }
    std::shared_ptr<VQUploadedTableView> list() const { return screen->uploadTableView(); }
    // Looks the row up afresh on each call, so after a poll it can return a different object for
    // the same video. An entry that is not a Video comes back as null.
    std::shared_ptr<Video> videoAt(std::size_t section, std::size_t row) const {
        return std::dynamic_pointer_cast<Video>(list()->sectionList().at(section)->videosOfSection().at(row));
    }
    // Goes through the table rather than the model, so the checks see what the row displays.
    std::shared_ptr<VQUploadedVideoCell> cellAt(std::size_t section, std::size_t row) const {
        return std::dynamic_pointer_cast<VQUploadedVideoCell>(
            list()->videoTableView()->cellForRowAtIndexPath({section, row}));
    }
    bool editButtonEnabled() const { return screen->rightButton()->isUserInteractionEnabled(); }

    // Set by show and kept after pop, so a test can still question a screen that has left; reset
    // it to let go of the screen.
    std::shared_ptr<VQMyUploadedVideosViewController> screen;
};

TEST_F(PublishedListTest, TheUsersVideosShowInTheirDayWithTheSitesStates) {
    const std::string ready = publish("海边");
    const std::string processing = publish("山里");
    // Set before show so that the first page already carries it. The other video keeps the
    // processing state it was saved with, which gives one playable row and one that is not.
    ASSERT_TRUE(server_->site().uploadApi().setReviewState(ready, 20));
    // Starts from 0 so that the 2 expected below can only come from the page's answer.
    UserCenterFreshManager::sharedInstance()->setUserCenterPublishNumber(0);
    show();
    ASSERT_EQ(list()->sectionList().size(), 1u) << "both saved today";
    ASSERT_EQ(list()->sectionList()[0]->videosOfSection().size(), 2u);
    EXPECT_EQ(*videoAt(0, 0)->flvid(), processing) << "newest first";
    auto header =
        std::dynamic_pointer_cast<VQDateTableSectionView>(list()->viewForHeaderInSection(*list()->videoTableView(), 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->dateDescriptionLabel()->text(), "今天") << "the server's day";
    EXPECT_EQ(cellAt(0, 0)->vStatusLabel()->text(), "处理中");
    EXPECT_TRUE(cellAt(0, 0)->vPlayBtn()->isHidden());
    EXPECT_EQ(cellAt(0, 1)->vTitleLabel()->text(), "海边");
    EXPECT_FALSE(cellAt(0, 1)->vPlayBtn()->isHidden());
    EXPECT_EQ(cellAt(0, 1)->times()->text(), "暂无播放");
    EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterPublishNumber(), 2);
    EXPECT_TRUE(editButtonEnabled());

    // Tapping the row still in processing must explain itself with a toast, here that the video
    // cannot be played yet.
    list()->didSelectRowAtIndexPath(*list()->videoTableView(), {0, 0});
    EXPECT_TRUE(toasted("视频处理中,暂无法播放"));
    const auto request = server_->requestLog().entriesOfType("get_user_videos").back();
    EXPECT_EQ(request.params.get("start").stringValue(), "0");
    EXPECT_EQ(request.params.get("num").stringValue(), "30");
}

TEST_F(PublishedListTest, AFirstPageWithoutVideosShowsNoContentAndKeepsTheCounter) {
    // A value other than 0, so that overwriting it with the answer's num would show.
    UserCenterFreshManager::sharedInstance()->setUserCenterPublishNumber(7);
    show();
    EXPECT_TRUE(list()->sectionList().empty());
    EXPECT_EQ(list()->statusView()->noContentText(), "暂无已发布视频");
    EXPECT_FALSE(editButtonEnabled());
    EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterPublishNumber(), 7) << "num 0 leaves it";
    // Hands the list an answer directly, with a num but no data key, while it is still on page 1.
    list()->protocolFinishWithResult({{"num", 0}}, {{"protocol", "getUserVideos"}});
    EXPECT_FALSE(editButtonEnabled()) << "an answer without data on page 1";
}

TEST_F(PublishedListTest, PagesMergeByDayAndOnlyTheFirstEmptyLaterPageSaysSo) {
    show();
    // Builds a page as the site would send it; the id doubles as the title, and the date part of
    // savetime decides the section.
    const auto page = [](std::vector<std::pair<const char*, const char*>> videos) {
        platform::Array data;
        for (const auto& [id, saved] : videos)
            data.push_back(
                platform::Dictionary{{"flvid", id}, {"title", id}, {"savetime", saved}, {"video_status", 20}});
        return platform::Value(data);
    };
    // Nothing was published, so the list is empty here and the pages below go straight into the
    // parser.
    const auto& table = *list()->videoTableView();
    list()->parseProtocolResultTosectionDictionary(page({{"a", "2014-01-03 09:00:00"}, {"b", "2014-01-02 08:00:00"}}));
    // The page number is kept with the table and must be set before parsing. Video c falls on
    // 2014-01-02, a day page 1 already opened, so it joins b's section; d opens a new one. Four
    // videos thus give three sections.
    TableViewAdditional::setPageIndex(table, 2);
    list()->parseProtocolResultTosectionDictionary(page({{"c", "2014-01-02 07:00:00"}, {"d", "2013-12-30 07:00:00"}}));
    EXPECT_EQ(list()->sectionDateList(), (std::vector<std::string>{"2014-01-03", "2014-01-02", "2013-12-30"}));
    const auto& second = list()->sectionList()[1]->videosOfSection();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(*std::dynamic_pointer_cast<Video>(second[0])->flvid(), "b") << "the earlier page's first";
    EXPECT_EQ(*std::dynamic_pointer_cast<Video>(second[1])->flvid(), "c");
    EXPECT_EQ(list()->sectionList()[1]->numberOfObjects(), 2u);
    // Page 2 brought just two videos, far below the 30 asked for, yet paging goes on: a short page
    // does not end it, an empty one does.
    EXPECT_TRUE(list()->hasNextPage());

    // Two empty pages in a row: the first ends the paging and says so, the second must stay
    // silent, hence the exact count of 1 below.
    TableViewAdditional::setPageIndex(table, 3);
    list()->parseProtocolResultTosectionDictionary(page({}));
    TableViewAdditional::setPageIndex(table, 4);
    list()->parseProtocolResultTosectionDictionary(page({}));
    EXPECT_EQ(std::count(toasts_.begin(), toasts_.end(), "没有更多内容"), 1);
    EXPECT_FALSE(list()->hasNextPage());
    EXPECT_FALSE(list()->refreshTableFooterView()) << "no footer once the pages ran out";
}

TEST_F(PublishedListTest, ThePollAsksAgainEveryMinuteOnlyWhileShownAndNotEditing) {
    show();
    const auto asked = [&] { return requestsOf("get_user_videos"); };
    std::size_t before = asked();
    // 58 and then 3 seconds bracket the minute: the clock stands at 58 for the first check and at
    // 61 for the second.
    settle(58);
    EXPECT_EQ(asked(), before) << "not before the minute";
    settle(3);
    ASSERT_TRUE(waitFor([&] { return asked() == before + 1; }));

    // The same call switches editing on and off; the button's tag tells which mode is in force.
    screen->changeEditStatusWithBtn(*screen->rightButton());
    EXPECT_EQ(screen->rightButton()->tag(), VQMyUploadVideosViewController::kCompleteTag);
    EXPECT_FALSE(screen->isTimerRunning());
    before = asked();
    // Long enough for two polls, so one that was merely postponed would be caught too.
    settle(130);
    EXPECT_EQ(asked(), before) << "no poll in edit mode";

    screen->changeEditStatusWithBtn(*screen->rightButton());
    EXPECT_TRUE(screen->isTimerRunning());
    // The count from the start of editing still stands, so one more request must be the restarted
    // poll.
    settle(61.5);
    ASSERT_TRUE(waitFor([&] { return asked() == before + 1; }));

    // The fixture still holds the screen, so the timer has to stop because the screen left, not
    // because it was destroyed.
    pop();
    before = asked();
    EXPECT_FALSE(screen->isTimerRunning());
    settle(130);
    EXPECT_EQ(asked(), before) << "no poll once the screen has gone";
}

TEST_F(PublishedListTest, ThePollPastTheFirstPageRefreshesTheShownStatesAndKeepsThePage) {
    const std::string vid = publish("慢");
    show();
    ASSERT_EQ(cellAt(0, 0)->vStatusLabel()->text(), "处理中");
    // Only the index moves; no second page is loaded. The poll must still ask from 0 and leave the
    // index at 2.
    TableViewAdditional::setPageIndex(*list()->videoTableView(), 2);
    // Changes the site alone; the row keeps its old state until the poll brings the new one.
    ASSERT_TRUE(server_->site().uploadApi().setReviewState(vid, 20));
    settle(61.5);
    ASSERT_TRUE(waitFor([&] { return videoAt(0, 0)->video_status() == 20; }));
    const auto poll = server_->requestLog().entriesOfType("get_user_videos").back();
    EXPECT_EQ(poll.params.get("start").stringValue(), "0");
    EXPECT_EQ(TableViewAdditional::pageIndex(*list()->videoTableView()), 2) << "the poll keeps the page";
    EXPECT_FALSE(cellAt(0, 0)->vPlayBtn()->isHidden());
}

TEST_F(PublishedListTest, ADeleteRemovesTheVideoThereAndItsEmptiedDayAtOnce) {
    const std::string vid = publish("删掉");
    show();
    // Read after show, since the first page's answer can itself change the counter.
    const auto before = UserCenterFreshManager::sharedInstance()->userCenterPublishNumber();
    // Enters as the table's own delete gesture does. This only raises the question; the request
    // waits for the dialog's answer.
    list()->commitEditingStyle(*list()->videoTableView(), platform::TableViewCellEditingStyle::Delete, {0, 0});
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].message, "确定要移除该视频?");
    answerDialog(true);
    // Checked before any wait, while the delete is still under way.
    ASSERT_TRUE(list()->hud());
    EXPECT_EQ(list()->hud()->labelText(), "删除中");
    ASSERT_TRUE(waitFor([&] { return list()->sectionList().empty(); }));
    EXPECT_FALSE(server_->site().uploadApi().video(vid)) << "gone on the server";
    // The table dropped the section in the same update: it is never asked for it.
    EXPECT_EQ(list()->videoTableView()->numberOfSections(), 0u);
    EXPECT_TRUE(toasted("删除成功"));
    EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterPublishNumber(), before - 1);
    // The edit button catches up in a later redraw, so the clock has to move before it is checked.
    settle(0.5);
    EXPECT_FALSE(editButtonEnabled()) << "the redraw: nothing left to edit";
    EXPECT_EQ(screen->rightButton()->tag(), VQMyUploadVideosViewController::kEditTag);
}

TEST_F(PublishedListTest, ADeleteKeepsTheOtherRowsOfItsDay) {
    publish("一");
    publish("二");
    show();
    // Newest first puts 二 in row 0 and 一 in row 1, so this removes 一 and must leave 二.
    list()->deleteVideoAtIndexPath({0, 1});
    answerDialog(true);
    ASSERT_TRUE(waitFor([&] { return list()->sectionList()[0]->videosOfSection().size() == 1; }));
    EXPECT_EQ(list()->videoTableView()->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(*videoAt(0, 0)->title(), "二");
}

// The minute's poll reloads the first page with new objects for the same videos; a delete
// answered after it once toasted its success and left the row on screen.
TEST_F(PublishedListTest, ADeleteAnsweredAfterAPollStillRemovesItsRow) {
    publish("留下");
    const std::string vid = publish("删掉");
    show();
    // Holding the old object keeps its address from being reused, which makes the pointer
    // comparison below a sure sign that the poll replaced it.
    const auto asked = videoAt(0, 0);
    ASSERT_EQ(*asked->flvid(), vid);
    // Parks a single delete at the server until releaseHeld. Waiting for heldCount to reach 1
    // makes sure the request is there before the clock moves; the poll uses another path and
    // passes.
    server_->faults().setForPath(UploadApiService::kDeletePath, server::Fault::hold().times(1));
    list()->deleteVideoAtIndexPath({0, 0});
    answerDialog(true);
    ASSERT_TRUE(waitFor([&] { return server_->faults().heldCount() == 1; }));

    settle(61.5);
    ASSERT_TRUE(waitFor([&] { return videoAt(0, 0) != asked; })) << "the poll's page is shown";
    ASSERT_EQ(*videoAt(0, 0)->flvid(), vid) << "the site has not deleted it yet";

    // The answer now concerns an object the list no longer shows; what links it to the row on
    // screen is the flvid both share.
    server_->faults().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return toasted("删除成功"); }));
    ASSERT_EQ(list()->sectionList().size(), 1u);
    ASSERT_EQ(list()->sectionList()[0]->videosOfSection().size(), 1u) << "the deleted video's row is gone";
    EXPECT_EQ(list()->videoTableView()->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(*videoAt(0, 0)->title(), "留下");
}

TEST_F(PublishedListTest, ARefusedDeleteSaysWhyAndKeepsTheRow) {
    const std::string vid = publish("留着");
    show();
    // Each case arms one failure for the same delete. The toast follows from the result code, not
    // from the site's errormsg, and -8 and -9 share one text.
    struct Case {
        const char* name;
        std::function<void()> arm;
        const char* toast;
    } cases[] = {
        {"a chosen video",
         [&] { server_->site().uploadApi().answerNextWith(Endpoint::Delete, R"({"result":-7,"errormsg":"x"})"); },
         "视频已加入精选，不能删除"},
        {"restricted",
         [&] { server_->site().uploadApi().answerNextWith(Endpoint::Delete, R"({"result":-8,"errormsg":"x"})"); },
         "受限视频！不能删除"},
        {"restricted too",
         [&] { server_->site().uploadApi().answerNextWith(Endpoint::Delete, R"({"result":-9,"errormsg":"x"})"); },
         "受限视频！不能删除"},
        {"an HTML page",
         [&] { server_->site().uploadApi().answerNextWith(Endpoint::Delete, "<html>busy</html>", true); }, "删除失败"},
        {"a dropped connection",
         [&] {
             // Set without a count, so it lasts until the faults are cleared at the end of the
             // loop.
             server_->faults().setForPath(UploadApiService::kDeletePath,
                                          server::Fault::of(server::Fault::Kind::DropConnection));
         },
         "删除失败"},
    };
    for (const auto& c : cases) {
        // Neighbouring cases expect the same text, as -8 and -9 do, so a toast left from the last
        // round would satisfy the wait too early.
        toasts_.clear();
        c.arm();
        // One video serves all the cases, because each refusal has to leave it in place for the
        // next.
        list()->deleteVideoAtIndexPath({0, 0});
        answerDialog(true);
        ASSERT_TRUE(waitFor([&] { return toasted(c.toast); }))
            << c.name << ": " << (toasts_.empty() ? "" : toasts_.back());
        EXPECT_FALSE(list()->hud()) << c.name;
        EXPECT_EQ(list()->sectionList().size(), 1u) << c.name;
        EXPECT_TRUE(server_->site().uploadApi().video(vid)) << c.name;
        EXPECT_TRUE(list()->isUserInteractionEnabled()) << c.name;
        server_->faults().clear();
    }
}

TEST_F(PublishedListTest, WithoutANetworkADeleteAsksNothingAndSendsNothing) {
    publish("离线");
    show();
    // Cut off only after show, so that there is a row to delete.
    setReachability(0);
    list()->deleteVideoAtIndexPath({0, 0});
    EXPECT_TRUE(alerts_.empty());
    EXPECT_TRUE(toasted("网络连接失败，请检查网络") || !toasts_.empty());
    EXPECT_TRUE(server_->requestLog().entriesForPath(UploadApiService::kDeletePath).empty());
}

TEST_F(PublishedListTest, ADeleteAnsweredAfterTheScreenWentActsOnNothing) {
    const std::string vid = publish("晚到");
    show();
    // Delays the answer long enough for the screen to be popped and released first.
    server_->faults().setForPath(UploadApiService::kDeletePath, server::Fault::delay(0.3).times(1));
    list()->deleteVideoAtIndexPath({0, 0});
    answerDialog(true);
    pop();
    // Pop takes the screen off the navigation; this drops the fixture's own hold on it.
    screen.reset();
    // The video's absence proves the delete ran on the site. Idle then means its answer is in, and
    // the settle gives a late callback its chance to run, so a missing toast is not just an early
    // look.
    ASSERT_TRUE(waitFor([&] { return !server_->site().uploadApi().video(vid); }));
    ASSERT_TRUE(waitFor([] { return platform::NetworkThread::shared().idle(); }));
    settle(1);
    EXPECT_FALSE(toasted("删除成功"));
}

TEST_F(PublishedListTest, AnEditReachesTheSiteAndARefusalRestoresTheTexts) {
    const std::string vid = publish("旧标题");
    show();
    auto video = videoAt(0, 0);
    screen->editWithVideo(video);
    settle();
    // The form is presented inside a navigation controller, so it has to be taken from there.
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(screen->editForm());
    ASSERT_TRUE(navigation);
    auto form = std::dynamic_pointer_cast<VideoEditViewController>(navigation->viewControllers().front());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->videoInfo().get("title").stringValue(), "旧标题");
    // Calls the block the form would call on finishing. Tags travel as numbered fields counted
    // from 0, so 山, the second, is read back as tags1.
    form->finishBlock()({{"title", "新标题"}, {"description", "说明"}, {"tags", platform::Array{"海", "山"}}});
    ASSERT_TRUE(
        waitFor([&] { return server_->site().uploadApi().video(vid)->get("subject").stringValue() == "新标题"; }));
    EXPECT_EQ(server_->site().uploadApi().video(vid)->get("tags1").stringValue(), "山");
    ASSERT_TRUE(waitFor([&] { return !screen->editForm(); }));
    EXPECT_EQ(*video->title(), "新标题");

    // Arms a refusal for the next update only. The form is opened anew, since the first one has
    // closed.
    server_->site().uploadApi().answerNextWith(Endpoint::Update, R"({"result":-5,"errormsg":"video not found"})");
    screen->editWithVideo(video);
    settle();
    navigation = std::dynamic_pointer_cast<platform::NavigationController>(screen->editForm());
    ASSERT_TRUE(navigation);
    form = std::dynamic_pointer_cast<VideoEditViewController>(navigation->viewControllers().front());
    // Title, description and tags all differ from what was saved, so the checks below can tell a
    // restored text from a kept edit.
    form->finishBlock()({{"title", "不行"}, {"description", ""}, {"tags", platform::Array{}}});
    ASSERT_TRUE(waitFor([&] { return toasted("视频编辑失败."); }));
    EXPECT_EQ(*video->title(), "新标题") << "the texts the site keeps";
    EXPECT_EQ(*video->tags(), "海,山");
    EXPECT_EQ(server_->site().uploadApi().video(vid)->get("subject").stringValue(), "新标题");
}

TEST_F(PublishedListTest, AnotherAccountCanNeitherListNorChangeTheVideos) {
    const std::string vid = publish("我的");
    server_->site().accounts().create(account_ + "x", "secret", "other");
    // Switches the signed-in account after publishing, so the video belongs to the first account
    // and the screen asks as the second.
    StorageTools::saveValueWithKey("user_hex", server_->site().accounts().userHexOf(account_ + "x"));
    show();
    EXPECT_TRUE(list()->sectionList().empty());
    // The list offers no row to delete, so the video is built by hand with the owner's id and sent
    // past the screen and its dialog. The site goes by the stored user_hex, not by the user_id
    // given here.
    auto stranger = Video::videoWithDictionary({{"flvid", vid}, {"user_id", account_}, {"title", "改"}});
    std::optional<platform::Error> refused;
    UploadManagerVideo::deleteWithVideo(stranger, nullptr, [&](const auto&, const platform::Error& e) { refused = e; });
    ASSERT_TRUE(waitFor([&] { return refused.has_value(); }));
    // The code the edit test pairs with "video not found": to another account the video might as
    // well not exist.
    EXPECT_EQ(refused->code, -5);
    EXPECT_TRUE(server_->site().uploadApi().video(vid));
}

}  // namespace
}  // namespace tavo::testing
