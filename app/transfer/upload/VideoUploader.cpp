/*
 * Runs one upload at a time as a chain of steps kept in the record: check, FTP transfer, save,
 * update, topic binding when there is a topic, done. managedStep starts the step it is given, and
 * whatever completes a step saves the next one before starting it, so a later run can resume from
 * the record. Results arrive from posts, from transfer notifications and from the protocol
 * delegate, and are dropped when they belong to an earlier run. Saving, success and failure all go
 * out through the delegate.
 */
#include "app/transfer/upload/VideoUploader.h"

#include <filesystem>

#include "app/services/AccountTools.h"
#include "app/services/ProtocolTools.h"
#include "app/services/Tools.h"
#include "app/transfer/upload/DataTransferTool.h"
#include "app/transfer/upload/TransferPool.h"
#include "app/transfer/upload/UploadFailureTable.h"
#include "app/transfer/upload/UploadKeys.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;
using Failures = UploadFailureTable;

namespace {

constexpr const char* kProtocolKey = "protocol";
// The binding's user-info also names the run it was sent for; the server never sees it.
constexpr const char* kGenerationKey = "uploadGeneration";
constexpr const char* kFullProgress = "1.0";

// Sizes and fractions are kept as text with six decimals, so 1024 becomes "1024.000000". The
// resume report compares such texts, so both sides must be formatted here.
std::string sizeText(double value) { return platform::format("%f", value); }

}  // namespace

std::shared_ptr<VideoUploader> VideoUploader::sharedVideoUploader() {
    return platform::sharedInstance<VideoUploader>();
}

// MARK: - Life of one upload

void VideoUploader::uploadVideoWithVideo(const std::shared_ptr<VQUploadVideo>& video, const Dictionary& userInfo) {
    TAVO_ASSERT_MAIN_THREAD();
    // A null video is ignored before anything is cancelled, so an upload already running goes on.
    if (!video) return;
    // Whatever ran before is over: its answers and timers belong to the old generation.
    cancelTransferTool();
    cancelPendingWork();
    // Raised before the observer is added below, because the observer captures the new number and
    // compares it with each report.
    ++generation_;
    uploadVideo_ = video;
    requestUserInfo_ = userInfo;
    checkRetry_.reset();
    // Needs uploadVideo_ and generation_ already set: it copies the record's v_md5 and the run's
    // number into the observer.
    addProgressNotification();
    const auto movie = video->recordedMovie();
    // Without v_md5 the transfer's reports could not be matched to this record. The failure
    // handler works on uploadVideo_, which is why the member is set before these checks.
    if (!movie || DataTransferTool::isStringNil(video->v_md5())) return handleEngineErrorCode(Failures::kErrorNoPath);
    std::error_code ec;
    // The error_code form does not throw on a file system error; a path that cannot be examined
    // counts as a missing file.
    if (!std::filesystem::is_regular_file(movie->path(), ec)) return handleEngineErrorCode(Failures::kErrorFileMissing);
    video->setStatus(VQUploadVideo::kUploading);
    saveVideoWithRefreshUI(true);
    // Starts at the stored step, not at the beginning: a record saved at kStepUpdate goes straight
    // to the update post without sending the file again.
    managedStep(video->upload_step());
}

void VideoUploader::close() {
    removeProgressNotification();
    cancelTransferTool();
    cancelPendingWork();
    uploadVideo_.reset();
    // Raising the number makes callbacks that still slip through stale, even though nothing new
    // has started. The delegate is kept, so the uploader can be used again.
    ++generation_;
}

void VideoUploader::clearDelegatesAndCancel() {
    delegate_.reset();
    cancelTransferTool();
    removeProgressNotification();
}

bool VideoUploader::isUploading() {
    if (uploadVideo_) return true;
    // Asking has a side effect: with no current video, the query closes the uploader, which clears
    // leftover timers and requests and raises generation_.
    close();
    return false;
}

