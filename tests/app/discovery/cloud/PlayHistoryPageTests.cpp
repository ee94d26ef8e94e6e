// The cloud-play screen's watch history: the captions, the device's own records while
// signed out, the site's records page by page while signed in, the answers it drops, and
// deleting with the site failing and succeeding.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/discovery/cloud/CloudVideoViewController.h"
#include "app/discovery/cloud/PlayRecordViewController.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/services/Video.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Label.h"
#include "server/Fault.h"
#include "tests/app/discovery/cloud/CloudTest.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// The position is in seconds and the duration in milliseconds: 600000 is 600 s, so position 600
// counts as watched to the end, while 75 gives 01:15. Hours appear only past 3600 s, so 3600 reads
// 60:00 and 3601 reads 01:00:01. An empty or two-character referer means the computer, and
// characters are counted, not bytes: "电脑" is two characters but six bytes in UTF-8.
TEST(PlayRecordCaption, TellsWhereAndHowFarAVideoWasWatched) {
    struct Case {
        const char* name;
        const char* playTime;
        const char* duration;
        const char* referer;
        const char* caption;
    };
    const Case cases[] = {
        {"a short position on the computer", "12", "600000", "", "电脑看至 少于15秒"},
        {"position 14 is still under 15 s", "14", "600000", "client", "手机看至 少于15秒"},
        {"minutes and seconds", "75", "600000", "client", "手机看至 01:15"},
        {"an hour exactly stays in minutes", "3600", "7200000", "client", "手机看至 60:00"},
        {"past an hour with hours", "3601", "7200000", "client", "手机看至 01:00:01"},
        {"watched to the end", "600", "600000", "web", "已在手机看完"},
        {"a two-character referer is the computer", "700", "600000", "pc", "已在电脑看完"},
        {"two Chinese characters are still two", "20", "600000", "电脑", "电脑看至 00:20"},
        {"an unknown duration is never watched to its end", "3", "", "client", "手机看至 少于15秒"},
    };
    for (const Case& c : cases) {
        auto record = Video::videoWithDictionary(
            Dictionary{{"play_time", c.playTime}, {"totaltime", c.duration}, {"referer", c.referer}});
        EXPECT_EQ(PlayRecordViewController::captionOf(*record), c.caption) << c.name;
    }
}

// Opens the cloud-play screen and works on the history page inside it, which has two sources: the
// device's own records while signed out, handled without waiting, and the site's paged records
// after signIn(), which need a wait. Records are stored and the sign-in done before open(), since
// the page loads on its way in. Some tests call the page's completion methods directly to put a
// late answer at an exact moment.
class PlayHistoryPageTest : public CloudTest {
protected:
    std::shared_ptr<PlayRecordViewController> history() const { return screen_->recordsVC(); }
    void open() {
        screen_ = show(platform::make<CloudVideoViewController>());
        ASSERT_TRUE(history());
    }
    // Local records of the first `count` catalogue videos, newest first.
    void storeLocalRecords(std::size_t count) {
        Array records;
        for (const std::string& id : catalogueVideos(count)) {
            // Built from the catalogue's own record, so the stored entry keeps the fields the page
            // reads, such as the duration. The 20 is the position in seconds, seen later as the
            // caption's 00:20.
            auto video = Video::videoWithDictionary(server_->site().catalogue().record(id).dictionary());
            records.emplace_back(LocalPlayRecordManager::dictOfVideo(*video, 20));
        }
        LocalPlayRecordManager::sharedInstance()->addLocalPlayRecordWith(records);
    }
    void storeServerRecords(std::size_t count) {
        std::vector<server::UserLists::PlayRecord> records;
        // The same position of 20 s with an empty referer, stored for the account that demo()
        // names.
        for (const std::string& id : catalogueVideos(count)) records.push_back({id, "20", ""});
        server_->site().userLists().addPlayRecords(demo(), records);
    }
    // Idle flags alone are not enough, as they can also be down before a load has begun. The page
    // number is above 0 only once a first page has been taken in.
    bool loaded() {
        return waitFor([&] {
            return !history()->refreshReloading() && !history()->moreReloading() && history()->currentPage() > 0;
        });
    }
    // Whether a message control over `page` shows `text`.
    static bool showsMessage(platform::View& page, const std::string& text) {
        auto message = page.viewWithTag(VQErrorView::kTag);
        return message && labelShows(*message, text);
    }
    // Searches the view and then its children, depth first, for a label whose whole text matches;
    // part of a text is not enough.
    static bool labelShows(const platform::View& view, const std::string& text) {
        if (auto label = dynamic_cast<const platform::Label*>(&view); label && label->text() == text) return true;
        for (const auto& child : view.subviews())
            if (labelShows(*child, text)) return true;
        return false;
    }
    // A row holds up to two records, so a record is addressed by its row and its place in it: the
    // second record is item 1 of rowAt(0). The result is null when the cell is not a VideoCell.
    std::shared_ptr<VideoCell> rowAt(std::size_t row) const {
        return std::dynamic_pointer_cast<VideoCell>(history()->tableView()->cellForRowAtIndexPath({0, row}));
    }

