// The download queue's rules over its rows: adding, the state table, progress sampling,
// the store's order and failures, deletion, the launch's run and the network's changes.
// Transfers are not waited for here (the loop does not run unless a test says so).

#include <gtest/gtest.h>

#include <functional>

#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "app/services/WWANManager.h"
#include "app/transfer/DownloadedVideoCheck.h"
#include "platform/foundation/Paths.h"
#include "platform/net/ResumeRecord.h"
#include "platform/store/SqliteDatabase.h"
#include "server/ServerOptions.h"
#include "tests/app/transfer/DownloadQueueWorld.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/support/DamagedMovies.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Value;

// Adds nothing to the world it inherits: the empty class gives these tests a suite name of their
// own, and FileCheckTest builds on it.
class QueueRulesTest : public DownloadQueueTest {};

TEST_F(QueueRulesTest, AVideoAddedOnWiFiIsStoredAsARecordSaysAndStartsAtOnce) {
    auto video = Video::videoWithDictionary(platform::Dictionary{{"flvid", "900001"},
                                                                 {"title", "海边"},
                                                                 {"mimg", "http://127.0.0.1/m.jpg"},
                                                                 {"web_url", "http://127.0.0.1/v"},
                                                                 {"totaltime", "8000"}});
    video->setPlayURL(std::string("http://127.0.0.1/media/m0/wvga.mp4?vid=900001&t=tok"));
    // The 3 is read back below from the row's vtype column; type() is a separate figure and is -1
    // here.
    auto item = DownloadItem::initWithVideo(*video, 3);
    EXPECT_EQ(item->state(), DownloadItem::kWaiting);
    EXPECT_EQ(item->definition(), "wvga");
    EXPECT_EQ(item->type(), -1);

    // The second argument says whether to wait for WiFi. With false the scheduler runs inside the
    // call, so the item built as waiting is already a downloading row when the call returns,
    // without the loop having run.
    queue()->insertDownloadItem(item, false);
    EXPECT_EQ(toasts, std::vector<std::string>{"已成功添加到缓存队列"});
    Row row = rowOf("900001");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer("state"), DownloadItem::kDownloading) << "promoted by the scheduler at once";
    EXPECT_EQ(row->text("status"), "未完成");
    EXPECT_EQ(row->real("progress"), 0);
    EXPECT_EQ(row->real("size"), 0);
    EXPECT_EQ(row->text("title"), "海边");
    EXPECT_EQ(row->text("pic"), "http://127.0.0.1/m.jpg");
    // The singer column holds the play address, token included, not a name.
    EXPECT_EQ(row->text("singer"), "http://127.0.0.1/media/m0/wvga.mp4?vid=900001&t=tok");
    EXPECT_EQ(row->integer("vtype"), 3);
    EXPECT_EQ(queue()->currentManagedObject(), row);
    // Sections are grouped by the status text, so one unfinished row gives exactly one section and
    // no empty section for finished rows.
    const auto& sections = queue()->fetchedResultsController()->sections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, "未完成");
}

TEST_F(QueueRulesTest, AddingIsRefusedWithTheReasonAsAToast) {
    storedRow("900002", DownloadItem::kFinished);
    storedRow("900003", DownloadItem::kPausedByUser);
    struct Case {
        const char* flvid;
        const char* toast;
    };
    const Case cases[] = {{"", "添加失败"}, {"900002", "该视频已下载完成"}, {"900003", "下载队列中已存在"}};
    // Each id goes through both ways in, the check alone and the whole insertion. Both must give
    // the same single toast, so the list is cleared between them.
    for (const auto& c : cases) {
        toasts.clear();
        EXPECT_FALSE(queue()->checkItem(*record(c.flvid))) << c.flvid;
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast}) << c.flvid;
        toasts.clear();
        queue()->insertDownloadItem(record(c.flvid), false);
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast}) << c.flvid;
    }
    // The refused insertions stored nothing: the two rows are the ones put there at the start.
    EXPECT_EQ(rows().size(), 2u);
    toasts.clear();
    EXPECT_TRUE(queue()->checkItem(*record("900004")));
    // A check that passes is silent; the success toast belongs to the insertion, which has still
    // to happen.
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(queue()->isVideoAlreadyDownload("900002"));
    // A row that exists but is not finished does not count as downloaded, and neither does an id
    // without a row.
    EXPECT_FALSE(queue()->isVideoAlreadyDownload("900003"));
    EXPECT_FALSE(queue()->isVideoAlreadyDownload("nope"));
}

TEST_F(QueueRulesTest, AVideoAddedToWaitForWiFiStartsOnlyOnTheNextChangeToWiFi) {
    setReachability(1);
    // With true the row is stored paused by the system instead of waiting, so the scheduler passes
    // it over, although the user sees the same success toast as for an immediate start.
    queue()->insertDownloadItem(record("900005"), true);
    EXPECT_EQ(toasts, std::vector<std::string>{"已成功添加到缓存队列"});
    EXPECT_EQ(stateOf("900005"), DownloadItem::kPausedBySystem);
    EXPECT_FALSE(queue()->currentManagedObject());
    // The status is set before the notice because the scheduler reads the reachability for itself;
    // the argument of networkChange alone does not tell it that WiFi is back.
    setReachability(2);
    queue()->networkChange(2);
    EXPECT_EQ(stateOf("900005"), DownloadItem::kDownloading);
}