void VideoUploader::cancelPendingWork() {
    // Covers what waits outside the file transfer: the delayed save, the repeated check, the posts
    // and the topic binding. The transfer is cancelled separately by cancelTransferTool.
    if (saveStepTimer_) saveStepTimer_->invalidate();
    saveStepTimer_.reset();
    checkRetry_.cancel();
    if (requestQueue_) requestQueue_->cancel();
    if (protocolTools_) protocolTools_->cancelProtocolRequest(kBindTopicProtocol);
}

void VideoUploader::managedStep(std::int32_t step) {
    switch (step) {
        case VQUploadVideo::kStepCheck: return stepGetFtpAddress();
        case VQUploadVideo::kStepTransfer: return stepFTPUpload();
        case VQUploadVideo::kStepSave: {
            // Entering the save step twice must leave one pending save, so an earlier timer is
            // dropped first.
            if (saveStepTimer_) saveStepTimer_->invalidate();
            std::weak_ptr<VideoUploader> weak = weakFromThis<VideoUploader>();
            // The timer holds the uploader weakly, so waiting does not keep it alive, and it
            // checks the run again when it fires, since another upload may have begun during the
            // delay.
            saveStepTimer_ = platform::RunLoop::main().after(kSaveStepDelay, [weak, work = currentWork()] {
                auto self = weak.lock();
                if (!self || !self->isCurrent(work)) return;
                self->saveStepTimer_.reset();
                self->stepSaveVideo();
            });
            return;
        }
        case VQUploadVideo::kStepUpdate: return stepUpdateVideo();
        case VQUploadVideo::kStepBindTopic: return stepBindTopic();
        case VQUploadVideo::kStepDone: return finish();
        // An unknown step starts nothing and reports nothing.
        default: return;
    }
}

void VideoUploader::finish() {
    // Expects a current video; the final status is saved before the delegate hears of the finish.
    uploadVideo_->setStatus(VQUploadVideo::kUploaded);
    saveVideoWithRefreshUI(false);
    removeProgressNotification();
    // The delegate closes the uploader from here: hand it copies, not the members.
    uploadEngineFinishWithVideo(uploadVideo_, requestUserInfo_);
}

void VideoUploader::uploadEngineFinishWithVideo(std::shared_ptr<VQUploadVideo> video, Dictionary userInfo) {
    if (auto target = delegate()) target->finishedUploadWithVideo(video, userInfo);
}

void VideoUploader::uploadEngineFailWithVideo(std::shared_ptr<VQUploadVideo> video, const platform::Error& error,
                                              Dictionary userInfo) {
    // The parameters are taken by value, so the delegate can call close(), which resets
    // uploadVideo_, and still use the video and user info it was given.
    if (auto target = delegate()) target->failUploadWithVideo(video, error, userInfo);
}

void VideoUploader::deleteVideo() {
    if (auto target = delegate(); target && uploadVideo_) target->deleteInUploaderWithUploadVideo(uploadVideo_);
}

void VideoUploader::saveVideoWithRefreshUI(bool refreshUI) {
    auto target = delegate();
    // The uploader writes no store itself. Without a delegate, changes stay in the record in
    // memory; refreshUI is only passed along.
    if (target && uploadVideo_) target->saveInUploaderWithUploadVideo(uploadVideo_, refreshUI);
}

// MARK: - The posts

// MARK: - The request path

void VideoUploader::initRequestQueue() {
    if (!requestQueue_) requestQueue_ = platform::make<UploadApi>();
}

UploadApi& VideoUploader::requestQueue() {
    initRequestQueue();
    return *requestQueue_;
}

void VideoUploader::requestWithUrl(const platform::Result<std::string>& url, const platform::Result<Dictionary>& json,
                                   bool productType) {
    // The answer belongs to the step stored when the post went, and to this run only.
    std::weak_ptr<VideoUploader> weak = weakFromThis<VideoUploader>();
    requestQueue().requestWithUrl(
        url, json, productType,
        [weak, work = currentWork(), step = uploadVideo_->upload_step()](UploadApi::Answer answer) {
            // The strong reference lasts through the handling, so the uploader is not destroyed
            // midway if the delegate lets go of it.
            auto self = weak.lock();
            if (!self) return;
            if (answer)
                self->requestFinished(work, step, *answer);
            else
                self->requestFailed(work, step, answer.error());
        });
}

