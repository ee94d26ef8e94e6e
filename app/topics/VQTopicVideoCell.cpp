/*
 * Fills a reusable table row from a list of video records and turns taps on its buttons into calls
 * on a delegate. A reload makes the loading view, resets the reused controls, stores its own list,
 * picks the row's record and then writes texts, images and the fitting action bar. Reload and taps
 * are joined by the button tags and the stored list: a tap reads its record back through the tag.
 * The list holds shared pointers, so a vote written to a record is seen by the other holders of
 * that record too.
 */
#include "app/topics/VQTopicVideoCell.h"

#include <cmath>

#include "app/detail/TimePeriod.h"
#include "app/player/VideoPlayer.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/topics/TopicRowLoader.h"
#include "app/topics/TopicsTexts.h"
#include "app/topics/VQTopicPlayer.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Animation.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kVoted = "1";

// An absent count reads, and is stored back, as "0".
const std::string& countOf(Video& video, const MaybeText& (Video::*read)() const, void (Video::*write)(MaybeText)) {
    // Filling the gap first makes the dereference below valid. The returned reference points into
    // the record, so use it before the count is written again.
    if (!(video.*read)()) (video.*write)(std::string("0"));
    return *(video.*read)();
}

}  // namespace

VQTopicVideoCell::VQTopicVideoCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    // Each name here is the key under which the interface file's part is handed in through
    // setOutlet. The loading view has no entry because resetLoadingV creates it.
    outlets_.bind("rowView", rowView_);
    outlets_.bind("playerView", playerView_);
    outlets_.bind("playBtn", playBtn_);
    outlets_.bind("playErrorV", playErrorV_);
    outlets_.bind("playErrorL", playErrorL_);
    outlets_.bind("playErrorBtn", playErrorBtn_);
    outlets_.bind("userIconIV", userIconIV_);
    outlets_.bind("nicknameL", nicknameL_);
    outlets_.bind("uploadTimeL", uploadTimeL_);
    outlets_.bind("videoTitleLabel", videoTitleLabel_);
    outlets_.bind("playTimesL", playTimesL_);
    outlets_.bind("bottomView", bottomView_);
    outlets_.bind("btnVote", btnVote_);
    outlets_.bind("ivVote", ivVote_);
    outlets_.bind("voteTimesL", voteTimesL_);
    outlets_.bind("btnComment", btnComment_);
    outlets_.bind("commentTimesL", commentTimesL_);
    outlets_.bind("btnShare", btnShare_);
    outlets_.bind("bottomView2", bottomView2_);
    outlets_.bind("btnComment2", btnComment2_);
    outlets_.bind("commentTimesL2", commentTimesL2_);
    outlets_.bind("btnShare2", btnShare2_);
    outlets_.bindAction("didClickVoteBtn:", [this](View* sender) { didClickVoteBtn(sender); });
    outlets_.bindAction("didClickCommentBtn:", [this](View* sender) { didClickCommentBtn(sender); });
    outlets_.bindAction("didClickShareBtn:", [this](View* sender) { didClickShareBtn(sender); });
    outlets_.bindAction("didClickCommentBtn2:", [this](View* sender) { didClickCommentBtn2(sender); });
    outlets_.bindAction("didClickShareBtn2:", [this](View* sender) { didClickShareBtn2(sender); });
    outlets_.bindAction("didClickPlayErrorBtn:", [this](View* sender) { didClickPlayErrorBtn(sender); });
}

bool VQTopicVideoCell::isWhole() const {
    // A reload dereferences these parts without further checks, so a new outlet that it uses
    // belongs in this list as well.
    return rowView_ && playerView_ && playBtn_ && playErrorV_ && playErrorL_ && playErrorBtn_ && userIconIV_ &&
           nicknameL_ && uploadTimeL_ && videoTitleLabel_ && playTimesL_ && bottomView_ && btnVote_ && ivVote_ &&
           voteTimesL_ && btnComment_ && commentTimesL_ && btnShare_ && bottomView2_ && btnComment2_ &&
           commentTimesL2_ && btnShare2_;
}

