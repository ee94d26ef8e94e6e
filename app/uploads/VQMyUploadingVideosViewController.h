#pragma once
// "未发布": this device's uploads not yet published, by day, with their progress. The
// user pauses, resumes and retries them by tapping, deletes them, plays a recording full
// screen, records with the camera when the list is empty, and imports a movie from the
// photo library: the movie is copied into the recordings folder and the publish form
// opens for the copy; a movie that cannot be copied is reported and opens no form.
// Needs no sign-in.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/uploads/VQMyUploadVideosViewController.h"
#include "app/uploads/UploadsTexts.h"
#include "app/uploads/VQUploadingTableView.h"
#include "platform/foundation/Error.h"
#include "platform/services/ImagePickerController.h"

namespace tavo {

class VQMyUploadingVideosViewController : public VQMyUploadVideosViewController,
                                          public platform::ImagePickerControllerDelegate {
    TAVO_OBJECT(VQMyUploadingVideosViewController, VQMyUploadVideosViewController)
public:
    static constexpr const char* kLocalButtonEvent = "unPublishLocalVideoButtonClick";
    static constexpr const char* kLibraryEvent = "localVideoButtonPressed";
    static constexpr const char* kCopyFailedLog = "copy file error!";
    // Free space an import needs beyond the copy: 50 MiB.
    static constexpr double kLeastFreeBytes = 52428800;

    VQMyUploadingVideosViewController() { setTitle(uploads::kUnpublishedTitle); }
    ~VQMyUploadingVideosViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initMyUploadingTableView();

    void changeEditStatusWithBtn(platform::Button& button) override;
    void hasNoUploadViewChangeToLocal() override;
    void playWithUploadVideo(const std::shared_ptr<VQUploadVideo>& video) override;
    void updateVideo(const std::shared_ptr<VQUploadVideo>& video);

    // The import.
    void libraryMedia();
    static bool isDiskSpaceEnough();
    // The photo library's picker, the one the camera's library button opens too.
    void imagePickerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                  const platform::Dictionary& info) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController& picker) override;
    // Copies the movie into the recordings folder off the main thread, under the time of
    // day ("yyyyMMddHHmmss.<extension>", a free name), through a hidden file renamed into
    // place, so the folder never holds half a movie. `done` gets the copy's path or the
    // error, on the main thread.
    static void copyFileToCache(const std::string& fileUrl, std::function<void(platform::Result<std::string>)> done);
    void goToVideoEditWith(const std::string& path, double duration);

    const std::shared_ptr<VQUploadingTableView>& uploadTableView() const { return uploadTableView_; }

protected:
    std::shared_ptr<VQUploadBaseTableView> listView() const override { return uploadTableView_; }

private:
    void closePicker(platform::ImagePickerController& picker, bool animated);

    std::shared_ptr<VQUploadingTableView> uploadTableView_;  // owned; made once
};

}  // namespace tavo
