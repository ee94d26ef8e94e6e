// The upload record and its store over a real store file in the test's own documents
// folder, with the topic-video store as the mirror.

#include <filesystem>
#include <string>
#include <vector>

#include "app/records/VQTopicVideo.h"
#include "app/records/VQUploadVideo.h"
#include "app/records/VideoSectionInfo.h"
#include "app/services/AccountTools.h"
#include "app/services/ImageCacheTools.h"
#include "app/services/ImageCompress.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/transfer/upload/DataTransferTool.h"
#include "app/transfer/upload/UploadCoreDataStorage.h"
#include "app/transfer/VQTopicVideoManager.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"
#include "server/ServerOptions.h"
#include "tests/app/records/RecordThumbnails.h"
#include "tests/app/services/StandInPeer.h"

namespace tavo::testing {
namespace {

using Record = std::shared_ptr<VQUploadVideo>;
using Status = VQUploadVideo::Status;

// Builds records by hand or from files, changes them through the store and reads them back through
// its lists, counts and sweeps, and through the topic rows that follow them. Who is signed in is
// shared state: it decides whom a new record belongs to and which records a listing returns, so
// signIn() and signOut() must come before the calls they are meant to affect. add() saves through
// the shared store, and store() asks for that store at each call, so a test can reset the world
// midway and go on. Dates are compared exactly, which relies on the test clock standing still
// between steps.
class UploadStoreTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();  // its data folder holds the movie the thumbnails are made from
        signIn("alice");
    }

    static std::shared_ptr<UploadCoreDataStorage> store() { return UploadCoreDataStorage::sharedUploadStorage(); }
    // Both keys are written and removed as a pair; add() takes the owner's name from "userid",
    // while the account check decides whether the record is anonymous.
    static void signIn(const std::string& user) {
        StorageTools::saveValueWithKey("user_hex", "hex-" + user);
        StorageTools::saveValueWithKey("userid", user);
    }
    static void signOut() {
        StorageTools::removeValueForKey("user_hex");
        StorageTools::removeValueForKey("userid");
    }
    // A saved record of the signed-in state, created `created` seconds after the clock's start.
    Record add(const std::string& md5, int status, bool saved = true, const std::string& topic = "",
               double created = 0) {
        // Dates, status and step are set before the single save, so the store first sees the
        // record complete. Anything a test changes on it afterwards needs a save of its own.
        auto record = platform::make<VQUploadVideo>();
        record->setV_md5(md5);
        record->setStatus(status);
        record->setSaved(saved);
        const auto user = StorageTools::valueForKey("userid");
        record->setAnonymous(!AccountTools::isLogin());
        // An anonymous record gets no user name at all, which is what later lets a sign-in take it
        // over.
        if (AccountTools::isLogin()) record->setUsername(user.stringValue());
        if (!topic.empty()) record->setTopic_id(topic);
        const auto date = platform::Date::fromSeconds(clock_->wallTime() + created);
        record->setCreate_date(date);
        record->setWaitingCreateDate(date);
        // The day text is what sections are grouped by, so it must come from the same date as the
        // creation date.
        record->setSection_date(platform::formatDate(date, "yyyy-MM-dd"));
        record->setUpload_step(VQUploadVideo::kStepCheck);
        store()->saveOrInsertVideo(record);
        return record;
    }
    static std::vector<std::string> md5s(const std::vector<Record>& records) {
        std::vector<std::string> ids;
        for (const auto& record : records) ids.push_back(record->v_md5().value_or("?"));
        return ids;
    }
    static std::vector<std::string> listed() { return md5s(store()->findAllUnfinishedUploadVideos()); }
    // The topic store's status of a recording, -1 when it has no row.
    static std::int64_t mirrored(const std::string& md5, const std::string& topic = "401") {
        // A topic with no rows may come back as no list at all; it is read as an empty one and
        // ends in -1 like a recording that is not there.
        for (const auto& row : VQTopicVideoManager::sharedInstance()->getVideosWithTopicID(topic).value_or(
                 std::vector<VQTopicVideoManager::Row>{}))
            if (row->text(VQTopicVideo::v_md5) == md5) return row->integer(VQTopicVideo::status);
        return -1;
    }
    // A short real movie in the recordings folder.
    // The record's thumbnail is made on a worker; the main thread hears when that is over
    // (the news is posted to the main loop, which has not run since the record was made).
    static void waitForThumbnailOf(const std::string& name) {
        RecordThumbnails thumbnails;
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run afterwards.
        ASSERT_TRUE(thumbnails.waitFor(name));
        ImageCacheTools::sharedImageCacheTools()->waitForImageQueues();
    }
    static std::string copyMovie(const std::string& name) {
        const auto source = server::ServerOptions::forTests().dataFolder / "media" / "m0" / "qvga.mp4";
        // Copying does not create missing folders, and it throws when the target exists, so a name
        // can be copied once per test.
        std::filesystem::create_directories(Tools::localVideoPath());
        std::filesystem::copy_file(source, Tools::localVideoPath() + "/" + name);
        return Tools::localVideoPath() + "/" + name;
    }
};