std::shared_ptr<VQTopicVideoCell> VQTopicVideoCell::topicVideoCellWithTableView(TableView& tableView) {
    return loadTopicRow<VQTopicVideoCell>(tableView, kDefaultHeight);
}

void VQTopicVideoCell::resetLoadingV() {
    // Reloads call this each time; the early return keeps one loading view per cell instead of
    // stacking a new one on every reuse.
    if (loadingV_) return;
    loadingV_ = VQTopicLoadingView::initWithPiont(kLoadingPoint);
    loadingV_->setHidden(true);
    addSubview(loadingV_);
}

// Clears what an earlier use of the cell left in its controls. It dereferences the loading view,
// so resetLoadingV has to run first.
void VQTopicVideoCell::resetCellWithIndexPath(const IndexPath& indexPath) {
    const int row = static_cast<int>(indexPath.row);
    for (const auto& button : {btnComment_, btnShare_, btnComment2_, btnShare2_, btnVote_}) button->setTag(row);
    loadingV_->setHidden(true);
    loadingV_->stopAnimating();
    btnComment_->setEnabled(true);
    btnShare_->setEnabled(true);
    // Provisional: the reload disables the button again further on if the record is already voted.
    btnVote_->setEnabled(true);
    playBtn_->setHidden(false);
}

void VQTopicVideoCell::reloadCellWithVideos(const std::vector<std::shared_ptr<Video>>& videos,
                                            const IndexPath& indexPath, bool hasLocalVideos, TableView*) {
    // The empty check also protects the index computation below, where size() - 1 would wrap
    // around on an empty list.
    if (videos.empty() || !isWhole()) return;
    resetLoadingV();
    resetCellWithIndexPath(indexPath);
    videolist_ = videos;
    // With three videos and local ones present the list holds four entries: row 0 gets the blank
    // record, row 1 shows videos[0], and a row of 5 is clamped to 3.
    if (hasLocalVideos) videolist_.insert(videolist_.begin(), make<Video>());
    const std::size_t row = std::min(indexPath.row, videolist_.size() - 1);
    auto video = videolist_[row];
    if (!video) return;
    forgetPreviousVideo(video);

    videoTitleLabel_->setText(video->title().value_or(""));
    ImageViewLoading::setImageWithURL(userIconIV_, video->photo().value_or(""), imageNamed(kAvatarPlaceholder));
    nicknameL_->setText(video->nickname().value_or(""));
    // These two calls are made for their side effect: an absent count becomes "0" in the record
    // before refreshBottomView reads it.
    countOf(*video, &Video::praise_times, &Video::setPraise_times);
    countOf(*video, &Video::comment, &Video::setComment);
    playTimesL_->setText(countOf(*video, &Video::times, &Video::setTimes) + topics::kPlaysSuffix);
    // An absent vote flag compares unequal to the text, so it counts as not voted.
    const bool voted = video->voted() == kVoted;
    ivVote_->setImage(imageNamed(voted ? kVotedIcon : kVoteIcon));
    btnVote_->setEnabled(!voted);
    uploadTimeL_->setText(formateTime(doubleValueOfText(video->upload_time().value_or("")),
                                      doubleValueOfText(video->server_time().value_or(""))));
    refreshBottomView(*video);
    setPosterWithURL(video->mimg().value_or(""));
}

void VQTopicVideoCell::forgetPreviousVideo(const std::shared_ptr<Video>& video) {
    // Records are compared by identity, not content. Reloading the same record therefore leaves a
    // running player and an error overlay alone, while the blank local record, made anew on each
    // reload, always counts as a change.
    if (video == shownVideo_) return;
    shownVideo_ = video;
    playErrorV_->setHidden(true);
    // The player may hang on the cell itself or on its content view, so both are searched.
    for (const auto* holder : {static_cast<View*>(this), contentView().get()}) {
        for (const auto& subview : holder->subviews()) {
            if (auto player = objectCast<VQTopicPlayer>(subview)) {
                player->viewWillDisAppear();
                player->removeFromSuperview();
                // Leaving at once also avoids walking on through a subview list that the removal
                // may have changed.
                return;
            }
        }
    }
}