    std::shared_ptr<CloudVideoViewController> screen_;
};

TEST_F(PlayHistoryPageTest, SignedOutShowsTheDeviceRecordsTwoToARow) {
    storeLocalRecords(3);
    open();
    ASSERT_EQ(history()->records().size(), 3u);
    // Three records at two to a row need two rows, the last one half filled.
    EXPECT_EQ(history()->tableView()->numberOfRowsInSection(0), 2u);
    ASSERT_TRUE(rowAt(1));
    EXPECT_EQ(rowAt(1)->itemCount(), 1u) << "the third record alone on the second row";
    EXPECT_EQ(history()->records()[0]->update_info(), "手机看至 00:20");
    EXPECT_TRUE(history()->canEdit());
    EXPECT_TRUE(screen_->rightButton()->isUserInteractionEnabled());
    ASSERT_TRUE(screen_->loginPromptView());
    EXPECT_TRUE(screen_->loginPromptView()->superview()) << "the sign-in prompt over the pages";
    EXPECT_EQ(requestsOf("get_record_videos"), 0u);

    // Pulling up offers nothing more: one toast, and no footer after it.
    history()->loadMoreData();
    // The device's records are loaded all at once, so the first pull already meets the end.
    EXPECT_TRUE(toasted("没有更多内容了"));
    EXPECT_TRUE(history()->isEnd());
    EXPECT_FALSE(history()->shouldLoadMore());
}

// Emptying is tried both as a missing file and as a file holding an empty list, since the two are
// read differently but must look the same on the page. Edit mode is on beforehand to prove that
// losing the last record also ends it.
TEST_F(PlayHistoryPageTest, SignedOutWithoutRecordsSaysSoAndCannotEdit) {
    struct Case {
        const char* name;
        // Run after the page has loaded its records, so the change is noticed only by the refresh
        // that follows.
        std::function<void()> emptyHistory;
    };
    const std::string file = LocalPlayRecordManager::pathOfLocalPlayRecordFile();
    const Case cases[] = {
        {"no file", [&] { std::filesystem::remove(file); }},
        {"an empty file", [&] { ASSERT_TRUE(platform::PropertyList::writeFile(file, Value(Array{})).ok()); }},
    };
    for (const Case& c : cases) {
        // Editing a history that held records, when the device's history comes back empty.
        storeLocalRecords(2);
        open();
        ASSERT_TRUE(history()->canEdit()) << c.name;
        screen_->rightButtonAction();
        ASSERT_TRUE(screen_->recordsVCEditing()) << c.name;
        c.emptyHistory();
        history()->refreshData();
        // Checked straight after the refresh: device records are read without a round trip to the
        // site.
        EXPECT_TRUE(history()->records().empty()) << c.name;
        EXPECT_TRUE(showsMessage(*history()->view(), "暂无观看记录")) << c.name;
        EXPECT_FALSE(history()->canEdit()) << c.name;
        EXPECT_FALSE(screen_->recordsVCEditing()) << c.name << ": editing off";
        EXPECT_FALSE(screen_->rightButton()->isUserInteractionEnabled()) << c.name;
        EXPECT_FALSE(screen_->rightButton()->isEnabled()) << c.name << ": the edit button dims";

        // So it says on the way in too.
        open();
        EXPECT_TRUE(showsMessage(*history()->view(), "暂无观看记录")) << c.name;
        EXPECT_FALSE(screen_->rightButton()->isUserInteractionEnabled()) << c.name;
    }
    // Records found again take the message away.
    storeLocalRecords(1);
    history()->refreshData();
    EXPECT_EQ(history()->records().size(), 1u);
    EXPECT_FALSE(history()->view()->viewWithTag(VQErrorView::kTag));
    EXPECT_TRUE(screen_->rightButton()->isUserInteractionEnabled());
}

