/*
 * Fills a horizontal strip with one card per local video and keeps the name, avatar and title
 * beside it in step with the scroll position. A reload rebuilds all cards, then picks the card to
 * show from the located md5 and a one-time flag in the user defaults. Scrolling turns the offset
 * back into an index, and both paths end in userInfoChangeWithIndex, which updates the labels and
 * tells the delegate. The status number stored with a video decides its card's text and which
 * management screen a tap opens.
 */
#include "app/topics/VQTopicLocalVideoCell.h"

#include <algorithm>

#include "app/kit/AppContext.h"
#include "app/records/VQTopicVideo.h"
#include "app/services/CacheTools.h"
#include "app/topics/TopicRowLoader.h"
#include "app/topics/TopicsTexts.h"
#include "app/uploads/VQMyUploadedVideosViewController.h"
#include "app/uploads/VQMyUploadingVideosViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {

// Upload states are stored as this base plus a small code and site states as plain numbers, so one
// field holds both: 0 is transcoding, while kBase + 0 is uploading.
constexpr std::int64_t kBase = VQTopicVideo::kLocalStatusBase;

// Still on the device: uploading, failed, paused, waiting, paused by the network, saving.
bool isOnDevice(std::int64_t status) {
    for (std::int64_t upload : {0, 2, 3, 4, 5, 7})
        if (status == kBase + upload) return true;
    return false;
}

// On the site: uploaded, transcoding, under review, refused, blocked, deleted, approved.
bool isOnSite(std::int64_t status) {
    for (std::int64_t code :
         {kBase + 1, std::int64_t{0}, std::int64_t{10}, std::int64_t{20}, std::int64_t{21}, std::int64_t{22},
          std::int64_t{30}, std::int64_t{31}, std::int64_t{32}, std::int64_t{40}, std::int64_t{41}, std::int64_t{42}})
        if (status == code) return true;
    return false;
}

// Without an app context or a root navigation controller the screen is dropped and the tap has no
// effect.
void pushOnRoot(std::shared_ptr<ViewController> screen) {
    auto app = AppContext::shared();
    if (auto navigation = app ? app->rootNavigationController() : nullptr)
        navigation->pushViewController(std::move(screen), true);
}

}  // namespace

// setOutlet finds the members through this table, so the names have to match those in the
// interface file.
VQTopicLocalVideoCell::VQTopicLocalVideoCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    outlets_.bind("rowView", rowView_);
    outlets_.bind("contentScrollView", contentScrollView_);
    outlets_.bind("userHeaderImageView", userHeaderImageView_);
    outlets_.bind("userNameLabel", userNameLabel_);
    outlets_.bind("videoTitleLabel", videoTitleLabel_);
}

bool VQTopicLocalVideoCell::isWhole() const {
    return rowView_ && contentScrollView_ && userHeaderImageView_ && userNameLabel_ && videoTitleLabel_;
}

std::shared_ptr<VQTopicLocalVideoCell> VQTopicLocalVideoCell::topicLocalVideoCellWithTableView(TableView& tableView) {
    return loadTopicRow<VQTopicLocalVideoCell>(tableView, kDefaultHeight);
}

void VQTopicLocalVideoCell::reloadCellWithVideos(const Videos& videos, const IndexPath&, TableView*,
                                                 const std::optional<std::string>& vmd5OflocatedVideo) {
    // The code below uses the outlets unchecked, so a row with a part missing is left untouched.
    if (!isWhole()) return;
    localVideos_ = videos;
    contentScrollView_->setPagingEnabled(true);
    contentScrollView_->setPagingWidth(kPageWidth);
    for (const auto& card : itemViews_) card->removeFromSuperview();
    itemViews_.clear();
    // Three videos give 295 * 3 + 25 = 910 points.
    contentScrollView_->setContentSize(
        {kPageWidth * static_cast<double>(videos.size()) + kTrailingSpace, contentScrollView_->frame().height()});
    contentScrollView_->setDelegate(
        std::static_pointer_cast<ScrollViewDelegate>(sharedFromThis<VQTopicLocalVideoCell>()));

    auto cache = CacheTools::sharedCacheTools();
    for (std::size_t i = 0; i < videos.size(); ++i) {
        const auto& video = videos[i];
        auto card = VQTopicLocalVideoItemView::topicLocalVideoItemView();
        // Cards advance by their width plus the gap, while paging and the located offset count in
        // kPageWidth; the two steps have to agree for cards to line up with pages.
        card->setFrame({kFirstCardX + static_cast<double>(i) * (VQTopicLocalVideoItemView::kWidth + kCardGap), 0,
                        VQTopicLocalVideoItemView::kWidth, VQTopicLocalVideoItemView::kHeight});
        const std::string key = video->text(VQTopicVideo::image_url);
        // Only the cache is asked, and without a key or a cached picture the card gets no image.
        card->logoImageView()->setImage(key.empty() || !cache ? nullptr : cache->imageFromKey(key));
        // The button carries its video, so a tap needs no index into a list that may have changed
        // since.
        card->clickButton()->setUserInfo(Dictionary{{VQTopicLocalVideoItemView::kVideoKey, Value(video)}});
        card->setDelegate(
            std::static_pointer_cast<VQTopicLocalVideoItemViewDelegate>(sharedFromThis<VQTopicLocalVideoCell>()));
        didStatusChangeWithVideo(*video, *card);
        contentScrollView_->addSubview(card);
        itemViews_.push_back(card);
    }

    // Stays empty when no md5 was given or no video in the new list has it; with duplicates the
    // first match counts.
    std::optional<std::size_t> located;
    if (vmd5OflocatedVideo) {
        auto found = std::find_if(videos.begin(), videos.end(), [&](const auto& video) {
            return video->text(VQTopicVideo::v_md5) == *vmd5OflocatedVideo;
        });
        if (found != videos.end()) located = static_cast<std::size_t>(found - videos.begin());
    }
    if (!located) {
        userInfoChangeWithIndex(0);
        return;
    }
    auto defaults = UserDefaults::standard();
    // The flag is set when the stored text equals the key's own name. It outranks the located
    // video and is overwritten at once, so it works for one reload.
    if (defaults->text(kFromTopicKey) == std::string(kFromTopicKey)) {
        contentScrollView_->setContentOffset({0, 0});
        userInfoChangeWithIndex(0);
        (void)defaults->set(kFromTopicKey, Value(std::string(" ")));
        return;
    }
    // The third card, index 2, sits at offset 590, which pageControlChangeWithScrollView turns
    // back into 2.
    contentScrollView_->setContentOffset({kPageWidth * static_cast<double>(*located), 0});
    userInfoChangeWithIndex(*located);
}

