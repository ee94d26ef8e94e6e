/*
 * Builds the top bar in two stages: the background and buttons when the view is assembled, the
 * title label on the first viewAppear. Each later viewAppear sets the title up again from the play
 * list's current video, so it has to be called whenever that video changes. The download and share
 * presses are passed on to helpers that work on the playing video, while the back button gets no
 * action here.
 */
#include "app/playback/VQFullScreenTopView.h"

#include "app/playback/FullScreenBarPresses.h"
#include "app/playback/PlayingVideoDownload.h"
#include "app/playback/PlayingVideoShare.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"

namespace tavo {
namespace {

std::shared_ptr<platform::Button> barButton(const char* normal, const char* pressed) {
    auto button = platform::make<platform::Button>();
    button->setImage(platform::imageNamed(normal));
    button->setImage(platform::imageNamed(pressed), platform::ControlStateHighlighted);
    button->setExclusiveTouch(true);
    return button;
}

}  // namespace

void VQFullScreenTopView::assembleSubviews() {
    background_ = platform::make<platform::ImageView>();
    background_->setImage(platform::imageNamed("full_top_bg"));
    addSubview(background_);
    FullScreenBarPresses::keepBarsUp(*this);
    backButton_ = barButton("full_ic_back_normal", "full_ic_back_pressed");
    addSubview(backButton_);
    downloadButton_ = barButton("full_ic_download_normal", "full_ic_download_pressed");
    downloadButton_->addTarget(
        this, [this](platform::Control& sender) { downloadView(&sender); }, platform::ControlEventTouchUpInside);
    addSubview(downloadButton_);
    shareButton_ = barButton("full_ic_share_normal", "full_ic_share_pressed");
    shareButton_->addTarget(
        this, [this](platform::Control& sender) { shareViewAction(&sender); }, platform::ControlEventTouchUpInside);
    addSubview(shareButton_);
}

void VQFullScreenTopView::layoutSubviews() {
    assembleIfNeeded();
    const double w = bounds().width(), h = bounds().height();
    background_->setFrame(bounds());
    backButton_->setFrame({0, 0, 50, h});
    // In a bar 480 wide, share starts at 430 and download at 380. The title made in viewAppear
    // spans 59 to 364, so it ends before them.
    shareButton_->setFrame({w - 50, 0, 50, h});
    downloadButton_->setFrame({w - 100, 0, 50, h});
}

void VQFullScreenTopView::viewAppear() {
    assembleIfNeeded();
    // Only the first call makes the label. Until then titleLabel() returns null, and callers have
    // to check for it.
    if (!titleLabel_) {
        titleLabel_ = platform::make<VQFullScreenTitleLabel>(platform::Rect{59, 1, 305, 38});
        addSubview(titleLabel_);
    }
    downloadButton_->setExclusiveTouch(true);
    shareButton_->setExclusiveTouch(true);
    // Clearing the text first makes the setText at the end a real change even for the same title,
    // so the scroll starts over. It also leaves the title empty when the list has no playing
    // video.
    titleLabel_->setText("");
    titleLabel_->setFont(platform::Font::systemFont(12));
    titleLabel_->setBackgroundColor(platform::Color::clear());
    titleLabel_->setTextColor(platform::Color::rgb(0.67, 0.67, 0.72));
    titleLabel_->setLabelSpacing(80);
    titleLabel_->setPauseInterval(1.0);
    titleLabel_->setScrollDirection(1);
    auto video = PlayListManager::sharedInstance()->playingVideo();
    if (!video) return;
    // The second name is used only when the first is absent. A v_title that is present but empty
    // is shown as it is.
    titleLabel_->setText(video->v_title().value_or(video->title().value_or("")));
}

void VQFullScreenTopView::downloadView(platform::View*) {
    platform::Analytics::sharedInstance()->event(fullscreen::kDownloadEvent);
    // The cellular question holds the player until it is answered.
    auto engine = VideoPlayer::sharedInstance();
    // Both callbacks need the same flag after this method has returned, so it lives on the heap
    // and each holds a share of it. It starts as false, so the second callback does nothing if the
    // first never ran. If the engine was already paused when the question opened, the answer
    // leaves it paused.
    auto wasPlaying = std::make_shared<bool>(false);
    PlayingVideoDownload::start(
        [engine, wasPlaying] {
            *wasPlaying = engine->state() == VideoPlayer::kPlaying;
            if (*wasPlaying) engine->pause();
        },
        [engine, wasPlaying] {
            if (*wasPlaying) engine->play();
        });
}

void VQFullScreenTopView::shareViewAction(platform::View*) { PlayingVideoShare::open(); }

// The bar's recogniser restarted the idle count; the touch stays with the bar.
void VQFullScreenTopView::touchesBegan(const platform::TouchSet&, const platform::Event&) {}

}  // namespace tavo
