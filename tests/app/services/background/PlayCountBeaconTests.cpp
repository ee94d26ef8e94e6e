#include <gtest/gtest.h>

#include <filesystem>

#include "BackgroundTestWorld.h"
#include "app/services/DatabaseOperation.h"
#include "app/services/VVTools.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/store/SqliteDatabase.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;
using server::Fault;

class BeaconTest : public testing::BackgroundServicesTest {
protected:
    static std::filesystem::path queueFile() { return platform::paths::documents() / "vv.db"; }

    // The queue as the file holds it, oldest first: flvid per row.
    static std::vector<std::string> queued() {
        // Opening would create the file, and the query would then fail for want of a table; a
        // missing file simply means an empty queue.
        if (!std::filesystem::exists(queueFile())) return {};
        auto database = platform::SqliteDatabase::open(queueFile());
        EXPECT_TRUE(database.ok());
        // Rows are numbered as they are inserted, so rowid gives the order of the plays even where
        // their dates are equal.
        auto rows = database.value()->query("SELECT flvid FROM offlinevv ORDER BY rowid");
        EXPECT_TRUE(rows.ok()) << rows.error().description();
        std::vector<std::string> flvids;
        if (rows)
            for (const auto& row : *rows) flvids.push_back(row.get("flvid").stringValue());
        return flvids;
    }
    static void runOnQueue(const std::string& sql) {
        auto database = platform::SqliteDatabase::open(queueFile());
        ASSERT_TRUE(database.ok());
        auto done = database.value()->execute(sql);
        ASSERT_TRUE(done) << done.error().description();
    }

    // The vids the statistics server counted, in arrival order.
    std::vector<std::string> delivered() const {
        std::vector<std::string> vids;
        // The log also holds requests that met an armed fault. Those never counted as plays, so
        // they are left out.
        for (const auto& record : server_->requestLog().entriesForPath("/stat.gif"))
            if (record.fault.empty()) vids.push_back(record.query.get("vid").stringValue());
        return vids;
    }

    // The title and the token are built from the flvid, so a test can tell which play a token
    // belongs to: 201 carries tok201.
    void play(const std::string& flvid) {
        VVTools::sharedInstance()->reportVV(flvid, "3", "t" + flvid, "tok" + flvid);
        ASSERT_TRUE(waitIdle(*VVTools::sharedInstance()));
    }
    void activate() {
        VVTools::sharedInstance()->reportOfflineVV();
        ASSERT_TRUE(waitIdle(*VVTools::sharedInstance()));
    }
    // Three plays that the statistics server never heard of.
    void queueThreePlays() {
        // This fault has no limit on its uses and fails all three plays. Faults and log are both
        // cleared afterwards, so that delivered starts from nothing in the test that follows.
        server_->faults().setForPath("/stat.gif", Fault::of(Fault::Kind::DropConnection));
        for (const char* flvid : {"101", "102", "103"}) play(flvid);
        server_->faults().clear();
        server_->requestLog().clear();
        ASSERT_EQ(queued(), (std::vector<std::string>{"101", "102", "103"}));
    }
};

TEST_F(BeaconTest, TheBeaconAddressNamesThePageAndEscapesEveryValue) {
    // The page number fits the remainder of flvid by 88, plus 11: 87 gives 98, 88 gives 11, and
    // 175 leaves 87 and gives 98 again. Text that is no number counts as 0 and gives 11. The
    // remainder keeps the sign, so -5 gives 6.
    struct Case {
        const char* flvid;
        const char* page;
    } cases[] = {{"87", "/u98/"}, {"88", "/u11/"}, {"abc", "/u11/"}, {"175", "/u98/"}, {"-5", "/u6/"}};
    for (const auto& c : cases) {
        const std::string url = VVTools::getVVUrlWithVid(c.flvid, "3", "T1", "tok");
        // Parsing the query back shows what a server would read, whatever form the escapes take.
        const auto query = platform::queryDictionary(url.substr(url.find('?') + 1));
        EXPECT_EQ(query.get("l").stringValue(), server_->baseUrl() + c.page + "v_T1.html") << c.flvid;
        EXPECT_EQ(query.get("vid"), Value(c.flvid));
    }
    // Each value contains a separator. Unescaped, the first would end at 5 and add a second vid,
    // and the token would replace t.
    const std::string url = VVTools::getVVUrlWithVid("5&vid=6", "3&cid=4", "T", "a b&t=x");
    // A search backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(url.rfind(server_->baseUrl() + "/stat.gif?statid=iphone_app&site_ind_user=&", 0), 0u);
    const auto query = platform::queryDictionary(url.substr(url.find('?') + 1));
    EXPECT_EQ(query.get("vid"), Value("5&vid=6"));
    EXPECT_EQ(query.get("cid"), Value("3&cid=4"));
    EXPECT_EQ(query.get("t"), Value("a b&t=x"));
    EXPECT_EQ(query.get("client_info:model"), Value("iPhone"));
    EXPECT_EQ(query.get("client_info:net_type"), Value("wifi"));
    EXPECT_TRUE(query.contains("client_info:op"));
}

