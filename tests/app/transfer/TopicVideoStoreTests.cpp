// The topic-video store over a real store file in the test's own documents folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/records/VQTopicVideo.h"
#include "app/records/VQUploadVideo.h"
#include "app/services/StorageTools.h"
#include "app/transfer/VQTopicVideoManager.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "tests/app/services/ServicesTestWorld.h"

namespace tavo::testing {
namespace {

using Row = VQTopicVideoManager::Row;

// Each test drives one store through syncs, deletes and queries, then reads the result back as
// rows and as a count of change-block calls. The store sees only the signed-in user's rows, so who
// is signed in at each call is as much an input as the upload record. Uploads are built in memory
// and reach the store file only through a sync.
class TopicVideoStoreTest : public ServicesTest {
protected:
    // Signing in comes before the test body because a signed-out store neither lists nor changes
    // anything. The counting block goes in here, so a test that installs its own block stops the
    // count.
    void SetUp() override {
        ServicesTest::SetUp();
        signIn("alice");
        store()->setChangeblock([this] { ++changes; });
    }

    // Fetched anew at each call rather than kept in a field, so that after resetWorld() the
    // helpers reach the new instance.
    static std::shared_ptr<VQTopicVideoManager> store() { return VQTopicVideoManager::sharedInstance(); }
    // The userid saved here is the same text upload() sets as the username; that match makes an
    // upload the signed-in user's own.
    static void signIn(const std::string& user) {
        StorageTools::saveValueWithKey("user_hex", "hex-" + user);
        StorageTools::saveValueWithKey("userid", user);
    }
    static void signOut() {
        StorageTools::removeValueForKey("user_hex");
        StorageTools::removeValueForKey("userid");
    }
    // The defaults fit the user and topic the other helpers assume. Subject and thumbnail are
    // derived from the md5, so a row copied from the wrong upload shows.
    static std::shared_ptr<VQUploadVideo> upload(const std::string& md5, int status, const std::string& user = "alice",
                                                 const std::string& topic = "401", double created = 1000) {
        auto record = platform::make<VQUploadVideo>();
        record->setV_md5(md5);
        record->setStatus(status);
        record->setUsername(user);
        record->setTopic_id(topic);
        record->setSubject("我的视频 " + md5);
        record->setImage_url("thumb-" + md5);
        record->setCreate_date(platform::Date::fromSeconds(created));
        return record;
    }
    // Turns "no answer" (signed out, or no topic) into an empty list. Tests that must tell the two
    // apart call getVideosWithTopicID themselves.
    static std::vector<Row> rows(const std::string& topic = "401") {
        return store()->getVideosWithTopicID(topic).value_or(std::vector<Row>{});
    }
    // Searches topic 401 of the signed-in user only; -1 means no such row there and is no status
    // these tests store.
    static std::int64_t statusOf(const std::string& md5) {
        for (const Row& row : rows())
            if (row->text(VQTopicVideo::v_md5) == md5) return row->integer(VQTopicVideo::status);
        return -1;
    }
    static std::filesystem::path storeFile() { return platform::paths::documents() / "VQTopicVideo.sqlite"; }

