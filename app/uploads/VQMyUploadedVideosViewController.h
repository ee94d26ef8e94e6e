#pragma once
// "我的视频": the signed-in user's videos on the site (the published list). While the
// screen shows and the list is not in edit mode (nor a row swiped), the first page is
// asked again every 60 seconds so that the site's processing states change without the
// user's doing. A video that is ready plays through the play dispatch; the title,
// description and tags of a video are edited in the publish form and sent through the
// upload API.

#include <memory>

#include "app/recording/publish/VideoEditViewController.h"
#include "app/uploads/UploadsTexts.h"
#include "app/uploads/VQMyUploadVideosViewController.h"
#include "app/uploads/VQUploadedTableView.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

class VQMyUploadedVideosViewController : public VQMyUploadVideosViewController {
    TAVO_OBJECT(VQMyUploadedVideosViewController, VQMyUploadVideosViewController)
public:
    static constexpr double kPollSeconds = 60.0;
    static constexpr double kPollDelay = 1.0;

    VQMyUploadedVideosViewController() { setTitle(uploads::kUploadedTitle); }
    ~VQMyUploadedVideosViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initMyUploadedTableView();

    void startTimer();
    void stopTimer();
    void errorStatuVideo();

    void changeToComplete(platform::Button& button, bool isDelegate) override;
    void changeToEdit(platform::Button& button, bool isDelegate) override;
    void changeEditBtnUserinterfaceEnable(bool enabled) override;
    void playWithVideo(const std::shared_ptr<Video>& video) override;
    // Kept for callers to come; nothing in the app calls it yet.
    void editWithVideo(const std::shared_ptr<Video>& video) override;
    void updateVideo(const std::shared_ptr<Video>& video, const platform::Dictionary& editInfo);

    const std::shared_ptr<VQUploadedTableView>& uploadTableView() const { return uploadTableView_; }
    bool isTimerRunning() const { return myTimer_.lock() != nullptr; }
    // The publish form of the edit under way, if any.
    // Kept for callers to come; nothing in the app calls it yet.
    std::shared_ptr<platform::ViewController> editForm() const { return editForm_.lock(); }

protected:
    std::shared_ptr<VQUploadBaseTableView> listView() const override { return uploadTableView_; }

private:
    void closeEditForm();

    std::shared_ptr<VQUploadedTableView> uploadTableView_;  // owned; made once
    std::weak_ptr<platform::Timer> myTimer_;                // the run loop keeps the timer
    std::weak_ptr<platform::ViewController> editForm_;      // the presented form's navigation
};

}  // namespace tavo