TEST_F(QueueRulesTest, TheLongestWaitingRowStartsNextNotTheNewest) {
    // This row holds the single downloading place, so both additions below have to stay waiting.
    storedRow("a", DownloadItem::kDownloading);
    // Rows are ordered by their dates, and the test clock moves only when told to; without these
    // steps the two additions would carry the same date and have no defined order.
    clock_->advance(10);
    queue()->insertDownloadItem(record("older"), false);
    clock_->advance(10);
    queue()->insertDownloadItem(record("newer"), false);
    EXPECT_EQ(stateOf("older"), DownloadItem::kWaiting);
    EXPECT_EQ(stateOf("newer"), DownloadItem::kWaiting);
    // Writing the finished state frees the place and runs the scheduler in the same call, which
    // then picks the older of the two waiting rows, the reverse of the order in which the list
    // shows them.
    queue()->updateDownloadItemWithNSManagedObject(rowOf("a"), DownloadItem::kFinished, "state");
    EXPECT_EQ(stateOf("older"), DownloadItem::kDownloading);
    EXPECT_EQ(stateOf("newer"), DownloadItem::kWaiting);
}

TEST_F(QueueRulesTest, TheViewListsTheUnfinishedFirstAndEachSectionNewestFirst) {
    storedRow("done-old", DownloadItem::kFinished);
    clock_->advance(5);
    storedRow("wait-old", DownloadItem::kPausedByUser);
    clock_->advance(5);
    storedRow("wait-new", DownloadItem::kPausedByUser);
    clock_->advance(5);
    // Stored paused and finished later, so that the date of its finish differs from the date of
    // its adding.
    storedRow("done-new", DownloadItem::kPausedByUser);
    clock_->advance(5);
    queue()->updateDownloadItemWithNSManagedObject(rowOf("done-new"), DownloadItem::kFinished, "state");
    const auto& sections = queue()->fetchedResultsController()->sections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, "未完成");
    EXPECT_EQ(sections[1].name, "已完成");
    auto ids = [](const platform::FetchedResultsSection& section) {
        std::vector<std::string> out;
        for (const auto& row : section.objects) out.push_back(row->text("flvid"));
        return out;
    };
    EXPECT_EQ(ids(sections[0]), (std::vector<std::string>{"wait-new", "wait-old"}));
    EXPECT_EQ(ids(sections[1]), (std::vector<std::string>{"done-new", "done-old"})) << "finishing dates the row anew";
    // The row was stored 15 seconds after the first one and finished at 20, so its date can equal
    // the present time only if the finish wrote it again.
    EXPECT_EQ(rowOf("done-new")->date("date").timeIntervalSince1970, platform::Date::now().timeIntervalSince1970);
}

TEST_F(QueueRulesTest, WithNoRowsTheViewHasNoSections) {
    // An empty store gives no sections at all rather than two empty ones, and the questions below
    // answer false or null instead of failing.
    EXPECT_TRUE(queue()->fetchedResultsController()->sections().empty());
    EXPECT_FALSE(queue()->isHaveUnFinishItem());
    EXPECT_FALSE(queue()->checkIsHaveDownloading());
    EXPECT_FALSE(queue()->getLastDownloadWaiting());
}

TEST_F(QueueRulesTest, OnlyStateChangesRunTheScheduler) {
    Row running = storedRow("run", DownloadItem::kDownloading);
    storedRow("wait", DownloadItem::kWaiting);
    queue()->startDownload();
    ASSERT_EQ(queue()->currentManagedObject(), running);
    auto transfer = DownloadNetTools::sharedInstance();
    // The shared transfer's flag serves as the witness of a scheduler run: it is put down before
    // each write, so finding it still down means that the write caused no run.
    for (const char* key : {"progress", "size"}) {
        transfer->setIshave(false);  // a scheduler run would set it again
        queue()->updateDownloadItemWithNSManagedObject(running, Value(0.5), key);
        EXPECT_FALSE(transfer->ishave()) << key;
    }
    queue()->updateDownloadItemWithNSManagedObject(running, DownloadItem::kDownloading, "state");
    EXPECT_TRUE(transfer->ishave()) << "the same state runs it again";
}

