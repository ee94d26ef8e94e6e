// The offline tab over a real download database: its pages, the row texts, taps, edit
// mode and deletion through the queue.
#include <gtest/gtest.h>

#include <functional>

#include "app/kit/VQErrorView.h"
#include "app/offline/OfflinePages.h"
#include "app/offline/OfflineSizeTexts.h"
#include "app/offline/OfflineTexts.h"
#include "app/offline/OfflineViewController.h"
#include "app/player/PlayListManager.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "app/services/WWANManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/foundation/Paths.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/ui/Application.h"
#include "server/Fault.h"
#include "tests/app/transfer/DownloadQueueWorld.h"
#include "tests/support/Screenshots.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using Page = OfflineViewController::Page;

// Rows are null objects, which is enough here because the page lookup is checked by the count of
// rows alone. Don't reuse this helper for code that reads a row's fields.
platform::FetchedResultsSection section(const std::string& name, std::size_t rows) {
    platform::FetchedResultsSection result{name, {}};
    for (std::size_t i = 0; i < rows; ++i) result.objects.push_back(nullptr);
    return result;
}

// A page finds its section by name, not by position. With just a finished section, that section
// sits at index 0, yet the caching page must get 0 rows and the downloaded page 2. A page whose
// section is absent gets an empty list, as does a store with no sections.
TEST(OfflinePages, EachPageTakesItsSectionOrNothing) {
    struct Case {
        std::vector<platform::FetchedResultsSection> sections;
        std::size_t caching, downloaded;
    } cases[] = {
        {{}, 0, 0},
        {{section(kDownloadUnfinishedStatus, 3)}, 3, 0},
        {{section(kDownloadFinishedStatus, 2)}, 0, 2},
        {{section(kDownloadUnfinishedStatus, 1), section(kDownloadFinishedStatus, 4)}, 1, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OfflinePages::rowsOfPage(c.sections, Page::kCachingPage).size(), c.caching);
        EXPECT_EQ(OfflinePages::rowsOfPage(c.sections, Page::kDownloadedPage).size(), c.downloaded);
    }
}

// The numbers are stored row states. States 1 and 4, which CachingRowTexts shows as "缓存中" and
// "等待缓存", go to 3 on a tap. States 3, 5, 6 and 7 go to 4, so a resumed row queues up again and
// does not jump straight to 1. The remaining inputs 2, 0 and 9 have no next state.
TEST(OfflinePages, TapPausesRunningRowsAndResumesPausedOnes) {
    const std::pair<std::int32_t, std::optional<std::int32_t>> cases[] = {
        {1, 3}, {4, 3}, {3, 4}, {5, 4}, {6, 4}, {7, 4}, {2, std::nullopt}, {0, std::nullopt}, {9, std::nullopt},
    };
    for (auto [state, next] : cases) EXPECT_EQ(OfflinePages::stateAfterTap(state), next) << state;
}

TEST(OfflinePages, CachingRowTexts) {
    constexpr double kTenMiB = 10 * 1024 * 1024;
    // The size is in bytes and the progress a fraction from 0 to 1. The downloaded text comes from
    // their product, so 52428800 bytes at 0.25 must read "12.5 M" of "50.0 M".
    struct Case {
        std::int32_t state;
        double size, progress;
        const char *downloaded, *total, *text;
    } cases[] = {
        {4, 0, 0, "0.0 M", "0.0 M", "等待缓存"},
        {1, kTenMiB, 0.5, "5.0 M", "10.0 M", "缓存中 50%"},
        {1, 52428800, 0.25, "12.5 M", "50.0 M", "缓存中 25%"},
        // Under a megabyte the downloaded amount keeps the total's unit.
        {1, 1021.2 * 1024, 0.2, "204.2 K", "1021.2 K", "缓存中 20%"},
        {3, 3.5 * 1024 * kTenMiB / 10, 0.5, "1.8 G", "3.5 G", "点击继续"},
        {1, 0, 0.3, "0.0 M", "0.0 M", "缓存中 30%"},
        {1, 512, 0.5, "0.2 K", "0.5 K", "缓存中 50%"},
        {3, kTenMiB, 0.25, "2.5 M", "10.0 M", "点击继续"},
        {5, kTenMiB, 0, "0.0 M", "10.0 M", "点击继续"},
        {6, kTenMiB, 0, "0.0 M", "10.0 M", "已暂停"},
        {7, kTenMiB, 0, "0.0 M", "10.0 M", "已暂停"},
    };
    for (const auto& c : cases) {
        auto texts = OfflineSizeTexts::cachingTexts(c.state, c.size, c.progress);
        EXPECT_EQ(texts.downloaded, c.downloaded) << c.state;
        EXPECT_EQ(texts.total, c.total) << c.state;
        EXPECT_EQ(texts.state, c.text) << c.state;
    }
    EXPECT_EQ(OfflineSizeTexts::downloadedSizeText(kTenMiB), "10.0 M");
}

