/*
 * Plays one movie address at a time on a stack of views that the constructor makes and
 * assembleSubviews adds. setUrl builds a new player, play starts it together with a repeating
 * timer, and each tick redraws the time label and the progress line from the player's position and
 * duration_. The length is not read from the movie but comes in through setDuration. The play
 * button is kept in step by pause and playVideo, by the notice that the item ended, and by an
 * observer that watches the rate. The timer and the callbacks hold the view weakly.
 */
#include "app/recording/publish/SMVideoPlayerView.h"

#include <cmath>
#include <cstdio>

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/BundleImages.h"
#include "platform/media/PlayerItem.h"

namespace tavo {

using platform::Color;
using platform::Rect;

SMVideoPlayerView::SMVideoPlayerView(const Rect& frame)
    : View(frame),
      surface_(platform::make<AVPlayerView>()),
      thumbnailView_(platform::make<platform::ImageView>()),
      timeLabel_(platform::make<platform::Label>(Rect{41, 14, 70, 12})),
      playButton_(platform::make<platform::Button>(Rect{0, 0, kPlayButtonSide, kPlayButtonSide})),
      progressLine_(platform::make<platform::View>(Rect{0, frame.height() - kLineHeight, 0, kLineHeight})) {
    setBackgroundColor(Color::black());
    const Rect picture{0, 0, frame.width(), frame.height() - kLineHeight};
    surface_->setFrame(picture);
    surface_->setClipsToBounds(true);
    // The picture takes no touches, so they reach this view, whose touchesEnded pauses the movie.
    surface_->setUserInteractionEnabled(false);
    thumbnailView_->setFrame(picture);
    thumbnailView_->setContentMode(platform::ContentMode::ScaleAspectFit);
    timeLabel_->setFont(platform::Font::boldSystemFont(12));
    timeLabel_->setTextColor(Color::rgb255(170, 170, 183));
    timeLabel_->setBackgroundColor(Color::clear());
    playButton_->setBackgroundColor(Color::clear());
    playButton_->setImage(platform::imageNamed("btn_pause"), platform::ControlStateNormal);
    playButton_->setImage(platform::imageNamed("btn_pause"), platform::ControlStateHighlighted);
    playButton_->setTag(kPlayButtonTag);
    playButton_->setCenter(picture.center());
    progressLine_->setBackgroundColor(Color::rgb255(214, 104, 97));
    refreshLabel();
}

SMVideoPlayerView::~SMVideoPlayerView() {
    stopTimer();
    if (player_) {
        // The observer is removed from the player that issued its token, before that player is
        // released.
        if (rateObserver_) player_->removeTimeObserver(rateObserver_);
        player_->pause();
    }
    if (thumbnailLoad_) platform::RemoteImageLoader::sharedInstance()->cancel(thumbnailLoad_);
}

void SMVideoPlayerView::assembleSubviews() {
    addSubview(surface_);
    addSubview(thumbnailView_);
    addSubview(timeLabel_);
    addSubview(playButton_);
    addSubview(progressLine_);
    playButton_->addTarget(
        this,
        [weak = weakFromThis<SMVideoPlayerView>()](platform::Control&) {
            if (auto self = weak.lock()) self->playVideo();
        },
        platform::ControlEventTouchUpInside);
}

// Fractions are cut and negatives become 0: position 75.9 of 130 gives "01:15/02:10". Minutes are
// not turned into hours, so 3661 seconds reads "61:01".
std::string SMVideoPlayerView::timeText(double position, double duration) {
    const int at = std::max(0, static_cast<int>(position));
    const int of = std::max(0, static_cast<int>(duration));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d/%02d:%02d", at / 60, at % 60, of / 60, of % 60);
    return text;
}

void SMVideoPlayerView::setUrl(std::string url) {
    url_ = std::move(url);
    // The timer, the end notice and the rate observer belong to the old player, so they go before
    // player_ is replaced.
    stopTimer();
    subscriptions_.clear();
    if (player_ && rateObserver_) player_->removeTimeObserver(rateObserver_);
    auto item = platform::PlayerItem::playerItemWithURL(url_);
    player_ = platform::QueuePlayer::queuePlayerWithItems({item});
    surface_->setPlayer(player_);
    auto weak = weakFromThis<SMVideoPlayerView>();
    // Tied to this item alone, so the end of another movie does not bring this button back.
    subscriptions_ += platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kPlayerItemDidPlayToEndTimeNotification, item.get(), [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->playbackEnded();
        });
    // Fires when play starts or stops, as the playback-state notification did.
    rateObserver_ = player_->addPeriodicTimeObserver(platform::MediaTime::withSeconds(1), [weak](platform::MediaTime) {
        if (auto self = weak.lock()) self->rateChanged();
    });
}

