/*
 * Runs the screen of unpublished uploads and its movie import. The title-bar button's tag decides
 * between switching edit mode and importing; the list asks for the import button through the
 * delegate. An import passes from the space and permission checks to the picker, then to a copy on
 * a serial background queue, and back to the main thread, where the publish form opens for the
 * copy. The screen is held weakly during the copy, so leaving it does not stop the copy but does
 * keep the form from opening. The list's delegate is attached on appearing and cleared on
 * disappearing.
 */
#include "app/uploads/VQMyUploadingVideosViewController.h"

#include <filesystem>
#include <fstream>

#include "app/kit/AppContext.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/ViewControllerStack.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/recording/publish/VideoEditHandOff.h"
#include "app/services/AlertPresenter.h"
#include "app/services/DateFormat.h"
#include "app/services/FileUrl.h"
#include "app/services/RecordedMovie.h"
#include "app/services/StampedMovieFile.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Analytics.h"
#include "platform/services/PhotoLibrary.h"

namespace tavo {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Imports are copied one after another, off the main thread.
DispatchQueue& copyQueue() {
    // Made on the first import and kept for the rest of the run, so the returned reference stays
    // valid and later imports share the one queue.
    static const std::shared_ptr<DispatchQueue> queue = DispatchQueue::serial("uploads.import");
    return *queue;
}

}  // namespace

// The list is null if the view never loaded, hence the check.
VQMyUploadingVideosViewController::~VQMyUploadingVideosViewController() {
    if (uploadTableView_) uploadTableView_->setDelegate({});
}

void VQMyUploadingVideosViewController::viewDidLoad() {
    VQMyUploadVideosViewController::viewDidLoad();
    setTitleText(uploads::kUnpublishedTitle);
    initMyUploadingTableView();
    initNavigatorRightItem();
}

// Later calls return early, so the list is placed and loaded once; the delegate is set before
// placeList so that the load can already report to the screen.
void VQMyUploadingVideosViewController::initMyUploadingTableView() {
    if (uploadTableView_) return;
    uploadTableView_ = VQUploadingTableView::sharedUploadingTableView();
    uploadTableView_->setDelegate(weakFromThis<VQMyUploadingVideosViewController>());
    placeList(uploadTableView_);
}

void VQMyUploadingVideosViewController::viewWillAppear(bool animated) {
    VQMyUploadVideosViewController::viewWillAppear(animated);
    uploadTableView_->setDelegate(weakFromThis<VQMyUploadingVideosViewController>());
    uploadTableView_->viewWillAppear();
}

void VQMyUploadingVideosViewController::viewWillDisappear(bool animated) {
    VQMyUploadVideosViewController::viewWillDisappear(animated);
    uploadTableView_->setDelegate({});
    uploadTableView_->viewWillDisappear();
}

// Tags 1000 and 1001 are left to the base class; any other tag, here 1002, starts an import.
void VQMyUploadingVideosViewController::changeEditStatusWithBtn(Button& button) {
    if (button.tag() == kEditTag || button.tag() == kCompleteTag)
        return VQMyUploadVideosViewController::changeEditStatusWithBtn(button);
    Analytics::sharedInstance()->event(kLocalButtonEvent);
    libraryMedia();
}

// Tag and images change together: the tag decides what a tap does, the images what the user
// expects of it. Without a button yet, the request is dropped.
void VQMyUploadingVideosViewController::hasNoUploadViewChangeToLocal() {
    auto button = rightButton();
    if (!button) return;
    button->setTag(kImportTag);
    setRightButtonImages("closestory_btn_local_normal", "closestory_btn_local_press");
}

// The full-screen player takes a Video, so the upload record is converted for the preview.
void VQMyUploadingVideosViewController::playWithUploadVideo(const std::shared_ptr<VQUploadVideo>& video) {
    if (!video) return;
    VQFullScreenViewController::presentPreview(sharedFromThis<ViewController>(), Video::videoWithUploadVideo(*video));
}

void VQMyUploadingVideosViewController::updateVideo(const std::shared_ptr<VQUploadVideo>& video) {
    UploadManager::sharedUploadManager()->saveOrInsertVideo(video);
}

// MARK: - Import

bool VQMyUploadingVideosViewController::isDiskSpaceEnough() {
    return Tools::availableDiskSpaceSize() > kLeastFreeBytes;
}

