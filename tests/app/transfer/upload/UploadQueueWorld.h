#pragma once
// What the uploader and queue tests share: the upload world (stand-in server, real FTP
// server, the demo account) with the queue, a list screen that notes what the queue tells
// it, and the toasts, dialogs and login screens the queue shows.

#include <map>
#include <string>
#include <vector>

#include "UploadTestWorld.h"
#include "app/services/AlertPresenter.h"
#include "app/services/ToastPresenter.h"
#include "app/transfer/upload/UploadCoreDataStorage.h"
#include "app/transfer/upload/UploadManager.h"
#include "app/transfer/upload/VideoUploader.h"
#include "platform/foundation/RunLoop.h"
#include "server/upload/UploadApiService.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class ListScreen : public UploadManagerDelegate {
public:
    void uploadVideosHasChangeWithVideo(const std::shared_ptr<VQUploadVideo>& video) override {
        ++changes;
        // A deleted record's row forgets its values: keep the remote name while there is one.
        if (video && video->file_name()) remoteNames[video->managedObject().get()] = *video->file_name();
    }
    void uploadVideosHasChange() override { ++listChanges; }
    void uploadErrorWithVideo(const std::shared_ptr<VQUploadVideo>& video, const platform::Error& error) override {
        errors.push_back(static_cast<int>(error.code));
        statusesAtError.push_back(video ? video->status() : -1);
    }
    void uploadFinishWithVideo(const std::shared_ptr<VQUploadVideo>& video) override {
        ++finished;
        finishedWithRecord = finishedWithRecord || video != nullptr;
    }
    int changes = 0;
    int listChanges = 0;
    int finished = 0;
    bool finishedWithRecord = false;
    std::vector<int> errors;
    std::vector<std::int32_t> statusesAtError;       // the record's status as the uploader left it
    std::map<const void*, std::string> remoteNames;  // by row
};

class UploadQueueTest : public UploadTest {
protected:
    using Record = std::shared_ptr<VQUploadVideo>;
    using Endpoint = server::UploadApiService::Endpoint;

    void SetUp() override {
        UploadTest::SetUp();
        startFtp();
        // The save stands only for a file the FTP server holds whole.
        server_->site().uploadApi().setFtpFolder(ftpRoot_);
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); });
        AlertPresenter::setSink([this](const AlertPrompt& prompt) { alerts_.push_back(prompt); });
        UploadManager::setLoginPresenter([this] { ++loginScreens_; });
        queue_ = UploadManager::sharedUploadManager();
        screen_ = std::make_shared<ListScreen>();
        queue_->setDelegate(screen_);
    }
    void TearDown() override {
        if (queue_) queue_->closeCurrentUploading();
        ToastPresenter::setSink(nullptr);
        AlertPresenter::setSink(nullptr);
        UploadManager::setLoginPresenter(nullptr);
        UploadTest::TearDown();
    }

    static std::shared_ptr<UploadCoreDataStorage> store() { return UploadCoreDataStorage::sharedUploadStorage(); }

    // A recording of `size` bytes and its record in the store (unqueued, as the camera makes it).
    Record record(const std::string& name, std::size_t size, const std::string& topic = "") {
        originals_[name] = contents(writeRecording(name, size));
        auto made = VQUploadVideo::uploadVideoWithLocalPath(name, store()->managedObjectContext());
        if (!topic.empty()) made->setTopic_id(topic);
        store()->saveOrInsertVideo(made);
        return made;
    }
    // A record queued as waiting without starting it, `seconds` after the clock's start.
    Record waiting(const std::string& name, std::size_t size, double seconds = 0) {
        auto made = record(name, size);
        made->setStatus(VQUploadVideo::kWaiting);
        made->setSaved(true);
        made->setWaitingCreateDate(platform::Date::fromSeconds(clock_->wallTime() + seconds));
        store()->saveOrInsertVideo(made);
        return made;
    }

    static bool waitFor(const std::function<bool()>& done, double seconds = kRealTimeFailSafe) {
        return platform::RunLoop::main().runUntil(done, seconds);
    }
    // Lets the uploader's delayed save step run.
    static void passSaveDelay() { platform::RunLoop::main().advance(VideoUploader::kSaveStepDelay); }
    // Drives a started record through the transfer and the delayed save to its end.
    bool uploadToTheEnd(const Record& video, double seconds = 60) {
        const int before = screen_->finished;
        if (!waitFor([&] { return video->upload_step() >= VQUploadVideo::kStepSave || !queue_->isVideoUploadingNow(); },
                     seconds))
            return false;
        if (video->upload_step() == VQUploadVideo::kStepSave) passSaveDelay();
        const bool finished =
            waitFor([&] { return screen_->finished > before || !queue_->isVideoUploadingNow(); }, seconds) &&
            screen_->finished > before;
        if (!finished) {
            ADD_FAILURE() << "not finished: step " << video->upload_step() << ", status " << video->status()
                          << ", errors " << screen_->errors.size()
                          << (screen_->errors.empty() ? "" : ", first " + std::to_string(screen_->errors.front()));
        }
        return finished;
    }

    std::size_t postsTo(const char* path) const { return server_->requestLog().entriesForPath(path).size(); }
    std::filesystem::path remoteOf(const Record& video) const {
        if (video->file_name()) return ftpRoot_ / *video->file_name();
        auto known = screen_->remoteNames.find(video->managedObject().get());
        return ftpRoot_ / (known == screen_->remoteNames.end() ? std::string("?") : known->second);
    }
    // The same stored record (the store may hand out another object for the row).
    static bool same(const Record& a, const Record& b) { return a && b && a->managedObject() == b->managedObject(); }
    // The recording as it was made (a finished upload deletes it).
    std::string localOf(const std::string& name) const { return originals_.at(name); }
    bool isStored(const Record& video) const {
        for (const auto& held : store()->findAllUnfinishedUploadVideos())
            if (held->v_md5() == video->v_md5()) return true;
        return false;
    }
    bool toasted(const std::string& text) const {
        return std::find(toasts_.begin(), toasts_.end(), text) != toasts_.end();
    }
    // Broadcasts a network change to `status` as the monitor does.
    void changeNetwork(int status) {
        setReachability(status);
        platform::NotificationCenter::defaultCenter().post(platform::kReachabilityChangedNotification);
    }

    std::shared_ptr<UploadManager> queue_;
    std::shared_ptr<ListScreen> screen_;
    std::vector<std::string> toasts_;
    std::vector<AlertPrompt> alerts_;
    int loginScreens_ = 0;
    std::map<std::string, std::string> originals_;
};

}  // namespace tavo::testing
