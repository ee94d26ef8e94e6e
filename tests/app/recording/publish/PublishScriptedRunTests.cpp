// The scripted run of the publish form (docs/screenshots/recording/publish-run.txt) through
// the driver against the in-process stand-in server: a recording made by the real encoder
// opens the form at each "# open form" line as the camera screen opens it, and the upload
// store is checked at "# queued" and "# draft".
// TAVO_SCREENSHOT_DIR=docs/screenshots/recording refreshes the committed screenshots.

#include <gtest/gtest.h>

#include "PublishFormWorld.h"
#include "app/services/AccountTools.h"

namespace tavo::testing {
namespace {

class PublishScriptedRunTest : public PublishFormTest {
protected:
    void SetUp() override { ShellLaunchTest::SetUp(); }  // the script launches the app itself
};

TEST_F(PublishScriptedRunTest, ARecordingIsPreviewedTaggedQueuedAfterSignInAndAnotherKeptAsADraft) {
    launch();
    int recordings = 0;
    const std::string script = readScript("recording", "publish-run.txt");
    runDriverScript(
        script,
        [&](const std::string& line) -> std::function<void()> {
            if (line == "# open form")
                return [&] {
                    const auto recording =
                        makeRecording("2026121514" + std::to_string(1000 + ++recordings) + ".mp4", 45);
                    openForm(recording, recordings == 1 ? std::optional<std::string>("7") : std::nullopt);
                };
            if (line == "# queued")
                return [&] {
                    EXPECT_TRUE(AccountTools::isLogin());
                    EXPECT_EQ(closed, 1);
                    auto uploads = storedUploads();
                    ASSERT_EQ(uploads.size(), 1u);
                    const auto& record = uploads.front();
                    EXPECT_TRUE(record->saved());
                    // Handed to the queue, which runs it at once.
                    EXPECT_NE(record->status(), VQUploadVideo::kUnqueued);
                    EXPECT_EQ(record->subject().value_or(""), "操场上的篮球赛三分球");
                    EXPECT_EQ(record->topic_id().value_or(""), "7");
                    const std::vector<MaybeText> tags{record->tags0(), record->tags1(), record->tags2(),
                                                      record->tags3(), record->tags4()};
                    EXPECT_EQ(tags, (std::vector<MaybeText>{"拍客", "美女", "聚会", "篮球", std::nullopt}));
                };
            if (line == "# draft")
                return [&] {
                    EXPECT_EQ(closed, 1);
                    auto uploads = storedUploads();
                    ASSERT_EQ(uploads.size(), 2u);
                    int drafts = 0;
                    for (const auto& record : uploads)
                        if (!record->saved()) {
                            ++drafts;
                            EXPECT_EQ(record->subject().value_or(""), "草稿");
                        }
                    EXPECT_EQ(drafts, 1);
                    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
                };
            return nullptr;
        },
        "publish-failed.png");
}

}  // namespace
}  // namespace tavo::testing
