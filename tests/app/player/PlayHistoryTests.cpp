#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/player/LocalPlayRecordManager.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "server/Fault.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/TransfersSettled.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using server::Fault;

// Each answer adds one flag, so a test waits for the nth deletion by the size of the list. Syncs
// are not heard here; they end in a notification.
struct HistoryRecorder : LocalPlayRecordManagerDelegate {
    std::vector<bool> deletions;
    std::vector<bool> pages;
    Value lastPage;
    void deletePlayRecordsComplete(bool success, const Dictionary&) override { deletions.push_back(success); }
    void getPlayRecordsComplete(bool success, const Value& result, const Dictionary&) override {
        pages.push_back(success);
        lastPage = result;
    }
};

class PlayHistoryTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        manager_ = LocalPlayRecordManager::sharedInstance();
        recorder_ = std::make_shared<HistoryRecorder>();
        // The manager is a shared instance that the fixture does not make itself, so each test has
        // to point it at its own new recorder.
        manager_->setDelegate(recorder_);
        // Both outcomes go into one list, which shows their order and any repeats. The name is
        // captured as a pointer to a string literal, which lives as long as the program, so the
        // copy stays valid.
        for (const char* name : {"playRecordSyncSuccessNotification", "playRecordSyncFailNotification"})
            watches_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
                this, name, nullptr, [this, name](const platform::Notification&) { posted_.push_back(name); }));
    }
    // The observers write to posted_ through this, so they are removed before the rest is taken
    // down. The reset gives up the fixture's own reference only.
    void TearDown() override {
        watches_.clear();
        manager_.reset();
        StandInServerTest::TearDown();
    }

    // The video and its position travel as two lists matched by place. An empty series leaves
    // "opera_id" out altogether, while "0" is written as a value, and the series test relies on
    // that difference.
    void play(const std::string& flvid, std::int64_t seconds, const std::string& series = "") {
        Dictionary fields{{"flvid", flvid}, {"title", "t" + flvid}};
        if (!series.empty()) fields.set("opera_id", series);
        manager_->addPlayRecordWith({Video::videoWithDictionary(fields)}, {seconds});
    }
    std::vector<std::string> localIds() const {
        std::vector<std::string> ids;
        for (const Value& record : manager_->getLocalPlayRecords()) ids.push_back(record["flvid"].stringValue());
        return ids;
    }
    // Signs the demo account in and forgets its server history.
    std::string signIn() {
        const std::string account = server::StandInServer::demoAccount();
        // A stored "user_hex" is what makes the manager treat the user as signed in. The history
        // is emptied directly on the site, so a later wait for a non-empty list sees only new
        // uploads.
        StorageTools::saveValueWithKey("user_hex", Value(server_->site().accounts().userHexOf(account)));
        std::vector<std::string> all;
        for (const auto& record : server_->site().userLists().playRecords(account)) all.push_back(record.flvid);
        server_->site().userLists().deletePlayRecords(account, all);
        return account;
    }
    // Reads the site's own data without a request, so it shows what the server holds and not what
    // the client believes.
    std::vector<std::string> serverIds(const std::string& account) const {
        std::vector<std::string> ids;
        for (const auto& record : server_->site().userLists().playRecords(account)) ids.push_back(record.flvid);
        return ids;
    }
    bool waitFor(const std::function<bool()>& done) { return waitForEvent(done); }

    std::shared_ptr<LocalPlayRecordManager> manager_;
    std::shared_ptr<HistoryRecorder> recorder_;
    std::vector<std::string> posted_;
    std::vector<platform::Subscription> watches_;
};