// A figure that already carries a unit letter passes through unchanged. One without a unit counts
// as bytes and is written like a row's size: "512.0" becomes "0.5 K", "900.0" becomes "0.9 K" (900
// / 1024 = 0.88), and "0.0" becomes "0.0 M".
TEST(OfflinePages, TheFooterWritesSizesAsTheRowsDo) {
    struct Case {
        const char *used, *available, *line;
    } cases[] = {
        {"0.0", "43.9 G", "已下载0.0 M/可用空间43.9 G"},
        {"1021.2 K", "2.0 G", "已下载1021.2 K/可用空间2.0 G"},
        {"512.0", "900.0", "已下载0.5 K/可用空间0.9 K"},
    };
    for (const auto& c : cases) EXPECT_EQ(OfflineSizeTexts::diskSpaceLine(c.used, c.available), c.line) << c.used;
}

class OfflineTabTest : public DownloadQueueTest {
protected:
    // Goes through the view controller's life by hand, without a window: the view is loaded first,
    // then told it will appear. The second call matters, because the tab hears the queue only
    // between appearing and disappearing. Tests store their rows before this call when they want
    // them in the first load.
    std::shared_ptr<OfflineViewController> openTab() {
        auto tab = platform::make<OfflineViewController>();
        tab->view();
        tab->viewWillAppear(false);
        return tab;
    }
    // A new launch over the same home: a fresh world and application delegate.
    void relaunch() {
        // The order counts. The queue stops while its run loop and world still stand, then both
        // are reset, and the new delegate is made last so that it starts in the fresh world. The
        // database files stay in the home, which is how rows survive into the next launch.
        queue()->stopAllForExit();
        platform::RunLoop::main().reset();
        platform::testing::resetWorld();
        application_ = platform::make<VQAppDelegate>();
        platform::Application::shared().setDelegate(application_);
    }
    // Layout runs first so that pending changes have reached the cells. When row 0 has no cell,
    // the text "no cell" turns up in the failed comparison instead of a null pointer being
    // followed.
    static std::string stateTextOfFirstRow(OfflineViewController& tab) {
        tab.tableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<OfflineLongCell>(tab.tableView()->cellForRowAtIndexPath({0, 0}));
        return cell ? cell->downloadingFlagLabel()->text() : "no cell";
    }
    // The texts of the cover laid over the list, top to bottom.
    static std::vector<std::string> coverTexts(OfflineViewController& tab) {
        // The labels are collected depth first, a view before its subviews, so the order is that
        // of the view tree and not of the frames. With no cover the result is empty, which is how
        // a test checks that the cover has gone. The lambda calls itself, hence the std::function.
        std::vector<std::string> texts;
        auto cover = tab.tableView()->viewWithTag(VQErrorView::kTag);
        std::function<void(const platform::View&)> collect = [&](const platform::View& view) {
            if (auto label = dynamic_cast<const platform::Label*>(&view)) texts.push_back(label->text());
            for (const auto& child : view.subviews()) collect(*child);
        };
        if (cover) collect(*cover);
        return texts;
    }
    // Answers the open dialog with the button of that title.
    static bool answer(const std::string& title) {
        // Looks through the buttons of the active dialogs and stops right after dismissing one, so
        // the list is not walked further once it may have changed. The callers read the effect
        // straight afterwards without turning the run loop. False means that no open dialog had
        // such a button, so callers whose next checks depend on the answer assert it.
        for (const auto& alert : platform::AlertView::activeAlerts())
            for (int i = 0; i < alert->numberOfButtons(); ++i)
                if (alert->buttonTitleAtIndex(i) == title) {
                    alert->dismissWithClickedButtonIndex(i, false);
                    return true;
                }
        return false;
    }
};

// The tab opens on the downloaded page even if that page is empty and rows wait on the other one.
// The edit button follows the page being shown, not the store: it is off over 0 rows and on after
// the change to the page with 3.
TEST_F(OfflineTabTest, OpensOnTheDownloadedPageWithCounts) {
    for (const char* id : {"a1", "a2", "a3"}) storedRow(id, DownloadItem::kPausedByUser);
    auto tab = openTab();
    EXPECT_EQ(tab->offlineViewControllerType(), Page::kDownloadedPage);
    EXPECT_EQ(tab->tableView()->numberOfRowsInSection(0), 0u);
    EXPECT_EQ(tab->downloadingButton()->titleForState(platform::ControlStateNormal), "缓存中(3)");
    EXPECT_EQ(tab->downloadedButton()->titleForState(platform::ControlStateNormal), "已完成(0)");
    EXPECT_FALSE(tab->eidtButton()->isEnabled());
    EXPECT_TRUE(tab->shadowImageView()->isHidden());
    tab->changeState(tab->downloadingButton().get());
    EXPECT_EQ(tab->tableView()->numberOfRowsInSection(0), 3u);
    EXPECT_TRUE(tab->eidtButton()->isEnabled());
}

