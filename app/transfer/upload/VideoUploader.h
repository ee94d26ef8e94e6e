#pragma once
// The single uploader: takes one upload record through the six steps of an upload (check
// with the upload API, FTP transfer, save, update, topic binding, done), saving the step
// reached in the record so that an interrupted upload resumes where it stopped, and turns
// every failure into a numbered error ("NSVideoUploadDomain") and a record status (the
// codes, statuses and toasts: UploadFailureTable).
//
// Every piece of work the uploader starts (a post, the delayed save step, a check retry,
// the transfer's reports, the topic binding) is tagged with the record and the generation
// it was started for; `uploadVideoWithVideo` and `close` begin a new generation, so a late
// answer or a late timer never acts on another record or on a closed run.
//
// A transfer is complete only when libcurl ended it without an error and the server held
// exactly the local size (report 2 with that size, or report 3 with exactly that size);
// bytes read alone never complete it. The transfer writes by offset, so a remote file is
// never longer than the local one for long: one that is (an older client's) is sent again
// from 0. An answer that is not a JSON object fails (11). A check accepted without
// conversion hosts is sent again after 2, 4 and 8 s, then fails (6).
//
// Main thread; the transfer runs on a thread of its own (TransferPool) and its reports are
// handed to the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "app/records/VQUploadVideo.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "app/transfer/upload/CheckRetrySchedule.h"
#include "app/transfer/upload/ProgressSaveThrottle.h"
#include "app/transfer/upload/UploadApi.h"
#include "app/transfer/upload/VideoUploaderDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Subscription.h"

namespace tavo {

class DataTransferTool;
class ProtocolTools;

class VideoUploader : public platform::Object, public ProtocolToolsDelegate {
    TAVO_OBJECT(VideoUploader, platform::Object)
public:
    static constexpr double kSaveStepDelay = 1.6;
    static constexpr const char* kBindTopicProtocol = "addTopicVideo";

    static std::shared_ptr<VideoUploader> sharedVideoUploader();
    // Launch hook; nothing in the upload depends on it.
    static void initializer() {}

    std::shared_ptr<VideoUploaderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VideoUploaderDelegate> delegate) { delegate_ = std::move(delegate); }
    // Drops the delegate, cancels the transfer and every post, stops observing reports.
    void clearDelegatesAndCancel();

    // Starts or resumes the record at its `upload_step`.
    void uploadVideoWithVideo(const std::shared_ptr<VQUploadVideo>& video, const platform::Dictionary& userInfo);
    // Ends the work without touching the record's status; the delegate stays.
    void close();
    // A record is held; otherwise close() and false.
    bool isUploading();

    const std::shared_ptr<VQUploadVideo>& uploadVideo() const { return uploadVideo_; }
    const platform::Dictionary& requestUserInfo() const { return requestUserInfo_; }
    const std::shared_ptr<DataTransferTool>& dataTransferUtil() const { return dataTransferUtil_; }
    std::uint64_t generation() const { return generation_; }
    // How many checks were sent again for want of conversion hosts in this run.
    int checkRetries() const { return checkRetry_.retries(); }

    // The last accepted answer of a check, save or update.
    const platform::Dictionary& responseDictionary() const { return responseDictionary_; }
    // Tells the delegate the record is to be deleted (the queue deletes on finishing).
    // Kept for callers to come; nothing in the app calls it yet.
    void deleteVideo();

    // The size the server held when the current transfer started (the resume base).
    double video_remote_file_size() const { return video_remote_file_size_; }

    // Runs a step: 0 check, 1 transfer, 2 save (1.6 s later), 3 update, 4 bind, 5 finish.
    void managedStep(std::int32_t step);
    // The first host of a host list.
    static std::string requestGoodUrl(const std::string& hosts) { return UploadApi::requestGoodUrl(hosts); }

    // A transfer report (posted on the main thread), for the work of `generation`.
    void dataTransferFtpProgressNotification(const platform::Dictionary& report, std::uint64_t generation);

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

private:
    struct Work {
        std::shared_ptr<VQUploadVideo> video;
        std::uint64_t generation = 0;
    };
    Work currentWork() const { return {uploadVideo_, generation_}; }
    bool isCurrent(const Work& work) const {
        return work.video && work.video == uploadVideo_ && work.generation == generation_;
    }

    void stepGetFtpAddress();
    void stepFTPUpload();
    void stepSaveVideo();
    void stepUpdateVideo();
    void stepBindTopic();
    void finish();
    // Without conversion hosts, the save and the update go back to the check.
    bool backToCheckWithoutHosts();

    // The step's form post on the request queue; the answer comes back to requestFinished
    // or requestFailed with the run and the step it was sent for.
    void requestWithUrl(const platform::Result<std::string>& url, const platform::Result<platform::Dictionary>& json,
                        bool productType = false);
    // The older name of the same post.
    // Kept for callers to come; nothing in the app calls it yet.
    void requestOlderWithUrl(const platform::Result<std::string>& url,
                             const platform::Result<platform::Dictionary>& json, bool productType = false);
    void requestFinished(const Work& work, std::int32_t step, const platform::Dictionary& answer);
    void requestFailed(const Work& work, std::int32_t step, const platform::Error& error);
    void handleRequestFailedWithError(const platform::Error& error);
    void parseRequestResponseWithDictionary(std::int32_t step, const platform::Dictionary& answer);
    void checkWithoutHosts();
    void transferComplete();
    // `toastInstead`: the toast to show in place of the code's own.
    void handleEngineErrorCode(int code, const std::string& message = std::string(),
                               const char* toastInstead = nullptr);
    // A transfer that ended without the whole file on the server (failure 2).
    void failTransfer(const platform::Dictionary& report, const std::string& message);

    void addProgressNotification();
    void removeProgressNotification();
    void cancelTransferTool();
    void cancelPendingWork();
    void saveVideoWithRefreshUI(bool refreshUI);
    void initProtocolTools();
    void initRequestQueue();
    UploadApi& requestQueue();  // made on first use
    // What the delegate is told; copies, since it may close the uploader meanwhile.
    void uploadEngineFinishWithVideo(std::shared_ptr<VQUploadVideo> video, platform::Dictionary userInfo);
    void uploadEngineFailWithVideo(std::shared_ptr<VQUploadVideo> video, const platform::Error& error,
                                   platform::Dictionary userInfo);

    std::weak_ptr<VideoUploaderDelegate> delegate_;
    std::shared_ptr<VQUploadVideo> uploadVideo_;
    platform::Dictionary requestUserInfo_;
    std::shared_ptr<DataTransferTool> dataTransferUtil_;
    std::shared_ptr<ProtocolTools> protocolTools_;
    std::shared_ptr<UploadApi> requestQueue_;  // the posts of the steps
    platform::Dictionary responseDictionary_;  // the last accepted answer
    platform::Subscription progressObservation_;
    std::shared_ptr<platform::Timer> saveStepTimer_;
    CheckRetrySchedule checkRetry_;
    std::uint64_t generation_ = 0;
    double video_remote_file_size_ = 0;
    ProgressSaveThrottle progressSaves_;  // the record holds every report, the store fewer
};

}  // namespace tavo
