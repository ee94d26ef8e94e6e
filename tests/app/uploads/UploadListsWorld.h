#pragma once
// What the upload-list tests share: the stand-in server with an account of the test's own
// signed in (the server keeps every test's videos, so none sees another's), a key window
// at the 568-point screen whose root is a navigation controller, toasts and dialogs
// collected (a test answers a dialog by its buttons), and helpers that publish a video
// through the upload API and put records into the upload store.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/records/VQUploadVideo.h"
#include "app/services/AlertPresenter.h"
#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Tools.h"
#include "app/transfer/upload/UploadApi.h"
#include "app/transfer/upload/UploadCoreDataStorage.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/records/RecordThumbnails.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/app/uploads/PublishOnSite.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class UploadListsTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); }, nullptr);
        AlertPresenter::setSink([this](const AlertPrompt& prompt) { alerts_.push_back(prompt); });
        platform::Screen::setHeight(568);
        window_ = platform::make<platform::Window>();
        navigation_ = platform::make<platform::NavigationController>(platform::make<platform::ViewController>());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        account_ = "u" + std::to_string(std::hash<std::string>{}(std::string(info->test_suite_name()) + info->name()) %
                                        100000000);
        server_->site().accounts().create(account_, "secret", account_);
        signIn();
    }
    void TearDown() override {
        StorageTools::removeValueForKey("user_hex");
        StorageTools::removeValueForKey("userid");
        AlertPresenter::setSink(nullptr);
        ToastPresenter::setSink(nullptr, nullptr);
        window_->setHidden(true);
        navigation_.reset();
        window_.reset();
        StandInServerTest::TearDown();
    }

    void signIn() {
        StorageTools::saveValueWithKey("user_hex", userHex());
        StorageTools::saveValueWithKey("userid", account_);
    }
    std::string userHex() const { return server_->site().accounts().userHexOf(account_); }

    // A video saved through the upload API by the signed-in account; its id.
    std::string publish(const std::string& title) {
        const std::string id = publishOnSite(title, account_, "md5-" + title + std::to_string(++published_));
        EXPECT_FALSE(id.empty()) << title;
        return id;
    }

    // An upload record of a small recording made at `created`, with `uploaded` of `size`
    // bytes sent, saved in the upload store.
    std::shared_ptr<VQUploadVideo> addRecord(const std::string& subject, int status, double uploaded, double size,
                                             platform::Date created) {
        std::filesystem::create_directories(Tools::localVideoPath());
        const std::string name = "rec-" + std::to_string(++recorded_) + ".mp4";
        std::ofstream(Tools::localVideoPath() + "/" + name) << "not a movie";
        auto storage = UploadCoreDataStorage::sharedUploadStorage();
        auto record = VQUploadVideo::uploadVideoWithLocalPath(name, storage->managedObjectContext());
        EXPECT_TRUE(thumbnails_.waitFor(name)) << name;
        record->setSubject(subject);
        record->setStatus(status);
        record->setUploaded_size(std::to_string(uploaded));
        record->setFilesize(std::to_string(size));
        record->setCreate_date(created);
        record->setSection_date(platform::formatDate(created, "yyyy-MM-dd"));
        record->setSaved(status != VQUploadVideo::kUnqueued);  // every other state has been queued
        storage->saveOrInsertVideo(record);
        return record;
    }

    void push(const std::shared_ptr<platform::ViewController>& screen) {
        navigation_->pushViewController(screen, false);
        settle();
    }
    void pop() {
        navigation_->popViewController(false);
        settle();
    }
    // Lets posted work and short animations run on the manual clock.
    void settle(double seconds = 0.5) { platform::RunLoop::main().advance(seconds); }
    bool waitFor(const std::function<bool()>& done) { return waitForEvent(done); }
    bool toasted(const std::string& text) const {
        return std::find(toasts_.begin(), toasts_.end(), text) != toasts_.end();
    }
    // Answers the newest dialog with its confirming (cancel-position) or other button.
    void answerDialog(bool confirm) {
        ASSERT_FALSE(alerts_.empty());
        const AlertPrompt prompt = alerts_.back();
        alerts_.pop_back();
        const auto& action = confirm ? prompt.onCancelButton : prompt.onOtherButton;
        if (action) action();
    }
    std::size_t requestsOf(const std::string& type) const { return server_->requestLog().entriesOfType(type).size(); }

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::NavigationController> navigation_;
    std::vector<std::string> toasts_;
    std::vector<AlertPrompt> alerts_;
    std::string account_;
    int published_ = 0;
    int recorded_ = 0;
    RecordThumbnails thumbnails_;
};

}  // namespace tavo::testing