void VideoUploader::requestOlderWithUrl(const platform::Result<std::string>& url,
                                        const platform::Result<Dictionary>& json, bool productType) {
    requestWithUrl(url, json, productType);
}

void VideoUploader::requestFinished(const Work& work, std::int32_t step, const Dictionary& answer) {
    TAVO_ASSERT_MAIN_THREAD();
    // A late answer: the run it was sent for is over, or the record has moved on.
    if (!isCurrent(work) || uploadVideo_->upload_step() != step) return;
    // Kept only after both tests pass, so a late answer cannot replace the stored one. For
    // example, a check answer that comes when the record is already at the transfer step ends
    // above.
    responseDictionary_ = answer;
    parseRequestResponseWithDictionary(step, answer);
}

void VideoUploader::requestFailed(const Work& work, std::int32_t step, const platform::Error& error) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!isCurrent(work) || uploadVideo_->upload_step() != step) return;
    handleRequestFailedWithError(error);
}

void VideoUploader::handleRequestFailedWithError(const platform::Error& error) {
    // The request's own code is used as the engine code, so the failure table decides whether it
    // changes the status and shows a toast.
    handleEngineErrorCode(static_cast<int>(error.code), error.message);
}

void VideoUploader::stepGetFtpAddress() {
    requestWithUrl(UploadApi::checkUrl(), UploadApi::checkParams(*uploadVideo_));
}

bool VideoUploader::backToCheckWithoutHosts() {
    // Save and update go to the hosts named by the check. A record that has lost them returns to
    // the check and from there passes through the transfer again, under any file name already
    // stored. True tells the caller to stop, as another step is already under way.
    if (!DataTransferTool::isStringNil(uploadVideo_->conv_hosts())) return false;
    uploadVideo_->setUpload_step(VQUploadVideo::kStepCheck);
    saveVideoWithRefreshUI(false);
    managedStep(VQUploadVideo::kStepCheck);
    return true;
}

void VideoUploader::stepSaveVideo() {
    if (backToCheckWithoutHosts()) return;
    const std::string hosts = uploadVideo_->conv_hosts().value_or(std::string());
    requestWithUrl(UploadApi::saveUrl(hosts), UploadApi::saveParams(*uploadVideo_), true);
}

void VideoUploader::stepUpdateVideo() {
    if (backToCheckWithoutHosts()) return;
    const std::string hosts = uploadVideo_->conv_hosts().value_or(std::string());
    requestWithUrl(UploadApi::updateUrl(hosts), UploadApi::updateParams(*uploadVideo_));
}

void VideoUploader::parseRequestResponseWithDictionary(std::int32_t step, const Dictionary& answer) {
    VQUploadVideo& video = *uploadVideo_;
    // The step is the one the post was sent for; requestFinished has made sure that the record
    // still stands there.
    switch (step) {
        case VQUploadVideo::kStepCheck: {
            auto values = UploadApi::parseCheckAnswer(answer);
            // An answer with kNotAccepted does not fail the upload at once: the check is repeated
            // until its tries run out. Other parse errors end the run here.
            if (!values && values.error().code == UploadApi::kNotAccepted) return checkWithoutHosts();
            if (!values) return handleEngineErrorCode(static_cast<int>(values.error().code), values.error().message);
            // A good answer gives back the full number of tries, should a later step send the
            // record back to the check.
            checkRetry_.reset();
            video.setConv_hosts(values->conv_hosts);
            video.setTrans_type(values->trans_type);
            video.setVideo_type(values->video_type);
            video.setUpload_step(VQUploadVideo::kStepTransfer);
            saveVideoWithRefreshUI(false);
            return managedStep(VQUploadVideo::kStepTransfer);
        }
        case VQUploadVideo::kStepSave: {
            auto vid = UploadApi::parseSaveAnswer(answer);
            if (!vid) return handleEngineErrorCode(static_cast<int>(vid.error().code), vid.error().message);
            video.setVid(*vid);
            // The vid is set together with the step, so one save stores both and a resumed update
            // has the vid it needs.
            video.setUpload_step(VQUploadVideo::kStepUpdate);
            saveVideoWithRefreshUI(false);
            return managedStep(VQUploadVideo::kStepUpdate);
        }
        case VQUploadVideo::kStepUpdate: {
            // A nil or empty topic skips the binding: without a topic_id the record goes from
            // update to done, with one it goes to kStepBindTopic.
            const std::int32_t next = DataTransferTool::isStringNil(video.topic_id()) ? VQUploadVideo::kStepDone
                                                                                      : VQUploadVideo::kStepBindTopic;
            video.setUpload_step(next);
            saveVideoWithRefreshUI(false);
            return managedStep(next);
        }
        default: return;
    }
}