TEST_F(QueueRulesTest, ProgressIsStoredAboutOncePerWholePercent) {
    Row running = storedRow("run", DownloadItem::kDownloading);
    // downloadProgress takes no row and writes to the current one, so a scheduler run has to make
    // this row current first.
    queue()->startDownload();
    struct Step {
        float fraction;
        double stored;
    };
    // 0.0105 reaches percent 1 and is stored; 0.0153 and 0.0199 are still within percent 1, so the
    // row keeps 0.0105; 0.0201 reaches percent 2 and is stored as it came, not rounded to 0.02.
    const Step steps[] = {{0.0105f, 0.0105f}, {0.0153f, 0.0105f}, {0.0199f, 0.0105f}, {0.0201f, 0.0201f}};
    for (const auto& step : steps) {
        queue()->downloadProgress(step.fraction);
        // The row keeps a double while the reports are floats, so both sides are brought to float
        // before they are compared.
        EXPECT_FLOAT_EQ(static_cast<float>(running->real("progress")), static_cast<float>(step.stored))
            << step.fraction;
    }
}

// A slow link reports about every 1.4 % of the file: each report that reaches a new whole
// percent is stored, so the row's figure follows the file to its end.
TEST_F(QueueRulesTest, ProgressReportsThatSkipPercentsAreStillStoredAtEachNewPercent) {
    Row running = storedRow("run", DownloadItem::kDownloading);
    queue()->startDownload();
    // Pieces 1 to 69 stay below the whole size. Piece 2 stands at 2.87 % and piece 3 at 4.30 %, so
    // percent 3 is never reported; a rule that waited for the very next percent would stop storing
    // there.
    for (int piece = 1; piece * 15000 < 1045723; ++piece) {
        const float fraction = static_cast<float>(piece * 15000) / 1045723.0f;
        queue()->downloadProgress(fraction);
        // Both sides are cut to whole percents. Each step is larger than one percent, so every
        // report in this loop reaches a new one and has to be stored.
        EXPECT_EQ(static_cast<int>(running->real("progress") * 100), static_cast<int>(fraction * 100)) << fraction;
    }
    // The last report must leave exactly 1.0 in the row, not the 98.98 % of the last piece.
    queue()->downloadProgress(1.0f);
    EXPECT_EQ(running->real("progress"), 1.0);
}

// The state × event table: the subject row's state before and after each event. Where an
// event leaves the downloading row alone, another row holds state 1 (the anchor), so that
// the scheduler's run after the event does not promote the subject.
struct TableCase {
    // Matched as text by apply, and also used to build the name of the test.
    const char* event;
    bool anchor;
    std::int32_t before;
    // -1 stands for a row that is gone, which is what stateOf gives for a deleted one.
    std::int32_t after;
};

// Takes the world from the ordinary fixture and the parameter from WithParamInterface, so TEST_P
// can use both.
class StateTableTest : public DownloadQueueTest, public ::testing::WithParamInterface<TableCase> {
protected:
    // A name that matches no branch does nothing at all, so a new event needs a branch here as
    // well as its lines in kTable.
    void apply(const std::string& event, const Row& subject) {
        if (event == "cellular") {
            setReachability(1);
            queue()->networkChange(1);
        } else if (event == "wifi") {
            queue()->networkChange(2);
        } else if (event == "active on wifi") {
            queue()->resumeAllDownloadPassivePause();
        } else if (event == "enter edit") {
            queue()->pauseAllEidtDownload();
        } else if (event == "leave edit") {
            queue()->resumeAllDownloadEditPause();
        } else if (event == "no network") {
            setReachability(0);
            queue()->networkChange(0);
        } else if (event == "failed") {
            // No row is named: the failure falls on the current one. With the anchor downloading
            // it is the anchor that fails, and a waiting subject is promoted in its place, which
            // is why the table has 4 going to 1.
            queue()->downloadFailed();
        } else if (event == "no room") {
            // No disk has 1e18 bytes free. A change of size does not run the scheduler, so the run
            // that notices the lack of room has to be asked for.
            queue()->updateDownloadItemWithNSManagedObject(rowOf("anchor"), Value(1e18), "size");
            queue()->startDownload();
        } else if (event == "deleted") {
            // The index path is dereferenced unchecked, so the subject must still have its row
            // when this event is applied.
            queue()->deleteDownloadItem(*queue()->fetchedResultsController()->indexPathForObject(*subject));
        }
    }
};

TEST_P(StateTableTest, TheRowEndsInTheTablesState) {
    const TableCase& c = GetParam();
    if (c.anchor) storedRow("anchor", DownloadItem::kDownloading);
    Row subject = storedRow("subject", c.before);
    // Makes the anchor, or a subject in state 1, the queue's current row, as events such as a
    // failure act on that row rather than on a state found in the store.
    queue()->startDownload();
    if (!c.anchor && c.before == DownloadItem::kDownloading) {
        ASSERT_EQ(queue()->currentManagedObject(), subject);
    }
    apply(c.event, subject);
    EXPECT_EQ(stateOf("subject"), c.after) << c.event << " from " << c.before;
    const auto all = rows();
    // Whatever the event, no more than one row may be downloading. None is allowed too: after a
    // change to cellular both the anchor and the subject are out of state 1.
    EXPECT_LE(std::count_if(all.begin(), all.end(),
                            [](const Row& row) { return row->integer("state") == DownloadItem::kDownloading; }),
              1);
    for (const Row& row : all) {
        // The status text has to follow the state, since the list's sections are made from it:
        // state 2 alone is finished, and each other state counts as unfinished.
        EXPECT_EQ(row->text("status"), row->integer("state") == 2 ? "已完成" : "未完成") << row->text("flvid");
    }
}