    // Runs on through a whole test, so tests with several syncs compare it with a value taken just
    // before.
    int changes = 0;
};

struct Step {
    int uploadStatus;
    std::int64_t stored;
    bool calls;  // whether this sync calls the change block
};

// The order of steps matters: each one meets the row the step before it left.
struct StatusCase {
    const char* name;
    std::vector<Step> steps;
};

// What decides the call is the status already stored, not the new one. In the second case 0 finds
// no row and is silent, 2 replaces 1000 and calls, 4 replaces 1002 and calls, 3 replaces 1004 and
// is silent. Replacing 1001 with 1001 calls too, so an unchanged value is not enough to keep
// quiet.
TEST_F(TopicVideoStoreTest, EachSyncStoresTheUploadStatusPlus1000AndCallsTheBlockOnlyWhenAWatchedStateEnds) {
    const StatusCase cases[] = {
        {"waiting, uploading, uploaded", {{4, 1004, false}, {0, 1000, false}, {1, 1001, true}}},
        {"uploading fails, waits again, is paused",
         {{0, 1000, false}, {2, 1002, true}, {4, 1004, true}, {3, 1003, false}}},
        {"paused by the system, then resumed", {{5, 1005, false}, {0, 1000, true}}},
        {"saving the information, then uploaded", {{7, 1007, false}, {1, 1001, false}}},
        {"a finished upload synced again", {{1, 1001, false}, {1, 1001, true}}},
        {"the same waiting state twice", {{4, 1004, false}, {4, 1004, false}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new md5 for each case makes its first step start without a row.
        const std::string md5 = "md5-" + std::to_string(++n);
        for (const Step& step : c.steps) {
            const int before = changes;
            store()->syncWithUploadVideo(*upload(md5, step.uploadStatus));
            EXPECT_EQ(statusOf(md5), step.stored);
            EXPECT_EQ(changes - before, step.calls ? 1 : 0) << "upload status " << step.uploadStatus;
        }
    }
    EXPECT_EQ(rows().size(), std::size(cases));  // one row per upload, however often synced
}

TEST_F(TopicVideoStoreTest, RowsAreCopiedFromTheUploadAndListedNewestFirst) {
    auto older = upload("a", 4, "alice", "401", 1000);
    auto newer = upload("b", 4, "alice", "401", 2000);
    newer->setVid("v77");
    // The older one is synced first, so listing in order of insertion would put "a" on top and
    // fail.
    store()->syncWithUploadVideo(*older);
    store()->syncWithUploadVideo(*newer);
    store()->syncWithUploadVideo(*upload("c", 4, "alice", "403"));

    auto listed = rows();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->text(VQTopicVideo::v_md5), "b");
    EXPECT_EQ(listed[0]->text(VQTopicVideo::flvid), "v77");
    EXPECT_EQ(listed[0]->text(VQTopicVideo::subject), "我的视频 b");
    EXPECT_EQ(listed[0]->text(VQTopicVideo::image_url), "thumb-b");
    EXPECT_EQ(listed[0]->date(VQTopicVideo::create_date).timeIntervalSince1970, 2000);
    // No vid was set on this upload: the column stays nil instead of becoming empty text.
    EXPECT_TRUE(listed[1]->value(VQTopicVideo::flvid).isNil());
    EXPECT_EQ(rows("403").size(), 1u);
    // An empty topic gives no list at all, unlike a topic without rows, which gives an empty one.
    EXPECT_FALSE(store()->getVideosWithTopicID("").has_value());
    EXPECT_FALSE(store()->getVideosWithTopicID(std::nullopt).has_value());
}

// The same md5 may exist once per user, so an md5 alone does not identify a row.
TEST_F(TopicVideoStoreTest, TwoUsersRowsAreKeptApart) {
    store()->syncWithUploadVideo(*upload("shared-md5", 4, "alice"));
    signIn("bob");
    EXPECT_TRUE(rows().empty());
    store()->syncWithUploadVideo(*upload("shared-md5", 0, "bob"));
    // Alice's upload record, still queued while Bob is signed in, is not mirrored for him.
    store()->syncWithUploadVideo(*upload("alice-only", 4, "alice"));
    store()->deleteTopicVideoWithUploadVideo(*upload("shared-md5", 4, "alice"));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(statusOf("shared-md5"), 1000);

    signIn("alice");
    ASSERT_EQ(rows().size(), 1u);
    // Still 1004: neither Bob's sync to 1000 nor the delete tried during his session touched
    // Alice's row.
    EXPECT_EQ(statusOf("shared-md5"), 1004);
}

TEST_F(TopicVideoStoreTest, SignedOutNothingIsListedOrChanged) {
    store()->syncWithUploadVideo(*upload("m", 4));
    signOut();
    EXPECT_FALSE(store()->getVideosWithTopicID("401").has_value());
    // Signed in, this would turn 1004 into 1000 and the next line would add a second row.
    store()->syncWithUploadVideo(*upload("m", 0));
    store()->syncWithUploadVideo(*upload("n", 0));
    store()->deleteTopicVideoWithUploadVideo(*upload("m", 0));
    EXPECT_EQ(changes, 0);
    signIn("alice");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(statusOf("m"), 1004);
}

TEST_F(TopicVideoStoreTest, DeletingAnUploadRemovesItsRowUnlessTheUploadFinished) {
    store()->syncWithUploadVideo(*upload("waiting", 4));
    store()->deleteTopicVideoWithUploadVideo(*upload("waiting", 4));
    EXPECT_EQ(statusOf("waiting"), -1);
    // A removed row calls the block even from the waiting state, whose end by a sync does not; a
    // delete that finds no row stays silent.
    EXPECT_EQ(changes, 1);

    store()->deleteTopicVideoWithUploadVideo(*upload("never-synced", 4));
    EXPECT_EQ(changes, 1);

    // The upload store syncs a finished upload instead of deleting its row.
    store()->syncWithUploadVideo(*upload("finished", 1));
    store()->syncWithUploadVideo(*upload("finished", 1));
    EXPECT_EQ(statusOf("finished"), 1001);
    // One call from the delete and one from the second finished sync; the first only created the
    // row.
    EXPECT_EQ(changes, 2);
}

TEST_F(TopicVideoStoreTest, AFinishedUploadKeepsTheReviewStateTheSiteGaveIt) {
    store()->syncWithUploadVideo(*upload("reviewed", 1));
    Row row = rows().front();
    // A state without the added 1000; a plain sync of status 1 would overwrite it with 1001.
    row->setValue(VQTopicVideo::status, platform::Value(std::int64_t{10}));
    store()->saveTopicVideo(row);

    // Taken after the save, so that only the sync is measured.
    const int before = changes;
    store()->syncWithUploadVideo(*upload("reviewed", 1));  // its upload record goes away
    EXPECT_EQ(statusOf("reviewed"), 10);
    EXPECT_EQ(changes, before);
}

TEST_F(TopicVideoStoreTest, IdsThatLookLikeQueryTextMatchOnlyThemselves) {
    store()->syncWithUploadVideo(*upload("m1", 4, "alice", "401"));
    store()->syncWithUploadVideo(*upload("x' OR '1'='1", 4, "alice", "401"));
    // Pasted into a query or read as a wildcard, several of these would match the rows of topic
    // 401.
    for (const char* hostile : {"401' OR '1'='1", "401\" OR 1=1 --", "%", "*", "401; DROP TABLE VQTopicVideo"}) {
        SCOPED_TRACE(hostile);
        EXPECT_TRUE(store()->getVideosWithTopicID(std::string(hostile))->empty());
    }
    // Between single quotes this id would read '' OR ''='', true for every row, and the delete
    // would take both.
    store()->deleteTopicVideoWithUploadVideo(*upload("' OR ''='", 4));
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(statusOf("x' OR '1'='1"), 1004);
}

TEST_F(TopicVideoStoreTest, RowsOutliveTheProcessInTheStoreFile) {
    store()->syncWithUploadVideo(*upload("kept", 0));
    platform::testing::resetWorld();  // a new launch: a fresh instance over the same file
    signIn("alice");
    EXPECT_EQ(statusOf("kept"), 1000);
}

TEST_F(TopicVideoStoreTest, ADamagedStoreFileIsSetAsideAndAFreshOneStarts) {
    std::filesystem::create_directories(storeFile().parent_path());
    // 4096 bytes without SQLite's header are no database. The temporary stream closes at the end
    // of the statement, so they are in the file before the sync. It would not create the folder
    // itself, hence the line above.
    std::ofstream(storeFile(), std::ios::binary) << std::string(4096, '\x5a');
    store()->syncWithUploadVideo(*upload("after", 4));
    EXPECT_EQ(statusOf("after"), 1004);

    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(storeFile().parent_path()))
        if (entry.path().filename().string().rfind("VQTopicVideo.sqlite.corrupt-", 0) == 0) ++setAside;
    // Only the prefix is compared, as the rest of the name is not fixed.
    EXPECT_GE(setAside, 1);
}

TEST_F(TopicVideoStoreTest, TheChangeBlockIsReplacedAndCleared) {
    int other = 0;
    store()->setChangeblock([&] { ++other; });
    store()->notifyTopicVideoChange();
    // Clearing must leave the store able to notify: the next call reaches no block, neither this
    // one nor the one from SetUp.
    store()->setChangeblock(nullptr);
    store()->notifyTopicVideoChange();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace tavo::testing