TEST_F(BeaconTest, ADeliveredPlayNeverTouchesTheQueue) {
    play("201");
    EXPECT_EQ(delivered(), std::vector<std::string>{"201"});
    const auto record = server_->requestLog().entriesForPath("/stat.gif").at(0);
    EXPECT_EQ(record.query.get("cid"), Value("3"));
    EXPECT_EQ(record.query.get("t"), Value("tok201"));
    EXPECT_TRUE(queued().empty());
}

TEST_F(BeaconTest, TheServerReadsTheValuesThePlayReported) {
    // These values change if they are sent as they stand: a plus can be read as a space, %41 as
    // the letter A, and &t=y as another parameter.
    struct Case {
        const char* flvid;
        const char* cid;
        const char* token;
    } cases[] = {
        {"401", "3", "ab+cd/ef=="},
        {"402", "a b", "t%41"},
        {"4 03", "频道", "x&t=y"},
    };
    for (const auto& c : cases) {
        VVTools::sharedInstance()->reportVV(c.flvid, c.cid, "T", c.token);
        ASSERT_TRUE(waitIdle(*VVTools::sharedInstance()));
    }
    const auto records = server_->requestLog().entriesForPath("/stat.gif");
    ASSERT_EQ(records.size(), std::size(cases));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].query.get("vid"), Value(cases[i].flvid));
        EXPECT_EQ(records[i].query.get("cid"), Value(cases[i].cid));
        EXPECT_EQ(records[i].query.get("t"), Value(cases[i].token));
    }
    EXPECT_TRUE(queued().empty());
}

TEST_F(BeaconTest, APlayWithoutNetworkIsQueuedAndSentAtTheNextActivation) {
    setReachability(0);
    play("301");
    activate();  // still no network: nothing happens
    EXPECT_EQ(queued(), std::vector<std::string>{"301"});
    // The queued play leaves at the next activation, not when the network returns, so activate has
    // to follow.
    setReachability(2);
    activate();
    EXPECT_EQ(delivered(), std::vector<std::string>{"301"});
    EXPECT_TRUE(queued().empty());
    const auto record = server_->requestLog().entriesForPath("/stat.gif").at(0);
    EXPECT_EQ(record.query.get("t"), Value("tok301"));
}

TEST_F(BeaconTest, TheQueueSurvivesAnOutageAndARestartAndDrainsNewestFirstOnce) {
    queueThreePlays();

    // Still down: the newest fails and the round stops; nothing is lost.
    server_->faults().setForPath("/stat.gif", Fault::htmlPage(502).times(1));
    // The fault is used up by one request. Had the round gone on after the failure, the next row
    // would have been delivered, so an empty list shows that it stopped.
    activate();
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(queued(), (std::vector<std::string>{"101", "102", "103"}));

    // A restart opens the same file.
    platform::testing::resetWorld();
    // The reset also drops the test's device and network settings, so they are set again before
    // the client is used; the queue file stays in the same home.
    testing::useFixedDevice(home_);
    setReachability(2);
    // Two activations in a row: one round, each beacon once.
    VVTools::sharedInstance()->reportOfflineVV();
    // Called while the first round is still under way. A second round would read the same rows and
    // send each beacon twice.
    VVTools::sharedInstance()->reportOfflineVV();
    ASSERT_TRUE(waitIdle(*VVTools::sharedInstance()));
    // One more activation shows that nothing is left to send.
    activate();
    EXPECT_EQ(delivered(), (std::vector<std::string>{"103", "102", "101"}));
    EXPECT_TRUE(queued().empty());
}

TEST_F(BeaconTest, ARowWhoseDeleteFailedIsNeverSentAgain) {
    queueThreePlays();
    // The trigger aborts each delete while reads still work, so a delivered row stays in the
    // table.
    runOnQueue("CREATE TRIGGER keep BEFORE DELETE ON offlinevv BEGIN SELECT RAISE(ABORT, 'kept'); END");
    activate();
    // The failed delete ends the round after one beacon, so each activation brings one more: 103,
    // then 102, then 101.
    EXPECT_EQ(delivered(), std::vector<std::string>{"103"});
    activate();
    activate();
    EXPECT_EQ(delivered(), (std::vector<std::string>{"103", "102", "101"}));
    activate();
    // All three rows are still in the file, yet none goes out again: which rows were delivered
    // must be remembered apart from the table.
    EXPECT_EQ(delivered().size(), 3u);
    EXPECT_EQ(queued().size(), 3u);

    // Once deletes work again the delivered rows go without being sent.
    runOnQueue("DROP TRIGGER keep");
    activate();
    EXPECT_EQ(delivered().size(), 3u);
    EXPECT_TRUE(queued().empty());
}