// The anchor decides some results. Leaving edit turns 7 into 4 while another row downloads, but
// with no anchor the same run goes on to promote the row to 1. State 3, the user's own pause,
// comes out unchanged from every event it is listed with.
const TableCase kTable[] = {
    {"cellular", true, 1, 5},    {"cellular", true, 2, 2},       {"cellular", true, 3, 3},
    {"cellular", true, 4, 5},    {"cellular", true, 5, 5},       {"cellular", true, 6, 6},
    {"cellular", true, 7, 7},    {"wifi", true, 2, 2},           {"wifi", true, 3, 3},
    {"wifi", true, 4, 4},        {"wifi", true, 5, 4},           {"wifi", true, 6, 6},
    {"wifi", true, 7, 7},        {"active on wifi", true, 5, 4}, {"active on wifi", true, 3, 3},
    {"enter edit", false, 1, 7}, {"enter edit", true, 2, 2},     {"enter edit", true, 3, 3},
    {"enter edit", true, 4, 6},  {"enter edit", true, 5, 5},     {"leave edit", true, 6, 4},
    {"leave edit", true, 7, 4},  {"leave edit", false, 7, 1},    {"leave edit", true, 3, 3},
    {"leave edit", true, 5, 5},  {"no network", false, 1, 1},    {"no network", true, 4, 4},
    {"failed", false, 1, 5},     {"failed", true, 4, 1},  // the waiting row takes the failed one's turn
    {"no room", true, 4, 5},     {"no room", true, 3, 3},        {"no room", true, 2, 2},
    {"deleted", false, 1, -1},   {"deleted", true, 2, -1},       {"deleted", true, 4, -1},
    {"deleted", true, 6, -1},
};

// GoogleTest wants unique names of letters, digits and underscores: "enter edit" from 1 to 7
// becomes enter_edit_1_to_7, and a deleted row's -1 is written as 0. The anchor is not part of the
// name, so two cases that differ in nothing else would clash.
INSTANTIATE_TEST_SUITE_P(Events, StateTableTest, ::testing::ValuesIn(kTable), [](const auto& info) {
    std::string name = std::string(info.param.event) + "_" + std::to_string(info.param.before) + "_to_" +
                       std::to_string(info.param.after < 0 ? 0 : info.param.after);
    // The cast matters where char is signed: isalnum is undefined for negative values other than
    // EOF.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST_F(QueueRulesTest, NoRowLeavesTheFinishedState) {
    Row done = storedRow("done", DownloadItem::kFinished);
    // Every state but 2 itself is tried. The write is ignored without an error, so a late pause or
    // resume cannot turn a finished row back into an unfinished one.
    for (int state : {1, 3, 4, 5, 6, 7}) {
        queue()->updateDownloadItemWithNSManagedObject(done, state, "state");
        EXPECT_EQ(done->integer("state"), DownloadItem::kFinished) << state;
        EXPECT_EQ(done->text("status"), "已完成");
    }
}

TEST_F(QueueRulesTest, LackOfSpaceStopsEveryRowWithTheToastAndTellsTheList) {
    // Records each notice in order, so the test can tell one notice from several.
    struct Tips : DataManagerDelegate {
        std::vector<int> types;
        void tipDownloadType(int type) override { types.push_back(type); }
    };
    auto tips = std::make_shared<Tips>();
    queue()->setDelegate(tips);
    storedRow("big", DownloadItem::kWaiting, 1e18);
    // This row would fit by itself. It is paused along with the big one, because lack of room
    // stops the whole queue and not just the row that does not fit.
    storedRow("small", DownloadItem::kWaiting, 1000);
    queue()->startDownload();
    EXPECT_EQ(stateOf("big"), DownloadItem::kPausedBySystem);
    EXPECT_EQ(stateOf("small"), DownloadItem::kPausedBySystem);
    // Two rows are paused but the user is told once, and the list likewise hears type 1 a single
    // time.
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "您的剩余空间不足"), 1);
    EXPECT_EQ(tips->types, std::vector<int>{1});
}

TEST_F(QueueRulesTest, WithoutANetworkOneRunPausesEveryWaitingRowAndWiFiBringsThemBack) {
    setReachability(0);
    for (const char* id : {"w1", "w2", "w3"}) {
        storedRow(id, DownloadItem::kWaiting);
        clock_->advance(1);
    }
    // A single run has to work through all the waiting rows; pausing just the first candidate
    // would leave the other two waiting with nothing to run them.
    queue()->startDownload();
    for (const char* id : {"w1", "w2", "w3"}) EXPECT_EQ(stateOf(id), DownloadItem::kPausedBySystem) << id;
    setReachability(2);
    queue()->networkChange(2);
    // All three return to waiting and the oldest takes the one place, so the dates set a second
    // apart above decide that it is w1.
    EXPECT_EQ(stateOf("w1"), DownloadItem::kDownloading);
    EXPECT_EQ(stateOf("w2"), DownloadItem::kWaiting);
    EXPECT_EQ(stateOf("w3"), DownloadItem::kWaiting);
}

