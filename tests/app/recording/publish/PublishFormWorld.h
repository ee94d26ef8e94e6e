#pragma once
// The whole client launched in the test process (headless, manual clock, the in-process
// stand-in server) to its main screen, with a recording in the local recordings folder made
// by the real encoder, and the publish form opened over the main screen as the camera screen
// opens it: its answers keep a draft or queue the upload in the real upload store.

#include <gtest/gtest.h>

#include "Alerts.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/recording/publish/VideoEditHandOff.h"
#include "app/recording/publish/VideoEditViewController.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/transfer/upload/UploadCoreDataStorage.h"
#include "platform/media/MovieEncoder.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AlertView.h"
#include "server/StandInServer.h"
#include "server/Site.h"
#include "tests/app/accounts/SettingsWorld.h"

namespace tavo::testing {

class PublishFormTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        launchToMain();
    }
    void TearDown() override {
        for (const auto& alert : platform::AlertView::activeAlerts()) alert->dismiss(false);
        platform::Reachability::setForcedStatus(std::nullopt);
        SettingsTest::TearDown();
    }

    // A short H.264 movie (a colour sweep with a moving square) in the local recordings folder.
    static std::filesystem::path makeRecording(const std::string& name, int frames = 15) {
        const auto target = std::filesystem::path(Tools::localVideoPath()) / name;
        platform::MovieSettings settings;
        settings.live = false;
        settings.encoderThreads = 1;
        auto made = platform::MovieEncoder::create(target, settings);
        EXPECT_TRUE(made.ok());
        if (!made) return target;
        auto& encoder = **made;
        EXPECT_TRUE(encoder.begin().ok());
        for (int i = 0; i < frames; ++i) {
            auto pixels = std::make_shared<std::vector<std::uint8_t>>(480 * 480 * 4);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 480; ++x) {
                    std::uint8_t* p = pixels->data() + (y * 480 + x) * 4;
                    const bool square = x > 100 + i * 8 && x < 240 + i * 8 && y > 170 && y < 310;
                    p[0] = square ? 60 : static_cast<std::uint8_t>(150 + y / 6);  // blue
                    p[1] = square ? 90 : static_cast<std::uint8_t>(90 + x / 4);   // green
                    p[2] = square ? 235 : static_cast<std::uint8_t>(40 + y / 8);  // red
                    p[3] = 255;
                }
            EXPECT_TRUE(encoder.appendVideo(platform::VideoFrame{480, 480, 480 * 4, i / 30.0, pixels}, i / 30.0).ok());
        }
        EXPECT_TRUE(encoder.finish().ok());
        return target;
    }
    static std::string fileUrl(const std::filesystem::path& path) { return "file://" + path.string(); }

    // The form over the main screen, as the camera screen opens it after a recording.
    std::shared_ptr<VideoEditViewController> openForm(const std::filesystem::path& recording,
                                                      std::optional<std::string> topicId = std::nullopt) {
        closed = 0;
        form = VideoEditHandOff::goToVideoEditWith(RecordedMovie::at(recording.string()).value(), std::move(topicId),
                                                   delegate_->rootNavigationController(), [this] { ++closed; });
        driver_->advance(0.6);
        return form;
    }
    // A form opened alone with its own dictionary and blocks that write down their answers.
    std::shared_ptr<VideoEditViewController> openBareForm(platform::Dictionary info) {
        closeForm();
        form = platform::make<VideoEditViewController>();
        form->setVideoInfo(std::move(info));
        form->setFinishBlock([this](const platform::Dictionary& result) { finished.push_back(result); });
        form->setBackBlock([this](const platform::Dictionary& result) { leftWith.push_back(result); });
        auto navigation = platform::make<platform::NavigationController>(form);
        navigation->setNavigationBarHidden(true);
        delegate_->presentOnStack(navigation, delegate_->rootNavigationController());
        driver_->advance(0.6);
        return form;
    }
    // Takes a form opened by openBareForm away, as its opener's block would.
    void closeForm() {
        if (!form || !form->navigationController()) return;
        form->navigationController()->dismissViewController(false);
        delegate_->stack()->popViewController();
        driver_->advance(0.6);
    }
    void signIn() {
        StorageTools::saveValueWithKey("user_hex",
                                       server_->site().accounts().userHexOf(server::StandInServer::demoAccount()));
        StorageTools::saveValueWithKey("userid", server::StandInServer::demoAccount());
    }
    void typeTitle(const std::string& text) {
        form->titleField()->becomeFirstResponder();
        form->titleField()->insertText(text);
    }
    void typeDescription(const std::string& text) {
        form->descriptionView()->becomeFirstResponder();
        form->descriptionView()->insertText(text);
    }
    void press(platform::Control& control) { control.sendActionsForControlEvents(platform::ControlEventTouchUpInside); }
    static std::shared_ptr<platform::AlertView> alert() { return newestAlert(); }
    // Answers the newest dialog with the button of that title.
    void answer(const std::string& title) {
        ASSERT_TRUE(answerAlert(title)) << "no dialog with a button " << title;
        driver_->advance(0.6);
    }
    static std::vector<UploadCoreDataStorage::Record> storedUploads() {
        return UploadCoreDataStorage::sharedUploadStorage()->findAllUnfinishedUploadVideos();
    }

    std::shared_ptr<VideoEditViewController> form;
    std::vector<platform::Dictionary> finished, leftWith;
    int closed = 0;
};

}  // namespace tavo::testing