void VQTopicVideoCell::setPosterWithURL(const std::string& address) {
    playerView_->setContentMode(ContentMode::ScaleAspectFill);
    playerView_->setClipsToBounds(true);
    // The load can finish after the row is gone; a weak reference keeps the callback from
    // prolonging the image view's life.
    std::weak_ptr<ImageView> weak = playerView_;
    ImageViewLoading::setImageWithURL(playerView_, address, nullptr, [weak](const ImageLoadResult& result) {
        auto view = weak.lock();
        // The fade is for pictures that had to be fetched. Cached ones appear at once, so
        // scrolling back does not replay it.
        if (!view || !result.image || result.cacheType != ImageCacheType::None) return;
        auto fade = make<Transition>();
        fade->type = TransitionType::Fade;
        fade->duration = kFadeDuration;
        view->layer()->addAnimation(fade, kFadeKey);
    });
}

std::string VQTopicVideoCell::formateTime(double uploadTime, double serverTime) {
    // The comment rows' periods, without the dash that joins them to a name there.
    std::string period = TimePeriod::getPeriodDescriptionWith(uploadTime, serverTime);
    constexpr std::string_view kJoin = "- ";
    if (period.starts_with(kJoin)) period.erase(0, kJoin.size());
    return period;
}

void VQTopicVideoCell::refreshBottomView(const Video& video) {
    // Without a topic item the discussion bar is shown, so the item has to be set before the
    // reload.
    const bool collect = topicItem_ && topicItem_->isCollectTopic();
    bottomView_->setHidden(!collect);
    bottomView2_->setHidden(collect);
    if (collect) {
        voteTimesL_->setText(video.praise_times().value_or(""));
        commentTimesL_->setText(video.comment().value_or(""));
    } else {
        commentTimesL2_->setText(video.comment().value_or(""));
    }
}

std::shared_ptr<Video> VQTopicVideoCell::videoForSender(const View* sender) const {
    // A list of four accepts tags 0 to 3. The entry found may itself be null, so callers test the
    // result in either case.
    if (!sender || sender->tag() < 0 || static_cast<std::size_t>(sender->tag()) >= videolist_.size()) return nullptr;
    return videolist_[static_cast<std::size_t>(sender->tag())];
}

void VQTopicVideoCell::didClickVoteBtn(View* sender) {
    // Logged ahead of the network check, so taps made offline are counted too.
    Analytics::sharedInstance()->event("praiseButtonPressed");
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return;
    }
    auto video = videoForSender(sender);
    if (!video) return;
    // A stored "12" becomes 13, written to both the label and the record so that a later reload
    // shows the same figure.
    const std::int64_t votes = integerValueOfText(video->praise_times().value_or("")) + 1;
    voteTimesL_->setText(std::to_string(votes));
    video->setVoted(std::string(kVoted));
    video->setPraise_times(std::to_string(votes));
    // Blocks a second tap from adding another vote; the flag set on the record keeps the button
    // disabled after a reload.
    btnVote_->setEnabled(false);
    ivVote_->setImage(imageNamed(kVotedIcon));
    if (auto delegate = topicDelegate()) delegate->voteTopicVideoWithVoteid(video->vote_vid().value_or(""));
}

void VQTopicVideoCell::didClickCommentBtn(View* sender) {
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return;
    }
    auto video = videoForSender(sender);
    if (auto delegate = topicDelegate(); delegate && video) delegate->commentWithVideo(video);
}

void VQTopicVideoCell::didClickShareBtn(View* sender) {
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return;
    }
    auto video = videoForSender(sender);
    if (!video) return;
    // Sharing uses a different picture field from the poster's, so its download is started before
    // the delegate takes over.
    if (auto picture = video->img(); picture && !picture->empty())
        RemoteImageLoader::sharedInstance()->prefetch({*picture});
    if (auto delegate = topicDelegate()) delegate->shareWithVideo(video);
}

// Acts on the shared player rather than on a record, which is why this button gets no row tag.
void VQTopicVideoCell::didClickPlayErrorBtn(View*) { VideoPlayer::sharedInstance()->play(); }

}  // namespace tavo