TEST_F(QueueRulesTest, TheNetworkChangesTellTheListAndLostNetworkOnlyToasts) {
    struct Tips : DataManagerDelegate {
        std::vector<int> types;
        void tipDownloadType(int type) override { types.push_back(type); }
    };
    auto tips = std::make_shared<Tips>();
    queue()->setDelegate(tips);
    // The list hears 4 for WiFi, 2 for cellular and 3 for no network. The unknown status 7 is
    // passed on like WiFi, and of the four only 0 brings a toast.
    for (unsigned status : {2u, 1u, 0u, 7u}) queue()->networkChange(status);
    EXPECT_EQ(tips->types, (std::vector<int>{4, 2, 3, 4}));
    EXPECT_EQ(toasts, std::vector<std::string>{"网络连接失败，请检查网络"});
}

TEST_F(QueueRulesTest, ResumingPausedRowsHappensOnlyOnWiFi) {
    storedRow("p", DownloadItem::kPausedBySystem);
    // The call takes no status and reads the reachability itself, so a caller on a cellular
    // network needs no check of its own.
    setReachability(1);
    queue()->resumeAllDownloadPassivePause();
    EXPECT_EQ(stateOf("p"), DownloadItem::kPausedBySystem);
}

TEST_F(QueueRulesTest, TheLaunchOnCellularPausesInsteadOfStartingUnlessTheUserSaidYes) {
    struct Case {
        const char* name;
        bool consented;
        std::int64_t running, waiting;
    };
    // Without consent both rows go to 5 and wait for a network change. With it the running row
    // keeps 1 and the other keeps 4, just as on WiFi.
    const Case cases[] = {{"no consent", false, 5, 5}, {"consent today", true, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so the rows of the case before have to go first.
        for (const Row& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        setReachability(2);
        storedRow("was-running", DownloadItem::kDownloading);
        storedRow("was-waiting", DownloadItem::kWaiting);
        // The argument is the reverse of the consent: false is saved for a user who said yes.
        WWANManager::sharedInstance()->saveDownloadState(!c.consented);
        setReachability(1);
        server_->requestLog().clear();
        queue()->startDownloadAtLaunch();
        EXPECT_EQ(stateOf("was-running"), c.running);
        EXPECT_EQ(stateOf("was-waiting"), c.waiting);
        settleTransfers();
        // The requests go out while the loop runs, so the log is read only after the transfers
        // settle. It must be empty without consent and must hold a request with it.
        EXPECT_EQ(server_->requestLog().entriesForPath("/mobile/was-running/").empty(), !c.consented);
    }
}

TEST_F(QueueRulesTest, DeletingARowRemovesItsFilesAndNothingElse) {
    storedRow("done", DownloadItem::kFinished);
    storedRow("part", DownloadItem::kPausedByUser);
    storedRow("other", DownloadItem::kPausedByUser);
    // The row "other" gets both a finished and a partial file, so a deletion that reaches beyond
    // its own row would show in either folder.
    for (const char* id : {"done", "other"}) std::ofstream(finishedFile(id)) << "finished";
    for (const char* id : {"part", "other"}) std::ofstream(partialFile(id)) << "partial";
    std::ofstream(platform::ResumeRecord::pathFor(partialFile("part"))) << "{}";
    auto controller = queue()->fetchedResultsController();
    queue()->deleteDownloadItem(*controller->indexPathForObject(*rowOf("done")));
    // The path is looked up again for each deletion, because removing a row can shift the
    // positions of the rest.
    queue()->deleteDownloadItem(*controller->indexPathForObject(*rowOf("part")));
    EXPECT_FALSE(exists(finishedFile("done")));
    EXPECT_FALSE(exists(partialFile("part")));
    EXPECT_FALSE(exists(platform::ResumeRecord::pathFor(partialFile("part"))));
    EXPECT_TRUE(exists(finishedFile("other")));
    EXPECT_TRUE(exists(partialFile("other")));
    ASSERT_EQ(rows().size(), 1u);
    // An empty list deletes nothing; it does not mean every row.
    queue()->deleteAllDownloadItemWithArray({});
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(QueueRulesTest, AHostileIdNamesNoFileAndItsRowFailsWithoutARequest) {
    const std::string outside = (home_ / "escaped.mp4").string();
    std::ofstream(outside) << "keep";
    // Two ids contain path separators, and the third is longer than the 255 bytes that common file
    // systems allow in a name.
    for (const std::string& id : std::vector<std::string>{"../../escaped", "a/b", std::string(300, 'x')}) {
        SCOPED_TRACE(id.substr(0, 20));
        EXPECT_FALSE(DownloadItem::fileNameForId(id));
        server_->requestLog().clear();
        // The row is stored directly, since adding it through the queue would be refused; this
        // covers a row that is already in the store.
        storedRow(id, DownloadItem::kDownloading);
        queue()->startDownload();
        EXPECT_EQ(stateOf(id), DownloadItem::kPausedBySystem);
        EXPECT_EQ(server_->requestLog().size(), 0u);
        // Deleting has to work for a row without a usable file name too, or it would stay in the
        // list for good.
        queue()->deleteDownloadItem(*queue()->fetchedResultsController()->indexPathForObject(*rowOf(id)));
        EXPECT_FALSE(rowOf(id));
    }
    EXPECT_EQ(contentOf(outside), "keep");
    EXPECT_EQ(DownloadItem::fileNameForId("1234"), "vd_1234.mp4");
}

// An id that names no file could never download: it is refused when added, not queued
// with a success that never comes.
TEST_F(QueueRulesTest, AVideoWhoseIdNamesNoFileIsRefusedWhenAdded) {
    // The length is given for the id with the zero byte because a plain literal would end there
    // and leave "a", which is an ordinary name.
    for (const std::string& id :
         {std::string("../../escaped"), std::string("a\0b", 3), std::string("/etc/passwd"), std::string(300, 'x')}) {
        toasts.clear();
        queue()->insertDownloadItem(record(id), false);
        EXPECT_EQ(toasts, std::vector<std::string>{"添加失败"}) << id;
        EXPECT_FALSE(rowOf(id)) << id;
    }
    EXPECT_TRUE(rows().empty());
    // The refusal comes before any server call, so no play information was asked for either.
    EXPECT_TRUE(server_->requestLog().entriesOfType("play_info").empty());
}

// A kill between the finished file's move and the save of state 2 leaves a row in state 1
// with its whole file in place: the next launch takes it as finished instead of fetching
// it again. Anything short of that proof starts the row as usual.
// A kill (or an exit) after a file was moved into place and before its check answered
// leaves the row downloading with its whole file and no partial file beside it. The launch
// checks that file again instead of fetching it: a video finishes the row, anything else
// fails its try and goes.
TEST_F(QueueRulesTest, AWholeFileWhoseCheckWasCutShortIsCheckedAgainNotFetched) {
    const std::string video = contentOf(server::ServerOptions::forTests().dataFolder / "media" / "m0" / "qqvga.mp4");
    const auto size = static_cast<double>(video.size());
    struct Case {
        const char* name;
        std::string file;
        bool partialLeft;
        std::int64_t state;
    };
    // Two signs send a file to the check: its size equals the row's, and no partial file lies
    // beside it. The content then decides between finished and paused. If either sign is missing,
    // even by one byte of size, the row starts as an ordinary download.
    const Case cases[] = {
        {"a video, no partial file", video, false, DownloadItem::kFinished},
        {"no video, no partial file", noiseLike(video, 0), false, DownloadItem::kPausedBySystem},
        {"a video damaged on disk", noiseLike(video, samplesOffset(video)), false, DownloadItem::kPausedBySystem},
        {"a partial file beside it", video, true, DownloadItem::kDownloading},
        {"another size than announced", cutShort(video, video.size() - 1), false, DownloadItem::kDownloading},
    };
    setReachability(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Row& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        server_->requestLog().clear();
        toasts.clear();
        storedRow("moved", DownloadItem::kDownloading, size);
        // An ofstream creates no folders and would fail without a word, so the folders have to
        // exist before the files are written.
        std::filesystem::create_directories(std::filesystem::path(finishedFile("moved")).parent_path());
        std::filesystem::create_directories(std::filesystem::path(partialFile("moved")).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the whole file is
        // on disk before the launch looks at it.
        std::ofstream(finishedFile("moved"), std::ios::binary) << c.file;
        if (c.partialLeft) std::ofstream(partialFile("moved"), std::ios::binary) << "part";
        queue()->startDownloadAtLaunch();
        if (c.state == DownloadItem::kDownloading) {
            EXPECT_EQ(stateOf("moved"), c.state);
            // The state alone would not tell a fetch from a check, as the row is downloading in
            // both; the request reaching the server does.
            EXPECT_TRUE(platform::RunLoop::main().runUntil(
                [&] { return !server_->requestLog().entriesForPath("/mobile/moved/").empty(); }, kRealTimeFailSafe));
            // Ends the transfer just begun, so that it does not run on into the next case.
            queue()->stopAllForExit();
            continue;
        }
        // The check reads the file on a worker: the row stays downloading, and nothing is
        // asked for, until it answers.
        EXPECT_EQ(stateOf("moved"), DownloadItem::kDownloading);
        ASSERT_TRUE(waitForState("moved", {DownloadItem::kFinished, DownloadItem::kPausedBySystem}, kRealTimeFailSafe));
        EXPECT_EQ(stateOf("moved"), c.state);
        EXPECT_EQ(rowOf("moved")->text("status"), c.state == DownloadItem::kFinished ? "已完成" : "未完成");
        EXPECT_FALSE(queue()->currentManagedObject()) << "nothing is fetched";
        EXPECT_TRUE(server_->requestLog().entriesForPath("/mobile/moved/").empty());
        if (c.state == DownloadItem::kFinished) {
            // Compared inside EXPECT_TRUE so that a failure does not print two whole movies.
            EXPECT_TRUE(contentOf(finishedFile("moved")) == video);
            EXPECT_TRUE(toasts.empty());
        } else {
            // A file that fails the check is removed and the progress goes back to 0. If it
            // stayed, the next try would find the same whole file and fail on it again.
            EXPECT_FALSE(exists(finishedFile("moved")));
            EXPECT_EQ(rowOf("moved")->real("progress"), 0);
            EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "视频缓存失败，请稍后再试"), 1);
        }
    }
}

class FileCheckTest : public QueueRulesTest {
protected:
    void SetUp() override {
        QueueRulesTest::SetUp();
        setReachability(2);
    }
    // A row downloading whose whole file is in the finished folder, as a transfer leaves it.
    Row wholeRow(const std::string& file) {
        // The row's size is taken from the file itself; any other figure would make the launch
        // fetch instead of check.
        Row row = storedRow("moved", DownloadItem::kDownloading, static_cast<double>(file.size()));
        std::filesystem::create_directories(std::filesystem::path(finishedFile("moved")).parent_path());
        std::ofstream(finishedFile("moved"), std::ios::binary) << file;
        return row;
    }
    // Every check started so far has answered on the main thread.
    static void letChecksAnswer() {
        // The order matters: the worker has to finish and post its answers before the main loop is
        // drained. Drained first, the loop could miss an answer that is still being worked out.
        DownloadedVideoCheck::queue().waitUntilIdle();
        platform::RunLoop::main().drain();
    }
    const std::string video_ = contentOf(server::ServerOptions::forTests().dataFolder / "media" / "m0" / "qqvga.mp4");
};

// What happens to the row while its file is checked decides what the answer does: a row no
// longer downloading keeps its file and hears nothing, and once it downloads again the file
// is checked again; a deleted row's answer does nothing.
TEST_F(FileCheckTest, ARowChangedDuringTheCheckKeepsItsFileForTheNextCheck) {
    struct Case {
        const char* name;
        bool video;
        std::function<void()> change;
        // The state the row must still have after the answer has arrived, with -1 for no row.
        std::int64_t during;
        std::function<void()> downloadAgain;
    };
    auto setState = [&](std::int64_t state) {
        // The state is captured by value because the parameter is gone by the time the change
        // runs, and the row is looked up then too, since it does not exist yet when the table is
        // built.
        return [&, state] { queue()->updateDownloadItemWithNSManagedObject(rowOf("moved"), Value(state), "state"); };
    };
    // The files are chosen so that a wrongly applied answer would show: the video would finish a
    // row the user paused, and the noise would raise the failure toast and remove the file.
    const Case cases[] = {
        {"paused by the user", true, setState(DownloadItem::kPausedByUser), DownloadItem::kPausedByUser,
         setState(DownloadItem::kWaiting)},
        {"paused on the cellular network", false, [&] { queue()->networkChange(1); }, DownloadItem::kPausedBySystem,
         [&] { queue()->networkChange(2); }},
        {"held while the list is edited", false, [&] { queue()->pauseAllEidtDownload(); },
         DownloadItem::kDownloadingHeldForEdit, [&] { queue()->resumeAllDownloadEditPause(); }},
        {"deleted", true, [&] { queue()->deleteAllDownloadItemWithArray({rowOf("moved")}); }, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Row& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        // Lets any answer from the case before arrive now, before the toasts are cleared, so that
        // it cannot count against this case.
        letChecksAnswer();
        toasts.clear();
        wholeRow(c.video ? video_ : noiseLike(video_, 0));
        queue()->startDownloadAtLaunch();
        // The main loop has not run since the launch, so the answer cannot have been applied yet,
        // however fast the worker was.
        c.change();
        letChecksAnswer();
        EXPECT_EQ(stateOf("moved"), c.during);
        EXPECT_TRUE(toasts.empty());
        // Deleting the row takes its file along. In the other cases the file stays, even where it
        // is no video, because nobody has acted on the answer.
        EXPECT_EQ(exists(finishedFile("moved")), c.during != -1);
        // The deleted case has an empty function here: there is no row left to start again.
        if (!c.downloadAgain) continue;
        c.downloadAgain();
        ASSERT_TRUE(waitForState("moved", {DownloadItem::kFinished, DownloadItem::kPausedBySystem}, kRealTimeFailSafe));
        EXPECT_EQ(stateOf("moved"), c.video ? DownloadItem::kFinished : DownloadItem::kPausedBySystem);
        EXPECT_EQ(exists(finishedFile("moved")), c.video);
        EXPECT_TRUE(server_->requestLog().entriesForPath("/mobile/moved/").empty()) << "checked again, not fetched";
    }
}

// The check looks for the first picture in a bounded part of the stream, so no file holds
// the next one back for long: a movie whose first picture to decode lies past it (its key
// frame lost, the next one late) fails its try as bytes that are no video do.
TEST_F(FileCheckTest, AMovieWhoseFirstPictureComesTooLateIsNoVideo) {
    // The two cases sit on either side of the limit: a first picture at packet 300 is still found,
    // one at 301 is not.
    const struct Case {
        int firstPicture;  // the packet it decodes from; 300 are tried
        std::int64_t state;
    } cases[] = {{300, DownloadItem::kFinished}, {301, DownloadItem::kPausedBySystem}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstPicture);
        for (const Row& row : rows()) queue()->deleteAllDownloadItemWithArray({row});
        toasts.clear();
        wholeRow(contentOf(platform::testing::lateFirstPictureFile(c.firstPicture)));
        queue()->startDownloadAtLaunch();
        ASSERT_TRUE(waitForState("moved", {DownloadItem::kFinished, DownloadItem::kPausedBySystem}, kRealTimeFailSafe));
        EXPECT_EQ(stateOf("moved"), c.state);
        const bool video = c.state == DownloadItem::kFinished;
        EXPECT_EQ(exists(finishedFile("moved")), video);
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "视频缓存失败，请稍后再试"), video ? 0 : 1);
        EXPECT_TRUE(server_->requestLog().entriesForPath("/mobile/moved/").empty()) << "checked, not fetched";
    }
}