TEST_F(PlayHistoryPageTest, SignedInPagesThroughTheSiteRecordsAndEndsOnAnEmptyPage) {
    // 35 records make a full page of 30 and a second one of 5.
    storeServerRecords(35);
    signIn();
    open();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(history()->records().size(), 30u);
    // The total is the site's count, not the number of records held, which is still 30 here.
    EXPECT_EQ(history()->totalCount(), 35);
    EXPECT_FALSE(screen_->loginPromptView() && screen_->loginPromptView()->superview());

    history()->loadMoreData();
    ASSERT_TRUE(waitFor([&] { return history()->currentPage() == 2; }));
    EXPECT_EQ(history()->records().size(), 35u);
    history()->loadMoreData();
    // Holding 35 of 35 does not end the list; the empty page at start 60 does.
    ASSERT_TRUE(waitFor([&] { return history()->isEnd(); }));
    EXPECT_EQ(history()->records().size(), 35u);
    EXPECT_TRUE(toasted("没有更多内容了"));
    // The first page may be asked for more than once on the way in, and those requests may
    // reach the site after the next page's: the later pages are asked one after the other.
    std::vector<std::string> laterStarts;
    for (const std::string& start : startsOf("get_record_videos"))
        if (start != "0") laterStarts.push_back(start);
    EXPECT_EQ(laterStarts, (std::vector<std::string>{"30", "60"}));
    // A lower bound only, because the number of first-page requests may vary.
    EXPECT_GE(requestsOf("get_record_videos"), 3u);
}

TEST_F(PlayHistoryPageTest, AFirstPageAnsweredAfterTheNextPageChangesNothing) {
    storeServerRecords(35);
    signIn();
    open();
    ASSERT_TRUE(loaded());
    history()->loadMoreData();
    ASSERT_TRUE(waitFor([&] { return history()->currentPage() == 2; }));
    const auto before = history()->records();
    ASSERT_EQ(before.size(), 35u);

    // The page asks for its first page twice on its way in; the slower answer comes last.
    Dictionary page{{"error", Dictionary{{"code", 0}}}, {"data", Array{Dictionary{{"flvid", "late"}}}}, {"num", 35}};
    // Calls the completion method as a late answer would. Its start of 0 names the first page
    // while two pages are held, so it must neither replace the records nor set the page number
    // back.
    history()->getPlayRecordsComplete(true, Value(page), Dictionary{{"start", 0}});
    EXPECT_EQ(history()->records(), before);
    EXPECT_EQ(history()->currentPage(), 2);

    // So the end of the list is still found from the pages held.
    history()->loadMoreData();
    // Had the late answer reset the page number to 1, this load would ask for start 30 again
    // instead of finding the empty page at 60.
    ASSERT_TRUE(waitFor([&] { return history()->isEnd(); }));
    EXPECT_EQ(history()->records().size(), 35u);
}

TEST_F(PlayHistoryPageTest, ALaterPageOvertakenByARefreshChangesNothing) {
    storeServerRecords(35);
    signIn();
    open();
    ASSERT_TRUE(loaded());
    history()->refreshData();  // the pages held go back to none until its answer
    const auto before = history()->records();
    Dictionary page{{"error", Dictionary{{"code", 0}}}, {"data", Array{Dictionary{{"flvid", "late"}}}}, {"num", 35}};
    // The opposite order: a page with start 30 arrives while no page is held, so there is nothing
    // it could follow and it is dropped.
    history()->getPlayRecordsComplete(true, Value(page), Dictionary{{"start", 30}});
    EXPECT_EQ(history()->records(), before);
    ASSERT_TRUE(waitFor([&] { return !history()->refreshReloading(); }));
    // The refresh's own answer still lands as usual and brings the first 30.
    EXPECT_EQ(history()->records().size(), 30u);
}

