#pragma once
// Interim form until the recording subsystem lands: the camera screen's place in the modal
// stack, with its title and a way back; it records nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/VQBaseViewController.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQCameraViewController : public VQBaseViewController {
    TAVO_OBJECT(VQCameraViewController, VQBaseViewController)
public:
    VQCameraViewController();

    void setTopicId(std::optional<std::string> topicId) { topicId_ = std::move(topicId); }
    const std::optional<std::string>& topicId() const { return topicId_; }
    // Leaves the application's modal stack and dismisses itself; `completion` after that.
    void backOrCancel(std::function<void()> completion);

    void viewDidLoad() override;

private:
    std::optional<std::string> topicId_;           // the topic the next recording joins
    std::shared_ptr<platform::Button> backButton_;  // owned by the view
};

}  // namespace tavo
