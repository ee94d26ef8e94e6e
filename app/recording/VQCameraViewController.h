#pragma once
// Interim form until the camera screen lands: the camera screen's place in the modal stack
// on the real recording base, with the live preview of the camera, its title and a way
// back; it offers no recording of its own yet.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/recording/VQBaseCameraViewController.h"
#include "platform/gl/Filter.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQCameraViewController : public VQBaseCameraViewController {
    TAVO_OBJECT(VQCameraViewController, VQBaseCameraViewController)
public:
    VQCameraViewController();

    void setTopicId(std::optional<std::string> topicId) { topicId_ = std::move(topicId); }
    const std::optional<std::string>& topicId() const { return topicId_; }
    // Leaves the application's modal stack and dismisses itself; `completion` after that.
    void backOrCancel(std::function<void()> completion);

    void viewDidLoad() override;
    void setupCamera(int position) override;
    void uninstallCamera() override;

private:
    std::optional<std::string> topicId_;           // the topic the next recording joins
    std::shared_ptr<platform::Button> backButton_;  // owned by the view
    // Turns the camera's frames upright for the preview; lives with the camera.
    std::shared_ptr<platform::Filter> upright_;
};

}  // namespace tavo