void VQTopicLocalVideoCell::userInfoChangeWithIndex(std::size_t index) {
    // Also covers an empty list, for which a reload still passes index 0.
    if (index >= localVideos_.size()) return;
    const auto& video = localVideos_[index];
    if (auto delegate = topicDelegate()) delegate->locatedInVideoWithVmd5(video->text(VQTopicVideo::v_md5));
    auto defaults = UserDefaults::standard();
    userNameLabel_->setText(defaults->text("nickname").value_or(""));
    videoTitleLabel_->setText(video->text(VQTopicVideo::subject));
    ImageViewLoading::setImageWithURL(userHeaderImageView_, defaults->text("ufaceurl").value_or(""),
                                      imageNamed(kAvatarPlaceholder));
}

void VQTopicLocalVideoCell::pageControlChangeWithScrollView(ScrollView& scrollView) {
    const auto x = static_cast<std::int64_t>(scrollView.contentOffset().x);
    const auto page = static_cast<std::int64_t>(kPageWidth);
    // Rounds up, so the next card counts as in view as soon as the strip moves a whole point
    // towards it: 295 gives 1, but 300 gives 1 + 1 = 2. A small pull to the left, such as -40,
    // gives 0. An index past the last card is dropped below, and the labels keep their text.
    std::int64_t index = x / page + (x % page > 0 ? 1 : 0);
    if (index >= 0 && static_cast<std::size_t>(index) < localVideos_.size())
        userInfoChangeWithIndex(static_cast<std::size_t>(index));
}

// Several codes share a text, so the text cannot be turned back into a status. A new code needs an
// entry here and in isOnDevice or isOnSite, or its card gets no text and its tap opens nothing.
std::optional<std::string> VQTopicLocalVideoCell::statusText(std::int64_t status) {
    switch (status) {
        case kBase + 0:
        case kBase + 7: return topics::kUploadingStatus;
        case kBase + 1:
        case 0: return topics::kTranscodingStatus;
        case kBase + 2: return topics::kUploadErrorStatus;
        case kBase + 3:
        case kBase + 5: return topics::kUploadPausedStatus;
        case kBase + 4: return topics::kUploadWaitingStatus;
        case 10:
        case 20:
        case 21:
        case 22:
        case 40: return topics::kReviewingStatus;
        case 30: return topics::kTranscodingFailedStatus;
        case 31: return topics::kBlockedStatus;
        case 32: return topics::kDeletedStatus;
        case 41: return topics::kReviewFailedStatus;
        case 42: return topics::kReviewPassedStatus;
        default: return std::nullopt;
    }
}

void VQTopicLocalVideoCell::didStatusChangeWithVideo(const StoreObject& video, VQTopicLocalVideoItemView& itemView) {
    // For an unknown status the label keeps the text it had.
    if (auto text = statusText(video.integer(VQTopicVideo::status))) itemView.statusLabel()->setText(*text);
}

void VQTopicLocalVideoCell::clickWithItemButton(Button& button) {
    auto video = button.userInfo()[VQTopicLocalVideoItemView::kVideoKey].objectAs<StoreObject>();
    if (!video) return;
    // From here on scrolling reports no position, until setTopicDelegate is called again.
    topicDelegate_.reset();
    const std::int64_t status = video->integer(VQTopicVideo::status);
    if (isOnDevice(status)) {
        Analytics::sharedInstance()->event("toVideoManagerView");
        pushOnRoot(make<VQMyUploadingVideosViewController>());
    } else if (isOnSite(status)) {
        Analytics::sharedInstance()->event("toVideoManagerView");
        pushOnRoot(make<VQMyUploadedVideosViewController>());
    }
}

}  // namespace tavo