// Checks space first, then permission, and opens the picker if both pass; each refusal tells the
// user and ends here.
void VQMyUploadingVideosViewController::libraryMedia() {
    if (!isDiskSpaceEnough()) return Tools::showToast(uploads::kNoSpace, view());
    const PhotoAuthorization status = PhotoLibrary::sharedInstance()->authorizationStatus();
    // An undecided authorization is let through like a granted one; any other status gets the
    // notice instead of the picker.
    if (status != PhotoAuthorization::NotDetermined && status != PhotoAuthorization::Authorized) {
        AlertPresenter::present(
            AlertPrompt{shell::kNoticeTitle, uploads::kLibraryDeniedMessage, shell::kGotItTitle, "", nullptr, nullptr});
        return;
    }
    // Logged after both checks, so it counts pickers about to open, whereas kLocalButtonEvent
    // counts taps on the button.
    Analytics::sharedInstance()->event(kLibraryEvent);
    auto picker = make<ImagePickerController>();
    picker->setSourceType(ImagePickerSourceType::PhotoLibrary);
    picker->setMediaTypes(kImagePickerMediaTypeMovie);
    picker->setVideoQuality(ImagePickerQuality::Size640x480);
    picker->setDelegate(weakFromThis<VQMyUploadingVideosViewController>());
    if (auto app = AppContext::shared(); app && app->stack())
        app->presentOnStack(picker, sharedFromThis<ViewController>());
    else
        presentViewController(picker, true);
}

// Handles both ways libraryMedia can present the picker: popped if it is on top of the app's
// stack, and dismissed in either case. `shown` keeps it alive in between, when the stack may have
// let go of it.
void VQMyUploadingVideosViewController::closePicker(ImagePickerController& picker, bool animated) {
    auto shown = picker.sharedFromThis<ViewController>();
    if (auto app = AppContext::shared(); app && app->stack() && app->stack()->topViewController() == shown)
        app->stack()->popViewController();
    shown->dismissViewController(animated);
}

void VQMyUploadingVideosViewController::imagePickerControllerDidCancel(ImagePickerController& picker) {
    closePicker(picker, true);
}

void VQMyUploadingVideosViewController::imagePickerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                                 const Dictionary& info) {
    closePicker(picker, false);
    // Movies from a source other than the library are not imported here.
    if (picker.sourceType() != ImagePickerSourceType::PhotoLibrary) return;
    const std::string address = info.get(kImagePickerMediaURL).stringValue();
    if (address.empty()) return Tools::showToast(uploads::kCannotUpload, view());
    // The answer comes later on the main thread, when the screen may be gone; a failure is logged
    // even then, but the toast needs the screen's view.
    copyFileToCache(address, [weak = weakFromThis<VQMyUploadingVideosViewController>()](Result<std::string> copy) {
        auto self = weak.lock();
        if (!copy) {
            logError("uploads", std::string(kCopyFailedLog) + " " + copy.error().message);
            // The form would open on a movie that is not there and make a record nothing
            // can upload: the user is told instead.
            if (self) Tools::showToast(uploads::kCannotUpload, self->view());
            return;
        }
        // If the user has left the screen, the finished copy stays in the folder and no form
        // opens.
        if (self && self->isOnScreen()) self->goToVideoEditWith(*copy, 0);
    });
}

void VQMyUploadingVideosViewController::copyFileToCache(const std::string& fileUrl,
                                                        std::function<void(Result<std::string>)> done) {
    // A string that does not convert from a file URL is taken as a plain path.
    const fs::path source = FileUrl::filePathOfUrl(fileUrl).value_or(fileUrl);
    const fs::path folder = Tools::localVideoPath();  // made here, on the main thread
    // Taken when the import is asked for, so a copy that waits in the queue keeps the time of its
    // request.
    const std::string stamp = DateFormat::stringForYyyymmddhhmmss(Date::now());
    // The job captures values and no screen, so it can finish without one.
    copyQueue().async([source, folder, stamp, done = std::move(done)] {
        auto kept = StampedMovieFile::copyIn(source, folder, stamp);
        Result<std::string> copy = kept.ok() ? Result<std::string>(kept->string()) : Result<std::string>(kept.error());
        // Success and failure both return through the main run loop, so `done` may touch views.
        RunLoop::main().post([copy = std::move(copy), done] { done(copy); });
    });
}

// The form is handed a recording, not a path, so the path is looked up first; if it names none,
// the user gets a toast and no form opens.
void VQMyUploadingVideosViewController::goToVideoEditWith(const std::string& path, double duration) {
    // The copy was kept in the recordings folder, so it names a recording there.
    const auto movie = RecordedMovie::at(path);
    if (!movie) return Tools::showToast(uploads::kCannotUpload, view());
    VideoEditHandOff::goToVideoEditWith(*movie, std::nullopt, sharedFromThis<ViewController>(), nullptr, duration);
}

}  // namespace tavo