TEST_F(PlayHistoryPageTest, AnErrorCodeIsAFailureNotAnEmptyHistory) {
    storeServerRecords(3);
    signIn();
    // Set without a limit of one use, because the page may ask for its first page more than once
    // on the way in and a second request would otherwise succeed. It stays until clear() below.
    server_->faults().setForType("get_record_videos", server::Fault::errorWithCode(7));
    open();
    ASSERT_TRUE(waitFor([&] { return toasted("加载失败，请重试"); }));
    EXPECT_TRUE(history()->view()->viewWithTag(VQLoadingFailView::kTag)) << "the failure card, with its retry";
    EXPECT_FALSE(history()->view()->viewWithTag(VQErrorView::kTag)) << "not the no-records message";
    EXPECT_FALSE(history()->isEnd());

    server_->faults().clear();
    history()->touchRefreshData();
    ASSERT_TRUE(waitFor([&] { return history()->records().size() == 3; }));
    EXPECT_FALSE(history()->view()->viewWithTag(VQLoadingFailView::kTag));
}

TEST_F(PlayHistoryPageTest, AnAnswerWithoutACodeIsAnEmptyPage) {
    storeServerRecords(3);
    signIn();
    // Not limited to one use either, so a repeated first request cannot bring the three stored
    // records back.
    server_->faults().setForType("get_record_videos", server::Fault::of(server::Fault::Kind::MissingCode));
    open();
    ASSERT_TRUE(waitFor([&] { return history()->isEnd(); }));
    EXPECT_TRUE(history()->records().empty());
    EXPECT_TRUE(showsMessage(*history()->view(), "暂无观看记录"));
    EXPECT_FALSE(history()->view()->viewWithTag(VQLoadingFailView::kTag)) << "no failure card";
    EXPECT_FALSE(toasted("加载失败，请重试"));
    EXPECT_FALSE(history()->canEdit());
}

TEST_F(PlayHistoryPageTest, OnTheWayBackFromAVideoItOpenedTheHistoryAsksTheSiteAgain) {
    storeServerRecords(3);
    signIn();
    open();
    // The site has heard every request sent before it is counted.
    ASSERT_TRUE(settleTransfers());
    ASSERT_TRUE(loaded());
    // Counted only after the transfers have settled, so a request still under way is not mistaken
    // for one caused by the return.
    const std::size_t asked = requestsOf("get_record_videos");
    navigation_->pushViewController(platform::make<platform::ViewController>(), false);
    navigation_->popViewController(false);
    ASSERT_TRUE(settleTransfers());
    ASSERT_TRUE(loaded());
    const std::size_t afterPlainReturn = requestsOf("get_record_videos");

    history()->selectedAtIndex(*rowAt(0), 0);
    // Opening a video sets the tag to 1, which marks the next appearance as a return from that
    // video.
    ASSERT_EQ(history()->tag(), 1);
    navigation_->pushViewController(platform::make<platform::ViewController>(), false);
    navigation_->popViewController(false);
    // The mark is cleared during the return itself, so it works for one return only.
    EXPECT_EQ(history()->tag(), 0);
    ASSERT_TRUE(settleTransfers());
    // Exactly one more request: the marked return must not load once for the appearance and again
    // for the mark.
    EXPECT_EQ(requestsOf("get_record_videos"), afterPlainReturn + 1);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(history()->records().size(), 3u);
    EXPECT_TRUE(history()->view()->isUserInteractionEnabled()) << "the syncing overlay is gone";
    EXPECT_GT(afterPlainReturn, asked) << "every appearance of a signed-in history loads it";
}

TEST_F(PlayHistoryPageTest, ADeleteTheSiteRefusesKeepsTheRecordAndOneItTakesRemovesIt) {
    storeServerRecords(3);
    signIn();
    open();
    ASSERT_TRUE(loaded());
    screen_->rightButtonAction();
    ASSERT_TRUE(history()->editing());
    const std::string second = history()->records()[1]->flvid().value_or("");

    server_->faults().setForType("del_playrecord", server::Fault::htmlPage(500).times(1));
    // This only opens the question; the request goes out after "确定" is answered. The last argument
    // is the place within the row, so 1 means the second record.
    history()->deletedAtIndex(*rowAt(0), 1);
    ASSERT_TRUE(answerDialog("确定"));
    ASSERT_TRUE(waitFor([&] { return toasted("删除失败！"); }));
    EXPECT_EQ(history()->records().size(), 3u);
    // The page and the site must agree: a refused deletion leaves three records on both sides.
    EXPECT_EQ(server_->site().userLists().playRecords(demo()).size(), 3u);

    history()->deletedAtIndex(*rowAt(0), 1);
    ASSERT_TRUE(answerDialog("确定"));
    ASSERT_TRUE(waitFor([&] { return toasted("删除成功！"); }));
    ASSERT_EQ(history()->records().size(), 2u);
    // The count alone could hide the removal of a wrong record, so the remaining ids are compared
    // too.
    for (const auto& record : history()->records()) EXPECT_NE(record->flvid(), second);
    EXPECT_EQ(server_->site().userLists().playRecords(demo()).size(), 2u);
    EXPECT_TRUE(history()->view()->isUserInteractionEnabled()) << "the deleting overlay is gone";

    // "取消" does nothing.
    history()->deletedAtIndex(*rowAt(0), 0);
    ASSERT_TRUE(answerDialog("取消"));
    // Runs whatever a wrongly started deletion would have queued before the count is checked.
    platform::RunLoop::main().drain();
    EXPECT_EQ(history()->records().size(), 2u);
}

