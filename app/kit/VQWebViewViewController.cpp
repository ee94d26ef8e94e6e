/*
 * Shows one web page with a title bar and, for ad pages, a toolbar. The constructor ties outlets
 * and toolbar actions to their names; once the view has loaded, the layout is set and the request
 * sent, and the web view's callbacks then drive the loading indicator, the history buttons and the
 * title. The type and address must be set before the view loads, because layout and request read
 * them at that point. Outlets can be null, so they are tested before use.
 */
#include "app/kit/VQWebViewViewController.h"

#include <cmath>
#include <limits>

#include "app/kit/AppContext.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/services/Tools.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kTitleBarHeight = 45;
constexpr double kPageWidth = 320;

// The tolerance is finer than the spacing of doubles near 568, so in effect this tests for
// equality.
bool isTallScreen() { return std::fabs(Screen::bounds().height() - 568) < std::numeric_limits<double>::epsilon(); }

}  // namespace

// The strings must match the interface file exactly, including the spelling of titileLabel and the
// colon that ends each action name.
VQWebViewViewController::VQWebViewViewController() : VQBaseViewController("VQWebViewViewController") {
    outlets().bind("webV", webV_);
    outlets().bind("backBtn", backBtn_);
    outlets().bind("titileLabel", titileLabel_);
    outlets().bind("titleBar", titleBar_);
    outlets().bind("toolsView", toolsView_);
    outlets().bind("goBackButton", goBackButton_);
    outlets().bind("goForwardButton", goForwardButton_);
    // Takes the weak pointer when an action fires, since the object has no shared owner yet while
    // its constructor runs.
    auto weak = [this] { return weakFromThis<VQWebViewViewController>(); };
    outlets().bindAction("freshView:", [weak](View*) {
        if (auto self = weak().lock()) self->freshView();
    });
    outlets().bindAction("goBack:", [weak](View*) {
        if (auto self = weak().lock()) self->goBack();
    });
    outlets().bindAction("goForward:", [weak](View*) {
        if (auto self = weak().lock()) self->goForward();
    });
    outlets().bindAction("stopLoading:", [weak](View*) {
        if (auto self = weak().lock()) self->stopLoading();
    });
}

VQWebViewViewController::~VQWebViewViewController() {
    // The page stops reporting to a screen that is gone.
    if (webV_) {
        // Cleared before stopLoading, so that stopping cannot call back into an object under
        // destruction.
        webV_->setWebDelegate({});
        webV_->stopLoading();
    }
}

std::string VQWebViewViewController::titleForType(int type) {
    switch (type) {
        case kUsageAgreement: return shell::kUsageAgreementTitle;
        case kDisclaimer: return shell::kDisclaimerTitle;
        case kLotteryPage: return shell::kLotteryTitle;
        default: return "";
    }
}

void VQWebViewViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    // Comes before loadURL because it attaches the delegate, which would otherwise miss the start
    // of the first load.
    initUI();
    loadURL();
}

void VQWebViewViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    auto& application = Application::shared();
    application.setStatusBarStyle(StatusBarStyle::BlackOpaque);
    application.setStatusBarHidden(false);
}

void VQWebViewViewController::viewDidUnload() {
    VQBaseViewController::viewDidUnload();
    // Something else may still hold the web view after the reset below, so the delegate link is
    // cut explicitly.
    if (webV_) webV_->setWebDelegate({});
    webV_.reset();
    backBtn_.reset();
    titileLabel_.reset();
}

