/*
 * Shows a one-page guide over the whole screen until the user leaves it by the start button or by
 * a sideways drag. Both ways meet in one closing step, which records the app version as seen and
 * hands over to the app delegate. The stored version is what decides later whether the guide is
 * due again.
 */
#include "app/shell/GuideViewController.h"

#include "app/kit/ControlsUtil.h"
#include "app/kit/ShellKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/shell/VQAppDelegate.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace tavo {

namespace {
constexpr double kStartButtonWidth = 117;
constexpr double kStartButtonHeight = 40;
// The tall screen's page stretches below the artwork's top part.
constexpr double kTallPageTopCap = 415;
}  // namespace

bool GuideViewController::shouldShowGuide() {
    platform::Value shown = StorageTools::valueForKey(shell::kGuideVersionKey);
    // Tests for any difference, so an older version brings the guide back as well; a value that is
    // not text counts as not shown.
    return !shown.isText() || shown.text() != Tools::appVersion();
}

void GuideViewController::markAsShow() {
    StorageTools::saveValueWithKey(shell::kGuideVersionKey, platform::Value(Tools::appVersion()));
}

void GuideViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    auto screen = platform::Screen::bounds();
    root->setFrame(screen);

    scrollView_ = platform::make<platform::ScrollView>(root->bounds());
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(
        std::dynamic_pointer_cast<platform::ScrollViewDelegate>(sharedFromThis<platform::Object>()));
    root->addSubview(scrollView_);

    // Chooses both the artwork and whether it stretches.
    bool tall = screen.height() > 500;
    auto picture = platform::imageNamed(tall ? "001_p5.png" : "001.png");
    if (tall && picture) {
        auto size = picture->size();
        // The caps leave a single row and column to stretch: a picture 568 high has 415 fixed at
        // the top and 568 - 415 - 1 = 152 at the bottom. The lower bound of 0 keeps a small
        // picture from giving negative caps.
        picture = picture->resizable(
            {kTallPageTopCap, 1, std::max(0.0, size.height - kTallPageTopCap - 1), std::max(0.0, size.width - 2)});
    }
    auto page = platform::make<platform::ImageView>(platform::Rect{0, 0, screen.width(), screen.height()});
    page->setImage(picture);
    // The button sits on the image view, which has to accept touches for the button to get them.
    page->setUserInteractionEnabled(true);
    scrollView_->addSubview(page);

    // Sits in the bottom right corner. The handler holds the controller weakly, since the
    // controller keeps the button and a strong hold would make a cycle.
    startButton_ = ControlsUtil::buttonWithFrame(
        {screen.width() - kStartButtonWidth, screen.height() - kStartButtonHeight, kStartButtonWidth,
         kStartButtonHeight},
        nullptr, nullptr, this, [weak = weakFromThis<GuideViewController>()](platform::Control&) {
            if (auto self = weak.lock()) self->btnStartClicked();
        });
    page->addSubview(startButton_);

    // One point wider than the page, so it can be dragged sideways to end the guide.
    auto bounds = scrollView_->bounds();
    scrollView_->setContentSize({bounds.width() + 1, bounds.height()});
}

void GuideViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    platform::Application::shared().setStatusBarHidden(true, false);
}

// Only the sign of the quotient matters: an offset of -20 on a width of 320 stays, while 0 or more
// ends the guide.
void GuideViewController::scrollViewDidEndDragging(platform::ScrollView& scrollView, bool) {
    // A pull to the right that is let go while the page still hangs right does not end it.
    if (scrollView.contentOffset().x / scrollView.bounds().width() >= 0) btnStartClicked();
}

void GuideViewController::btnStartClicked() { end(false); }

void GuideViewController::btnCameraClicked() { end(true); }

void GuideViewController::end(bool startCamera) {
    // The root view's touch flag doubles as the "already ended" mark, so a tap and a drag close
    // together launch the app once.
    if (!view()->isUserInteractionEnabled()) return;
    view()->setUserInteractionEnabled(false);
    // Recorded before the hand-over, so the version is stored even when there is no app delegate.
    markAsShow();
    if (auto app = VQAppDelegate::shared()) app->applicationLaunchedAndStartCamera(startCamera);
}

}  // namespace tavo
