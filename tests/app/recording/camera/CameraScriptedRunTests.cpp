// The camera screen's scripted run (docs/screenshots/recording/camera-run.txt) through the
// driver against the in-process stand-in server and a real FTP server, on the stand-in
// camera and microphone. At its "# ..." lines it reads the recorded files back with ffprobe
// and follows the uploads to the FTP server's folder.
// TAVO_SCREENSHOT_DIR=docs/screenshots/recording refreshes the screenshots.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "CameraWorld.h"
#include "app/records/VQUploadVideo.h"
#include "server/FtpServerProcess.h"
#include "tests/platform/media/MovieProbe.h"
#include "tests/support/TestPaths.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CameraScriptedRunTest : public CameraTest {
protected:
    void SetUp() override {
        setUpCapture();
        if (HasFatalFailure()) return;
        ftp_ = startFtpServer();
        if (HasFailure()) return;
        server_->site().uploadApi().setFtpFolder(ftp_->root());
    }
    void TearDown() override {
        if (ftp_) ftp_->stop();
        CameraTest::TearDown();
    }

    std::shared_ptr<VQCameraViewController> cameraOnStack() const {
        for (const auto& screen : delegate_->stack()->controllerStack())
            if (auto found = std::dynamic_pointer_cast<VQCameraViewController>(screen)) return found;
        return nullptr;
    }

    // The recording the camera handed on: H.264 and AAC, of the clip's size, as long as the
    // length the writer reported, within a frame.
    void checkRecording(int width, int height) {
        auto screen = cameraOnStack();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->handedOff());
        const auto file = *screen->handedOff();
        auto movie = platform::testing::probeMovie(file);
        ASSERT_TRUE(movie) << file;
        ASSERT_TRUE(movie->video);
        ASSERT_TRUE(movie->audio);
        EXPECT_EQ(movie->video->codec, "h264");
        EXPECT_EQ(movie->audio->codec, "aac");
        EXPECT_EQ(movie->audio->channels, 1);
        EXPECT_EQ(movie->video->width, width);
        EXPECT_EQ(movie->video->height, height);
        expectRecordedLength(*movie->video, screen->duration());
        recordings_.push_back(file);
    }

    // The upload of `file` reaches the FTP server whole (under the name the upload API gave
    // it), with the record carrying `topic`.
    void checkUploaded(const std::filesystem::path& file, const std::optional<std::string>& topic) {
        const std::string original = contents(file);
        ASSERT_FALSE(original.empty()) << file;
        bool found = false;
        for (const auto& record : storedUploads())
            if (record->local_path().value_or("") == file.filename().string()) {
                found = true;
                EXPECT_EQ(record->topic_id(), topic);
                EXPECT_NE(record->status(), VQUploadVideo::kUnqueued);
            }
        EXPECT_TRUE(found) << "queued: " << file.filename();
        auto arrived = [&] {
            std::error_code error;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(ftp_->root(), error))
                if (entry.is_regular_file(error) && entry.file_size(error) == original.size() &&
                    contents(entry.path()) == original)
                    return true;
            return false;
        };
        // The queue's steps follow the app's clock and the transfer real time: both move.
        for (const RealTimeFailSafe failSafe; !arrived() && !failSafe.over();) {
            driver_->advance(0.1);
            platform::RunLoop::main().runUntil([] { return false; }, 0.1);
        }
        EXPECT_TRUE(arrived()) << "uploaded to the FTP server: " << file.filename();
    }

    std::unique_ptr<server::FtpServerProcess> ftp_;
    std::vector<std::filesystem::path> recordings_;
    std::string latestClip_;  // the topic clip's bytes, kept as its upload removes the file
};

TEST_F(CameraScriptedRunTest, AShortClipFromTheTabBarALongOneIntoATopicAndAnImportAreHandedOn) {
    launch();
    const std::string script = readScript("recording", "camera-run.txt");
    std::string topicId;
    runDriverScript(
        script,
        [&](const std::string& line) -> std::function<void()> {
            if (line == "# short clip finished")
                return [&] {
                    // Three presses, paused and continued twice: one file.
                    checkRecording(480, 480);
                    EXPECT_FALSE(std::filesystem::exists(recordings() / "video.mp4"));
                };
            if (line == "# long clip finished") return [&] { checkRecording(480, 640); };
            if (line == "# short clip queued")
                return [&] {
                    ASSERT_FALSE(recordings_.empty());
                    checkUploaded(recordings_.back(), std::nullopt);
                };
            if (line == "# topic clip queued")
                return [&] {
                    auto screen = cameraOnStack();
                    ASSERT_TRUE(screen);
                    ASSERT_TRUE(screen->topicId());
                    topicId = *screen->topicId();
                    ASSERT_TRUE(screen->handedOff());
                    latestClip_ = contents(*screen->handedOff());
                    checkUploaded(*screen->handedOff(), topicId);
                };
            if (line == "# imported")
                return [&] {
                    auto screen = cameraOnStack();
                    ASSERT_TRUE(screen);
                    ASSERT_TRUE(screen->handedOff());
                    ASSERT_FALSE(recordings_.empty());
                    EXPECT_TRUE(contents(*screen->handedOff()) == latestClip_)
                        << "the album copy of the latest clip, copied whole";
                };
            if (line == "# draft kept")
                return [&] {
                    int drafts = 0;
                    for (const auto& record : storedUploads()) drafts += record->status() == VQUploadVideo::kUnqueued;
                    EXPECT_EQ(drafts, 1);
                };
            return nullptr;
        },
        "camera-run-failed.png");
}

}  // namespace
}  // namespace tavo::testing