TEST_F(OfflineTabTest, TheEmptyPagesCoverGoesWhenThePageHasRowsHoweverOftenItWasShown) {
    storedRow("o1", DownloadItem::kPausedByUser);
    auto tab = openTab();  // the downloaded page is empty
    // Repeated reloads of an empty page must not stack one cover on another. A leftover copy would
    // stay over the rows once the page has some.
    for (int i = 0; i < 3; ++i) tab->tableView()->reloadData();
    auto covers = [&] {
        int count = 0;
        // The comparison adds 1 or 0. The subviews are counted because viewWithTag returns a
        // single match and could not show a duplicate.
        for (const auto& view : tab->tableView()->subviews()) count += view->tag() == VQErrorView::kTag;
        return count;
    };
    EXPECT_EQ(covers(), 1);
    tab->changeState(tab->downloadingButton().get());
    EXPECT_EQ(covers(), 0);
}

TEST_F(OfflineTabTest, NoRowsKeepsTheBlankAfterTheDownloadedCount) {
    auto tab = openTab();
    // The trailing blank belongs to a list without any rows, and also appears when the store
    // cannot open. With three unfinished rows, OpensOnTheDownloadedPageWithCounts expects "已完成(0)"
    // without it, so the two texts must not be unified.
    EXPECT_EQ(tab->downloadedButton()->titleForState(platform::ControlStateNormal), "已完成(0) ");
    EXPECT_EQ(tab->downloadingButton()->titleForState(platform::ControlStateNormal), "缓存中(0)");
}

TEST_F(OfflineTabTest, ShowsUsedAndFreeSpace) {
    auto tab = openTab();
    // The expected line comes from the same helpers as the label's, so this checks that the label
    // is filled in when the tab opens. The form of the line is checked in
    // TheFooterWritesSizesAsTheRowsDo.
    EXPECT_EQ(tab->totalSizeLabel()->text(),
              OfflineSizeTexts::diskSpaceLine(Tools::usedDiskSpaceInApp(), Tools::availableDiskSpace()));
}

TEST_F(OfflineTabTest, TapOnThePausedRowLetsItWaitAgain) {
    storedRow("b1", DownloadItem::kPausedByUser);
    auto tab = openTab();
    tab->changeState(tab->downloadingButton().get());
    tab->didSelectRowAtIndexPath(*tab->tableView(), {0, 0});
    // The check is "no longer paused" rather than "waiting", since the queue is free to take the
    // row up as soon as it may run. From either state the next tap must pause it again.
    EXPECT_NE(stateOf("b1"), DownloadItem::kPausedByUser);
    tab->didSelectRowAtIndexPath(*tab->tableView(), {0, 0});
    EXPECT_EQ(stateOf("b1"), DownloadItem::kPausedByUser);
}

// On cellular data a paused row asks first: "稍后再说" leaves it paused and asks again next
// time, "继续缓存" lets it wait and stops the question for the day.
TEST_F(OfflineTabTest, OnCellularDataResumingAPausedRowAsksFirst) {
    setReachability(1);
    StorageTools::saveValueWithKey("wwan", platform::Value("YES"));
    StorageTools::saveValueWithKey("downloadState", platform::Value("YES"));
    storedRow("c1", DownloadItem::kPausedByUser);
    auto tab = openTab();
    tab->changeState(tab->downloadingButton().get());
    auto tapRow = [&] { tab->didSelectRowAtIndexPath(*tab->tableView(), {0, 0}); };

    tapRow();
    ASSERT_EQ(platform::AlertView::activeAlerts().size(), 1u);
    EXPECT_EQ(platform::AlertView::activeAlerts()[0]->message(), offline::kCellularQuestion);
    EXPECT_EQ(stateOf("c1"), DownloadItem::kPausedByUser) << "nothing changes while the question shows";
    ASSERT_TRUE(answer(offline::kCellularLater));
    EXPECT_EQ(stateOf("c1"), DownloadItem::kPausedByUser);

    // One active dialog here proves two things: "稍后再说" closed the first question, and it did not
    // count as an answer for later taps.
    tapRow();
    ASSERT_EQ(platform::AlertView::activeAlerts().size(), 1u);
    ASSERT_TRUE(answer(offline::kCellularContinue));
    // The answer itself resumes the row; the user does not have to tap it again.
    EXPECT_NE(stateOf("c1"), DownloadItem::kPausedByUser);
    EXPECT_FALSE(WWANManager::sharedInstance()->isDownloadShouldShowDialog());
}

// Edit mode gives a waiting row a held state of its own, which is what lets leaving the mode
// release just the rows it held. A row the user paused keeps its state throughout; if it were held
// too, leaving edit mode would resume it against the user's wish.
TEST_F(OfflineTabTest, EditModeHoldsTheQueueAndLeavingGivesItBack) {
    storedRow("c1", DownloadItem::kWaiting);
    storedRow("c2", DownloadItem::kPausedByUser);
    auto tab = openTab();
    tab->changeState(tab->downloadingButton().get());
    tab->editTableStyle();
    EXPECT_TRUE(tab->isEdit());
    EXPECT_TRUE(tab->tableView()->isEditing());
    EXPECT_EQ(stateOf("c1"), DownloadItem::kWaitingHeldForEdit);
    EXPECT_EQ(stateOf("c2"), DownloadItem::kPausedByUser);
    tab->editTableStyle();
    EXPECT_FALSE(tab->isEdit());
    EXPECT_NE(stateOf("c1"), DownloadItem::kWaitingHeldForEdit);
    EXPECT_EQ(stateOf("c2"), DownloadItem::kPausedByUser);
}

