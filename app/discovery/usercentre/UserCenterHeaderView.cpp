/*
 * Lays out the photo, the name, the location text and the locate button, and hands taps on the
 * last two to actions held by the view. freshUI fills the name and photo from stored values or
 * resets them for a signed-out user. The locating animation is started and ended by a pair of
 * methods sharing one key, and refreshUIWithLocation resizes the location text and moves the
 * button after it.
 */
#include "app/discovery/usercentre/UserCenterHeaderView.h"

#include <algorithm>
#include <numbers>

#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/services/StorageTools.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kPhotoSize = 64, kPhotoTop = 22;
constexpr double kLocationTop = 118, kLocationHeight = 15, kLocationMaxWidth = 90;
constexpr double kButtonGap = 10, kButtonSize = 22;
constexpr double kTurnDuration = 1.5;
// The platform repeated the turn this many times, which is as good as for ever.
constexpr float kTurnRepeats = 2147483648.0F;

}  // namespace

std::shared_ptr<UserCenterHeaderView> UserCenterHeaderView::headerViewWithFrame(const Rect& frame) {
    auto view = make<UserCenterHeaderView>();
    view->setFrame(frame);
    view->setBackgroundColor(Color::hex(0x1e8fd6));
    const double width = frame.width();
    // In a header 320 wide the photo starts at (320 - 64) / 2 = 128; a corner radius of half its
    // size, with clipping, makes it a circle.
    view->photoImageView_ = make<ImageView>(Rect{(width - kPhotoSize) / 2, kPhotoTop, kPhotoSize, kPhotoSize});
    view->photoImageView_->setCornerRadius(kPhotoSize / 2);
    view->photoImageView_->setClipsToBounds(true);
    view->photoImageView_->setContentMode(ContentMode::ScaleAspectFill);
    view->photoImageView_->setImage(imageNamed(usercenter::kHeadPlaceholder));
    view->addSubview(view->photoImageView_);
    // Starts at 22 + 64 + 6 = 92 and ends at 112, leaving 6 points before the location line at
    // 118.
    view->userNameLabel_ = make<Label>(Rect{20, kPhotoTop + kPhotoSize + 6, width - 40, 20});
    view->userNameLabel_->setFont(Font::boldSystemFont(15));
    view->userNameLabel_->setTextColor(Color::whiteColor());
    view->userNameLabel_->setTextAlignment(TextAlignment::Center);
    view->userNameLabel_->setText(usercenter::kSignedOutName);
    view->addSubview(view->userNameLabel_);
    view->userLocationLabel_ = make<Label>(Rect{width / 2 - 30, kLocationTop, 60, kLocationHeight});
    view->userLocationLabel_->setFont(Font::boldSystemFont(12));
    view->userLocationLabel_->setTextColor(Color::whiteColor());
    // Labels ignore touches by default, so without this the tap recognizer below would not fire.
    view->userLocationLabel_->setUserInteractionEnabled(true);
    view->userLocationLabel_->addGestureRecognizer(
        make<TapGestureRecognizer>([weak = view->weakFromThis<UserCenterHeaderView>()](GestureRecognizer& tap) {
            auto self = weak.lock();
            if (self && tap.state() == GestureState::Ended && self->locationAction_) self->locationAction_();
        }));
    view->addSubview(view->userLocationLabel_);
    // The button is taller than the text, 22 against 15, so it starts 3.5 points higher, at 114.5,
    // and both are centred on 125.5.
    view->startLocateButton_ = make<Button>(
        Rect{width / 2 + 40, kLocationTop + (kLocationHeight - kButtonSize) / 2, kButtonSize, kButtonSize});
    view->startLocateButton_->setImage(imageNamed(usercenter::kLocateImage), ControlStateNormal);
    view->startLocateButton_->addTarget(
        view.get(),
        [weak = view->weakFromThis<UserCenterHeaderView>()](Control&) {
            if (auto self = weak.lock(); self && self->locateAction_) self->locateAction_();
        },
        ControlEventTouchUpInside);
    view->addSubview(view->startLocateButton_);
    return view;
}

void UserCenterHeaderView::freshUI(bool signedIn) {
    // The signed-out branch returns before storage is read, so a nickname or photo address still
    // stored there is not shown.
    if (!signedIn) {
        userNameLabel_->setText(usercenter::kSignedOutName);
        photoImageView_->setImage(imageNamed(usercenter::kHeadPlaceholder));
        return;
    }
    userNameLabel_->setText(StorageTools::valueForKey("nickname").stringValue());
    ImageViewLoading::setImageWithURL(photoImageView_, StorageTools::valueForKey("ufaceurl").stringValue(),
                                      imageNamed(usercenter::kHeadPlaceholder), nullptr);
}

// Swaps in the pressed picture and spins the button one full turn every 1.5 seconds. The end angle
// of 2π looks the same as 0 and the speed is constant, so no jump or pause shows where one turn
// meets the next.
void UserCenterHeaderView::startButtonAnimation() {
    startLocateButton_->setImage(imageNamed(usercenter::kLocatePressedImage), ControlStateNormal);
    auto turn = make<BasicAnimation>("transform.rotation.z");
    turn->from = AnimatableValue{0.0F};
    turn->to = AnimatableValue{2 * std::numbers::pi_v<float>};
    turn->duration = kTurnDuration;
    turn->curve = TimingCurve::linear();
    turn->repeatCount = kTurnRepeats;
    startLocateButton_->layer()->addAnimation(turn, usercenter::kLocationAnimationKey);
}

// Undoes both parts of startButtonAnimation; the key must be the one used there, or the button
// would go on turning.
void UserCenterHeaderView::endButtonAnimation() {
    startLocateButton_->setImage(imageNamed(usercenter::kLocateImage), ControlStateNormal);
    startLocateButton_->layer()->removeAnimation(usercenter::kLocationAnimationKey);
}

// Moves a view into the header without a visible shift. The view must already have a superview,
// because its frame is converted from that superview's coordinates.
void UserCenterHeaderView::carry(const std::shared_ptr<View>& view) {
    // Has to be worked out before addSubview, which takes the view out of its old superview and so
    // loses the coordinates its frame was given in.
    const Rect onHeader = view->superview()->convertRectToView(view->frame(), this);
    addSubview(view);
    view->setFrame(onHeader);
}

void UserCenterHeaderView::refreshUIWithLocation(const std::string& text) {
    userLocationLabel_->setText(text);
    // Within 90 × 15 points: one line of the bold 12-point font.
    const double width =
        std::min(kLocationMaxWidth, TextLayout::measure(text, Font::boldSystemFont(12), kLocationMaxWidth, 1).width);
    const Rect label = userLocationLabel_->frame();
    // The left edge stays and only the width follows the text. In a header 320 wide the label
    // starts at 130, so a text 48 wide ends at 178 and the button goes to 188; at the limit of 90
    // the button goes to 230.
    userLocationLabel_->setFrame({label.x(), label.y(), width, label.height()});
    const Rect button = startLocateButton_->frame();
    // Placed from the label's edge and not from the button's last position, so repeated calls do
    // not make it drift.
    startLocateButton_->setFrame({label.x() + width + kButtonGap, button.y(), button.width(), button.height()});
}

}  // namespace tavo