void VideoUploader::checkWithoutHosts() {
    // Accepted, but nowhere named to send the file to: ask again a little later, a few times.
    std::weak_ptr<VideoUploader> weak = weakFromThis<VideoUploader>();
    const bool scheduled = checkRetry_.schedule([weak, work = currentWork()] {
        auto self = weak.lock();
        // The record may have left the check step while the retry waited; asking again then would
        // disturb a later step.
        if (!self || !self->isCurrent(work) || self->uploadVideo_->upload_step() != VQUploadVideo::kStepCheck) return;
        self->stepGetFtpAddress();
    });
    // schedule() refuses once the tries are used up, and only then does the upload fail.
    if (!scheduled) handleEngineErrorCode(Failures::kErrorNotAccepted, "no conversion hosts");
}

// MARK: - The topic binding

void VideoUploader::initProtocolTools() {
    // Registering as delegate happens once; later runs reuse the same shared tools, which is why
    // answers have to be matched by their user info.
    if (protocolTools_) return;
    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(std::weak_ptr<ProtocolToolsDelegate>(sharedFromThis<VideoUploader>()));
}

void VideoUploader::stepBindTopic() {
    initProtocolTools();
    // The user info comes back with the answer, and isBindingOf reads both entries to recognize
    // it.
    const Dictionary userInfo{{kProtocolKey, kBindTopicProtocol},
                              {kGenerationKey, static_cast<std::int64_t>(generation_)}};
    protocolTools_->addTopicVideoWithFlvid(Value(uploadVideo_->vid().value_or(std::string())),
                                           Value(uploadVideo_->topic_id().value_or(std::string())), userInfo, 1);
}

namespace {
bool isBindingOf(const Dictionary& userInfo, std::uint64_t generation) {
    // Both entries must match: the protocol name rules out other requests' answers, the number
    // rules out a binding sent by an earlier run. The number is cast to the same signed type as
    // when it was stored.
    return userInfo.get(kProtocolKey).stringValue() == VideoUploader::kBindTopicProtocol &&
           userInfo.get(kGenerationKey).integerValue() == static_cast<std::int64_t>(generation);
}
}  // namespace

void VideoUploader::protocolFinishWithResult(const Dictionary&, const Dictionary& userInfo) {
    if (!uploadVideo_ || !isBindingOf(userInfo, generation_)) return;
    if (uploadVideo_->upload_step() != VQUploadVideo::kStepBindTopic) return;
    uploadVideo_->setUpload_step(VQUploadVideo::kStepDone);
    saveVideoWithRefreshUI(false);
    // Goes to finish() directly, with the done step already saved.
    finish();
}

void VideoUploader::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    if (!uploadVideo_ || !isBindingOf(userInfo, generation_)) return;
    if (uploadVideo_->upload_step() != VQUploadVideo::kStepBindTopic) return;
    // The step stays at kStepBindTopic, so another run of this record repeats just the binding and
    // not the file transfer.
    handleEngineErrorCode(Failures::kErrorBindTopic, "topic binding failed");
}

// MARK: - The FTP transfer