TEST_F(OfflineTabTest, ASwipeHoldsTheQueueWhileTheDeleteButtonShowsAndGivesItBackAfter) {
    auto editImage = [](const std::shared_ptr<platform::Button>& button) {
        return button->imageForState(platform::ControlStateNormal);
    };
    const auto complete = platform::imageNamed("actionbar_shooting_complete_normal.png");
    const auto site = platform::imageNamed("actionbar_site_normal.png");
    // Without this check, two images that failed to load would both be null, and the comparisons
    // below would pass whatever the button showed.
    ASSERT_TRUE(complete && site);
    // The swipe ends by the table (its button went away) or by the edit button.
    for (bool byEditButton : {false, true}) {
        storedRow("s1", DownloadItem::kWaiting);
        storedRow("s2", DownloadItem::kPausedByUser);
        auto tab = openTab();
        tab->changeState(tab->downloadingButton().get());
        EXPECT_EQ(editImage(tab->eidtButton()), site);
        // The table makes this call when a swipe uncovers the delete button. The swipe is on the
        // second row, but the hold covers the whole queue, so s1 is held whichever row was swiped.
        tab->willBeginEditingRowAtIndexPath(*tab->tableView(), {0, 1});
        EXPECT_TRUE(tab->usedToDesideWeatherIsLeftSlideDelete());
        EXPECT_EQ(stateOf("s1"), DownloadItem::kWaitingHeldForEdit);
        EXPECT_EQ(stateOf("s2"), DownloadItem::kPausedByUser);
        EXPECT_EQ(editImage(tab->eidtButton()), complete);
        if (byEditButton)
            tab->editTableStyle();
        else
            tab->didEndEditingRowAtIndexPath(*tab->tableView(), {0, 1});
        // While a swipe is open, the edit button acts as its "done" button: it clears the swipe
        // flag and releases the queue without entering edit mode. Both ways out must leave the
        // same state behind.
        EXPECT_FALSE(tab->usedToDesideWeatherIsLeftSlideDelete()) << byEditButton;
        EXPECT_FALSE(tab->isEdit()) << "the edit button only ends the swipe";
        EXPECT_NE(stateOf("s1"), DownloadItem::kWaitingHeldForEdit) << byEditButton;
        EXPECT_EQ(editImage(tab->eidtButton()), site);
        // The next pass stores the same two ids again, so this pass has to take its rows away.
        queue()->deleteAllDownloadItemWithArray({rowOf("s1"), rowOf("s2")});
    }
}