TEST_F(UploadStoreTest, ANewRecordIsFilledFromItsFileAndTheSignInStateAndKeepsAThumbnail) {
    const std::string path = copyMovie("20270115080000.mp4");
    auto record = VQUploadVideo::uploadVideoWithLocalPath("20270115080000.mp4", store()->managedObjectContext());
    ASSERT_TRUE(record);
    // Read after the record was made, yet the identity below contains the time to six decimals:
    // the two agree only because the clock has not moved in between.
    const auto now = platform::Date::now();
    EXPECT_EQ(record->v_md5(), platform::md5Hex(path + platform::format("%f", now.timeIntervalSince1970)));
    // Sizes are kept as the text of a floating-point number, so 11 bytes are stored as
    // "11.000000".
    EXPECT_EQ(record->filesize(), platform::format("%f", static_cast<double>(std::filesystem::file_size(path))));
    EXPECT_EQ(record->suffix_name(), "mp4");
    EXPECT_EQ(record->local_path(), "20270115080000.mp4");
    // The image name equals the file name and is also the key under which the thumbnail is looked
    // up in the cache below.
    EXPECT_EQ(record->image_url(), "20270115080000.mp4");
    EXPECT_EQ(record->title(), "");
    EXPECT_EQ(record->subject(), platform::formatDate(now, "yyyy-MM-dd hh:mm:ss") + "拍摄视频");
    EXPECT_EQ(record->uploaded_size(), "0");
    EXPECT_EQ(record->progress(), "0");
    EXPECT_EQ(record->is_public(), "y");
    EXPECT_EQ(record->author(), "y");
    EXPECT_EQ(record->username(), "alice");
    EXPECT_FALSE(record->anonymous());
    EXPECT_FALSE(record->saved());
    EXPECT_EQ(record->status(), Status::kUnqueued);
    EXPECT_EQ(record->upload_step(), VQUploadVideo::kStepCheck);
    EXPECT_EQ(record->section_date(), platform::formatDate(now, "yyyy-MM-dd"));
    EXPECT_FALSE(record->image_url2());
    EXPECT_FALSE(record->topic_id());
    // The record already belongs to the store's context although nothing here has saved it;
    // saved() above is still false.
    EXPECT_TRUE(record->isInContext());

    waitForThumbnailOf("20270115080000.mp4");
    auto thumbnail = CacheTools::sharedCacheTools()->imageFromKey("20270115080000.mp4");
    ASSERT_TRUE(thumbnail);
    EXPECT_LE(thumbnail->size().width, 200);
    EXPECT_LE(thumbnail->size().height, 200);
}

TEST_F(UploadStoreTest, ARecordWithoutAMovieIsMadeWithoutAThumbnailAndAHostileNameMakesNone) {
    std::filesystem::create_directories(Tools::localVideoPath());
    // The temporary stream closes at the end of this statement, so all 11 bytes are in the file
    // before the record reads its size.
    std::ofstream(Tools::localVideoPath() + "/broken.mov") << "not a movie";
    auto record = VQUploadVideo::uploadVideoWithLocalPath("broken.mov", store()->managedObjectContext());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->suffix_name(), "mov");
    EXPECT_EQ(record->filesize(), "11.000000");
    // Waiting first gives the next check its meaning: without it the thumbnail could be absent
    // merely because the worker had not finished.
    waitForThumbnailOf("broken.mov");
    EXPECT_FALSE(CacheTools::sharedCacheTools()->imageFromKey("broken.mov"));

    // A file that does not exist still gives a record, with size zero, and a name without a dot
    // gives an empty suffix. Only a name that leaves the folder, as in the last check, gives no
    // record.
    auto missing = VQUploadVideo::uploadVideoWithLocalPath("gone", store()->managedObjectContext());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->filesize(), "0.000000");
    EXPECT_EQ(missing->suffix_name(), "");
    EXPECT_FALSE(VQUploadVideo::uploadVideoWithLocalPath("../../Documents/x.mp4", store()->managedObjectContext()));
}