void SMVideoPlayerView::setThumbnalImage(std::shared_ptr<platform::Image> image) {
    thumbnailView_->setImage(std::move(image));
}

void SMVideoPlayerView::setThumbnalWithUrl(const std::string& url) {
    auto loader = platform::RemoteImageLoader::sharedInstance();
    // A load still running for an earlier address is cancelled, or its picture could arrive last
    // and replace the newer one.
    if (thumbnailLoad_) loader->cancel(thumbnailLoad_);
    thumbnailLoad_ = loader->loadImage(
        url,
        [weak = weakFromThis<SMVideoPlayerView>()](const std::shared_ptr<platform::Image>& image, auto) {
            if (auto self = weak.lock()) self->thumbnailView_->setImage(image);
        },
        [](const platform::Error&) {});
}

void SMVideoPlayerView::setDuration(double duration) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(duration >= 0)) return;
    duration_ = duration;
    refreshLabel();
}

void SMVideoPlayerView::addPlayTarget(const void* target, platform::Control::Action action) {
    // The subviews must be assembled first: assembleSubviews adds the view's own action, and run
    // later it would put that action back beside the caller's.
    assembleIfNeeded();
    playButton_->removeTarget(this);
    playButton_->addTarget(target, std::move(action), platform::ControlEventTouchUpInside);
}

double SMVideoPlayerView::position() const { return player_ ? player_->currentTime().seconds() : 0; }

bool SMVideoPlayerView::playing() const { return player_ && player_->rate() > 0; }

void SMVideoPlayerView::play() {
    if (!player_) return;
    player_->play();
    thumbnailView_->setHidden(true);
    // A second play without a pause replaces the timer instead of leaving two running.
    stopTimer();
    timer_ = platform::RunLoop::main().scheduleTimer(
        kTick, true,
        [weak = weakFromThis<SMVideoPlayerView>()](platform::Timer&) {
            if (auto self = weak.lock()) self->tick();
        },
        this);
}

void SMVideoPlayerView::playVideo() {
    play();
    // Hides the button at once instead of waiting for the rate observer.
    playButton_->setHidden(true);
}

void SMVideoPlayerView::pause() {
    stopTimer();
    if (player_) player_->pause();
    playButton_->setHidden(false);
}

void SMVideoPlayerView::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void SMVideoPlayerView::refreshLabel() { timeLabel_->setText(timeText(position(), duration_)); }

void SMVideoPlayerView::tick() {
    refreshLabel();
    const double at = position();
    Rect line = progressLine_->frame();
    // At 15 of 60 seconds the line is 15 / 60 * 320 = 80 points wide. A duration of 0 gives width
    // 0 rather than a division by zero.
    line.size.width = duration_ > 0 ? at / duration_ * kLineFullWidth : 0;
    progressLine_->setFrame(line);
    // Ticks rarely land exactly on the duration, so whole seconds are compared: with 12.7 seconds
    // the first tick at 12.0 or later stops the timer.
    if (static_cast<int>(at) == static_cast<int>(duration_)) stopTimer();
}

void SMVideoPlayerView::playbackEnded() {
    stopTimer();
    playButton_->setHidden(false);
}

void SMVideoPlayerView::rateChanged() {
    const float rate = player_ ? player_->rate() : 0;
    // The observer also calls in while the movie simply plays on, so an unchanged rate leaves the
    // button alone.
    if (rate == lastRate_) return;
    lastRate_ = rate;
    playButton_->setHidden(rate > 0);
}

void SMVideoPlayerView::touchesEnded(const platform::TouchSet& touches, const platform::Event& event) {
    // A hidden button stands for a playing movie here; while the button shows, a touch on the
    // picture pauses nothing.
    if (playButton_->isHidden()) pause();
    View::touchesEnded(touches, event);
}

}  // namespace tavo