// A row deleted while the answer of its file's check is on its way, and the same video
// whole again under a new row at once, with another file: the first answer comes first and
// is not taken for the second.
TEST_F(FileCheckTest, AnEarlierChecksAnswerIsNeverTakenForALaterOne) {
    wholeRow(video_);
    queue()->startDownloadAtLaunch();
    // The loop is deliberately not drained here: the first answer has to be still undelivered when
    // the row is deleted and replaced.
    DownloadedVideoCheck::queue().waitUntilIdle();  // found a video; its answer waits for the main thread
    queue()->deleteAllDownloadItemWithArray({rowOf("moved")});
    wholeRow(noiseLike(video_, 0));
    // An ordinary scheduler run finds the whole file and checks it as well; this does not depend
    // on the launch.
    queue()->startDownload();
    // Delivers both answers in turn. The new row has the same id as the old one, so an answer
    // matched by id alone would finish it on the strength of the first file.
    letChecksAnswer();
    EXPECT_EQ(stateOf("moved"), DownloadItem::kPausedBySystem);
    EXPECT_FALSE(exists(finishedFile("moved")));
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "视频缓存失败，请稍后再试"), 1);
}

// A kill while a resume record is written leaves its temporary beside the partial file;
// the launch clears such leftovers and nothing else.
TEST_F(QueueRulesTest, TemporariesLeftBesideThePartialFilesGoAtLaunch) {
    const std::filesystem::path folder = Tools::downloadTmpPath();
    std::filesystem::create_directories(folder);
    // A leftover has both a leading dot and the ".tmp-" mark. The kept names include one with just
    // the dot and one with just the mark, so neither sign alone may be enough, and the resume
    // record itself has to survive for the download to go on.
    const std::vector<std::string> leftovers{".vd_1.mp4.resume.tmp-Ab12Cd", ".vd_2.mp4.tmp-XyZ987"};
    const std::vector<std::string> kept{"vd_1.mp4", "vd_1.mp4.resume", ".hidden", "notes.tmp-Ab12Cd"};
    for (const auto& name : leftovers) std::ofstream(folder / name) << "{";
    for (const auto& name : kept) std::ofstream(folder / name) << "kept";
    queue()->startDownloadAtLaunch();
    for (const auto& name : leftovers) EXPECT_FALSE(exists((folder / name).string())) << name;
    for (const auto& name : kept) EXPECT_TRUE(exists((folder / name).string())) << name;
}