TEST_F(UploadStoreTest, EveryReaderFindsTheRecordingOfAStoredNameWhateverFormTheRowKeepsIt) {
    const std::string path = copyMovie("20270115080000.mp4");
    // A file name, as rows are written; an earlier version's file URL or absolute path; a name
    // that leaves the folder, which nobody may upload, play or delete.
    struct Case {
        std::string stored;
        bool found;
    } cases[] = {
        {"20270115080000.mp4", true},
        {"file://" + path, true},
        {path, true},
        {"../../Documents/x.mp4", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A plain object that no test step inserts or saves: the readers need just the stored
        // name.
        VQUploadVideo record;
        record.setLocal_path(c.stored);
        EXPECT_EQ(record.recordedMovie().has_value(), c.found);
        EXPECT_EQ(VQUploadVideo::absolutePathWithName(c.stored), c.found ? MaybeText(path) : std::nullopt);
        EXPECT_EQ(Video::videoWithUploadVideo(record)->playURL(), c.found ? MaybeText("file://" + path) : std::nullopt);
        // The transfer's values carry an empty string where the other readers return no value.
        EXPECT_EQ(DataTransferTool::valuesWithVideo(record).localFilePath, c.found ? path : "");
        EXPECT_EQ(record.local_path(), c.stored) << "reading never rewrites the row";
    }
}

TEST_F(UploadStoreTest, EveryValueSurvivesARestartOfTheStore) {
    auto record = add("keep", Status::kWaiting, true, "401");
    record->setConv_hosts("conv1.tavo.test;conv2.tavo.test");
    record->setUploaded_size("1234.000000");
    record->setProgress("0.250000");
    record->setTags4("第五");
    record->setUpload_step(VQUploadVideo::kStepTransfer);
    // add() saved the record before these values were set, so this second save is what puts them
    // in the file.
    store()->saveOrInsertVideo(record);
    // Lets go of the test's own reference before the reset, so what is checked below was read back
    // from the file and is not this object.
    record.reset();
    platform::testing::resetWorld();
    // The listing depends on the signed-in user, so the sign-in is repeated after the reset.
    signIn("alice");

    const auto records = store()->findAllUnfinishedUploadVideos();
    ASSERT_EQ(records.size(), 1u);
    const auto& back = records[0];
    EXPECT_EQ(back->conv_hosts(), "conv1.tavo.test;conv2.tavo.test");
    EXPECT_EQ(back->uploadedSizeValue(), 1234);
    // 0.25 has an exact binary form, so the text "0.250000" reads back equal without a tolerance.
    EXPECT_EQ(back->progressValue(), 0.25);
    EXPECT_EQ(back->tags4(), "第五");
    EXPECT_EQ(back->upload_step(), VQUploadVideo::kStepTransfer);
    EXPECT_EQ(back->status(), Status::kWaiting);
    EXPECT_TRUE(back->saved());
    EXPECT_EQ(back->topic_id(), "401");
    EXPECT_EQ(back->create_date(), platform::Date::now());
    // One row, one record object.
    EXPECT_EQ(store()->findAllUnfinishedUploadVideos()[0], back);
}

TEST_F(UploadStoreTest, ARecordMadeSignedOutIsListedOnlySignedOutUntilTheNextSignInTakesIt) {
    signOut();
    add("anon", Status::kUnqueued, false);
    EXPECT_EQ(listed(), std::vector<std::string>{"anon"});
    signIn("bob");
    add("bobs", Status::kWaiting);
    EXPECT_EQ(listed(), std::vector<std::string>{"bobs"});
    store()->bindUploadVideoFromAnonymousToLoginUser();
    // Binding moved the anonymous record to bob, which is why the signed-out list just below is
    // empty.
    EXPECT_EQ(listed(), (std::vector<std::string>{"anon", "bobs"}));
    signOut();
    EXPECT_TRUE(listed().empty());
    store()->bindUploadVideoFromAnonymousToLoginUser();  // signed out: binds nobody's records to nobody
    // Carol would receive the record if the signed-out call above had released it or left it
    // unowned.
    signIn("carol");
    EXPECT_TRUE(listed().empty());
}

TEST_F(UploadStoreTest, SectionsGoByDayNewestFirstAndKeepTheirRecordsNewestFirst) {
    add("day1-early", Status::kWaiting, true, "", 0);
    add("day2", Status::kWaiting, true, "", 86400);
    // Saved after day2 although it is older, so the expected order can come only from sorting by
    // date and not from the order of saving. The 60 seconds must not cross midnight from the
    // clock's start.
    add("day1-late", Status::kWaiting, true, "", 60);
    add("day3", Status::kUnqueued, false, "", 2 * 86400);
    const auto sections = store()->findAllUnfinishedUploadSections();
    ASSERT_EQ(sections.size(), 3u);
    std::vector<std::vector<std::string>> names;
    for (const auto& section : sections) {
        std::vector<std::string> members;
        for (const auto& member : section->videosOfSection())
            members.push_back(std::static_pointer_cast<VQUploadVideo>(member)->v_md5().value_or("?"));
        names.push_back(members);
        EXPECT_EQ(section->numberOfObjects(), members.size());
    }
    EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"day3"}, {"day2"}, {"day1-late", "day1-early"}}));
    // A section takes the date of its newest record: day1-late at 60 seconds, not day1-early at 0.
    EXPECT_EQ(sections[2]->sectionDate(), platform::Date::fromSeconds(clock_->wallTime() + 60));
    EXPECT_EQ(sections[2]->description(),
              "sectionDate = " + platform::formatDate(sections[2]->sectionDate(), "yyyy-MM-dd HH:mm:ss", true) +
                  " +0000;numbersOfObject = 2");
}