// The row that finishes last may keep its index path in the view while the unfinished
// section goes away: the tab still moves it to the downloaded page.
TEST_F(OfflineTabTest, ARowThatFinishesLeavesTheCachingPageForTheDownloadedOne) {
    // In the second case the finishing row is at section 0, row 0 of the unfinished section. Once
    // it finishes, that section is gone and the row, being the newest, heads the finished section,
    // again at section 0, row 0. A tab that trusted the index path alone would see no move.
    struct Case {
        const char* name;
        std::vector<std::string> waiting;  // besides the row that finishes
        std::vector<std::string> downloaded;
    };
    const Case cases[] = {
        {"the only row", {}, {}},
        {"the last unfinished row, before older downloaded ones", {}, {"old1", "old2"}},
        {"one of two unfinished rows", {"other"}, {"old1"}},
    };
    const platform::Date older = platform::Date::fromSeconds(platform::Date::now().timeIntervalSince1970 - 3600);
    for (const auto& c : cases) {
        for (Page page : {Page::kCachingPage, Page::kDownloadedPage}) {
            SCOPED_TRACE(std::string(c.name) + (page == Page::kCachingPage ? ", caching page" : ", downloaded page"));
            for (const auto& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
            for (const auto& id : c.downloaded) storedRow(id, DownloadItem::kFinished);
            for (const auto& id : c.waiting) storedRow(id, DownloadItem::kPausedByUser);
            // Ageing comes before the finishing row is stored, so that row keeps a newer date than
            // the others. Swapping the two steps would give them equal dates and lose the case of
            // the unchanged index path.
            for (const auto& row : rows()) queue()->updateDownloadItemWithNSManagedObject(row, older, "date");
            Row finishing = storedRow("finishing", DownloadItem::kDownloading);
            auto tab = openTab();
            tab->changeState(page == Page::kCachingPage ? tab->downloadingButton().get()
                                                        : tab->downloadedButton().get());

            // The change goes through the queue with the tab on screen, so the titles and the
            // table must follow from the queue's notice alone; nothing here reloads the tab.
            queue()->updateDownloadItemWithNSManagedObject(finishing, DownloadItem::kFinished, "state");
            // The finishing row adds one to those already downloaded. In the third case, "other"
            // stays and "old1" was there before, so the titles must read "缓存中(1)" and "已完成(2)".
            const std::size_t finished = c.downloaded.size() + 1;
            EXPECT_EQ(tab->downloadingButton()->titleForState(platform::ControlStateNormal),
                      platform::format("缓存中(%d)", int(c.waiting.size())));
            EXPECT_EQ(tab->downloadedButton()->titleForState(platform::ControlStateNormal),
                      platform::format("已完成(%d)", int(finished)));
            EXPECT_EQ(tab->tableView()->numberOfRowsInSection(0),
                      page == Page::kCachingPage ? c.waiting.size() : finished);
            // Takes the tab off the queue before the next pass deletes and stores rows, so the old
            // tab does not react to them.
            tab->viewWillDisappear(false);
        }
    }
}

// Downloads one after another against slow media, with the tab on the caching page: a row
// paused and resumed while another runs, a row held by a swipe part way and released. Each
// row ends on the downloaded page with the server's file, byte for byte.
TEST_F(OfflineTabTest, SlowDownloadsInARowThroughAPauseAndASwipeAllReachTheDownloadedPage) {
    // The limit of 300000 bytes a second stretches the transfers enough for partway to catch one
    // in the middle. At full speed a row could finish between two looks.
    server_->faults().setForPath("/media/", server::Fault::throttle(300000));
    const std::vector<std::string> ids{"100001", "100002", "100003"};
    auto tab = openTab();
    tab->changeState(tab->downloadingButton().get());
    for (const auto& id : ids) queue()->insertDownloadItem(record(id), false);
    auto& loop = platform::RunLoop::main();
    // Gives an empty string when no row is downloading, as can happen between two transfers. The
    // partway condition then finds no row and keeps waiting.
    auto downloading = [&] {
        for (const auto& id : ids)
            if (stateOf(id) == DownloadItem::kDownloading) return id;
        return std::string();
    };
    // Waits for whichever row is downloading at the moment, not for a given id, and returns false
    // when the time limit passes. Read downloading() right afterwards to learn which row it was.
    auto partway = [&](double fraction) {
        return loop.runUntil(
            [&] {
                Row row = rowOf(downloading());
                return row && row->real("progress") >= fraction;
            },
            30);
    };
    auto downloadedTitle = [&] { return tab->downloadedButton()->titleForState(platform::ControlStateNormal); };
    // The clock moves on a minute once per call, before the wait, so rows finishing under
    // successive calls get distinct dates. With a clock that is not manual this step is skipped.
    // The wait is on the button's title rather than the stored state, so it also covers the tab's
    // own update.
    auto showsFinished = [&](int count) {
        // Time goes on as in use, so the row finishing now is the newest of the downloaded page.
        if (auto* manual = dynamic_cast<platform::ManualClock*>(&platform::Clock::current()))
            manual->setWallTime(manual->wallTime() + 60);
        return loop.runUntil([&] { return downloadedTitle() == platform::format("已完成(%d)", count); },
                             kRealTimeFailSafe);
    };

    // A waiting row paused and resumed while the first one runs.
    ASSERT_TRUE(partway(0.2));
    const std::string first = downloading();
    // Picks a row other than the running one without relying on which the queue took first: if
    // 100003 runs, it is 100002, otherwise 100003.
    const std::string waiting = first == ids[2] ? ids[1] : ids[2];
    queue()->updateDownloadItemWithNSManagedObject(rowOf(waiting), DownloadItem::kPausedByUser, "state");
    // Pausing a row that only waits must not disturb the transfer under way.
    EXPECT_EQ(stateOf(first), DownloadItem::kDownloading);
    queue()->updateDownloadItemWithNSManagedObject(rowOf(waiting), DownloadItem::kWaiting, "state");
    ASSERT_TRUE(showsFinished(1)) << downloadedTitle();

    // The next one, held by a swipe part way and released: it goes on from its partial file.
    ASSERT_TRUE(partway(0.3));
    const std::string second = downloading();
    ASSERT_NE(second, first);
    tab->willBeginEditingRowAtIndexPath(*tab->tableView(), {0, 0});
    // A running row gets a different held state from a waiting one, so the release can put it
    // straight back to downloading instead of at the end of the wait. Its partial file has to
    // survive the hold, or the transfer would start over.
    EXPECT_EQ(stateOf(second), DownloadItem::kDownloadingHeldForEdit);
    EXPECT_TRUE(exists(partialFile(second)));
    tab->didEndEditingRowAtIndexPath(*tab->tableView(), {0, 0});
    EXPECT_EQ(stateOf(second), DownloadItem::kDownloading);
    ASSERT_TRUE(showsFinished(2)) << downloadedTitle();

    // The last one leaves the caching page empty.
    ASSERT_TRUE(showsFinished(3)) << downloadedTitle();
    EXPECT_EQ(tab->downloadingButton()->titleForState(platform::ControlStateNormal), "缓存中(0)");
    EXPECT_EQ(tab->tableView()->numberOfRowsInSection(0), 0u);
    for (const auto& id : ids) {
        EXPECT_EQ(stateOf(id), DownloadItem::kFinished) << id;
        // Comparing the contents catches what a finished state would hide: bytes lost or written
        // twice where the held transfer was taken up again.
        EXPECT_EQ(contentOf(finishedFile(id)), contentOf(serverFile(id, "wvga"))) << id;
    }
}

// Goes through three settings: nothing stored hides the button, "YES" shows it, and the off value
// hides it again. The tab has to appear again after each change for the button to follow.
TEST_F(OfflineTabTest, TheFeaturedAppsButtonFollowsTheServersSwitchAndCountsItsPress) {
    auto tab = openTab();
    EXPECT_TRUE(tab->uMengButton()->isHidden());
    StorageTools::saveValueWithKey(keys::kSwitchReccommend, platform::Value("YES"));
    tab->viewWillAppear(false);
    EXPECT_FALSE(tab->uMengButton()->isHidden());
    tab->goTOUMengVC();
    const auto events = platform::Analytics::sharedInstance()->events();
    ASSERT_FALSE(events.empty());
    // The press is looked for at the end of the list, as opening the tab may have logged events
    // before it.
    EXPECT_EQ(events.back().name, "recommendAppButtonPressed");
    EXPECT_EQ(events.back().label, std::optional<std::string>("离线看"));
    StorageTools::saveValueWithKey(keys::kSwitchReccommend, platform::Value(std::string(keys::kSwitchOff)));
    tab->viewWillAppear(false);
    EXPECT_TRUE(tab->uMengButton()->isHidden());
}

TEST_F(OfflineTabTest, DeleteAsksThenRemovesTheRowAndItsFile) {
    storedRow("d1", DownloadItem::kFinished, 4);
    storedRow("d2", DownloadItem::kPausedByUser);
    // The folder must exist before the file is written. An ofstream that cannot open fails
    // silently, and the later check that the file is gone would then pass without a deletion. The
    // four bytes of "film" match the size stored in the row.
    std::filesystem::create_directories(std::filesystem::path(finishedFile("d1")).parent_path());
    std::ofstream(finishedFile("d1")) << "film";
    auto tab = openTab();
    ASSERT_EQ(tab->tableView()->numberOfRowsInSection(0), 1u);
    tab->commitEditingStyle(*tab->tableView(), platform::TableViewCellEditingStyle::Delete, {0, 0});
    const auto shown = platform::AlertView::activeAlerts();
    ASSERT_EQ(shown.size(), 1u);
    // The cancel index holds the confirming answer here, because that index decides the place on
    // the left. Code handling the answer must not take the cancel index for a refusal.
    EXPECT_EQ(shown[0]->buttonTitleAtIndex(shown[0]->cancelButtonIndex()), "确定")
        << "the confirming answer on the left, as in every confirming dialog";
    // Refusing leaves the row alone and closes the dialog, so the second attempt below has to ask
    // afresh.
    ASSERT_TRUE(answer("取消"));
    EXPECT_TRUE(rowOf("d1"));
    tab->commitEditingStyle(*tab->tableView(), platform::TableViewCellEditingStyle::Delete, {0, 0});
    ASSERT_TRUE(answer("确定"));
    EXPECT_FALSE(rowOf("d1"));
    EXPECT_TRUE(rowOf("d2"));
    EXPECT_FALSE(exists(finishedFile("d1")));
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), offline::kDeletedToast), toasts.end());
    EXPECT_EQ(tab->tableView()->numberOfRowsInSection(0), 0u);
}

