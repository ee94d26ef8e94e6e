#include "app/topics/VQTopicVideoCell.h"

#include "app/services/Tools.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/ImageViewLoading.h"

namespace tavo {

using namespace platform;

namespace {
constexpr const char* kIdentifier = "VQTopicVideoCellIdentifier";
const Color kTextGrey = Color::rgb255(92, 92, 92);
const Color kBackground = Color::rgb255(236, 236, 236);
}  // namespace

VQTopicVideoCell::VQTopicVideoCell() : TableViewCell(TableViewCellStyle::Default, kIdentifier) {}

void VQTopicVideoCell::build() {
    setFrame({0, 0, 320, getDefaultHeight()});
    setBackgroundColor(kBackground);
    setSelectionStyle(TableViewCellSelectionStyle::None);
    auto card = make<View>(Rect{9, 0, 302, 352});
    card->setBackgroundColor(Color::whiteColor());
    addSubview(card);
    playerView_ = make<ImageView>(Rect{9, 0, 302, 225});
    playerView_->setClipsToBounds(true);
    playerView_->setContentMode(ContentMode::ScaleAspectFill);
    addSubview(playerView_);
    playBtn_ = make<Button>(Rect{130, 82, 60, 60});
    playBtn_->setImage(imageNamed("play_ic_play_big"));
    addSubview(playBtn_);
    loadingV_ = make<VQTopicLoadingView>(Rect{145, 100, 33, 33});
    loadingV_->setHidden(true);
    addSubview(loadingV_);
    titleL_ = make<Label>(Rect{19, 232, 282, 22});
    titleL_->setFont(Font::boldSystemFont(14));
    titleL_->setTextColor(kTextGrey);
    addSubview(titleL_);
    nicknameL_ = make<Label>(Rect{19, 256, 282, 20});
    nicknameL_->setFont(Font::systemFont(12));
    nicknameL_->setTextColor(Color::rgb255(144, 144, 144));
    addSubview(nicknameL_);
    btnVote_ = barButton(9, &VQTopicVideoCell::didClickVoteBtn);
    btnComment_ = barButton(110, &VQTopicVideoCell::didClickCommentBtn);
    btnShare_ = barButton(211, &VQTopicVideoCell::didClickShareBtn);
    btnShare_->setTitle("分享");
}

std::shared_ptr<Button> VQTopicVideoCell::barButton(double x, void (VQTopicVideoCell::*action)()) {
    auto button = make<Button>(Rect{x, 300, 100, 44});
    button->setTitleColor(kTextGrey);
    button->titleLabel()->setFont(Font::boldSystemFont(13));
    button->addTarget(this, [this, action](Control&) { (this->*action)(); }, ControlEventTouchUpInside);
    addSubview(button);
    return button;
}

std::shared_ptr<VQTopicVideoCell> VQTopicVideoCell::topicVideoCellWithTableView(TableView& table) {
    if (auto cell = std::dynamic_pointer_cast<VQTopicVideoCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return cell;
    auto cell = make<VQTopicVideoCell>();
    cell->build();
    return cell;
}

void VQTopicVideoCell::reloadCellWithVideos(const std::vector<std::shared_ptr<Video>>& videos, IndexPath indexPath,
                                            bool hasLocalVideos, TableView&) {
    const std::size_t shift = hasLocalVideos ? 1 : 0;
    video_ = indexPath.row >= shift && indexPath.row - shift < videos.size() ? videos[indexPath.row - shift] : nullptr;
    playBtn_->setHidden(false);
    if (!video_) return;
    ImageViewLoading::setImageWithURL(playerView_, video_->mimg().value_or(""), imageNamed("midpic_default@2x"));
    titleL_->setText(video_->title().value_or(""));
    nicknameL_->setText(video_->nickname().value_or(""));
    refreshBottomView();
}

void VQTopicVideoCell::refreshBottomView() {
    const bool collect = topicItem_ && topicItem_->topic_type() == "1";
    btnVote_->setHidden(!collect);
    const bool voted = video_->voted() == "1";
    btnVote_->setTitle((voted ? "已投(" : "投票(") + video_->praise_times().value_or("0") + ")");
    btnComment_->setTitle("评论(" + video_->comment().value_or("0") + ")");
}

void VQTopicVideoCell::didClickVoteBtn() {
    if (!video_ || video_->voted() == "1" || !Tools::isNetworkAvailableAndShowToast()) return;
    video_->setPraise_times(std::to_string(integerValueOfText(video_->praise_times().value_or("0")) + 1));
    video_->setVoted("1");
    refreshBottomView();
    if (auto delegate = topicDelegate_.lock()) delegate->voteTopicVideoWithVoteid(video_->vote_vid());
}

void VQTopicVideoCell::didClickCommentBtn() {
    if (!video_ || !Tools::isNetworkAvailableAndShowToast()) return;
    if (auto delegate = topicDelegate_.lock()) delegate->commentWithVideo(video_);
}

void VQTopicVideoCell::didClickShareBtn() {
    if (!video_ || !Tools::isNetworkAvailableAndShowToast()) return;
    if (auto delegate = topicDelegate_.lock()) delegate->shareWithVideo(video_);
}

}  // namespace tavo
