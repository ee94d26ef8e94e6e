/*
 * Builds a fixed-size card by stacking subviews from back to front, in the order init adds them.
 * The factory calls init once, and taps then travel from the button through clickWithButton to the
 * delegate, if one is still alive. The delegate receives the button itself, so it can read the
 * video attached there.
 */
#include "app/topics/VQTopicLocalVideoItemView.h"

#include "app/topics/TopicsTexts.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQTopicLocalVideoItemView> VQTopicLocalVideoItemView::topicLocalVideoItemView() {
    auto card = make<VQTopicLocalVideoItemView>();
    card->init();
    return card;
}

void VQTopicLocalVideoItemView::init() {
    // A set thumbnail means the subviews exist, so a second call cannot stack another set on the
    // card.
    if (logoImageView_) return;
    setFrame({frame().x(), frame().y(), kWidth, kHeight});
    logoImageView_ = make<ImageView>(bounds());
    logoImageView_->setContentMode(ContentMode::ScaleAspectFill);
    logoImageView_->setClipsToBounds(true);
    addSubview(logoImageView_);
    auto veil = make<View>(bounds());
    veil->setBackgroundColor(Color::rgb255(245, 245, 245, 0.7));
    addSubview(veil);
    loadingView_ = VQTopicLoadingView::initWithPiont(
        {(kWidth - VQTopicLoadingView::kSide) / 2, (kHeight - VQTopicLoadingView::kSide) / 2});
    loadingView_->startAnimating();
    addSubview(loadingView_);
    statusLabel_ = make<Label>(Rect{0, 134, kWidth, 21});
    statusLabel_->setFont(Font::boldSystemFont(12));
    statusLabel_->setTextColor(Color::rgb255(144, 144, 144));
    statusLabel_->setTextAlignment(TextAlignment::Center);
    statusLabel_->setBackgroundColor(Color::clear());
    statusLabel_->setText(topics::kFirstStatus);
    addSubview(statusLabel_);
    // Added last so that it lies over the other subviews and receives a tap anywhere on the card.
    clickButton_ = make<Button>(bounds());
    clickButton_->addTarget(
        this,
        [weak = weakFromThis<VQTopicLocalVideoItemView>()](Control& sender) {
            auto self = weak.lock();
            auto button = dynamic_cast<Button*>(&sender);
            if (self && button) self->clickWithButton(*button);
        },
        ControlEventTouchUpInside);
    addSubview(clickButton_);
}

void VQTopicLocalVideoItemView::clickWithButton(Button& button) {
    if (auto delegate = this->delegate()) delegate->clickWithItemButton(button);
}

}  // namespace tavo
