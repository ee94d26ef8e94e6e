#pragma once
// The in-app browser: one web page inside the client. The page type decides the title (a
// fixed one, or the page's own after each load), whether the toolbar with back, forward,
// reload and stop shows, and how the screen leaves (its own navigation, the root
// navigation, or the application's modal stack). The view comes from the interface file
// "VQWebViewViewController"; the web view opens only http and https pages and runs no
// scripts. Main thread only.

#include <memory>
#include <string>

#include "app/kit/VQBaseViewController.h"
#include "app/services/RecordValue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"

namespace tavo {

class VQWebViewViewController : public VQBaseViewController, public platform::WebViewDelegate {
    TAVO_OBJECT(VQWebViewViewController, VQBaseViewController)
public:
    // Page types.
    static constexpr int kUsageAgreement = 0;
    static constexpr int kDisclaimer = 1;
    static constexpr int kWebOnlyItem = 2;
    static constexpr int kAdPage = 3;
    static constexpr int kLotteryPage = 4;

    VQWebViewViewController();
    ~VQWebViewViewController() override;

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const MaybeText& url() const { return url_; }
    void setUrl(MaybeText url) { url_ = std::move(url); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    std::shared_ptr<platform::Control> backControl() override { return backBtn_; }

    void initUI();
    void loadURL();
    // The back button: leaves the way the page type says.
    void exit();
    // Toolbar actions.
    void freshView();
    void goBack();
    void goForward();
    void stopLoading();

    // The fixed title of a page type ("" for the types that show the page's own).
    static std::string titleForType(int type);

    const std::shared_ptr<platform::WebView>& webV() const { return webV_; }
    const std::shared_ptr<platform::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<platform::Label>& titileLabel() const { return titileLabel_; }
    const std::shared_ptr<platform::View>& toolsView() const { return toolsView_; }
    const std::shared_ptr<platform::Button>& goBackButton() const { return goBackButton_; }
    const std::shared_ptr<platform::Button>& goForwardButton() const { return goForwardButton_; }

    // WebViewDelegate
    bool webViewShouldStartLoadWithRequest(platform::WebView& webView, const std::string& url,
                                           platform::WebViewNavigationType type) override;
    void webViewDidStartLoad(platform::WebView& webView) override;
    void webViewDidFinishLoad(platform::WebView& webView) override;
    void webViewDidFailLoadWithError(platform::WebView& webView, const platform::Error& error) override;

private:
    bool showsPageTitle() const { return type_ == kWebOnlyItem || type_ == kAdPage; }

    // Outlets of the interface file; owned by the view.
    std::shared_ptr<platform::WebView> webV_;
    std::shared_ptr<platform::Button> backBtn_;
    std::shared_ptr<platform::Label> titileLabel_;
    std::shared_ptr<platform::View> titleBar_;
    std::shared_ptr<platform::View> toolsView_;
    std::shared_ptr<platform::Button> goBackButton_;
    std::shared_ptr<platform::Button> goForwardButton_;
    int type_ = 0;   // set by the creator before the view loads
    MaybeText url_;  // the address to load
};

}  // namespace tavo
