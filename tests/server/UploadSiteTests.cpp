// A user's upload on the stand-in site, over HTTP: saved through the upload API, it is still
// listed after the server restarts, the review publishes it once its delay has passed on
// the test's clock, and then it plays from the very file its owner sent, with its first
// frame as its picture and its own length. The review's option, as written on the command line or in the
// configuration.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UrlEncoding.h"
#include "server/Site.h"
#include "server/StandInServer.h"
#include "tests/server/HttpFetch.h"
#include "tests/server/SignedRequest.h"
#include "tests/server/TestServer.h"

namespace server::testing {
namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class UploadSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_ = std::make_shared<platform::ManualClock>();
        platform::Clock::install(clock_);
        root_ = fs::temp_directory_path() / ("tavo-upload-site-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "ftp");
        // The movie the user sent, as the FTP server keeps it: one of the test data folder's,
        // which the shared server's start makes when this generator has none yet.
        testServer();
        movie_ = contents(testDataFolder() / "media" / "m0" / "qvga.mp4");
        ASSERT_FALSE(movie_.empty());
        std::ofstream(root_ / "ftp" / kFile, std::ios::binary) << movie_;
    }
    void TearDown() override {
        if (server_) server_->stop();
        platform::Clock::installSystem();
        fs::remove_all(root_);
    }

    // A server over the test's state folder, as tavo-server starts with --ftp-folder.
    void start(std::optional<double> review) {
        if (server_) server_->stop();
        ServerOptions options;
        options.dataFolder = testDataFolder();
        options.stateFolder = root_ / "state";
        options.reviewDelay = review;
        server_ = std::make_unique<StandInServer>(options);
        ASSERT_TRUE(server_->start());
        server_->site().uploadApi().setFtpFolder(root_ / "ftp");
    }

    Fetched post(const char* path, Dictionary params, const std::string& form = {}) {
        const std::string salt = platform::Config::shared().text("salts.upload");
        params.set("timestamp", "1800000000");
        params.set("collaborator", "moxtel_mobile");
        params.set("signature", signatureOf(params, salt));
        const std::string body = "json=" + platform::percentEncode(platform::json::write(platform::Value(params))) +
                                 "&clientip=192.0.2.10" + form;
        return fetch(server_->baseUrl() + path + "?user_hex=" + userHex_, FetchOptions::withForm(body));
    }
    // The save of the movie, after its check, as the uploader sends them: the new video's id.
    std::string upload() {
        const Dictionary recording{{"version", "1.0"},
                                   {"v_md5", "0123456789abcdef"},
                                   {"machine_id", "rig"},
                                   {"machine_info", "TestRig"},
                                   {"src_filesize", std::to_string(movie_.size())},
                                   {"ext_name", "mp4"}};
        Dictionary check = recording;
        check.set("machine_attr", R"({"cpu_cores":"2","cpu_hz":"750"})");
        EXPECT_EQ(jsonOf(post(UploadApiService::kCheckPath, check))["result"].integerValue(), 1);
        Dictionary save = recording;
        for (const auto& [key, value] : Dictionary{{"subject", "海边的傍晚"},
                                                   {"v_file", kFile},
                                                   {"trans_type", "1"},
                                                   {"video_type", "1"},
                                                   {"product_type", "Tavo_iph"}})
            save.set(key, value);
        const auto answer = jsonOf(post(UploadApiService::kSavePath, save, "&product_type=Tavo_iph"));
        EXPECT_EQ(answer["result"].integerValue(), 1) << platform::json::write(answer);
        return answer["vid"].stringValue();
    }
    // A new account's upload, published at once: its id.
    std::string publishedUpload(const std::string& name, const std::string& nickname) {
        start(0);
        auto account = server_->site().accounts().create(name, "secret123", nickname);
        EXPECT_TRUE(account);
        userHex_ = account ? account->userHex : "";
        const std::string vid = upload();
        EXPECT_FALSE(vid.empty());
        clock_->advance(1);
        EXPECT_EQ(myVideos()["data"].at(0)["video_status"].integerValue(), 20);
        return vid;
    }
    platform::Value myVideos() {
        Dictionary params{{"type", "get_user_videos"}, {"start", "0"}, {"num", "30"}, {"user_hex", userHex_}};
        return jsonOf(fetch(signedUrl(server_->baseUrl(), "/api/api.client_public.php", params, apiSalt())));
    }
    platform::Value playInfo(const std::string& vid) {
        return jsonOf(fetch(server_->baseUrl() + "/mobile/" + vid + "/?src=3gapi"));
    }

    static constexpr const char* kFile = "0123456789abcdef_mxmobile_1800000000_uploader.mp4";
    std::shared_ptr<platform::ManualClock> clock_;
    fs::path root_;
    std::string movie_;
    std::unique_ptr<StandInServer> server_;
    std::string userHex_;
};