TEST_F(QueueRulesTest, AFailedSaveIsLoggedAndTriedAgainAndTheRowStays) {
    storedRow("kept", DownloadItem::kPausedByUser);
    auto file = platform::paths::documents() / "Vimbrel.sqlite";
    auto blocker = platform::SqliteDatabase::open(file);
    ASSERT_TRUE(blocker);
    // A second connection holds the write lock, so the queue's save fails as it would on a busy
    // file.
    ASSERT_TRUE((*blocker)->execute("BEGIN EXCLUSIVE"));
    queue()->updateDownloadItemWithNSManagedObject(rowOf("kept"), Value(0.5), "progress");
    EXPECT_EQ(rowOf("kept")->real("progress"), 0.5) << "the change stays while the file is busy";
    ASSERT_TRUE((*blocker)->execute("COMMIT"));
    // Moves the loop on by the retry delay, which fires the second attempt now that the lock is
    // released.
    platform::RunLoop::main().advance(DataManager::kSaveRetryDelay);
    auto reader = platform::SqliteDatabase::open(file);
    // Read through a connection of its own: the row in memory has held 0.5 all along, so only the
    // file can show that the retry saved it.
    auto stored = (*reader)->query("SELECT progress FROM \"DownloadItem\" WHERE flvid = ?", {Value("kept")});
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ((*stored)[0].get("progress").doubleValue(), 0.5);
}

}  // namespace
}  // namespace tavo::testing