TEST_F(BeaconTest, ABeaconTheDatabaseRefusedIsKeptAndWrittenLater) {
    std::filesystem::create_directories(queueFile());  // a folder where the file should be
    // SQLite cannot open a folder as a database, so with no network either, the two plays can be
    // neither sent nor stored and have to be held in memory.
    setReachability(0);
    play("401");
    play("402");
    // Removes the folder, which works because it is empty, and frees the name for a real database
    // file.
    std::filesystem::remove(queueFile());
    setReachability(2);
    activate();
    activate();
    // Plays held in memory keep the queue's order, newest first.
    EXPECT_EQ(delivered(), (std::vector<std::string>{"402", "401"}));
    EXPECT_TRUE(queued().empty());
}

TEST_F(BeaconTest, ADatedBeaconThatFailsIsNotQueuedAgainAndItsRowsGoByVideoAndDate) {
    queueThreePlays();
    auto rows =
        VVTools::sharedInstance()->db()->querryTableByCallBack("SELECT flvid, date FROM offlinevv ORDER BY rowid");
    ASSERT_EQ(rows.size(), 3u);
    const std::string date = rows[1].get("date").stringValue();

    server_->faults().setForPath("/stat.gif", Fault::of(Fault::Kind::DropConnection));
    // The overload with a date reports a play that already has a row, so a failure must leave that
    // row as it is and add none.
    VVTools::sharedInstance()->reportVV("102", "3", "t102", date, "tok102");
    ASSERT_TRUE(waitIdle(*VVTools::sharedInstance()));
    EXPECT_EQ(queued(), (std::vector<std::string>{"101", "102", "103"}));  // no second row

    EXPECT_TRUE(VVTools::sharedInstance()->removeVVWithFlvid("102", date));
    EXPECT_EQ(queued(), (std::vector<std::string>{"101", "103"}));
    // True means that the delete ran, not that a row matched: with a wrong date it succeeds and
    // 101 stays.
    EXPECT_TRUE(VVTools::sharedInstance()->removeVVWithFlvid("101", "not a date"));
    EXPECT_EQ(queued(), (std::vector<std::string>{"101", "103"}));
    // A query that fails gives an empty list, so callers cannot tell it from a table without rows.
    EXPECT_TRUE(VVTools::sharedInstance()->db()->querryTableByCallBack("SELECT * FROM missing").empty());

    // Delivered by hand, a dated beacon takes its rows along.
    server_->faults().clear();
    const std::string first = rows[0].get("date").stringValue();
    // Success removes the row of 101 and then starts a round for the others, which is why 103 is
    // gone too without an activation.
    VVTools::sharedInstance()->reportVV("101", "3", "t101", first, "tok101");
    ASSERT_TRUE(waitIdle(*VVTools::sharedInstance()));
    EXPECT_EQ(queued(), (std::vector<std::string>{}));  // and the round sent the rest
}

TEST_F(BeaconTest, AnOlderQueueFileKeepsItsRowsAndGainsTheTokenColumn) {
    // This table has four columns and no token. The row put into it must still be sent, although
    // it has no token to give.
    runOnQueue(
        "CREATE TABLE offlinevv (flvid nvarchar(256), cid nvarchar(256), textid nvarchar(256), "
        "date nvarchar(256))");
    runOnQueue("INSERT INTO offlinevv VALUES ('501', '3', 'T501', '1700000000.000000')");
    activate();
    EXPECT_EQ(delivered(), std::vector<std::string>{"501"});
    EXPECT_TRUE(queued().empty());
    const auto columns = DatabaseOperation::initWithDbName("vv.db")->querryTable(
        "SELECT name FROM pragma_table_info('offlinevv') ORDER BY cid");
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->size(), 5u);
}

TEST_F(BeaconTest, QueuedRowsKeepTheirValuesAsBoundTexts) {
    setReachability(0);
    // Without network the row is written inside the call, so the file can be read at once without
    // running the loop. The quote and bracket would end the value and drop the table if the text
    // were pasted into the statement.
    VVTools::sharedInstance()->reportVV("601", "3'); DROP TABLE offlinevv; --", "T", "tok");
    auto database = platform::SqliteDatabase::open(queueFile());
    ASSERT_TRUE(database.ok());
    auto rows = database.value()->query("SELECT * FROM offlinevv");
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->at(0).get("cid"), Value("3'); DROP TABLE offlinevv; --"));
    // The date is stored as text, in seconds with six decimals, and removal by video and date has
    // to match that same text.
    EXPECT_EQ(rows->at(0).get("date"), Value("1800000000.000000"));
    EXPECT_EQ(rows->at(0).get("token"), Value("tok"));
}

}  // namespace
}  // namespace tavo