// A transfer that fails while the store cannot save (a full disk) pauses its row: the
// list shows it paused at once, not downloading until a save gets through, and the free
// space is read again.
TEST_F(OfflineTabTest, AFailedDownloadShowsPausedAtOnceEvenWhenItsSaveFails) {
    // The row claims 80% of 1000000 bytes, while the partial file written below holds 500000.
    // After the failure the amount must come from the file: 500000 / 1024 gives "488.3 K", where
    // the old progress would give about 781 K.
    Row row = storedRow("full", DownloadItem::kDownloading, 1000000);
    row->setValue("progress", 0.8);
    queue()->saveContext();
    auto tab = openTab();
    tab->changeState(tab->downloadingButton().get());
    queue()->startDownload();
    ASSERT_EQ(stateTextOfFirstRow(*tab), "缓存中 80%");
    std::filesystem::create_directories(std::filesystem::path(partialFile("full")).parent_path());
    std::ofstream(partialFile("full"), std::ios::binary) << std::string(500000, 'v');
    // A marker text: if it is still there after the failure, the free space was not read again.
    tab->totalSizeLabel()->setText("stale");

    auto blocker = platform::SqliteDatabase::open(platform::paths::documents() / "Vimbrel.sqlite");
    ASSERT_TRUE(blocker);
    // A second connection takes the database's write lock, so saves made by the queue fail until
    // the COMMIT below.
    ASSERT_TRUE((*blocker)->execute("BEGIN EXCLUSIVE"));
    queue()->downloadFailed();
    // No run loop turn lies between the failure and this check, so the row's new text cannot come
    // from a later, successful save.
    EXPECT_EQ(stateTextOfFirstRow(*tab), "点击继续");
    auto cell = std::dynamic_pointer_cast<OfflineLongCell>(tab->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->downLoadedSizeLabel()->text(), "488.3 K") << "what the partial file really holds";
    EXPECT_NE(tab->totalSizeLabel()->text(), "stale");
    // The lock must go before the clock moves on, or the retry due after kSaveRetryDelay would
    // fail as well.
    ASSERT_TRUE((*blocker)->execute("COMMIT"));
    platform::RunLoop::main().advance(DataManager::kSaveRetryDelay);
    // Read through the other connection, this is what the database file holds. The queue's own row
    // would show the paused state even if the retry had saved nothing.
    auto stored = (*blocker)->query("SELECT state FROM \"DownloadItem\" WHERE flvid = 'full'");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ((*stored)[0].get("state").integerValue(), DownloadItem::kPausedBySystem);
    EXPECT_EQ(stateTextOfFirstRow(*tab), "点击继续");
}

