#pragma once
// The guide, shown once per app version before the main screen: one full-screen picture
// with a start button, which can also be dragged aside. It ends once, storing the version
// it was shown for, and goes straight to the main screen.

#include <memory>

#include "app/kit/VQBaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class GuideViewController : public VQBaseViewController, public platform::ScrollViewDelegate {
    TAVO_OBJECT(GuideViewController, VQBaseViewController)
public:
    // The stored "guide_version" is absent or another version than this one.
    static bool shouldShowGuide();
    static void markAsShow();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void btnStartClicked();
    // Ends the guide with the camera open over the main screen.
    // Kept for callers to come; nothing in the app calls it yet.
    void btnCameraClicked();

    // ScrollViewDelegate
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::Button>& startButton() const { return startButton_; }

private:
    void end(bool startCamera);

    std::shared_ptr<platform::ScrollView> scrollView_;  // owned by the view
    std::shared_ptr<platform::Button> startButton_;     // owned by the page
};

}  // namespace tavo