TEST_F(PlayHistoryTest, TheFileKeepsThirtyRecordsNewestFirst) {
    // The ids run from 1001 to 1031, one more than the file keeps, so the 31st play pushes out
    // 1001 and leaves 1031 down to 1002.
    for (int i = 1; i <= 31; ++i) play(std::to_string(1000 + i), i);
    const auto ids = localIds();
    ASSERT_EQ(ids.size(), 30u);
    EXPECT_EQ(ids.front(), "1031");
    EXPECT_EQ(ids.back(), "1002");  // the first one played is gone
    EXPECT_EQ(manager_->filePath(), (platform::paths::library() / "playRecord.plist").string());

    const Dictionary newest = manager_->getLocalPlayRecords().front().dictionary();
    EXPECT_EQ(newest.get("play_time"), Value(31));
    EXPECT_EQ(newest.get("title"), Value("t1031"));
    EXPECT_EQ(newest.get("referer"), Value("client"));
    EXPECT_FALSE(newest.contains("mimg"));  // absent values stay out
}

TEST_F(PlayHistoryTest, ANewerEpisodeReplacesItsSeriesAndTheSameVideoMovesToTheFront) {
    struct Step {
        const char* flvid;
        const char* series;
    };
    // After the first three plays the order is 201, 300, because 201 took the place of 200. Then
    // 400 and 401 are both kept, giving 401, 400, 201, 300, and the second play of 300 moves it
    // from the end to the front.
    const Step steps[] = {{"200", "55"}, {"300", ""}, {"201", "55"}, {"400", "0"}, {"401", "0"}, {"300", ""}};
    for (const auto& step : steps) play(step.flvid, 1, step.series);
    // 201 replaced 200 (same series); "0" is no series; 300 played again moved to the front.
    EXPECT_EQ(localIds(), (std::vector<std::string>{"300", "401", "400", "201"}));
}