// A launch whose download database cannot be opened says why the list is empty, and shows
// the rows once the database opens: on a tap on the cover, or when the tab comes back.
TEST_F(OfflineTabTest, AStoreThatCannotOpenSaysWhyAndItsRowsComeOnceItOpens) {
    storedRow("kept", DownloadItem::kPausedByUser, 1000);
    storedRow("done", DownloadItem::kFinished, 1000);
    const auto wal = platform::paths::documents() / "Vimbrel.sqlite-wal";
    for (bool byTap : {true, false}) {
        SCOPED_TRACE(byTap ? "a tap on the cover" : "the tab coming back");
        relaunch();
        // SQLite deletes its write-ahead log when the last connection closes cleanly. A log still
        // lying here would mean an open connection, and the folder could not be made in its place.
        ASSERT_FALSE(std::filesystem::exists(wal)) << "the last connection closed";
        // The engine cannot open its write-ahead log: the store cannot open.
        std::filesystem::create_directories(wal);
        auto tab = openTab();
        EXPECT_FALSE(queue()->fetchedResultsController());
        EXPECT_EQ(coverTexts(*tab), (std::vector<std::string>{"缓存列表无法读取", "轻触屏幕刷新再试"}));
        EXPECT_EQ(tab->downloadedButton()->titleForState(platform::ControlStateNormal), "已完成(0) ");
        toasts.clear();
        queue()->insertDownloadItem(record("new"), false);
        // The whole list is compared, so a success message next to the failure would be noticed
        // too.
        EXPECT_EQ(toasts, std::vector<std::string>{"添加失败"}) << "no success claimed with nowhere to keep the row";

        // The empty folder is all that kept the store shut; with it gone the next try can open the
        // database.
        std::filesystem::remove(wal);
        if (byTap) {
            auto cover = std::dynamic_pointer_cast<platform::Control>(tab->tableView()->viewWithTag(VQErrorView::kTag));
            ASSERT_TRUE(cover);
            cover->sendActionsForControlEvents(platform::ControlEventTouchDown);
            // Lets work that the tap left on the run loop finish before the checks. The other way
            // back is read at once.
            platform::RunLoop::main().drain();
        } else {
            tab->viewWillDisappear(false);
            tab->viewWillAppear(false);
        }
        ASSERT_TRUE(queue()->fetchedResultsController());
        // One row on each page: "kept" and "done" are back from the earlier launch, and "new",
        // refused while the store was shut, has left nothing behind.
        EXPECT_EQ(tab->downloadingButton()->titleForState(platform::ControlStateNormal), "缓存中(1)");
        EXPECT_EQ(tab->downloadedButton()->titleForState(platform::ControlStateNormal), "已完成(1)");
        EXPECT_EQ(tab->tableView()->numberOfRowsInSection(0), 1u);
        EXPECT_TRUE(coverTexts(*tab).empty());
        tab->viewWillDisappear(false);
    }
}

// Leaving the screen takes away just the tab's link. The queue remains the delegate of its own
// results controller, so it still follows changes to the rows with no tab showing. The casts give
// both sides the same base pointer type, as a base's address may differ from the object's.
TEST_F(OfflineTabTest, TheQueueIsHeardOnlyWhileOnScreen) {
    auto tab = openTab();
    EXPECT_EQ(queue()->delegate().get(), static_cast<DataManagerDelegate*>(tab.get()));
    tab->viewWillDisappear(false);
    EXPECT_FALSE(queue()->delegate());
    EXPECT_EQ(queue()->fetchedResultsController()->delegate().get(),
              static_cast<platform::FetchedResultsControllerDelegate*>(queue().get()));
}

