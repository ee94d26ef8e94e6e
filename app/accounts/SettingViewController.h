#pragma once
// The settings screen: the account line with sign-out, the version row with the update
// check and the update button, the switch that asks before spending cellular data, the
// download quality (its sheet slides up over a dim overlay), the image cache with its size
// and clearing, feedback, the disclaimer and the about page. Loaded from the interface file
// "SettingViewController" and pushed on the root navigation controller; portrait only.
// Main thread; the image cache is measured and cleared on the loader's own queues.

#include <memory>

#include "app/accounts/VQVideoQualityView.h"
#include "app/kit/VQBaseViewController.h"
#include "app/services/AppUpdateToolsDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class SettingViewController : public VQBaseViewController, public AppUpdateToolsDelegate {
    TAVO_OBJECT(SettingViewController, VQBaseViewController)
public:
    static constexpr const char* kCleanCacheEvent = "cleanCache";

    SettingViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Back closes the download-quality sheet when it is up, as a tap on the dimmed page
    // does; else it is the title bar's back button.
    bool handleBack() override;
    std::shared_ptr<platform::Control> backControl() override { return backButton_; }

    void freshLoginUI();
    void freshVersionUI(bool announce);
    void freshPicCache();
    void deletePicCache();

    void gotoLoginVC();
    void loginOut();
    void checkVersion();
    void gotoAppStore();
    void changeWWanState();
    void chooseVideoQuality();
    void chooseVideoQualityMethod(const platform::View& button);
    void hiddenTheVideoQualityView();
    void gotoRecommendedVC();
    void gotoFeedbackVC();
    void gotoDisclaimerVC();
    void gotoAboutVC();
    void back();

    void needToUpdate(std::int32_t isNeedToUpdate) override;

    // "共有 %@ 缓存" with the size text, "0M" for nothing.
    static std::string cacheText(std::uint64_t bytes);

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<platform::Button>& logoutButton() const { return logoutButton_; }
    const std::shared_ptr<platform::Label>& versionLabel() const { return versionLabel_; }
    const std::shared_ptr<platform::Button>& downloadAppButton() const { return downloadAppButton_; }
    const std::shared_ptr<platform::Button>& wwanButton() const { return wwanButton_; }
    const std::shared_ptr<platform::Label>& cacheLabel() const { return cacheLabel_; }
    const std::shared_ptr<platform::Control>& recommendControl() const { return recommendControl_; }
    const std::shared_ptr<platform::Button>& goToAboutButton() const { return goToAboutButton_; }
    const std::shared_ptr<VQVideoQualityView>& qualityView() const { return qualityView_; }
    const std::shared_ptr<platform::View>& halfBlackView() const { return halfBlackView_; }

private:
    void showWWanState(bool on);
    void pushOnRoot(std::shared_ptr<platform::ViewController> screen);

    std::shared_ptr<platform::ScrollView> scrollView_;  // outlets, owned through the view; main thread
    std::shared_ptr<platform::Label> userNameLabel_;
    std::shared_ptr<platform::Button> logoutButton_;
    std::shared_ptr<platform::Label> versionLabel_;
    std::shared_ptr<platform::Button> downloadAppButton_;
    std::shared_ptr<platform::Button> wwanButton_;
    std::shared_ptr<platform::Label> cacheLabel_;
    std::shared_ptr<platform::Control> recommendControl_;
    std::shared_ptr<platform::Button> goToAboutButton_;
    std::shared_ptr<platform::Button> backButton_;
    std::shared_ptr<VQVideoQualityView> qualityView_;  // while the sheet shows
    std::shared_ptr<platform::View> halfBlackView_;    // the dim overlay under it
    bool checking_ = false;                            // the user's version check is on its way
};

}  // namespace tavo
