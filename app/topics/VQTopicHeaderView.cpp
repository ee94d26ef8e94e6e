#include "app/topics/VQTopicHeaderView.h"

#include "platform/graphics/BundleImages.h"
#include "platform/services/ImageViewLoading.h"

namespace tavo {

using namespace platform;

namespace {
const Color kTextGrey = Color::rgb255(92, 92, 92);
constexpr double kBannerHeight = 160;
constexpr double kSlotTop = 262;
}  // namespace

void VQTopicHeaderView::init() {
    setFrame({0, 0, 320, kSlotTop + 80});
    setBackgroundColor(Color::whiteColor());
    bannerIV_ = make<ImageView>(Rect{0, 0, 320, kBannerHeight});
    bannerIV_->setClipsToBounds(true);
    bannerIV_->setContentMode(ContentMode::ScaleAspectFill);
    addSubview(bannerIV_);
    titleL_ = make<Label>(Rect{10, kBannerHeight + 6, 200, 28});
    titleL_->setFont(Font::boldSystemFont(16));
    titleL_->setTextColor(kTextGrey);
    addSubview(titleL_);
    participateBtn_ = make<Button>(Rect{224, kBannerHeight + 6, 86, 30});
    participateBtn_->setBackgroundImage(imageNamed("btn_topic_row_normal"));
    participateBtn_->setTitleColor(Color::whiteColor());
    participateBtn_->titleLabel()->setFont(Font::boldSystemFont(12));
    addSubview(participateBtn_);
    descriptionL_ = make<Label>(Rect{10, kBannerHeight + 40, 300, 34});
    descriptionL_->setFont(Font::systemFont(12));
    descriptionL_->setTextColor(Color::rgb255(120, 120, 120));
    descriptionL_->setNumberOfLines(2);
    addSubview(descriptionL_);
    participantsTitleL_ = make<Label>(Rect{10, kSlotTop - 24, 200, 20});
    participantsTitleL_->setFont(Font::boldSystemFont(12));
    participantsTitleL_->setTextColor(kTextGrey);
    addSubview(participantsTitleL_);
    awardBtn_ = make<Button>(Rect{230, kSlotTop - 26, 80, 24});
    awardBtn_->setTitle("查看奖品");
    awardBtn_->setTitleColor(Color::rgb255(250, 140, 40));
    awardBtn_->titleLabel()->setFont(Font::boldSystemFont(12));
    awardBtn_->setHidden(true);
    addSubview(awardBtn_);
}

void VQTopicHeaderView::setDescriptionOpen(bool open) { descriptionL_->setNumberOfLines(open ? 0 : 2); }

void VQTopicHeaderView::setBaseUIWith(const std::shared_ptr<VQTopicItem>& item) {
    if (!item) return;
    ImageViewLoading::setImageWithURL(bannerIV_, item->img_land().value_or(item->img().value_or("")), imageNamed("bigpic_default@2x"));
    titleL_->setText(item->title().value_or(""));
    descriptionL_->setText(item->Description().value_or(""));
    const bool collect = item->topic_type() == "1";
    participateBtn_->setTitle(collect ? "立即参与" : "发表观点");
    participantsTitleL_->setText(collect ? "参与的用户" : "大家的观点");
    awardBtn_->setHidden(!item->prizePageAddress());
}

void VQTopicHeaderView::addUserListViewOrPointView(const std::shared_ptr<View>& view) {
    if (!view) return;
    if (slot_) slot_->removeFromSuperview();
    slot_ = view;
    Rect frame = view->frame();
    view->setFrame({20, kSlotTop, frame.width(), frame.height()});
    addSubview(view);
}

void VQTopicHeaderView::addParticipateTarget(const void* target, Control::Action action) {
    participateBtn_->addTarget(target, std::move(action), ControlEventTouchUpInside);
}

void VQTopicHeaderView::addAwardTarget(const void* target, Control::Action action) {
    awardBtn_->addTarget(target, std::move(action), ControlEventTouchUpInside);
}

}  // namespace tavo