// The completion gets both an index and an id that disagree here: index 0 is the first record,
// while the id belongs to the third. The id decides, since an index taken before a reload may
// point at another record.
TEST_F(PlayHistoryPageTest, ADeletionAnsweredAfterAReloadRemovesTheRecordItNamed) {
    storeLocalRecords(3);
    open();
    const std::string third = history()->records()[2]->flvid().value_or("");
    // The list was reloaded meanwhile: the named record now sits at another place.
    history()->deletePlayRecordsComplete(true, Dictionary{{"index", 0}, {"flvid", third}});
    ASSERT_EQ(history()->records().size(), 2u);
    for (const auto& record : history()->records()) EXPECT_NE(record->flvid(), third);
}

TEST_F(PlayHistoryPageTest, DeletingTheLastRecordLeavesEditModeAndDisablesTheButton) {
    storeLocalRecords(1);
    open();
    // The long press enters edit mode without the button, by the same switch the screen keeps for
    // it.
    screen_->videoItemViewLongPressBegan();  // a long press on a tile
    ASSERT_TRUE(screen_->recordsVCEditing());
    history()->deletedAtIndex(*rowAt(0), 0);
    ASSERT_TRUE(answerDialog("确定"));
    // No wait is needed, as a device record is deleted as soon as the dialog is answered.
    EXPECT_TRUE(history()->records().empty());
    EXPECT_TRUE(toasted("删除成功！"));
    EXPECT_FALSE(screen_->recordsVCEditing());
    EXPECT_FALSE(screen_->rightButton()->isUserInteractionEnabled());
    EXPECT_TRUE(history()->view()->viewWithTag(VQErrorView::kTag)) << "暂无观看记录";
    // The record must leave the device's store too, or it would come back with the next load.
    EXPECT_TRUE(LocalPlayRecordManager::sharedInstance()->getLocalPlayRecords().empty());
}

TEST_F(PlayHistoryPageTest, AVideoWatchedToItsEndStartsOverAndAnotherKeepsItsPosition) {
    storeLocalRecords(2);
    open();
    auto finished = history()->records()[0];
    auto stopped = history()->records()[1];
    // The duration is in milliseconds, so dividing by 1000 gives the position at the very end, for
    // example 600000 to 600.
    finished->setPlay_time(std::to_string(platform::integerValueOfText(finished->duration().value_or("")) / 1000));
    stopped->setPlay_time("5");
    history()->selectedAtIndex(*rowAt(0), 0);
    history()->selectedAtIndex(*rowAt(0), 1);
    // Choosing a finished video sets its position back to 0 so that it plays from the start;
    // position 5 is short of the end and stays.
    EXPECT_EQ(finished->play_time(), "0");
    EXPECT_EQ(stopped->play_time(), "5");
    EXPECT_EQ(history()->tag(), 1) << "the history reloads on return";
}

TEST_F(PlayHistoryPageTest, ALongPressOnTheOnDemandTabDoesNotEnterEditMode) {
    storeLocalRecords(2);
    open();
    auto onDemand = std::dynamic_pointer_cast<platform::Button>(
        screen_->selectionForMovieView()->viewWithTag(CloudVideoViewController::kOnDemandTabTag));
    ASSERT_TRUE(onDemand);
    screen_->switchTag(*onDemand);
    EXPECT_EQ(screen_->tag(), 1);
    // Editing belongs to the history tab: on this one the button is hidden, and the long press
    // must be ignored as well, because it would otherwise enter edit mode without the button.
    EXPECT_TRUE(screen_->rightButton()->isHidden());
    screen_->videoItemViewLongPressBegan();
    EXPECT_FALSE(screen_->recordsVCEditing());
}

}  // namespace
}  // namespace tavo::testing
