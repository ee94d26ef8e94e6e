/*
 * Downloads gift frames and icons from a picture server on loopback and checks which files reach
 * the documents folder and what the delegate is told. A test starts a download, runs the main run
 * loop until the operation's network queue is empty, and then reads the files and the paths the
 * recorder has collected. The fixture owns the server, the recorder and the operation, and points
 * the picture host at the server before the operation is made.
 */
#include <gtest/gtest.h>

#include "app/services/ImageDownloadOperation.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/services/ServicesTestWorld.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RealTimeWait.h"

namespace tavo {
namespace {
using platform::FileSystem;

// A picture server on loopback that has the frames of gift "7" and of no other gift.
class PictureServer {
public:
    PictureServer() {
        // The captured digit comes back as the body, so a saved file shows which frame it holds: a
        // request ending in v_2 is answered with "frame 2".
        loopback_.server.Get(R"(/style/Pabri/v1/img/gf_ios/gf_ios_7_v_(\d)\.png)",
                             [](const httplib::Request& request, httplib::Response& response) {
                                 response.set_content("frame " + request.matches[1].str(), "image/png");
                             });
        loopback_.server.Get(
            "/style/Pabri/v1/img/gf_ios/dyn_ios_rose.png",
            [](const httplib::Request&, httplib::Response& response) { response.set_content("icon", "image/png"); });
    }
    std::string base() const { return loopback_.baseUrl(); }

private:
    testing::LoopbackServer loopback_;
};

class FinishRecorder : public ImageDownloadDelegate {
public:
    void animationDownloadFinish(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

class GiftDownloadTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Set before the operation is made, so the loopback address holds however early the
        // operation reads it.
        platform::Config::shared().set("hosts.picture", server_.base());
        operation_ = platform::make<ImageDownloadOperation>();
        operation_->setDelegate(recorder_);
    }
    void TearDown() override {
        operation_.reset();
        // The configuration is shared by the whole process, so the host set in SetUp must not stay
        // behind for later tests.
        platform::Config::shared().reload();
        ServicesTest::TearDown();
    }
    // A queue that does not exist counts as settled, so a wait also ends when nothing has created
    // one.
    bool settled() { return !operation_->networkQueue() || operation_->networkQueue()->operationCount() == 0; }

    PictureServer server_;
    std::shared_ptr<FinishRecorder> recorder_ = std::make_shared<FinishRecorder>();
    std::shared_ptr<ImageDownloadOperation> operation_;
};

TEST_F(GiftDownloadTest, ThreeFramesSavedAndTheSetReportedOnce) {
    operation_->downloadImage(platform::Array{platform::Dictionary{{"gid", 7}}});
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return settled(); }, tavo::testing::kRealTimeFailSafe));
    const auto documents = platform::paths::documents();
    // Files count from 0 and the server's frames from 1, so 70000.png holds "frame 1" and
    // 70002.png "frame 3". A missing file reads as an empty text and fails the comparison.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(FileSystem::readText(documents / ("7000" + std::to_string(frame) + ".png")).valueOr(""),
                  "frame " + std::to_string(frame + 1));
    // One report stands for all three frames, and it carries the path of the last one.
    EXPECT_EQ(recorder_->paths, std::vector<std::string>{(documents / "70002.png").string()});
}

TEST_F(GiftDownloadTest, ADelegateGoneBeforeTheSetCompletesIsNotKeptNorCalled) {
    std::weak_ptr<FinishRecorder> watch = recorder_;
    operation_->downloadImage(platform::Array{platform::Dictionary{{"gid", 7}}});
    // This was the last strong reference, so the expiry checked next shows that the operation
    // holds its delegate weakly.
    recorder_.reset();
    EXPECT_TRUE(watch.expired());
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return settled(); }, tavo::testing::kRealTimeFailSafe));
    EXPECT_TRUE(FileSystem::exists(platform::paths::documents() / "70002.png"));
}

TEST_F(GiftDownloadTest, AFailedFrameNeverReportsTheSetComplete) {
    // Gift 7 has its frames on the server and gift 8 has none. Both go into one call, once with a
    // number and once with a text as the id, and the recorder must stay empty even for gift 7.
    operation_->downloadImage(platform::Array{platform::Dictionary{{"gid", 7}}, platform::Dictionary{{"gid", "8"}}});
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return settled(); }, tavo::testing::kRealTimeFailSafe));
    EXPECT_TRUE(recorder_->paths.empty());
}

TEST_F(GiftDownloadTest, IdsThatWouldLeaveTheFolderAreSkipped) {
    operation_->downloadImage(platform::Array{platform::Dictionary{{"gid", "../../x"}},
                                              platform::Dictionary{{"gid", ".."}}, platform::Dictionary{{"gid", ""}}});
    // Read before the run loop has had a turn, so zero means nothing was queued, not that requests
    // have already ended.
    EXPECT_EQ(operation_->networkQueue()->operationCount(), 0u);
    operation_->downloadIconImage("../rose");
    EXPECT_EQ(operation_->networkQueue()->operationCount(), 0u);

    operation_->downloadIconImage("rose");
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return settled(); }, tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(FileSystem::readText(platform::paths::documents() / "rose.png").valueOr(""), "icon");
    EXPECT_TRUE(recorder_->paths.empty()) << "icons are not frame sets";
}

}  // namespace
}  // namespace tavo