TEST_F(UploadStoreTest, ADoneRecordIsNeverListedCountedPickedOrSwept) {
    // The status is one that is otherwise counted, picked and swept, so the done step alone must
    // keep the record out.
    auto done = add("done", Status::kUploading, true, "401");
    done->setUpload_step(VQUploadVideo::kStepDone);
    store()->saveOrInsertVideo(done);
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(store()->findAllUnfinishedUploadSections().empty());
    EXPECT_EQ(store()->numberOfVideosWithTopicID("401"), 0);
    EXPECT_FALSE(store()->existUploadingVideo());
    store()->suspendAllUploadVideoWithActivePause(true);
    EXPECT_EQ(done->status(), Status::kUploading);
}

TEST_F(UploadStoreTest, SweepsMoveOnlyTheUsersQueuedRecordsOfTheirStates) {
    struct Case {
        const char* sweep;
        // Looks the store up when it runs, after the reset at the top of the loop, so each case
        // works on the fresh store.
        std::function<void()> run;
        std::vector<std::pair<int, int>> statuses;  // before → after, for the user's saved records
        std::vector<int> restartsWait;              // `before` statuses whose waiting time becomes now
    } cases[] = {
        {"pause by the user",
         [] { store()->suspendAllUploadVideoWithActivePause(true); },
         {{0, 3}, {4, 3}, {7, 3}, {5, 5}, {2, 2}, {3, 3}},
         {}},
        {"pause by the network",
         [] { store()->suspendLoginUsersUploadVideoWithActivePause(false); },
         {{0, 5}, {4, 5}, {7, 5}, {5, 5}, {2, 2}, {3, 3}},
         {0, 7}},
        {"resume", [] { store()->resumeAllUploadVideo(); }, {{5, 4}, {0, 0}, {4, 4}, {3, 3}, {2, 2}, {7, 7}}, {}},
    };
    for (const auto& c : cases) {
        platform::testing::resetWorld();
        // The reset alone keeps the store file, as the restart test shows; without removing it,
        // records of the previous case with the same ids would come back.
        std::filesystem::remove_all(platform::paths::documents());
        signIn("alice");
        std::vector<Record> mine;
        // The id is built from the starting status, so a status may appear only once in a case's
        // list.
        for (const auto& [before, after] : c.statuses) mine.push_back(add("a" + std::to_string(before), before));
        // Has a status the pauses act on but is not saved to the queue, so any change would show a
        // sweep that ignores that flag.
        auto unqueued = add("unqueued", Status::kWaiting, false);
        signIn("bob");
        auto others = add("bobs", Status::kWaiting);
        signIn("alice");
        // Separates the creation time from now: a waiting time left alone stays at 0 seconds, a
        // restarted one reads 30.
        clock_->advance(30);
        c.run();
        for (std::size_t i = 0; i < mine.size(); ++i) {
            const auto [before, after] = c.statuses[i];
            EXPECT_EQ(mine[i]->status(), after) << c.sweep << " from " << before;
            const bool restarted = std::count(c.restartsWait.begin(), c.restartsWait.end(), before) > 0;
            // Checked both ways: in the network pause, 0 and 7 restart their waiting time, while 4
            // changes status too but keeps its old time.
            EXPECT_EQ(mine[i]->waitingCreateDate() == platform::Date::now(), restarted)
                << c.sweep << " from " << before;
        }
        EXPECT_EQ(unqueued->status(), Status::kWaiting) << c.sweep;
        EXPECT_EQ(others->status(), Status::kWaiting) << c.sweep;
        // A sweep must save what it changed itself; pending changes would be lost if the store
        // closed now.
        EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << c.sweep;
    }
}

