/*
 * Puts up two independent overlays, each loaded anew when shown and dropped when hidden. The load
 * failure stays until it is hidden or replaced, while the skip notice also removes itself through
 * a delayed call keyed by a member's address.
 */
#include "app/playback/PlayerFailureOverlays.h"

#include "app/playback/PlayInvalidException.h"
#include "app/playback/PlayLoadingException.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

using namespace platform;

PlayerFailureOverlays::~PlayerFailureOverlays() { RunLoop::main().cancelDelayedCalls(&noticeTimerTag_); }

bool PlayerFailureOverlays::showLoadFailure(View& host, View* below, std::int32_t code,
                                            const std::shared_ptr<ViewController>& page) {
    // Removes an earlier overlay first, so repeated failures don't stack up; if loading then
    // fails, none is left and the caller gets false.
    hideLoadFailure();
    loadFailure_ = PlayLoadingException::load();
    if (!loadFailure_) return false;
    loadFailure_->initUI();
    loadFailure_->setErrorcode(code);
    loadFailure_->initVC(page);
    Rect f = loadFailure_->frame();
    loadFailure_->setFrame({0, 0, f.width(), f.height()});
    host.addSubview(loadFailure_);
    // Moves the overlay under the given view, which stays visible and usable; with null it remains
    // on top.
    if (below) host.insertSubviewBelow(loadFailure_, below);
    return true;
}

void PlayerFailureOverlays::hideLoadFailure() {
    if (!loadFailure_) return;
    loadFailure_->removeFromSuperview();
    loadFailure_.reset();
}

void PlayerFailureOverlays::showSkipNotice(View& host, const std::string& playingTitle) {
    // This also cancels the earlier notice's timer, which would otherwise take the new one down
    // too soon.
    hideSkipNotice();
    skipNotice_ = PlayInvalidException::load();
    if (!skipNotice_) return;
    skipNotice_->initUI();
    Rect f = skipNotice_->frame();
    skipNotice_->setFrame({0, 0, f.width(), f.height()});
    host.addSubview(skipNotice_);
    if (skipNotice_->nextTitleL()) skipNotice_->nextTitleL()->setText(playingTitle);
    RunLoop::main().after(
        kNoticeSeconds,
        [weak = weakFromThis<PlayerFailureOverlays>()] {
            if (auto self = weak.lock()) self->hideSkipNotice();
        },
        &noticeTimerTag_);
}

void PlayerFailureOverlays::hideSkipNotice() {
    RunLoop::main().cancelDelayedCalls(&noticeTimerTag_);
    if (!skipNotice_) return;
    skipNotice_->removeFromSuperview();
    skipNotice_.reset();
}

}  // namespace tavo