// The file is written whole at every video's end: a server's 10 MB title once made each
// of those writes tens of megabytes, and a control character made every one of them fail.
TEST_F(PlayHistoryTest, RecordsKeepBoundedTextsThatTheFileCanHold) {
    // The text is 15 bytes in UTF-8, so the loop stops at 10,000,005 bytes, about 3.3 million
    // characters.
    std::string huge;
    while (huge.size() < 10'000'000) huge += "很长的标题";
    manager_->addPlayRecordWith(
        {Video::videoWithDictionary(Dictionary{{"flvid", "1"}, {"title", huge}, {"mimg", huge}})}, {5});
    // The lengths are given explicitly so that the control characters are surely included. The
    // title is split into two literals because "\x01b" in one piece would be read as a single,
    // longer hex escape.
    manager_->addPlayRecordWith({Video::videoWithDictionary(Dictionary{{"flvid", std::string("2\x01", 2)},
                                                                       {"title", std::string("a\x01"
                                                                                             "b\tc",
                                                                                             5)}})},
                                {6});
    // Shows that the file can still be written after the two awkward records.
    play("3", 7);

    const auto records = manager_->getLocalPlayRecords();
    ASSERT_EQ(records.size(), 3u) << "a record with a control character is written too";
    EXPECT_LT(std::filesystem::file_size(manager_->filePath()), 16'000u);
    // Newest come first, so the huge record, played first of the three, is at index 2.
    const Dictionary& bounded = records.at(2).dictionary();
    EXPECT_EQ(bounded.get("title").count(), LocalPlayRecordManager::kMaxRecordTextUnits);
    // The stored title must be an exact beginning of the original, so a cut that altered its last
    // character would fail.
    EXPECT_TRUE(huge.starts_with(bounded.get("title").text()));
    EXPECT_EQ(bounded.get("mimg").count(), LocalPlayRecordManager::kMaxRecordTextUnits);
    const Dictionary& cleaned = records.at(1).dictionary();
    EXPECT_EQ(cleaned.get("flvid"), Value("2"));
    // Five characters become four: the control character is removed, the tab stays.
    EXPECT_EQ(cleaned.get("title"), Value("ab\tc"));
    EXPECT_EQ(records.at(0)["flvid"], Value("3"));
}

TEST_F(PlayHistoryTest, AnUnreadableFileReadsAsAnEmptyHistory) {
    std::filesystem::create_directories(platform::paths::library());
    // The stream is a temporary, so the text is written and the file closed at the end of this
    // statement, before the manager reads it. The next play must replace the broken file with a
    // good one.
    std::ofstream(manager_->filePath()) << "<plist><array><dict><key>flvid";
    EXPECT_TRUE(manager_->getLocalPlayRecords().empty());
    play("1", 3);
    EXPECT_EQ(localIds(), (std::vector<std::string>{"1"}));
}

// Nothing is waited for: the flag must be there when the call returns, and no request may be sent.
// An id that is not in the file does not turn the answer into a failure.
TEST_F(PlayHistoryTest, DeletingWhileSignedOutAnswersAtOnce) {
    play("1", 1);
    play("2", 2);
    manager_->deletePlayRecordsWith({"1", "missing"}, {});
    EXPECT_EQ(localIds(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(recorder_->deletions, (std::vector<bool>{true}));
    EXPECT_TRUE(server_->requestLog().entriesOfType("del_playrecord").empty());
}

// The accepting case has to come last, since it empties the file; after each of the others both
// records must still be there for the next attempt.
TEST_F(PlayHistoryTest, TheSyncAgainstAServerThatAcceptsRefusesAndFails) {
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        bool accepted;
    } cases[] = {
        {"refuses", Fault::errorWithCode(-7), false},
        {"fails", Fault::of(Fault::Kind::DropConnection), false},
        {"an HTML page", Fault::htmlPage(502), false},
        {"accepts", std::nullopt, true},
    };
    // Played before signing in, so they land in the file and give the sync something to upload.
    play("11", 4);
    play("12", 5, "66");
    const std::string account = signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the list makes the wait below end on this round's notification, and clearing
        // the faults takes away the one from the round before.
        posted_.clear();
        server_->faults().clear();
        if (c.fault) server_->faults().setForType("add_playrecord", *c.fault);
        manager_->syncPlayRecords();
        // The flag is set by the time the call returns and must be down again once the result has
        // been posted, or the next round could not start.
        EXPECT_TRUE(manager_->syncing());
        ASSERT_TRUE(waitFor([&] { return !posted_.empty(); }));
        EXPECT_FALSE(manager_->syncing());
        if (c.accepted) {
            EXPECT_EQ(posted_, (std::vector<std::string>{"playRecordSyncSuccessNotification"}));
            EXPECT_TRUE(localIds().empty());
            EXPECT_EQ(serverIds(account), (std::vector<std::string>{"11", "12"}));
        } else {
            EXPECT_EQ(posted_, (std::vector<std::string>{"playRecordSyncFailNotification"}));
            EXPECT_EQ(localIds(), (std::vector<std::string>{"12", "11"}));
        }
    }
}

TEST_F(PlayHistoryTest, TwoSyncsNeverRunAtOnce) {
    play("21", 1);
    signIn();
    // The delay keeps the first upload out while the second call is made. Settling afterwards
    // gives a wrongly sent second request time to show up in the log.
    server_->faults().setForType("add_playrecord", Fault::delay(0.3));
    manager_->syncPlayRecords();
    manager_->syncPlayRecords();
    ASSERT_TRUE(waitFor([&] { return !posted_.empty(); }));
    ASSERT_TRUE(testing::settleTransfers());
    EXPECT_EQ(server_->requestLog().entriesOfType("add_playrecord").size(), 1u);
    EXPECT_EQ(posted_.size(), 1u);
}

// The sync uploads video 31 at position 1, and meanwhile the file gets it at position 9. Success
// may remove only what was uploaded: dropping the record by its id alone would lose the newer
// position.
TEST_F(PlayHistoryTest, ARecordPlayedAgainDuringASyncStaysForTheNextOne) {
    play("31", 1);
    signIn();
    manager_->syncPlayRecords();
    // A play whose upload failed lands in the file while the sync is out.
    manager_->addLocalPlayRecordWith(
        {Value(LocalPlayRecordManager::dictOfVideo(*Video::videoWithDictionary({{"flvid", "31"}}), 9))});
    ASSERT_TRUE(waitFor([&] { return !posted_.empty(); }));
    EXPECT_EQ(posted_, (std::vector<std::string>{"playRecordSyncSuccessNotification"}));
    ASSERT_EQ(manager_->getLocalPlayRecords().size(), 1u);
    EXPECT_EQ(manager_->getLocalPlayRecords()[0]["play_time"], Value(9));
}

TEST_F(PlayHistoryTest, SignedInPlaysGoToTheServerAndARefusedOneIsKeptLocally) {
    const std::string account = signIn();
    play("41", 3);
    ASSERT_TRUE(waitFor([&] { return !serverIds(account).empty(); }));
    EXPECT_EQ(serverIds(account), (std::vector<std::string>{"41"}));
    EXPECT_TRUE(localIds().empty());

    server_->faults().setForType("add_playrecord", Fault::errorWithCode(-3));
    play("42", 4);
    // The refusal arrives later, and only then is the record written to the file, so this has to
    // be waited for.
    ASSERT_TRUE(waitFor([&] { return !localIds().empty(); }));
    EXPECT_EQ(localIds(), (std::vector<std::string>{"42"}));
}

TEST_F(PlayHistoryTest, ServerPagesAndDeletionsAnswerThroughTheDelegate) {
    const std::string account = signIn();
    play("51", 3);
    ASSERT_TRUE(waitFor([&] { return !serverIds(account).empty(); }));
    // The page answer comes through the delegate, and the third argument is the caller's own
    // dictionary.
    manager_->getPlayRecordsWithStart(0, 30, {{"page", 1}});
    ASSERT_TRUE(waitFor([&] { return !recorder_->pages.empty(); }));
    EXPECT_TRUE(recorder_->pages[0]);

    // Signed in, the deletion is a request, so its flag comes later, unlike the signed-out case
    // that answers at once.
    manager_->deletePlayRecordsWith({"51"}, {});
    ASSERT_TRUE(waitFor([&] { return !recorder_->deletions.empty(); }));
    EXPECT_EQ(recorder_->deletions, (std::vector<bool>{true}));
    EXPECT_TRUE(serverIds(account).empty());

    server_->faults().setForType("del_playrecord", Fault::errorWithCode(1));
    // The video is already gone from the server; the flag follows the code in the answer, so the
    // same id can be used again.
    manager_->deletePlayRecordsWith({"51"}, {});
    ASSERT_TRUE(waitFor([&] { return recorder_->deletions.size() == 2; }));
    EXPECT_FALSE(recorder_->deletions[1]);

    // An answer without a code reads as code 0: the deletion went through.
    server_->faults().setForType("del_playrecord", Fault::of(Fault::Kind::MissingCode));
    manager_->deletePlayRecordsWith({"51"}, {});
    ASSERT_TRUE(waitFor([&] { return recorder_->deletions.size() == 3; }));
    EXPECT_TRUE(recorder_->deletions[2]);
}

TEST_F(PlayHistoryTest, SigningInUploadsAndSigningOutDeletesTheFile) {
    play("61", 1);
    play("62", 2);
    const std::string account = signIn();
    // The notification alone must start the upload; the test makes no call to syncPlayRecords().
    platform::NotificationCenter::defaultCenter().post("LoginSuccess");
    ASSERT_TRUE(waitFor([&] { return !posted_.empty(); }));
    EXPECT_TRUE(localIds().empty());
    EXPECT_EQ(serverIds(account).size(), 2u);

    // Without "user_hex" the next play goes to the file again, which gives the sign-out something
    // to delete.
    StorageTools::removeValueForKey("user_hex");
    play("63", 1);
    ASSERT_TRUE(std::filesystem::exists(manager_->filePath()));
    // The file is checked right after the post without a wait, so the deletion has to happen
    // within it.
    platform::NotificationCenter::defaultCenter().post("LoginOut");
    EXPECT_FALSE(std::filesystem::exists(manager_->filePath()));
    EXPECT_TRUE(manager_->getLocalPlayRecords().empty());
}

}  // namespace
}  // namespace tavo::testing