TEST_F(UploadSiteTest, AnUploadOutlivesARestartIsPublishedByTheReviewAndPlaysItsOwnFile) {
    start(5);
    auto account = server_->site().accounts().create("uploader", "secret123", "上传者");
    ASSERT_TRUE(account);
    userHex_ = account->userHex;
    const std::string vid = upload();
    ASSERT_FALSE(vid.empty());
    EXPECT_EQ(myVideos()["data"].at(0)["video_status"].integerValue(), 10);
    EXPECT_EQ(playInfo(vid)["error"]["code"].integerValue(), 404) << "not on the site before the review";
    EXPECT_EQ(fetch(server_->baseUrl() + "/uploads/" + vid + ".mp4").status, 404);

    clock_->advance(4);
    start(5);
    const auto kept = myVideos();
    ASSERT_EQ(kept["num"].integerValue(), 1) << platform::json::write(kept);
    EXPECT_EQ(kept["data"].at(0)["flvid"].stringValue(), vid);
    EXPECT_EQ(kept["data"].at(0)["title"].stringValue(), "海边的傍晚");
    EXPECT_EQ(kept["data"].at(0)["video_status"].integerValue(), 10) << "4 s after its save";

    EXPECT_EQ(kept["data"].at(0)["img"].stringValue(), "") << "no picture before the review";

    clock_->advance(1);
    const auto published = myVideos()["data"].at(0);
    EXPECT_EQ(published["video_status"].integerValue(), 20) << "5 s after its save";
    // Its length, as the movie says it (the test media's 8 s), in milliseconds.
    const auto length = platform::integerValueOfText(published["totaltime"].stringValue());
    EXPECT_GE(length, 7900) << published["totaltime"].stringValue();
    EXPECT_LE(length, 8100) << published["totaltime"].stringValue();
    // Its picture: the movie's first frame, as a JPEG, named in every size the client's lists
    // read ("我的视频" the small one, the play history's tiles the middle one).
    const Fetched picture = fetch(published["img"].stringValue());
    EXPECT_EQ(picture.status, 200) << published["img"].stringValue();
    EXPECT_TRUE(picture.body.starts_with("\xFF\xD8\xFF")) << "a JPEG";
    EXPECT_EQ(published["mimg"].stringValue(), published["img"].stringValue());
    EXPECT_EQ(published["bimg"].stringValue(), published["img"].stringValue());
    const auto info = playInfo(vid)["info"];
    EXPECT_EQ(info["img"].stringValue(), published["img"].stringValue()) << "the play information's picture";
    ASSERT_TRUE(info["rfiles"].isArray()) << platform::json::write(playInfo(vid));
    ASSERT_EQ(info["rfiles"].array().size(), 1u);
    EXPECT_EQ(info["rfiles"].at(0)["type"].stringValue(), "vga");
    EXPECT_EQ(info["rfiles"].at(0)["totaltime"].stringValue(), published["totaltime"].stringValue());
    const std::string address = info["rfiles"].at(0)["url"].stringValue();
    ASSERT_TRUE(address.starts_with(server_->baseUrl() + "/uploads/" + vid + ".mp4")) << address;
    EXPECT_EQ(info["rfiles"].at(0)["filesize"].integerValue(), static_cast<std::int64_t>(movie_.size()));
    const Fetched whole = fetch(address);
    EXPECT_EQ(whole.status, 200);
    EXPECT_TRUE(whole.body == movie_) << "the file its owner sent";
    const Fetched part = fetch(address, FetchOptions::withRange("100-199"));
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, movie_.substr(100, 100));

    // Published stays published, whatever the next run's review.
    start(std::nullopt);
    EXPECT_EQ(myVideos()["data"].at(0)["video_status"].integerValue(), 20);
}

TEST_F(UploadSiteTest, WithoutADelayTheReviewLeavesUploadsProcessing) {
    start(std::nullopt);
    auto account = server_->site().accounts().create("waiting", "secret123", "等待者");
    ASSERT_TRUE(account);
    userHex_ = account->userHex;
    const std::string vid = upload();
    clock_->advance(86400);
    EXPECT_EQ(myVideos()["data"].at(0)["video_status"].integerValue(), 10);
    ASSERT_TRUE(server_->site().uploadApi().setReviewState(vid, 20));
    EXPECT_TRUE(playInfo(vid)["info"]["rfiles"].isArray());
}

