// What the site keeps of the users' uploads: every change is on disk when it is answered,
// a restart finds it, a server killed part way through a write loses no answered change,
// a change that cannot be written is not made, and the review publishes a video once its
// delay has passed (on the test's own clock).

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <fstream>

#include "server/upload/UploadedVideos.h"
#include "tests/support/ForkedLoop.h"

namespace server::testing {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;

std::string localTimeOf(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

class UploadedVideosTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tavo-uploaded-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file() const { return folder_ / "uploads.json"; }
    UploadedVideos open() {
        return UploadedVideos(file(), [this] { return now_; });
    }
    static Dictionary fields(const std::string& subject, const std::string& vmd5 = "md5") {
        return Dictionary{{"subject", subject}, {"v_md5", vmd5}, {"src_filesize", "1024"}};
    }
    // The id of a save that was kept. A save refused is a test failure, not a crash: the
    // test goes on with an id that names nothing.
    static std::string idOf(const std::optional<std::string>& saved) {
        if (!saved) ADD_FAILURE() << "the save was not kept";
        return saved.value_or("");
    }
    // The video's fields as `videos` holds them; a test failure when it holds none.
    static Dictionary videoOf(UploadedVideos& videos, const std::string& vid) {
        auto video = videos.video(vid);
        if (!video) ADD_FAILURE() << "no video " << vid;
        return video.value_or(Dictionary{});
    }
    // The same as a restart finds it.
    Dictionary reopenedVideo(const std::string& vid) {
        UploadedVideos reopened = open();
        return videoOf(reopened, vid);
    }
    // The file turned into a folder that is not empty: the next write of the state fails.
    void breakTheFile() {
        fs::remove(file());
        fs::create_directories(file() / "in-the-way");
    }

    fs::path folder_;
    double now_ = 1'800'000'000;
};

TEST_F(UploadedVideosTest, ARestartFindsEveryChange) {
    std::string kept, updated, removed, refused;
    {
        UploadedVideos videos = open();
        kept = idOf(videos.save("alice", "a.mp4", fields("海边")));
        updated = idOf(videos.save("alice", "b.mp4", fields("山顶")));
        removed = idOf(videos.save("alice", "c.mp4", fields("河边")));
        refused = idOf(videos.save("bob", "d.mp4", fields("街角", "other")));
        EXPECT_EQ(videos.update(updated, "alice", Dictionary{{"subject", "山顶的云"}, {"tags0", "云"}}),
                  UploadedVideos::Change::Done);
        for (const std::string& played : {kept, kept, removed})
            EXPECT_EQ(videos.countPlay(played), UploadedVideos::Change::Done);
        EXPECT_EQ(videos.remove(removed, "alice"), UploadedVideos::Change::Done);
        EXPECT_TRUE(videos.setReviewState(refused, 31));
        EXPECT_FALSE(videos.checkedBefore("md5"));
        // The count is the site's own: the owner's posts do not set it.
        EXPECT_EQ(videos.update(kept, "alice", Dictionary{{"plays", 99}}), UploadedVideos::Change::Done);
    }
    UploadedVideos again = open();
    const auto alices = again.videosOf("alice");
    ASSERT_EQ(alices.size(), 2u);
    EXPECT_EQ(alices[0].get("vid").stringValue(), updated) << "newest save first";
    EXPECT_EQ(alices[0].get("subject").stringValue(), "山顶的云");
    EXPECT_EQ(alices[0].get("tags0").stringValue(), "云");
    EXPECT_EQ(alices[1].get("vid").stringValue(), kept);
    EXPECT_EQ(alices[1].get("savetime").stringValue(), localTimeOf(1'800'000'000)) << "the clock's time";
    EXPECT_EQ(alices[1].get("video_status").integerValue(), UploadedVideos::kProcessing);
    EXPECT_FALSE(again.video(removed));
    EXPECT_EQ(again.playsOf(kept), 2);
    EXPECT_EQ(again.playsOf(updated), 0);
    EXPECT_EQ(again.countPlay(removed), UploadedVideos::Change::NoSuchVideo);
    EXPECT_EQ(videoOf(again, refused).get("video_status").integerValue(), 31);
    EXPECT_TRUE(again.checkedBefore("md5"));
    EXPECT_EQ(again.countOf("md5"), 2u);
    // Ids go on from where they were: a deleted video's id is never given again.
    const std::string next = idOf(again.save("alice", "e.mp4", fields("新的")));
    EXPECT_GT(next, refused);
}

TEST_F(UploadedVideosTest, ASaveOfTheSameFileNamesTheSameVideoAfterARestartToo) {
    const std::string first = idOf(open().save("alice", "a.mp4", fields("海边")));
    UploadedVideos again = open();
    EXPECT_EQ(again.save("alice", "a.mp4", fields("海边")), first);
    EXPECT_EQ(again.videosOf("alice").size(), 1u);
}

TEST_F(UploadedVideosTest, OnlyTheOwnerChangesAVideo) {
    UploadedVideos videos = open();
    const std::string vid = idOf(videos.save("alice", "a.mp4", fields("海边")));
    EXPECT_EQ(videos.update(vid, "bob", Dictionary{{"subject", "我的"}}), UploadedVideos::Change::NoSuchVideo);
    EXPECT_EQ(videos.remove(vid, "bob"), UploadedVideos::Change::NoSuchVideo);
    EXPECT_EQ(videos.update("880999", "alice", Dictionary{{"subject", "我的"}}), UploadedVideos::Change::NoSuchVideo);
    EXPECT_EQ(videoOf(videos, vid).get("subject").stringValue(), "海边");
    EXPECT_TRUE(videos.videosOf("bob").empty());
    EXPECT_TRUE(videos.videosOf("").empty());
}

TEST_F(UploadedVideosTest, AChangeThatCannotBeWrittenIsNotMade) {
    UploadedVideos videos = open();
    const std::string vid = idOf(videos.save("alice", "a.mp4", fields("海边")));
    breakTheFile();
    struct Case {
        const char* name;
        std::function<bool()> refused;
    };
    const std::vector<Case> cases{
        {"save", [&] { return !videos.save("alice", "b.mp4", fields("山顶")); }},
        {"update",
         [&] {
             return videos.update(vid, "alice", Dictionary{{"subject", "改"}}) == UploadedVideos::Change::NotKept;
         }},
        {"delete", [&] { return videos.remove(vid, "alice") == UploadedVideos::Change::NotKept; }},
        {"review state", [&] { return !videos.setReviewState(vid, UploadedVideos::kPublished); }},
        {"play", [&] { return videos.countPlay(vid) == UploadedVideos::Change::NotKept; }},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.refused()) << c.name;
    const auto left = videos.videosOf("alice");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].get("subject").stringValue(), "海边");
    EXPECT_EQ(left[0].get("video_status").integerValue(), UploadedVideos::kProcessing);
    EXPECT_EQ(videos.playsOf(vid), 0);

    // The review's publication waits for a write that works.
    videos.setReviewDelay(0);
    EXPECT_EQ(videoOf(videos, vid).get("video_status").integerValue(), UploadedVideos::kProcessing);
    fs::remove_all(file());
    EXPECT_EQ(videoOf(videos, vid).get("video_status").integerValue(), UploadedVideos::kPublished);
    EXPECT_EQ(reopenedVideo(vid).get("video_status").integerValue(), UploadedVideos::kPublished);
}

TEST_F(UploadedVideosTest, AFileThatDoesNotReadIsSetAsideNotOverwritten) {
    std::ofstream(file()) << R"({"videos": [{"vid": "880001")";
    UploadedVideos videos = open();
    EXPECT_TRUE(videos.videosOf("alice").empty());
    const std::string vid = idOf(videos.save("alice", "a.mp4", fields("海边")));
    std::ifstream aside(fs::path(file()) += ".unreadable");
    std::string kept((std::istreambuf_iterator<char>(aside)), {});
    EXPECT_EQ(kept, R"({"videos": [{"vid": "880001")");
    EXPECT_EQ(reopenedVideo(vid).get("subject").stringValue(), "海边");
}

// The review, row by row: how long after the save the video is read, with which delay.
TEST_F(UploadedVideosTest, TheReviewPublishesAVideoOnceItsDelayHasPassed) {
    struct Case {
        const char* name;
        std::optional<double> delay;
        double readAfter;
        std::int64_t stateBefore;  // what the site had set, if not processing
        std::int64_t expected;
    };
    const std::vector<Case> cases{
        {"before the delay", 5, 4.9, UploadedVideos::kProcessing, UploadedVideos::kProcessing},
        {"at the delay", 5, 5, UploadedVideos::kProcessing, UploadedVideos::kPublished},
        {"long after", 5, 3600, UploadedVideos::kProcessing, UploadedVideos::kPublished},
        {"at once", 0, 0, UploadedVideos::kProcessing, UploadedVideos::kPublished},
        {"pending", std::nullopt, 3600, UploadedVideos::kProcessing, UploadedVideos::kProcessing},
        {"refused before", 5, 3600, 31, 31},
        {"transcoding failed", 5, 3600, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file());
        now_ = 1'800'000'000;
        std::string vid;
        {
            UploadedVideos videos = open();
            vid = idOf(videos.save("alice", "a.mp4", fields("海边")));
            if (c.stateBefore != UploadedVideos::kProcessing) videos.setReviewState(vid, c.stateBefore);
        }
        now_ += c.readAfter;
        UploadedVideos videos = open();
        videos.setReviewDelay(c.delay);
        EXPECT_EQ(videos.videosOf("alice").at(0).get("video_status").integerValue(), c.expected);
        // What a reader saw is what a restart finds, whatever the next run's review.
        EXPECT_EQ(reopenedVideo(vid).get("video_status").integerValue(), c.expected);
    }
}

// A few hundred videos, so that a write takes a while and a kill lands inside one.
void fillWithVideos(UploadedVideos& videos) {
    for (int i = 0; i < 400; ++i)
        videos.save("alice", "old-" + std::to_string(i) + ".mp4",
                    Dictionary{{"subject", std::string(60, 'x')}, {"content", std::string(200, 'y')}});
}

TEST_F(UploadedVideosTest, AServerKilledAtAnyMomentLosesNoAnsweredSave) {
    {
        UploadedVideos videos = open();
        fillWithVideos(videos);
    }
    int acknowledged = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::unique_ptr<UploadedVideos> store;
        tavo::testing::ForkedLoop saver(acknowledged, [&](int n) {
            if (!store) store = std::make_unique<UploadedVideos>(file(), [] { return 1'800'000'000.0; });
            return store->save("alice", "new-" + std::to_string(n) + ".mp4", fields("第" + std::to_string(n) + "个"))
                .has_value();
        });
        ASSERT_TRUE(saver.started());
        ASSERT_TRUE(saver.awaitSteps(1 + round % 3));
        acknowledged += 1 + round % 3;
        for (int spin = 0; spin < round * 20000; ++spin) std::atomic_signal_fence(std::memory_order_seq_cst);
        ASSERT_TRUE(saver.kill()) << "the saver failed on its own";

        ASSERT_FALSE(fs::exists(fs::path(file()) += ".unreadable")) << "a torn file";
        UploadedVideos reopened = open();
        int saved = 0;
        for (const auto& video : reopened.videosOf("alice"))
            saved += video.get("v_file").stringValue().starts_with("new-");
        EXPECT_GE(saved, acknowledged) << "an answered save was lost";
        acknowledged = saved;
    }
}

}  // namespace
}  // namespace server::testing