void VideoUploader::stepFTPUpload() {
    // A held tool means a transfer is already under way; a second one would write to the same
    // remote file.
    if (dataTransferUtil_) return;
    VQUploadVideo& video = *uploadVideo_;
    if (DataTransferTool::isStringNil(video.file_name())) {
        // Saved before any byte goes: a resumed record appends to the same remote file.
        const auto seconds = static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970);
        // The name contains the current time, so making it again would give a different name and
        // leave the partly sent file behind. That is why a stored name is reused.
        video.setFile_name(DataTransferTool::fileNameWithVideo(video.v_md5().value_or(std::string()), seconds,
                                                               AccountTools::currentUserName().stringValue(),
                                                               video.suffix_name().value_or(std::string())));
        saveVideoWithRefreshUI(false);
    }
    // Set before the transfer starts, because reports are ignored while this member is empty.
    dataTransferUtil_ = platform::make<DataTransferTool>();
    TransferPool::sharedInstance()->startTransfer(dataTransferUtil_, DataTransferTool::valuesWithVideo(video));
}

void VideoUploader::addProgressNotification() {
    removeProgressNotification();
    // The transfer's reports are posted on the main thread. The handling may tell the
    // delegate, which may drop the uploader: it is held meanwhile.
    std::weak_ptr<VideoUploader> weak = weakFromThis<VideoUploader>();
    progressObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, upload::kTransferProgressNotification, nullptr,
        [weak, vmd5 = uploadVideo_->v_md5().value_or(std::string()),
         generation = generation_](const platform::Notification& note) {
            // The observer hears the reports of every transfer, whoever started it, so those for
            // other files are sorted out by v_md5.
            if (note.userInfo.get(upload::kReportVmd5).stringValue() != vmd5) return;
            if (auto self = weak.lock()) self->dataTransferFtpProgressNotification(note.userInfo, generation);
        });
}

void VideoUploader::removeProgressNotification() { progressObservation_ = platform::Subscription(); }

void VideoUploader::cancelTransferTool() {
    if (dataTransferUtil_) dataTransferUtil_->cancel();
    // Emptying the member also shuts out late reports: dataTransferFtpProgressNotification returns
    // early without a tool.
    dataTransferUtil_.reset();
}

void VideoUploader::dataTransferFtpProgressNotification(const Dictionary& report, std::uint64_t generation) {
    TAVO_ASSERT_MAIN_THREAD();
    // Reports of a dropped transfer or of an earlier run are over.
    if (generation != generation_ || !uploadVideo_ || !dataTransferUtil_) return;
    VQUploadVideo& video = *uploadVideo_;
    const double fileSize = video.filesizeValue();
    const double uploaded = report.get(upload::kReportUploadedSize).doubleValue();
    const Value& serverSizeValue = report.get(upload::kReportServerSize);
    // A report without a server size is judged by its uploaded size instead.
    const double serverSize = serverSizeValue.isNil() ? uploaded : serverSizeValue.doubleValue();
    switch (report.get(upload::kReportType).integerValue()) {
        case DataTransferTool::kReportFailed:
            // Whatever was read, the server does not hold the file whole.
            cancelTransferTool();
            return failTransfer(report, "the transfer ended with an error");
        case DataTransferTool::kReportProgress: {
            // Progress reports count only the bytes of this transfer, so the resume base is added.
            // With a file of 1000, a base of 400 and 100 uploaded, sent is 500 and the progress
            // "0.500000".
            const double sent = uploaded + video_remote_file_size_;
            const double fraction = fileSize > 0 ? sent / fileSize : 0;
            video.setUploaded_size(sizeText(sent));
            // Kept between 0 and 1: anything above becomes "1.0", and a file size of 0 gives 0
            // instead of a division by zero.
            video.setProgress(fraction > 1 ? std::string(kFullProgress) : sizeText(fraction < 0 ? 0 : fraction));
            // The record in memory follows each report, but saving and redrawing happen only when
            // due, as reports can come quickly.
            if (progressSaves_.isDue()) saveVideoWithRefreshUI(true);
            return;
        }
        case DataTransferTool::kReportFinished:
        case DataTransferTool::kReportAlreadyOnServer: {
            // Dropped before the outcome is handled, so no further report of this transfer can
            // move the record again.
            cancelTransferTool();
            // Done only as the transfer found it: libcurl's success and the server holding
            // the local size (a server that tells no size: its word for a whole file from 0).
            const bool whole = serverSize == fileSize || (serverSize < 0 && uploaded == fileSize);
            // Both conditions are needed. With a local size of 1000, a server size of 1000 and
            // code 0 complete the step; a server size of 600 fails it even with code 0.
            if (report.get(upload::kReportCurlCode).integerValue() == 0 && whole) return transferComplete();
            return failTransfer(report, "the server does not hold the whole file");
        }
        case DataTransferTool::kReportProbeFailed:
            cancelTransferTool();
            return failTransfer(report, "the size probe failed");
        case 5:
        case 6:
            cancelTransferTool();
            return handleEngineErrorCode(Failures::kErrorTransferRefused, "the transfer was refused");
        case DataTransferTool::kReportResumeBase: {
            progressSaves_.reset();
            // Set before the early return below, because later progress is added to this base even
            // when the record needs no saving.
            video_remote_file_size_ = uploaded;
            const std::string size = sizeText(uploaded);
            // The probe's report and the upload's name the same base: one store write.
            if (video.uploaded_size() == MaybeText(size)) return;
            video.setUploaded_size(size);
            // A base of 400 in a file of 1000 shows as "0.400000"; an empty file or a base of 0
            // shows 0.
            video.setProgress(sizeText(fileSize > 0 && uploaded > 0 ? uploaded / fileSize : 0));
            return saveVideoWithRefreshUI(true);
        }
        default: return;
    }
}

