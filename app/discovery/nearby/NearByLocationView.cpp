/*
 * Draws the bar and runs the locate button's cycle: a tap starts the spin and a timer, the timer
 * asks the delegate to locate, and the delegate ends the spin with
 * locateCompleteAndStopAnimation(). The delegate can also start the spin itself for loads of its
 * own. Starts are not counted, so one stop ends the spin however many starts came before.
 */
#include "app/discovery/nearby/NearByLocationView.h"

#include <numbers>

#include "app/discovery/cloud/CloudKeys.h"
#include "app/kit/ControlsUtil.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Layer.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kNearbyLocateImage = "closestory_btn_position.png";
constexpr const char* kNearbyLocatePressedImage = "closestory_btn_position_press.png";

}  // namespace

std::shared_ptr<NearByLocationView> NearByLocationView::initWithFrame(const Rect& frame) {
    auto bar = make<NearByLocationView>();
    bar->setFrame(frame);
    bar->build();
    return bar;
}

void NearByLocationView::build() {
    setBackgroundColor(Color::black().withAlpha(0.8));
    titleLabel_ = ControlsUtil::labelWithFrame({50, 10, 90, 15}, cloud::kCurrentPlace, Color::whiteColor(),
                                               Font::systemFont(15), Color::clear());
    addSubview(titleLabel_);
    locatedLabel_ =
        ControlsUtil::labelWithFrame({120, 10, 100, 15}, "", Color::whiteColor(), Font::systemFont(15), Color::clear());
    addSubview(locatedLabel_);
    // 21 points high at 7 from the top, which centres it in the 35-point bar.
    locateButton_ = ControlsUtil::buttonWithFrame({254, 7, 21, 21}, imageNamed(kNearbyLocateImage), nullptr, this,
                                                  [weak = weakFromThis<NearByLocationView>()](Control&) {
                                                      if (auto bar = weak.lock()) bar->didClickRefreshLocationButton();
                                                  });
    addSubview(locateButton_);
}

void NearByLocationView::setLocatedLabelText(const std::string& text) { locatedLabel_->setText(text); }

void NearByLocationView::locateStartAndStartAnimation() {
    locateButton_->setEnabled(false);
    locateButton_->setImage(imageNamed(kNearbyLocatePressedImage), ControlStateNormal);
    // The button is disabled while it spins, so the picture has to be set for that state as well.
    locateButton_->setImage(imageNamed(kNearbyLocatePressedImage), ControlStateDisabled);
    // A start during a spin must not add the animation again, as that could restart the turn
    // midway.
    if (spinning_) return;
    spinning_ = true;
    auto turn = make<BasicAnimation>();
    turn->keyPath = "transform.rotation.z";
    turn->from = AnimatableValue{0.0f};
    // A full turn ends at the angle it began with, so the linear repeats join without a jump.
    turn->to = AnimatableValue{2 * std::numbers::pi_v<float>};
    turn->duration = kTurnSeconds;
    turn->curve = TimingCurve::linear();
    turn->repeatCount = Animation::kForever;
    locateButton_->layer()->addAnimation(turn, kSpinKey);
}

void NearByLocationView::locateCompleteAndStopAnimation() {
    spinning_ = false;
    locateButton_->layer()->removeAnimation(kSpinKey);
    locateButton_->setEnabled(true);
    locateButton_->setImage(imageNamed(kNearbyLocateImage), ControlStateNormal);
    locateButton_->setImage(imageNamed(kNearbyLocateImage), ControlStateDisabled);
}

void NearByLocationView::didClickRefreshLocationButton() {
    Analytics::sharedInstance()->event(cloud::kLocateEvent);
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(Bundle::main()->localizedString(keys::kNoNetworkKey));
        if (auto page = delegate()) page->showLoadingFailView();
        return;
    }
    locateStartAndStartAnimation();
    // A reply to another request can end the spin and enable the button within the 2 seconds. A
    // new tap then replaces the waiting timer, so just one locate is sent.
    if (locateTimer_) locateTimer_->invalidate();
    locateTimer_ = RunLoop::main().after(kLocateDelay, [weak = weakFromThis<NearByLocationView>()] {
        if (auto bar = weak.lock()) bar->startLocateAfterDelay();
    });
}

void NearByLocationView::startLocateAfterDelay() {
    locateTimer_.reset();
    if (auto page = delegate()) page->startLocation();
}

}  // namespace tavo
