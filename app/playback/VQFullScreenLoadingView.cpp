/*
 * Builds the four message panes once, then shows them by type: showLoadingViewWithType unhides the
 * chosen pane and hides the other three, and does the extra work that pane needs, such as starting
 * the buffering mark or filling in a title. The retry button leads to freshScreen, which switches
 * back to the loading pane and restarts the engine in a way chosen by the stored error code, so
 * that code has to be set before the user can retry. The top bar is separate from the panes and
 * stays while they change.
 */
#include "app/playback/VQFullScreenLoadingView.h"

#include "app/playback/PlayingVideoShare.h"
#include "app/playback/VQFullScreenMetrics.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Animation.h"

namespace tavo {
namespace {

constexpr double kPaneWidth = 260, kPaneHeight = 110;
// The travel from -58 to 128 is 186 points, the width of the track. The 58-point mark therefore
// starts wholly left of the track and ends with its right edge on the track's right edge (128 + 58
// = 186).
constexpr double kTrackWidth = 186;  // the mark runs from -58 to 128 across it

std::shared_ptr<platform::Label> paneLabel(const std::string& text, double size, const platform::Color& color) {
    auto label = platform::make<platform::Label>();
    label->setText(text);
    label->setFont(platform::Font::systemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setBackgroundColor(platform::Color::clear());
    // Two lines let a longer video title wrap inside the 40-point next-video label; the fixed
    // messages share the setting.
    label->setNumberOfLines(2);
    return label;
}

std::shared_ptr<platform::View> pane() {
    auto view = platform::make<platform::View>();
    view->setBackgroundColor(platform::Color::clear());
    // A new pane starts hidden, so no message appears until showLoadingViewWithType picks one.
    view->setHidden(true);
    return view;
}

std::shared_ptr<platform::Button> paneButton(const std::string& title) {
    auto button = platform::make<platform::Button>();
    button->setTitle(title);
    button->setTitleColor(platform::Color::whiteColor());
    button->setFont(platform::Font::systemFont(14));
    button->setBackgroundColor(platform::Color::hex(0x1E8FD6));
    button->setCornerRadius(4);
    return button;
}

}  // namespace

void VQFullScreenLoadingView::assembleSubviews() {
    setBackgroundColor(platform::Color::black());
    const auto grey = platform::Color::rgb(0.67, 0.67, 0.72);

    loadingView_ = pane();
    bufferTrack_ = platform::make<platform::View>(platform::Rect{(kPaneWidth - kTrackWidth) / 2, 40, kTrackWidth, 4});
    // Without clipping, the mark would be visible to the left of the track at the start of each
    // run, when it is shifted by its whole width.
    bufferTrack_->setClipsToBounds(true);
    bufferTrack_->setBackgroundColor(platform::Color::white(1, 0.15));
    bufferImageView_ = platform::make<platform::ImageView>(platform::Rect{0, 0, 58, 4});
    bufferImageView_->setImage(platform::imageNamed("full_buffer_mark"));
    bufferTrack_->addSubview(bufferImageView_);
    loadingView_->addSubview(bufferTrack_);
    bufferLabel_ = paneLabel(fullscreen::kBuffering, 13, grey);
    bufferLabel_->setFrame({0, 54, kPaneWidth, 24});
    loadingView_->addSubview(bufferLabel_);

    loadingErrorView_ = pane();
    auto loadError = paneLabel(fullscreen::kLoadFailed, 14, grey);
    loadError->setFrame({0, 10, kPaneWidth, 24});
    loadingErrorView_->addSubview(loadError);
    auto retry = paneButton(fullscreen::kRetry);
    retry->setFrame({(kPaneWidth - 100) / 2, 50, 100, 34});
    retry->addTarget(
        this, [this](platform::Control& sender) { freshScreen(&sender); }, platform::ControlEventTouchUpInside);
    loadingErrorView_->addSubview(retry);

    playErrorView_ = pane();
    auto playError = paneLabel(fullscreen::kUnplayableNext, 14, grey);
    playError->setFrame({0, 10, kPaneWidth, 24});
    playErrorView_->addSubview(playError);
    nextPlayLabel_ = paneLabel("", 14, platform::Color::whiteColor());
    nextPlayLabel_->setFrame({0, 40, kPaneWidth, 40});
    playErrorView_->addSubview(nextPlayLabel_);

    playEndView_ = pane();
    auto end = paneLabel(fullscreen::kPlayFinished, 14, grey);
    end->setFrame({0, 10, kPaneWidth, 24});
    playEndView_->addSubview(end);
    replayButton_ = paneButton(fullscreen::kReplay);
    replayButton_->setFrame({(kPaneWidth - 100) / 2, 50, 100, 34});
    playEndView_->addSubview(replayButton_);

    // The panes go in before the top bar, so the bar ends up in front of them.
    for (auto& view : {loadingView_, loadingErrorView_, playErrorView_, playEndView_}) addSubview(view);
    topView_ = platform::make<VQFullScreenTopView>();
    addSubview(topView_);
}

void VQFullScreenLoadingView::layoutSubviews() {
    assembleIfNeeded();
    // The four panes share one centred frame, which works because one is visible at a time. In a
    // width of 568 the left edge is (568 - 260) / 2 = 154.
    const platform::Rect centre{(bounds().width() - kPaneWidth) / 2, (bounds().height() - kPaneHeight) / 2, kPaneWidth,
                                kPaneHeight};
    for (auto& view : {loadingView_, loadingErrorView_, playErrorView_, playEndView_}) view->setFrame(centre);
    topView_->setFrame({0, 0, bounds().width(), VQFullScreenTopView::kHeight});
}

void VQFullScreenLoadingView::coverScreen(platform::View& root) {
    // Leaving the old parent first means the overlay is inserted afresh, at the depth
    // addUnderPanel gives it, even if it was already in the root.
    removeFromSuperview();
    setFrame({0, 0, fullscreen::landscapeWidth(), fullscreen::kHeight});
    PlayingVideoShare::addUnderPanel(root, sharedFromThis<VQFullScreenLoadingView>());
}

void VQFullScreenLoadingView::showLoadingViewWithType(int type) {
    assembleIfNeeded();
    // An unknown type keeps the current pane; without this check the loop below would hide all
    // four.
    if (type < kLoading || type > kEnd) return;
    // The order must follow the Pane enum, because the loop uses its values as indexes. For
    // kPlayError (2), entries 0, 1 and 3 are hidden and entry 2 is shown.
    const std::shared_ptr<platform::View> panes[] = {loadingView_, loadingErrorView_, playErrorView_, playEndView_};
    for (int i = kLoading; i <= kEnd; ++i) panes[i]->setHidden(i != type);
    if (type == kLoading) startAnimation();
    if (type == kPlayError) showPlayErrorView();
    if (type == kEnd && topView_->titleLabel()) topView_->titleLabel()->setText("");
}

void VQFullScreenLoadingView::showPlayErrorView() {
    assembleIfNeeded();
    // The name comes from the play list's playing video, so the list must already have moved on to
    // the replacement when the pane is shown. With no video or no title the label is empty.
    auto video = PlayListManager::sharedInstance()->playingVideo();
    nextPlayLabel_->setText(video ? video->title().value_or("") : "");
}

void VQFullScreenLoadingView::startAnimation() {
    assembleIfNeeded();
    auto animation = platform::make<platform::BasicAnimation>();
    animation->keyPath = "transform.translation.x";
    animation->from = -58.0;
    animation->to = 128.0;
    animation->duration = 1.0;
    // Each one-second run goes left to right and then jumps back to the hidden start instead of
    // sliding backwards.
    animation->autoreverses = false;
    animation->repeatCount = platform::Animation::kForever;  // runs until removed
    animation->removedOnCompletion = false;
    animation->fillForwards = true;
    bufferImageView_->layer()->addAnimation(animation, kAnimationKey);
}

void VQFullScreenLoadingView::freshScreen(platform::View*) {
    // Both early returns come before the pane changes, so the user still sees the error and can
    // press retry again.
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(platform::Bundle::main()->localizedString("nonetwork"), 3.0);
        return;
    }
    if (PlayListManager::sharedInstance()->isUnUpload()) return;
    showLoadingViewWithType(kLoading);
    auto engine = VideoPlayer::sharedInstance();
    // A failed video item is restarted through refreshPlay; kNoError and kSkipped go through play.
    // The code is only read here, so it keeps its value until setErrorcode is called again.
    if (errorcode_ == kItemFailed)
        engine->refreshPlay();
    else
        engine->play();
}

}  // namespace tavo