void VideoUploader::failTransfer(const Dictionary& report, const std::string& message) {
    // The code stays 2 either way; only a network that failed is told so. A server that
    // answered with a refusal (no room, no permission, a name it will not take) did not
    // time out.
    const std::int64_t ftpCode = report.get(upload::kReportFtpCode).integerValue();
    // Replies from 400 to 599 are FTP's negative ones. A 550 adds " (server reply 550)" to the
    // message and replaces the toast; 0 or 226 leaves the usual toast of the code.
    const bool refused = ftpCode >= 400 && ftpCode < 600;
    handleEngineErrorCode(Failures::kErrorNetwork,
                          message + (refused ? " (server reply " + std::to_string(ftpCode) + ")" : ""),
                          refused ? upload::kServerRefusedToast : nullptr);
}

void VideoUploader::transferComplete() {
    VQUploadVideo& video = *uploadVideo_;
    // The last progress report may have stopped short of the end, so the size is set to the full
    // local size.
    video.setUploaded_size(sizeText(video.filesizeValue()));
    video.setUpload_step(VQUploadVideo::kStepSave);
    video.setStatus(VQUploadVideo::kSaving);
    video.setProgress(std::string(kFullProgress));
    // Saved before the delayed save step is started: if the app stops during the delay, the next
    // run resumes at kStepSave and does not send the file again.
    saveVideoWithRefreshUI(true);
    managedStep(VQUploadVideo::kStepSave);
}

// MARK: - Failures

void VideoUploader::handleEngineErrorCode(int code, const std::string& message, const char* toastInstead) {
    // Comes first, so no transfer report can change the record once the failure is being handled.
    removeProgressNotification();
    // With no current upload there is no record to mark, and the delegate is not told.
    if (!uploadVideo_) return;
    // A code without a status in the table shows no toast and leaves the status as it was, yet the
    // delegate still hears of the failure. The step is not touched, so a new run picks up where
    // this one failed.
    if (const auto status = Failures::statusForErrorCode(code)) {
        // A given replacement wins over the table's text, and an empty text shows nothing.
        if (const std::string toast = toastInstead ? toastInstead : Failures::toastForErrorCode(code); !toast.empty())
            Tools::showToastInWindow(toast, Failures::kToastSeconds);
        uploadVideo_->setStatus(*status);
    }
    saveVideoWithRefreshUI(true);
    // The delegate may close the uploader from here: it is handed copies.
    uploadEngineFailWithVideo(uploadVideo_, UploadApi::failure(code, message), requestUserInfo_);
}

}  // namespace tavo