// The user's own video, played while signed in, was kept in the cloud history and then left
// out of every page of it: the history knew only the sample site's videos.
TEST_F(UploadSiteTest, APublishedUploadThatWasWatchedIsInThePlayHistory) {
    const std::string vid = publishedUpload("watcher", "观众");
    ASSERT_FALSE(HasFailure());
    auto call = [&](Dictionary params) {
        params.set("user_hex", userHex_);
        return jsonOf(fetch(signedUrl(server_->baseUrl(), "/api/api.client_public.php", params, apiSalt())));
    };
    const Array played{Value(Dictionary{{"flvid", vid}, {"play_time", "8"}, {"opera_id", "0"}}),
                       Value(Dictionary{{"flvid", "100003"}, {"play_time", "12"}, {"opera_id", "0"}})};
    ASSERT_EQ(call({{"type", "add_playrecord"}, {"data", played}})["error"]["code"].integerValue(), 0);
    const auto history = call({{"type", "get_record_videos"}, {"start", "0"}, {"num", "30"}});
    std::vector<std::string> listed;
    for (const Value& item : history["data"].array()) listed.push_back(item["flvid"].stringValue());
    ASSERT_NE(std::find(listed.begin(), listed.end(), vid), listed.end()) << platform::json::write(history);
    for (const Value& item : history["data"].array()) {
        if (item["flvid"].stringValue() != vid) continue;
        EXPECT_EQ(item["title"].stringValue(), "海边的傍晚");
        EXPECT_EQ(item["play_time"].stringValue(), "8");
        // The history's tiles show "mimg".
        EXPECT_FALSE(item["img"].stringValue().empty());
        EXPECT_EQ(item["mimg"].stringValue(), item["img"].stringValue());
    }
    EXPECT_NE(std::find(listed.begin(), listed.end(), "100003"), listed.end()) << "the site's videos as before";
}

// The own video, played by its owner, showed 暂无播放 in "我的视频" after any number of
// plays: its "times" was a fixed "0". The site counts its plays from the play reports, as
// any video's, and keeps them with the video.
TEST_F(UploadSiteTest, AnUploadsPlaysAreCountedFromThePlayReportsAndOutliveARestart) {
    const std::string vid = publishedUpload("player", "播放者");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(myVideos()["data"].at(0)["times"].stringValue(), "0");
    // The report as the client sends it on every file choice: the video's id and the token
    // of the address it plays.
    const std::string token = playInfo(vid)["info"]["rfiles"].at(0)["url"].stringValue();
    auto report = [&](const std::string& id) {
        return fetch(server_->baseUrl() + "/stat.gif?statid=iphone_app&cid=&l=x&t=" +
                     token.substr(token.rfind('=') + 1) + "&vid=" + id + "&client_info:model=x");
    };
    for (int play = 0; play < 2; ++play) EXPECT_EQ(report(vid).body.substr(0, 6), "GIF89a");
    EXPECT_EQ(report("100003").status, 200) << "the site's own videos keep their counts";
    EXPECT_EQ(report("880999").status, 200) << "an id of no video counts nothing";
    EXPECT_EQ(myVideos()["data"].at(0)["times"].stringValue(), "2");

    start(0);
    EXPECT_EQ(myVideos()["data"].at(0)["times"].stringValue(), "2") << "kept with the video";

    // A play that cannot be kept is refused, so that the client keeps its report and sends
    // it again later; the count stays as it was.
    fs::remove(root_ / "state" / "uploads.json");
    fs::create_directories(root_ / "state" / "uploads.json" / "in-the-way");
    const Fetched refused = report(vid);
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.body.starts_with("<html>")) << "the client's failure class of a server error";
    EXPECT_EQ(myVideos()["data"].at(0)["times"].stringValue(), "2");
}

TEST(ReviewOptionTest, ReadsSecondsOrPending) {
    struct Case {
        const char* text;
        bool reads;
        std::optional<double> delay;
    };
    const std::vector<Case> cases{
        {"5", true, 5},     {"0", true, 0},     {"2.5", true, 2.5},     {"pending", true, std::nullopt},
        {"", false, {}},    {"-1", false, {}},  {"soon", false, {}},    {"5s", false, {}},
        {"nan", false, {}}, {"inf", false, {}}, {"Pending", false, {}},
    };
    for (const auto& c : cases) {
        std::optional<double> delay = 99;
        EXPECT_EQ(ServerOptions::readReview(c.text, delay), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(delay, c.delay) << c.text;
        }
    }
}

TEST(ReviewOptionTest, TheConfigurationSetsTheDefaultAndTestsKeepUploadsProcessing) {
    auto& config = platform::Config::shared();
    config.set("standIn.review", "pending");
    EXPECT_EQ(ServerOptions().reviewDelay, std::nullopt);
    config.set("standIn.review", 12);
    EXPECT_EQ(ServerOptions().reviewDelay, 12.0);
    config.set("standIn.review", "soon");
    EXPECT_EQ(ServerOptions().reviewDelay, 5.0) << "a value that does not read: the usual few seconds";
    config.reload();
    EXPECT_EQ(ServerOptions().reviewDelay, 5.0);
    EXPECT_EQ(ServerOptions::forTests().reviewDelay, std::nullopt);
}

}  // namespace
}  // namespace server::testing