void VQWebViewViewController::initUI() {
    if (backBtn_) {
        backBtn_->addTarget(
            this,
            [weak = weakFromThis<VQWebViewViewController>()](Control&) {
                if (auto self = weak.lock()) self->exit();
            },
            ControlEventTouchUpInside);
    }
    if (webV_) {
        webV_->setWebDelegate(weakFromThis<VQWebViewViewController>());
        webV_->setAllowsInlineMediaPlayback(true);
        webV_->setMediaPlaybackRequiresUserAction(false);
        webV_->setScalesPageToFit(true);
        webV_->setMediaPlaybackAllowsAirPlay(true);
    }

    const double dy = Tools::deltas();
    const double toolbarHeight = toolsView_ ? toolsView_->frame().height() : 0;
    const bool tall = isTallScreen();
    // Title bar and page together fill 45 + 503 = 548 points on the tall screen and 45 + 415 = 460
    // on others; dy shifts the whole layout.
    const double pageHeight = tall ? 503 : 415;
    if (titleBar_) titleBar_->setFrame({0, dy, kPageWidth, kTitleBarHeight});
    if (type_ == kAdPage) {
        if (webV_) webV_->setFrame({0, dy + kTitleBarHeight, kPageWidth, pageHeight - toolbarHeight});
        if (toolsView_) {
            // Puts the toolbar directly under the page: on the tall screen with a toolbar 44 high,
            // the page runs from 45 to 45 + 459 = 504, and the toolbar starts at 548 - 44 = 504,
            // both plus dy.
            toolsView_->setFrame({0, (tall ? 548 : 460) - toolbarHeight + dy, kPageWidth, toolbarHeight});
            toolsView_->setHidden(false);
        }
    } else {
        if (webV_) webV_->setFrame({0, dy + kTitleBarHeight, kPageWidth, pageHeight});
        if (toolsView_) toolsView_->setHidden(true);
    }
    // Disabled until a load finishes, when webViewDidFinishLoad reads the page history.
    if (goBackButton_) goBackButton_->setEnabled(false);
    if (goForwardButton_) goForwardButton_->setEnabled(false);
    if (titileLabel_) titileLabel_->setText(titleForType(type_));
}

// Removes an earlier failure view first, even when no request follows. A missing or empty address,
// or a null web view, ends here without an error shown.
void VQWebViewViewController::loadURL() {
    VQLoadingFailView::dismissForView(*view());
    if (!url_ || url_->empty() || !webV_) return;
    webV_->loadRequest(*url_);
}

// The lottery page pops its own navigation and the disclaimer pops the root one. The remaining
// types were presented modally, so they leave the application's stack and are then dismissed; the
// dismissal runs even without an application context.
void VQWebViewViewController::exit() {
    if (type_ == kLotteryPage) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    auto app = AppContext::shared();
    if (type_ == kDisclaimer) {
        if (auto navigation = app ? app->rootNavigationController() : nullptr) navigation->popViewController(true);
        return;
    }
    if (app && app->stack()) app->stack()->popViewController();
    dismissViewController(true);
}

// Like the other toolbar actions, does nothing once viewDidUnload has released the web view.
void VQWebViewViewController::freshView() {
    if (webV_) webV_->reload();
}

void VQWebViewViewController::goBack() {
    if (webV_) webV_->goBack();
}

void VQWebViewViewController::goForward() {
    if (webV_) webV_->goForward();
}

void VQWebViewViewController::stopLoading() {
    if (webV_) webV_->stopLoading();
}

// Lets each request proceed; the hook serves to clear an indicator left from an earlier load
// before webViewDidStartLoad shows a new one.
bool VQWebViewViewController::webViewShouldStartLoadWithRequest(WebView&, const std::string&, WebViewNavigationType) {
    LoadingViewUtil::dismissLoadingViewForView(*view());
    return true;
}

void VQWebViewViewController::webViewDidStartLoad(WebView&) {
    LoadingViewUtil::showLoadingViewForWebView(*view(), std::string(shell::kLoadingContent));
}

void VQWebViewViewController::webViewDidFinishLoad(WebView& webView) {
    LoadingViewUtil::dismissLoadingViewForView(*view());
    if (goBackButton_) goBackButton_->setEnabled(webView.canGoBack());
    if (goForwardButton_) goForwardButton_->setEnabled(webView.canGoForward());
    // Fixed titles stay untouched; for web-only items and ad pages the title can be read now that
    // the document has loaded.
    if (showsPageTitle() && titileLabel_)
        titileLabel_->setText(webView.stringByEvaluatingJavaScriptFromString("document.title"));
}

// Just takes the indicator down; the title and the history buttons keep their values from before
// the failure.
void VQWebViewViewController::webViewDidFailLoadWithError(WebView&, const Error&) {
    LoadingViewUtil::dismissLoadingViewForView(*view());
}

}  // namespace tavo