TEST_F(UploadStoreTest, SignedOutTheSweepsChangeNothingAndTheTopicCountIsMinusOne) {
    auto running = add("run", Status::kUploading, true, "401");
    auto paused = add("net", Status::kPausedByNetwork, true, "401");
    // The same queries succeed while signed in, so the empty answers after signOut() come from the
    // sign-in state and not from missing records.
    EXPECT_EQ(store()->existUploadingVideo(), running);
    EXPECT_TRUE(store()->hasPassivePauseUploadVideo());
    signOut();
    store()->suspendAllUploadVideoWithActivePause(true);
    store()->resumeAllUploadVideo();
    EXPECT_EQ(running->status(), Status::kUploading);
    EXPECT_EQ(paused->status(), Status::kPausedByNetwork);
    // Signed out the count is -1, distinct from the 0 a signed-in user gets for a topic with
    // nothing to count.
    EXPECT_EQ(store()->numberOfVideosWithTopicID("401"), -1);
    EXPECT_FALSE(store()->hasPassivePauseUploadVideo());
    EXPECT_FALSE(store()->existUploadingVideo());
}

TEST_F(UploadStoreTest, TheTopicCountLeavesOutFailedUnqueuedAndOtherTopicsRecords) {
    add("w", Status::kWaiting, true, "401");
    add("u", Status::kUploading, true, "401");
    add("f", Status::kFailed, true, "401");
    add("x", Status::kUnqueued, false, "401");
    add("o", Status::kWaiting, true, "402");
    EXPECT_EQ(store()->numberOfVideosWithTopicID("401"), 2);
    // The list is wider than the count: failed, unqueued and other-topic records are all
    // unfinished, so all five appear while the count takes just "w" and "u".
    EXPECT_EQ(listed().size(), 5u);
}

TEST_F(UploadStoreTest, QueuedTopicRecordsAreMirroredAndAnUploadedOneKeepsItsMirror) {
    auto queued = add("q", Status::kWaiting, true, "401");
    auto kept = add("k", Status::kUnqueued, false, "401");
    EXPECT_EQ(mirrored("q"), 1004);
    EXPECT_EQ(mirrored("k"), -1);  // never queued: never mirrored

    store()->suspendAllUploadVideoWithActivePause(false);
    EXPECT_EQ(mirrored("q"), 1005);
    // Not saved separately: the deletion follows at once, and the topic row still has to go from
    // 1005 to 1001 and outlive the upload record.
    queued->setStatus(Status::kUploaded);
    store()->deleteVideo(queued);
    EXPECT_EQ(mirrored("q"), 1001);
    EXPECT_TRUE(listed() == std::vector<std::string>{"k"});

    // The counterpart: a record deleted before it was uploaded takes its topic row with it.
    auto dropped = add("d", Status::kPausedByUser, true, "401");
    EXPECT_EQ(mirrored("d"), 1003);
    store()->deleteVideo(dropped);
    EXPECT_EQ(mirrored("d"), -1);
}

TEST_F(UploadStoreTest, ThumbnailsAreReducedToFitTwoHundredPoints) {
    struct Case {
        platform::Size size;
        platform::Size expected;
        // True when the very same image object must come back, with no copy made.
        bool same;
    } cases[] = {
        {{200, 150}, {200, 150}, true}, {{400, 100}, {200, 50}, false}, {{100, 800}, {25, 200}, false},
        {{0, 300}, {0, 300}, true},     {{200, 200}, {200, 200}, true},
    };
    for (const auto& c : cases) {
        // A width of zero stands for an empty image, which must be returned untouched; its size
        // and scale are not checked.
        auto image = c.size.width == 0 ? std::make_shared<platform::Image>()
                                       : platform::Image::filled(c.size, 1, platform::Color::rgb(0.2, 0.4, 0.6));
        auto reduced = ImageCompress::compressedImage(image);
        EXPECT_EQ(reduced == image, c.same) << c.size.width << "x" << c.size.height;
        if (!image->isEmpty()) {
            // The longer side sets the factor for both: 400x100 is scaled by 200/400 to 200x50,
            // and 100x800 by 200/800 to 25x200.
            EXPECT_EQ(reduced->size(), c.expected) << c.size.width << "x" << c.size.height;
            EXPECT_EQ(reduced->scale(), c.same ? image->scale() : 1);
        }
    }
}

}  // namespace
}  // namespace tavo::testing