TEST_F(OfflineTabTest, TappingADownloadedVideoPlaysItsFileFromAnOfflineList) {
    storedRow("e1", DownloadItem::kFinished, 4);
    storedRow("e2", DownloadItem::kFinished, 4);
    auto tab = openTab();
    ASSERT_EQ(tab->tableView()->numberOfRowsInSection(0), 2u);
    tab->didSelectRowAtIndexPath(*tab->tableView(), {0, 1});
    auto list = PlayListManager::sharedInstance();
    EXPECT_EQ(list->videoType(), -1);
    ASSERT_EQ(list->playList().size(), 2u);
    ASSERT_TRUE(list->startVideo());
    // The path is built from the id of the video the list starts with, so the test does not depend
    // on the order of two rows stored one right after the other.
    EXPECT_EQ(list->startVideo()->playURL(), "file://" + finishedFile(*list->startVideo()->flvid()));
    EXPECT_EQ(tab->action(), 1);
}

// The tab's pages as a user sees them, checked in every run; the pictures for
// docs/screenshots/offline/ are written only when TAVO_SCREENSHOT_DIR names a folder:
//   TAVO_SCREENSHOT_DIR=docs/screenshots/offline build/tests/app/offline/offline_tests --gtest_filter='*OfflineTabPictures*'
TEST_F(OfflineTabTest, OfflineTabPictures) {
    constexpr double kMiB = 1024 * 1024;
    auto running = storedRow("p1", DownloadItem::kPausedByUser, 48.6 * kMiB);
    running->setValue("title", "城市夜景延时摄影：从黄昏到黎明的二十四小时");
    running->setValue("progress", 0.42);
    storedRow("p2", DownloadItem::kPausedByUser, 12.3 * kMiB)->setValue("title", "周末厨房：十分钟早餐");
    storedRow("p3", DownloadItem::kPausedBySystem, 0)->setValue("title", "旅行日记第三集");
    storedRow("p4", DownloadItem::kFinished, 86.1 * kMiB)->setValue("title", "山间小路骑行记录");
    storedRow("p5", DownloadItem::kFinished, 23.9 * kMiB)->setValue("title", "猫咪的一天");
    queue()->saveContext();
    // Shown as downloading without starting a transfer of this made-up video.
    running->setValue("state", std::int64_t(DownloadItem::kDownloading));
    auto window = platform::make<platform::Window>();
    window->setBackgroundColor(platform::Color::whiteColor());
    window->makeKeyAndVisible();
    // A screen of 320 × 568 points at scale 2, so the pictures are 640 × 1136 pixels.
    platform::Renderer renderer{platform::Size{320, 568}, 2};
    auto tab = platform::make<OfflineViewController>();
    window->addSubview(tab->view());
    tab->view()->setFrame({0, 0, 320, 568});  // the bar leaves the status bar its 20 points
    tab->viewWillAppear(false);
    // Time is moved on so that animations have ended, then layout runs before the drawing,
    // otherwise the picture could show cells half way. The picture is returned even when no file
    // is written, so the pixel checks run either way.
    auto shoot = [&](const std::string& name) {
        platform::RunLoop::main().advance(1.5);
        tab->view()->layoutIfNeeded();
        renderer.render();
        auto picture = renderer.snapshot();
        writeScreenshotIfAsked(*picture, name);
        return picture;
    };
    // Each row of a page is drawn with its title and figures.
    auto expectRowsDrawn = [&](const platform::Image& picture, std::size_t rows) {
        // An ASSERT inside a lambda leaves the lambda, not the test, so a wrong row count here
        // skips this page's cell checks and the test goes on to the next page.
        ASSERT_EQ(tab->tableView()->numberOfRowsInSection(0), rows);
        for (const auto& cell : tab->tableView()->visibleCells()) {
            const auto shown = cell->convertRectToView(cell->bounds(), nullptr);
            // The cell's rectangle is in window coordinates, which match the picture's because the
            // window is what gets rendered. A cell left blank is white throughout and fails the
            // threshold of 300 differing pixels.
            EXPECT_GT(pixelsUnlike(picture, shown, platform::Color::whiteColor()), 300) << shown.y();
        }
        EXPECT_EQ(tab->tableView()->visibleCells().size(), rows);
    };
    tab->changeState(tab->downloadingButton().get());
    expectRowsDrawn(*shoot("offline-01-caching"), 3);
    tab->editTableStyle();
    auto editing = shoot("offline-02-edit-mode");
    EXPECT_TRUE(tab->tableView()->isEditing());
    expectRowsDrawn(*editing, 3);
    tab->editTableStyle();
    EXPECT_FALSE(tab->tableView()->isEditing());
    tab->changeState(tab->downloadedButton().get());
    expectRowsDrawn(*shoot("offline-03-downloaded"), 2);
    tab->commitEditingStyle(*tab->tableView(), platform::TableViewCellEditingStyle::Delete, {0, 0});
    shoot("offline-04-delete-question");
    ASSERT_EQ(platform::AlertView::activeAlerts().size(), 1u);
    answer("确定");
    expectRowsDrawn(*shoot("offline-05-deleted"), 1);
    // Which of the two finished rows came first is left open. This check alone would also hold
    // with both gone, but the single row expected just above rules that out.
    EXPECT_FALSE(rowOf("p4") && rowOf("p5")) << "one finished row is gone";
    window->setHidden(true);
}

}  // namespace
}  // namespace tavo::testing
